// Matching of an option argument against a table of keys: an exact key or
// an unambiguous prefix; on failure the standard complaint, the list of
// valid keys and exit through argmatch_die.
#pragma once

#include <stddef.h>

typedef void (*argmatch_exit_fn) (void);

// Called after an argument error; exits with exit_failure unless a caller
// installs another function.
extern argmatch_exit_fn argmatch_die;

// The index of ARG in the null-terminated ARGLIST, -1 when nothing
// matches, -2 when ARG is an ambiguous prefix.  VALLIST holds one value
// of VALSIZE bytes per key (keys with equal values are synonyms), or is
// null.
ptrdiff_t argmatch (char const *arg, char const *const *arglist,
                    void const *vallist, size_t valsize);

void argmatch_invalid (char const *context, char const *value,
                       ptrdiff_t problem);
void argmatch_valid (char const *const *arglist, void const *vallist,
                     size_t valsize);

ptrdiff_t __xargmatch_internal (char const *context, char const *arg,
                                char const *const *arglist,
                                void const *vallist, size_t valsize,
                                argmatch_exit_fn exit_fn);

char const *argmatch_to_argument (void const *value,
                                  char const *const *arglist,
                                  void const *vallist, size_t valsize);

#define ARGMATCH(Arg, Arglist, Vallist)                                 \
  argmatch (Arg, Arglist, (void const *) (Vallist), sizeof *(Vallist))

// The value matching ARG; returns only on a match.
#define XARGMATCH(Context, Arg, Arglist, Vallist)                       \
  ((Vallist)[__xargmatch_internal (Context, Arg, Arglist,               \
                                   (void const *) (Vallist),            \
                                   sizeof *(Vallist), argmatch_die)])

#define ARGMATCH_TO_ARGUMENT(Value, Arglist, Vallist)                   \
  argmatch_to_argument (Value, Arglist, (void const *) (Vallist),       \
                        sizeof *(Vallist))
