// Printed names of the associativities.
#include "assoc.hh"

#include <cstdlib>

// Each result is a string literal with static lifetime, so callers must not free it.
const char *
assoc_to_string (assoc a)
{
  switch (a)
    {
    case undef_assoc:
      return "undefined associativity";
    case right_assoc:
      return "%right";
    case left_assoc:
      return "%left";
    case non_assoc:
      return "%nonassoc";
    case precedence_assoc:
      return "%precedence";
    }
  // Reached only when no case matched, since each one returns.
  abort ();
}
