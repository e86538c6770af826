// The one exit path for exhausted memory, shared by the checked allocators
// and by operator new once main has installed the new-handler.
#include "xalloc.hh"

#include <errno.h>
#include <fcntl.h>
#include <new>
#include <unistd.h>

#include "progname.hh"
#include "system.hh"

void
xalloc_die (void)
{
  if (0 <= fcntl (STDOUT_FILENO, F_GETFD))
    fflush (stdout);
  // Before set_program_name (in unit tests) fall back to the system's
  // notion of the name.
  char const *name = program_name ? program_name : program_invocation_name;
  fprintf (stderr, "%s: %s\n", name, _("memory exhausted"));
  fflush (stderr);
  exit (exit_failure);
}

void
xalloc_install_new_handler (void)
{
  std::set_new_handler (xalloc_die);
}
