// The table representation of bitsets: a growable table of pointers to
// 128-bit elements, a null slot standing for an all-zero element.
#pragma once

#include "bitset.hh"

extern const struct bitset_vtable ebitset_vtable;

// The size of the block of a set: the structure alone, whatever N_BITS.
size_t ebitset_bytes (bitset_bindex n_bits);

// Make the zeroed block BSET an empty set of N_BITS bits.
bitset ebitset_init (bitset bset, bitset_bindex n_bits);

// Give back the shared pool of elements; every such set must be gone.
void ebitset_release_memory (void);
