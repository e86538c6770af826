// Placeholder until the representation is written: creating such a set
// stops the process, as asking for an unknown type does.
#include "lbitset.hh"

#include <stdlib.h>

const struct bitset_vtable lbitset_vtable = {};

size_t
lbitset_bytes (bitset_bindex)
{
  abort ();
}

bitset
lbitset_init (bitset, bitset_bindex)
{
  abort ();
}

void
lbitset_release_memory (void)
{
}

void
debug_lbitset (bitset)
{
}
