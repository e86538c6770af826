// The array representation of bitsets: one block holds the header and,
// directly behind it, every word of the set.  It serves every fixed-size
// set; sets of 1 to 64 bits get a table with a one-word listing.
#pragma once

#include "bitset.hh"

// Sets of 0 or more than 64 bits.
extern const struct bitset_vtable abitset_vtable;
// Sets of 1 to 64 bits: exactly one word.
extern const struct bitset_vtable abitset_small_vtable;

// The size of the block of an array set of N_BITS bits.
size_t abitset_bytes (bitset_bindex n_bits);

// Make the zeroed block BSET of at least abitset_bytes (N_BITS) bytes an
// empty array set.
bitset abitset_init (bitset bset, bitset_bindex n_bits);
