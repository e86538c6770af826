// Vectors of bitsets: a fixed number of sets of one size and
// representation, allocated in one block and ended by a null entry; their
// transitive closure and their printouts.
#pragma once

#include <stdio.h>

#include "bitset.hh"

typedef bitset *bitsetv;

// N_VECS empty sets of N_BITS bits, in one block; release with bitsetv_free,
// never the members one by one.
bitsetv bitsetv_create (bitset_bindex n_vecs, bitset_bindex n_bits,
                        bitset_attrs attr);
bitsetv bitsetv_alloc (bitset_bindex n_vecs, bitset_bindex n_bits,
                       enum bitset_type type);
void bitsetv_free (bitsetv bsetv);

void bitsetv_zero (bitsetv bsetv);
void bitsetv_ones (bitsetv bsetv);

// Row j holds bit i when j is related to i; close the relation in place.
void bitsetv_transitive_closure (bitsetv bsetv);
void bitsetv_reflexive_transitive_closure (bitsetv bsetv);

// A framed 0/1 matrix between "TITLE BEGIN" and "TITLE END" lines; the
// vector must have at least one member.
void bitsetv_matrix_dump (FILE *out, const char *title, bitsetv bset);
// Every member, verbose, on the standard error stream.
void debug_bitsetv (bitsetv bsetv);
// Every member in the short form, each after a "SUBTITLE I" line.
void bitsetv_dump (FILE *file, const char *title, const char *subtitle,
                   bitsetv bsetv);
