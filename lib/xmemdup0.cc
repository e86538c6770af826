// Copy of a byte range of known length as a NUL-terminated string, for
// token texts that are not terminated in place.
#include "xalloc.hh"

#include <string.h>

char *
xmemdup0 (void const *p, size_t s)
{
  // s + 1 must not wrap round to an empty request.
  if (s == SIZE_MAX)
    xalloc_die ();
  char *r = xcharalloc (s + 1);
  if (s)
    memcpy (r, p, s);
  r[s] = '\0';
  return r;
}
