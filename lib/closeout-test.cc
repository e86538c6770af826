// Checked closing of streams: pending output, earlier error indicators,
// descriptors closed underneath, and the "write error" exit.
#include "closeout.hh"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "progname.hh"

namespace {

TEST (closeout, close_stream)
{
  // Success, with output pending.
  FILE *f = tmpfile ();
  ASSERT_TRUE (f);
  fputs ("data", f);
  EXPECT_EQ (close_stream (f), 0);

  // An error indicator set earlier fails without a system error.
  f = fopen ("/dev/null", "r");
  ASSERT_TRUE (f);
  EXPECT_EQ (fputc ('x', f), EOF);
  errno = EINVAL;
  EXPECT_EQ (close_stream (f), EOF);
  EXPECT_EQ (errno, 0);

  // The descriptor closed underneath, nothing pending: nothing lost.
  f = tmpfile ();
  ASSERT_TRUE (f);
  close (fileno (f));
  EXPECT_EQ (close_stream (f), 0);

  // The same with output pending: lost output, EBADF.
  f = tmpfile ();
  ASSERT_TRUE (f);
  fputs ("lost", f);
  close (fileno (f));
  EXPECT_EQ (close_stream (f), EOF);
  EXPECT_EQ (errno, EBADF);
}

TEST (closeout_death, close_stdout)
{
  set_program_name ("gorsk");
  // A full device: the buffered output fails at the close.
  EXPECT_EXIT (
    {
      if (!freopen ("/dev/full", "w", stdout))
        _exit (9);
      fputs ("lost", stdout);
      close_stdout ();
      _exit (0);
    },
    testing::ExitedWithCode (1),
    "^gorsk: write error: No space left on device\n$");

  // An error indicator alone: no system error text.
  EXPECT_EXIT (
    {
      if (!freopen ("/dev/null", "r", stdout))
        _exit (9);
      fputc ('x', stdout);
      close_stdout ();
      _exit (0);
    },
    testing::ExitedWithCode (1), "^gorsk: write error\n$");

  // Success returns, with both streams closed.
  EXPECT_EXIT (
    {
      if (!freopen ("/dev/null", "w", stdout))
        _exit (9);
      fputs ("kept", stdout);
      close_stdout ();
      _exit (fcntl (STDOUT_FILENO, F_GETFD) == -1
                 && fcntl (STDERR_FILENO, F_GETFD) == -1
               ? 7
               : 8);
    },
    testing::ExitedWithCode (7), "");

  // A failure on standard error: status 1, nothing to say it with.
  EXPECT_EXIT (
    {
      if (!freopen ("/dev/full", "w", stderr))
        _exit (9);
      setvbuf (stderr, nullptr, _IOFBF, 64);
      fputs ("lost", stderr);
      close_stdout ();
      _exit (0);
    },
    testing::ExitedWithCode (1), "");
}

} // namespace
