// Child reaping and the slave registry.  The registry is read by a signal
// handler, so every update keeps it consistent at each instant: a pid is
// written before its entry is marked used, an entry is filled before the
// count rises, a grown table is filled before it is published.
#include "wait-process.hh"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <error.h>
#include <sys/wait.h>

#include "fatal-signal.hh"
#include "progname.hh"
#include "system.hh"
#include "xalloc.hh"

// Keeps a table of child pids to be sent SIGHUP when the program ends, and waits for children to
// finish. Registering a child puts it in a free slot or at the end of the table, and the first
// registration also hooks the cleanup to normal exit and fatal signals. Waiting reaps the child,
// drops it from the table when it was a slave, and turns its status into an exit code or 127.
typedef struct
{
  volatile sig_atomic_t used;
  volatile pid_t child;
} slaves_entry_t;

static slaves_entry_t static_slaves[32];
static slaves_entry_t *volatile slaves = static_slaves;
static sig_atomic_t volatile slaves_count = 0;
static size_t slaves_allocated = sizeof static_slaves / sizeof static_slaves[0];

void
cleanup_slaves (void)
{
  for (;;)
    {
      size_t n = slaves_count;
      if (n == 0)
        break;
      // The count drops before the kill, so a fatal signal that interrupts this loop resumes with
      // the entries below instead of signalling this child twice.
      n--;
      slaves_count = n;
      if (slaves[n].used)
        kill (slaves[n].child, SIGHUP);
    }
}

void
register_slave_subprocess (pid_t child)
{
  static bool cleanup_slaves_registered = false;
  if (!cleanup_slaves_registered)
    {
      atexit (cleanup_slaves);
      at_fatal_signal (cleanup_slaves);
      cleanup_slaves_registered = true;
    }

  {
    slaves_entry_t *s = slaves;
    slaves_entry_t *s_end = s + slaves_count;
    // Slots freed by unregistering are reused first, so the table grows only when every slot below
    // the count is in use.
    for (; s < s_end; s++)
      if (!s->used)
        {
          s->child = child;
          s->used = 1;
          return;
        }
  }

  if (slaves_count == (sig_atomic_t) slaves_allocated)
    {
      slaves_entry_t *old_slaves = slaves;
      size_t new_slaves_allocated = 2 * slaves_allocated;
      slaves_entry_t *new_slaves = static_cast<slaves_entry_t *> (
        malloc (new_slaves_allocated * sizeof (slaves_entry_t)));
      if (!new_slaves)
        {
          // The child is not in the table yet, so the cleanup run at exit would miss it.
          kill (child, SIGHUP);
          xalloc_die ();
        }
      for (size_t k = 0; k < slaves_allocated; k++)
        {
          new_slaves[k].used = old_slaves[k].used;
          new_slaves[k].child = old_slaves[k].child;
        }
      slaves = new_slaves;
      slaves_allocated = new_slaves_allocated;
      // The first table is static and must not reach free; later ones, of 64 entries and up, come
      // from malloc.
      if (old_slaves != static_slaves)
        free (old_slaves);
    }
  slaves[slaves_count].child = child;
  slaves[slaves_count].used = 1;
  slaves_count = slaves_count + 1;
}

void
unregister_slave_subprocess (pid_t child)
{
  slaves_entry_t *s = slaves;
  slaves_entry_t *s_end = s + slaves_count;
  // Only the mark is cleared: the count stays, and the slot waits for the next registration.
  for (; s < s_end; s++)
    if (s->used && s->child == child)
      s->used = 0;
}

int
wait_subprocess (pid_t child, const char *progname, bool ignore_sigpipe,
                 bool null_stderr, bool slave_process, bool exit_on_error,
                 int *termsigp)
{
  int status;
  if (termsigp)
    *termsigp = 0;
  status = 0;
  for (;;)
    {
      int result = waitpid (child, &status, 0);
      if (result != child)
        {
          if (errno == EINTR)
            continue;
          if (exit_on_error || !null_stderr)
            error (exit_on_error ? exit_failure : 0, errno,
                   _("%s subprocess"), progname);
          return 127;
        }
      if (!WIFSTOPPED (status))
        break;
    }

  // Once reaped, the pid may be given to an unrelated process, which a later cleanup would then
  // signal.
  if (slave_process)
    unregister_slave_subprocess (child);

  if (WIFSIGNALED (status))
    {
      // Stored before the SIGPIPE test, so the caller learns of the signal even when the result is
      // 0.
      if (termsigp)
        *termsigp = WTERMSIG (status);
      if (WTERMSIG (status) == SIGPIPE && ignore_sigpipe)
        return 0;
      if (exit_on_error || (!null_stderr && !termsigp))
        error (exit_on_error ? exit_failure : 0, 0,
               _("%s subprocess got fatal signal %d"),
               progname, (int) WTERMSIG (status));
      return 127;
    }
  if (!WIFEXITED (status))
    abort ();
  // Shells use 127 for a command not found, so it is reported as a failure; other codes, such as
  // 1, are returned without a message.
  if (WEXITSTATUS (status) == 127)
    {
      if (exit_on_error || !null_stderr)
        error (exit_on_error ? exit_failure : 0, 0,
               _("%s subprocess failed"), progname);
      return 127;
    }
  return WEXITSTATUS (status);
}
