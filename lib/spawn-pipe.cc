// Child processes with pipes, started by posix_spawnp.  With a slave
// child, the fatal signals are blocked from just before the start until
// the child is registered, and the child gets the mask from before.
#include "spawn-pipe.hh"

#include <cerrno>
#include <error.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "fatal-signal.hh"
#include "progname.hh"
#include "system.hh"
#include "wait-process.hh"

extern char **environ;

int
nonintr_close (int fd)
{
  int retval;
  do
    retval = close (fd);
  while (retval < 0 && errno == EINTR);
  return retval;
}

// Moves a descriptor in 0..2 to the lowest free one from 3 up and closes the old one. Others pass
// through unchanged, including -1. If the duplication fails, the old descriptor is still closed
// and the result is -1, with errno from fcntl.
int
fd_safer (int fd)
{
  if (0 <= fd && fd <= 2)
    {
      int f = fcntl (fd, F_DUPFD, 3);
      int saved_errno = errno;
      close (fd);
      errno = saved_errno;
      fd = f;
    }
  return fd;
}

// Gives both ends above 2 or fails with neither left open. If stdin was closed, pipe may return 0
// and 3; the 0 then becomes 4, as 3 is taken.
int
pipe_safer (int fd[2])
{
  if (pipe (fd) == 0)
    {
      for (int i = 0; i < 2; i++)
        {
          fd[i] = fd_safer (fd[i]);
          if (fd[i] < 0)
            {
              int saved_errno = errno;
              // fd_safer has already closed the end that failed, so just the other one remains.
              close (fd[1 - i]);
              errno = saved_errno;
              return -1;
            }
        }
      return 0;
    }
  return -1;
}

// Returns the child's pid, or -1 with errno set and fd untouched when a failed spawn does not
// exit. With both pipes, fd[0] reads from the child and fd[1] writes to it; with one, its end is
// in fd[0].
pid_t
create_pipe (const char *progname, const char *prog_path,
             const char *const *prog_argv, bool pipe_stdin, bool pipe_stdout,
             const char *prog_stdin, const char *prog_stdout,
             bool null_stderr, bool slave_process, bool exit_on_error,
             int fd[2])
{
  int ifd[2] = { -1, -1 };  // from the child: ifd[0] ours, ifd[1] the child's
  int ofd[2] = { -1, -1 };  // to the child: ofd[0] the child's, ofd[1] ours

  if (pipe_stdout && pipe_safer (ifd) < 0)
    error (EXIT_FAILURE, errno, _("cannot create pipe"));
  if (pipe_stdin && pipe_safer (ofd) < 0)
    error (EXIT_FAILURE, errno, _("cannot create pipe"));

  sigset_t blocked_signals;
  if (slave_process)
    {
      // A null new set just reads the mask. This must come before the blocking, since a blocked
      // mask survives exec and the child would start deaf to those signals.
      sigprocmask (SIG_SETMASK, nullptr, &blocked_signals);
      block_fatal_signals ();
    }

  posix_spawn_file_actions_t actions;
  // These flags tell the fail path which objects were initialised and so may be destroyed.
  bool actions_allocated = false;
  posix_spawnattr_t attrs;
  bool attrs_allocated = false;
  pid_t child;
  int err;
  if ((err = posix_spawn_file_actions_init (&actions)) != 0)
    goto fail;
  actions_allocated = true;
  // The actions run in the child in the order added. The duplicates come before the closes, and as
  // pipe ends are above 2, no close can hit the new stdin or stdout. The child must also drop the
  // parent's ends: holding ofd[1] itself, it would wait for an end of file on stdin that cannot
  // come. The chain stops at the first failure, with its code in err.
  if ((pipe_stdin
       && (err = posix_spawn_file_actions_adddup2 (&actions, ofd[0], STDIN_FILENO)) != 0)
      || (pipe_stdout
          && (err = posix_spawn_file_actions_adddup2 (&actions, ifd[1], STDOUT_FILENO)) != 0)
      || (pipe_stdin
          && (err = posix_spawn_file_actions_addclose (&actions, ofd[0])) != 0)
      || (pipe_stdout
          && (err = posix_spawn_file_actions_addclose (&actions, ifd[1])) != 0)
      || (pipe_stdin
          && (err = posix_spawn_file_actions_addclose (&actions, ofd[1])) != 0)
      || (pipe_stdout
          && (err = posix_spawn_file_actions_addclose (&actions, ifd[0])) != 0)
      || (null_stderr
          && (err = posix_spawn_file_actions_addopen (&actions, STDERR_FILENO,
                                                      "/dev/null", O_RDWR, 0)) != 0)
      || (!pipe_stdin && prog_stdin
          && (err = posix_spawn_file_actions_addopen (&actions, STDIN_FILENO,
                                                      prog_stdin, O_RDONLY, 0)) != 0)
      || (!pipe_stdout && prog_stdout
          && (err = posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO,
                                                      prog_stdout, O_WRONLY, 0)) != 0))
    goto fail;
  if (slave_process)
    {
      if ((err = posix_spawnattr_init (&attrs)) != 0)
        goto fail;
      attrs_allocated = true;
      // Without the flag the mask in the attributes is ignored.
      if ((err = posix_spawnattr_setsigmask (&attrs, &blocked_signals)) != 0
          || (err = posix_spawnattr_setflags (&attrs, POSIX_SPAWN_SETSIGMASK)) != 0)
        goto fail;
    }
  // The posix_spawn calls return the error number instead of setting errno, hence err throughout.
  if ((err = posix_spawnp (&child, prog_path, &actions,
                           attrs_allocated ? &attrs : nullptr,
                           const_cast<char *const *> (prog_argv), environ)) != 0)
    goto fail;

  posix_spawn_file_actions_destroy (&actions);
  if (attrs_allocated)
    posix_spawnattr_destroy (&attrs);
  if (slave_process)
    {
      // A fatal signal arriving since the block stays pending until the child is registered, so
      // its handling covers this child too.
      register_slave_subprocess (child);
      unblock_fatal_signals ();
    }
  if (pipe_stdin)
    nonintr_close (ofd[0]);
  // If the parent kept this write end, its reads from fd[0] would not reach end of file after the
  // child exits.
  if (pipe_stdout)
    nonintr_close (ifd[1]);
  if (pipe_stdout)
    fd[0] = ifd[0];
  if (pipe_stdin)
    fd[pipe_stdout ? 1 : 0] = ofd[1];
  return child;

 fail:
  if (actions_allocated)
    posix_spawn_file_actions_destroy (&actions);
  if (attrs_allocated)
    posix_spawnattr_destroy (&attrs);
  // Done before the report, which may exit the process.
  if (slave_process)
    unblock_fatal_signals ();
  // With status 0 error prints and returns. A caller that discards the child's stderr and does not
  // exit on error gets no message, just the -1.
  if (exit_on_error || !null_stderr)
    error (exit_on_error ? EXIT_FAILURE : 0, err, _("%s subprocess failed"),
           progname);
  if (pipe_stdout)
    {
      nonintr_close (ifd[0]);
      nonintr_close (ifd[1]);
    }
  if (pipe_stdin)
    {
      nonintr_close (ofd[0]);
      nonintr_close (ofd[1]);
    }
  // Set last, because the report and the closes above may change errno.
  errno = err;
  return -1;
}

pid_t
create_pipe_bidi (const char *progname, const char *prog_path,
                  const char *const *prog_argv, bool null_stderr,
                  bool slave_process, bool exit_on_error, int fd[2])
{
  return create_pipe (progname, prog_path, prog_argv, true, true, nullptr,
                      nullptr, null_stderr, slave_process, exit_on_error, fd);
}

// A null prog_stdin leaves the child with the parent's stdin. The one descriptor stored, fd[0], is
// the read end.
pid_t
create_pipe_in (const char *progname, const char *prog_path,
                const char *const *prog_argv, const char *prog_stdin,
                bool null_stderr, bool slave_process, bool exit_on_error,
                int fd[1])
{
  return create_pipe (progname, prog_path, prog_argv, false, true, prog_stdin,
                      nullptr, null_stderr, slave_process, exit_on_error, fd);
}

// Here fd[0] is the write end, and closing it is how the caller signals end of input.
pid_t
create_pipe_out (const char *progname, const char *prog_path,
                 const char *const *prog_argv, const char *prog_stdout,
                 bool null_stderr, bool slave_process, bool exit_on_error,
                 int fd[1])
{
  return create_pipe (progname, prog_path, prog_argv, true, false, nullptr,
                      prog_stdout, null_stderr, slave_process, exit_on_error,
                      fd);
}
