// Checked closing of standard output and standard error at exit, and the
// checked close of a stream that it relies on.
#include "closeout.hh"

#include <errno.h>
#include <error.h>
#include <stdio_ext.h>
#include <unistd.h>

#include "progname.hh"
#include "quotearg.hh"
#include "system.hh"

static char const *file_name = nullptr;
static bool ignore_EPIPE = false;

void
close_stdout_set_file_name (char const *file)
{
  file_name = file;
}

void
close_stdout_set_ignore_EPIPE (bool ignore)
{
  ignore_EPIPE = ignore;
}

int
close_stream (FILE *stream)
{
  bool const some_pending = __fpending (stream) != 0;
  bool const prev_fail = ferror (stream) != 0;
  bool const fclose_fail = fclose (stream) != 0;

  // Closing a stream whose descriptor was already closed, with nothing
  // left to write, loses nothing.
  if (prev_fail || (fclose_fail && (some_pending || errno != EBADF)))
    {
      if (!fclose_fail)
        errno = 0;
      return EOF;
    }
  return 0;
}

void
close_stdout (void)
{
  if (close_stream (stdout) != 0 && !(ignore_EPIPE && errno == EPIPE))
    {
      char const *write_error = _("write error");
      if (file_name)
        error (0, errno, "%s: %s", quotearg_colon (file_name), write_error);
      else
        error (0, errno, "%s", write_error);
      _exit (exit_failure);
    }

  if (close_stream (stderr) != 0)
    _exit (exit_failure);
}
