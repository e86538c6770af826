// Bracketed names of rule symbols, actions and left-hand sides.
#include "named-ref.hh"

#include <cstdlib>

#include "system.hh"

named_ref *
named_ref_new (uniqstr id, location loc)
{
  named_ref *res = XMALLOC (named_ref);
  res->id = id;
  res->loc = loc;
  return res;
}

named_ref *
named_ref_copy (const named_ref *r)
{
  return named_ref_new (r->id, r->loc);
}

void
named_ref_free (named_ref *r)
{
  free (r);
}
