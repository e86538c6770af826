// Associativity of a precedence level, and its printed name as it
// appears in redeclaration messages and the XML report.
#pragma once

enum assoc
{
  undef_assoc,       // not given
  right_assoc,       // %right
  left_assoc,        // %left
  non_assoc,         // %nonassoc
  precedence_assoc   // %precedence
};

// "%right", "%left", "%nonassoc", "%precedence", or
// "undefined associativity"; aborts on a value outside the enumeration.
const char *assoc_to_string (assoc a);
