// The child-process layer: pipes both ways, exit statuses, failures and
// the SIGHUP sent to a registered child when the parent dies of a signal.
#include "spawn-pipe.hh"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "progname.hh"
#include "wait-process.hh"

namespace {

// The status is what wait_subprocess returns, so a child that runs "exit 1" gives 1 here and not
// the raw wait status 256.
struct child_run
{
  std::string out;
  int status;
};

// Runs one child to its end. The wait is told to exit on error, so a child that ends with 127 or
// by a signal ends this process inside run instead of returning.
child_run
run (const char *const *argv, const std::string &input)
{
  int fd[2];
  pid_t pid = create_pipe_bidi (argv[0], argv[0], argv, false, true, true, fd);
  EXPECT_GT (fd[0], 2);
  EXPECT_GT (fd[1], 2);
  // Feed to the end, then drain: the inputs here are small.
  EXPECT_EQ (write (fd[1], input.data (), input.size ()), (ssize_t) input.size ());
  // The child's cat sees end of file once this end is closed; draining first would leave both
  // processes waiting for each other.
  close (fd[1]);
  child_run r;
  char buf[256];
  ssize_t n;
  while ((n = read (fd[0], buf, sizeof buf)) > 0)
    r.out.append (buf, n);
  close (fd[0]);
  r.status = wait_subprocess (pid, argv[0], false, false, true, true, nullptr);
  return r;
}

TEST (spawn_pipe, round_trip_and_status)
{
  const char *cat[] = { "cat", nullptr };
  child_run r = run (cat, "hello\nworld\n");
  EXPECT_EQ (r.out, "hello\nworld\n");
  EXPECT_EQ (r.status, 0);

  // The inner cat consumes the input, so the shell does not exit while the parent still has a byte
  // to write.
  const char *fail[] = { "sh", "-c", "cat >/dev/null; exit 1", nullptr };
  r = run (fail, "x");
  EXPECT_EQ (r.status, 1);
}

TEST (spawn_pipe, many_children_reuse_and_grow)
{
  // More than the 32 static entries registered at once, then reaped.
  // The children read nothing, so inherited pipe ends cannot hold them.
  const char *argv[] = { "true", nullptr };
  int fds[40][2];
  pid_t pids[40];
  for (int i = 0; i < 40; i++)
    pids[i] = create_pipe_bidi ("true", "true", argv, false, true, true, fds[i]);
  for (int i = 0; i < 40; i++)
    {
      close (fds[i][1]);
      close (fds[i][0]);
      EXPECT_EQ (wait_subprocess (pids[i], "true", false, false, true, true, nullptr), 0);
    }
}

// The failure comes from the spawn itself, so the message carries the error text and there is no
// child to wait for.
TEST (spawn_pipe_death, missing_program)
{
  set_program_name ("gorsk");
  const char *argv[] = { "/nonexistent/m4", nullptr };
  int fd[2];
  EXPECT_EXIT (create_pipe_bidi ("m4", argv[0], argv, false, true, true, fd),
    testing::ExitedWithCode (1),
    "gorsk: m4 subprocess failed: No such file or directory");
}

// Here the spawn succeeds and the wait reports the failure; the first pattern ends right after
// "failed", so no error text may follow. The inputs are empty because these children may be gone
// before the parent writes.
TEST (spawn_pipe_death, exit_127_and_signals)
{
  set_program_name ("gorsk");
  const char *e127[] = { "sh", "-c", "exit 127", nullptr };
  EXPECT_EXIT (run (e127, ""), testing::ExitedWithCode (1),
               "^gorsk: sh subprocess failed\n$");
  const char *pipe_death[] = { "sh", "-c", "kill -PIPE $$", nullptr };
  EXPECT_EXIT (run (pipe_death, ""), testing::ExitedWithCode (1),
               "gorsk: sh subprocess got fatal signal 13");
}

void
closed_stdin_run (void)
{
  // With 0 free, pipe would hand it out as the read end of the first pipe. The child would then
  // close its own new stdin when it drops the parent's ends.
  close (0);
  const char *cat[] = { "cat", nullptr };
  child_run r = run (cat, "ok");
  _exit (r.out == "ok" && r.status == 0 ? 0 : 3);
}

TEST (spawn_pipe_death, closed_stdin_keeps_pipes_above_2)
{
  EXPECT_EXIT (closed_stdin_run (), testing::ExitedWithCode (0), "");
}

// The child is registered as a slave before create_pipe_bidi returns, so the signal raised here
// finds it in place.
void
die_while_child_runs (const char *script)
{
  const char *argv[] = { "sh", "-c", script, nullptr };
  int fd[2];
  create_pipe_bidi ("sh", "sh", argv, false, true, true, fd);
  char c;
  // Wait until the child's trap is set.
  while (read (fd[0], &c, 1) == 1 && c != '\n')
    continue;
  raise (SIGTERM);
}

TEST (spawn_pipe_death, fatal_signal_hangs_up_the_child)
{
  char marker[] = "/tmp/gorsk-hup-XXXXXX";
  int mfd = mkstemp (marker);
  ASSERT_GE (mfd, 0);
  close (mfd);
  // Just the unique name is wanted: the file must be absent now, so that its return proves the
  // trap ran.
  unlink (marker);
  std::string script = std::string ("trap 'echo hup > ") + marker
    + "; exit 0' HUP; echo ready; while :; do sleep 0.05; done";
  EXPECT_EXIT (die_while_child_runs (script.c_str ()),
               testing::KilledBySignal (SIGTERM), "");
  // The shell was started by the process that died and cannot be waited for here, so poll for up
  // to 100 times 20 ms, about 2 seconds.
  for (int i = 0; i < 100 && access (marker, F_OK) != 0; i++)
    usleep (20000);
  EXPECT_EQ (access (marker, F_OK), 0);
  unlink (marker);
}

}
