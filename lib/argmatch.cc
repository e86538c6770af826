// Matching of option arguments against key tables, with the standard
// complaint and the list of valid keys on failure.
#include "argmatch.hh"

#include <error.h>
#include <stdlib.h>
#include <string.h>

#include "progname.hh"
#include "quotearg.hh"
#include "system.hh"

static void
__argmatch_die (void)
{
  exit (exit_failure);
}

argmatch_exit_fn argmatch_die = __argmatch_die;

// The value of key I in VALLIST.
static char const *
value_at (void const *vallist, size_t valsize, size_t i)
{
  return static_cast<char const *> (vallist) + valsize * i;
}

ptrdiff_t
argmatch (char const *arg, char const *const *arglist, void const *vallist,
          size_t valsize)
{
  size_t arglen = strlen (arg);
  ptrdiff_t matchind = -1;
  bool ambiguous = false;

  for (size_t i = 0; arglist[i]; i++)
    if (strncmp (arglist[i], arg, arglen) == 0)
      {
        if (strlen (arglist[i]) == arglen)
          return i;
        else if (matchind == -1)
          matchind = i;
        // A second prefix match is harmless only when it is a synonym.
        else if (!vallist
                 || memcmp (value_at (vallist, valsize, matchind),
                            value_at (vallist, valsize, i), valsize))
          ambiguous = true;
      }
  return ambiguous ? -2 : matchind;
}

void
argmatch_invalid (char const *context, char const *value, ptrdiff_t problem)
{
  char const *format = (problem == -1 ? _("invalid argument %s for %s")
                                      : _("ambiguous argument %s for %s"));
  error (0, 0, format, quotearg_n_style (0, locale_quoting_style, value),
         quote_n (1, context));
}

void
argmatch_valid (char const *const *arglist, void const *vallist,
                size_t valsize)
{
  // The value of the key that started the current line; synonyms of it
  // join that line.
  char const *last_val = nullptr;

  fputs (_("Valid arguments are:"), stderr);
  for (size_t i = 0; arglist[i]; i++)
    {
      char const *val = vallist ? value_at (vallist, valsize, i) : nullptr;
      if (i == 0 || !vallist || memcmp (last_val, val, valsize))
        {
          fprintf (stderr, "\n  - %s", quote (arglist[i]));
          last_val = val;
        }
      else
        fprintf (stderr, ", %s", quote (arglist[i]));
    }
  putc ('\n', stderr);
}

ptrdiff_t
__xargmatch_internal (char const *context, char const *arg,
                      char const *const *arglist, void const *vallist,
                      size_t valsize, argmatch_exit_fn exit_fn)
{
  ptrdiff_t res = argmatch (arg, arglist, vallist, valsize);
  if (0 <= res)
    return res;

  argmatch_invalid (context, arg, res);
  argmatch_valid (arglist, vallist, valsize);
  exit_fn ();
  // Callers index their value table with the result, so an exit function
  // that returns cannot be honoured.
  abort ();
}

char const *
argmatch_to_argument (void const *value, char const *const *arglist,
                      void const *vallist, size_t valsize)
{
  for (size_t i = 0; arglist[i]; i++)
    if (!memcmp (value, value_at (vallist, valsize, i), valsize))
      return arglist[i];
  return nullptr;
}
