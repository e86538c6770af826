// Bitset usage statistics: while the counting mode is on, every new set is
// a wrapper that forwards each operation to a set of the requested
// representation and counts allocations, releases, single-bit operations
// (and how many hit the window) and listings.  The driver turns the mode
// on for the trace key "bitsets" and prints the report at the end.
#pragma once

#include <stdio.h>

#include "bitset.hh"

extern const struct bitset_vtable bitset_stats_vtable;

// Turn the counting mode on (sets made before stay plain) or off (the
// counters and the wrappers stay).
void bitset_stats_enable (void);
void bitset_stats_disable (void);

// The block size of a wrapper, whatever the representation.
size_t bitset_stats_bytes (void);
// Make the zeroed block BSET a wrapper around a new empty set of N_BITS
// bits of representation TYPE.
bitset bitset_stats_init (bitset bset, bitset_bindex n_bits,
                          enum bitset_type type);
// The representation of the wrapped set.
enum bitset_type bitset_stats_type_get (bitset bset);

// The report: nothing when the mode was never on.
void bitset_stats_dump (FILE *file);
void bitset_stats_print (FILE *file, bool verbose);
void debug_bitset_stats (void);

// The raw counters, accumulated over runs (null: "bitset.dat").
void bitset_stats_read (const char *file_name);
void bitset_stats_write (const char *file_name);
