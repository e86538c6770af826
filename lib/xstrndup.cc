// Copy of at most N bytes of a string, always NUL-terminated.
#include "xalloc.hh"

#include <string.h>

char *
xstrndup (char const *string, size_t n)
{
  size_t len = strnlen (string, n);
  char *r = xcharalloc (len + 1);
  memcpy (r, string, len);
  r[len] = '\0';
  return r;
}
