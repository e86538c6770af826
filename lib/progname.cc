// The program name for messages, as typed on the command line, and the
// exit status of failures outside the grammar.
#include "progname.hh"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

char const *program_name = nullptr;
int exit_failure = EXIT_FAILURE;

void
set_program_name (char const *argv0)
{
  if (!argv0)
    {
      fputs ("A NULL argv[0] was passed through an exec system call.\n",
             stderr);
      abort ();
    }

  // A program run uninstalled from a libtool build lives in ".libs" with
  // an "lt-" prefix; users know it by its plain name.
  char const *slash = strrchr (argv0, '/');
  char const *base = slash ? slash + 1 : argv0;
  if (7 <= base - argv0 && strncmp (base - 7, "/.libs/", 7) == 0)
    {
      argv0 = base;
      if (strncmp (base, "lt-", 3) == 0)
        argv0 = base + 3;
    }

  program_name = argv0;
  // So that the system library's error () prints the same name.
  program_invocation_name = const_cast<char *> (argv0);
}
