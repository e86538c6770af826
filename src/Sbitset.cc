// Small byte bitsets: allocation on the heap or on an obstack, the
// emptiness test and the trace printout.  The byte operations are macros
// in the header.
#include "Sbitset.hh"

#include <cstring>

#include "system.hh"

Sbitset
Sbitset__new (Sbitset__Index nbits)
{
  // A zero-size set would make the emptiness test read a byte that is not
  // there.
  assert (nbits);
  return static_cast<Sbitset> (xcalloc (1, Sbitset__nbytes (nbits)));
}

Sbitset
Sbitset__new_on_obstack (Sbitset__Index nbits, struct obstack *obstackp)
{
  assert (nbits);
  Sbitset res = static_cast<Sbitset> (obstack_alloc (obstackp,
                                                     Sbitset__nbytes (nbits)));
  memset (res, 0, Sbitset__nbytes (nbits));
  return res;
}

void
Sbitset__delete (Sbitset self)
{
  free (self);
}

bool
Sbitset__isEmpty (Sbitset self, Sbitset__Index nbits)
{
  for (Sbitset last = self + Sbitset__nbytes (nbits) - 1; self < last; ++self)
    if (*self)
      return false;
  return !(*self & Sbitset__last_byte_mask (nbits));
}

void
Sbitset__fprint (Sbitset self, Sbitset__Index nbits, FILE *file)
{
  Sbitset__Index i;
  Sbitset itr;
  bool first = true;
  fprintf (file, "nbits = %zu, set = {", (size_t) nbits);
  SBITSET__FOR_EACH (self, nbits, itr, i)
    {
      if (first)
        first = false;
      else
        fprintf (file, ",");
      fprintf (file, " %zu", (size_t) i);
    }
  fprintf (file, " }");
}
