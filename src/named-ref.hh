// Bracketed names ("[name]") written after a rule symbol, an action or
// a left-hand side.
#pragma once

#include "location.hh"
#include "uniqstr.hh"

struct named_ref
{
  uniqstr id;      // the name without brackets
  location loc;    // where the bracketed name was written
};

named_ref *named_ref_new (uniqstr id, location loc);
named_ref *named_ref_copy (const named_ref *r);
// A null R is allowed.
void named_ref_free (named_ref *r);
