// Placeholder until the representation is written: creating such a set
// stops the process, as asking for an unknown type does.
#include "ebitset.hh"

#include <stdlib.h>

const struct bitset_vtable ebitset_vtable = {};

size_t
ebitset_bytes (bitset_bindex)
{
  abort ();
}

bitset
ebitset_init (bitset, bitset_bindex)
{
  abort ();
}

void
ebitset_release_memory (void)
{
}
