// Placeholder until the statistics are written: the mode never turns on.
#include "bitset-stats.hh"

#include <stdlib.h>

const struct bitset_vtable bitset_stats_vtable = {};

void bitset_stats_enable (void) {}
void bitset_stats_disable (void) {}
size_t bitset_stats_bytes (void) { abort (); }
bitset bitset_stats_init (bitset, bitset_bindex, enum bitset_type) { abort (); }
enum bitset_type bitset_stats_type_get (bitset) { abort (); }
void bitset_stats_dump (FILE *) {}
void bitset_stats_print (FILE *, bool) {}
void debug_bitset_stats (void) {}
void bitset_stats_read (const char *) {}
void bitset_stats_write (const char *) {}
