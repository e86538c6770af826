// The list representation of bitsets: sorted, doubly linked elements of
// 128 bits, all-zero ones absent, recycled through a shared free list.
#pragma once

#include "bitset.hh"

extern const struct bitset_vtable lbitset_vtable;

// The size of the block of a set: the structure alone, whatever N_BITS.
size_t lbitset_bytes (bitset_bindex n_bits);

// Make the zeroed block BSET an empty set of N_BITS bits.
bitset lbitset_init (bitset bset, bitset_bindex n_bits);

// Give back the shared pool of elements; every such set must be gone.
void lbitset_release_memory (void);

// The elements of BSET on the standard error stream.
void debug_lbitset (bitset bset);
