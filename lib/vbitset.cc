// Placeholder until the representation is written: creating such a set
// stops the process, as asking for an unknown type does.
#include "vbitset.hh"

#include <stdlib.h>

const struct bitset_vtable vbitset_vtable = {};

size_t
vbitset_bytes (bitset_bindex)
{
  abort ();
}

bitset
vbitset_init (bitset, bitset_bindex)
{
  abort ();
}
