// Failure handling of the growable text buffers: the system library calls
// obstack_alloc_failed_handler when a chunk cannot be allocated.
#include "obstack.hh"

#include "progname.hh"
#include "system.hh"

[[noreturn]] static void
obstack_alloc_failed (void)
{
  fprintf (stderr, "%s\n", _("memory exhausted"));
  exit (exit_failure);
}

void
obstack_install_failure_handler (void)
{
  obstack_alloc_failed_handler = obstack_alloc_failed;
}
