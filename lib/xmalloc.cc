// Checked allocation: thin wrappers over the system allocator that turn a
// failure into xalloc_die, so that no caller tests a result.
#include "xalloc.hh"

#include <stdlib.h>
#include <string.h>

void *
xmalloc (size_t n)
{
  void *p = malloc (n);
  if (!p && n != 0)
    xalloc_die ();
  return p;
}

void *
xzalloc (size_t n)
{
  void *p = xmalloc (n);
  if (n)
    memset (p, 0, n);
  return p;
}

void *
xcalloc (size_t n, size_t s)
{
  if (s && SIZE_MAX / s < n)
    xalloc_die ();
  void *p = calloc (n, s);
  // calloc may return null for an empty request; that is no failure.
  if (!p && n != 0 && s != 0)
    xalloc_die ();
  return p;
}

void *
xrealloc (void *p, size_t n)
{
  if (n == 0 && p)
    {
      free (p);
      return nullptr;
    }
  void *r = realloc (p, n);
  if (!r && n != 0)
    xalloc_die ();
  return r;
}

void *
x2realloc (void *p, size_t *pn)
{
  return x2nrealloc (p, pn, 1);
}

void *
xmemdup (void const *p, size_t s)
{
  void *r = xmalloc (s);
  if (s)
    memcpy (r, p, s);
  return r;
}

char *
xstrdup (char const *str)
{
  return static_cast<char *> (xmemdup (str, strlen (str) + 1));
}
