// The variable-size representation of bitsets: like the array
// representation, every word in order, but in an array of its own that
// grows and shrinks with the set.
#pragma once

#include "bitset.hh"

extern const struct bitset_vtable vbitset_vtable;

// The size of the block of a set: the structure alone, whatever N_BITS.
size_t vbitset_bytes (bitset_bindex n_bits);

// Make the zeroed block BSET an empty set of N_BITS bits.
bitset vbitset_init (bitset bset, bitset_bindex n_bits);
