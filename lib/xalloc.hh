// Checked allocation: every function either succeeds or ends the process
// with "memory exhausted" (xalloc_die), so callers never test results.
// Array sizes are checked for overflow before anything is allocated.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Report "memory exhausted" and exit with exit_failure.
[[noreturn]] void xalloc_die (void);

// Make operator new fail like the functions below; main calls it once.
void xalloc_install_new_handler (void);

void *xmalloc (size_t n);
void *xzalloc (size_t n);
void *xcalloc (size_t n, size_t s);
void *xrealloc (void *p, size_t n);
void *x2realloc (void *p, size_t *pn);
void *xmemdup (void const *p, size_t s);
char *xmemdup0 (void const *p, size_t s);
char *xstrdup (char const *str);
char *xstrndup (char const *string, size_t n);

// Array of N elements of S bytes; S is never 0 (it is a type's size).
inline void *
xnmalloc (size_t n, size_t s)
{
  if (SIZE_MAX / s < n)
    xalloc_die ();
  return xmalloc (n * s);
}

inline void *
xnrealloc (void *p, size_t n, size_t s)
{
  if (SIZE_MAX / s < n)
    xalloc_die ();
  return xrealloc (p, n * s);
}

// Grow the array P of *PN elements of S bytes by about half; a null P
// starts with *PN elements, or with about 128 bytes' worth when *PN is 0.
inline void *
x2nrealloc (void *p, size_t *pn, size_t s)
{
  size_t n = *pn;
  if (!p)
    {
      if (!n)
        {
          n = 128 / s;
          n += !n;
        }
    }
  else
    {
      // Keep n + n / 2 + 1 below SIZE_MAX / s.
      if ((SIZE_MAX / 3 * 2) / s <= n)
        xalloc_die ();
      n += (n + 1) / 2;
      // An existing array with a count of 0 must still grow: a request for
      // 0 bytes would release it.
      n += !n;
    }
  *pn = n;
  return xrealloc (p, n * s);
}

inline char *
xcharalloc (size_t n)
{
  return static_cast<char *> (xmalloc (n));
}

// Typed shorthands, as C++ needs a cast from void *.
#define XMALLOC(t) (static_cast<t *> (xmalloc (sizeof (t))))
#define XZALLOC(t) (static_cast<t *> (xzalloc (sizeof (t))))
#define XNMALLOC(n, t) (static_cast<t *> (xnmalloc (n, sizeof (t))))
#define XCALLOC(n, t) (static_cast<t *> (xcalloc (n, sizeof (t))))
