// The program name: kept as typed, except for the uninstalled-build
// directory and prefix; the system library's error () uses it too.
#include "progname.hh"

#include <errno.h>
#include <error.h>

#include <gtest/gtest.h>

namespace {

// Each row pairs an argv[0] with the name it must leave. "/src/.libs/lt-gorsk" loses both
// directory and prefix, while "/a/lt-gorsk" keeps its "lt-", since the prefix is cut only under a
// "/.libs/" directory.
TEST (progname, name_as_typed_or_trimmed)
{
  struct
  {
    char const *argv0;
    char const *name;
  } const cases[] = {
    { "gorsk", "gorsk" },
    { "../bin/gorsk", "../bin/gorsk" },
    { "/usr/bin/gorsk", "/usr/bin/gorsk" },
    { "/src/.libs/lt-gorsk", "gorsk" },
    { "/src/.libs/gorsk", "gorsk" },
    { "x/.libs/lt-", "" },
    { ".libs/lt-gorsk", ".libs/lt-gorsk" }, // only 6 characters before
    { "/a/lt-gorsk", "/a/lt-gorsk" },
    { "/a.libs/gorsk", "/a.libs/gorsk" },
  };
  for (auto const &c : cases)
    {
      set_program_name (c.argv0);
      EXPECT_STREQ (program_name, c.name) << c.argv0;
      EXPECT_STREQ (program_invocation_name, c.name);
    }

  // error () prints program_invocation_name, so this shows the two names agree in real output.
  // Status 0 makes error () return instead of exiting.
  set_program_name ("../bin/gorsk");
  testing::internal::CaptureStderr ();
  error (0, ENOENT, "%s", "x");
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "../bin/gorsk: x: No such file or directory\n");
  set_program_name ("gorsk");
  EXPECT_EQ (exit_failure, 1);
}

TEST (progname_death, null_argv0_aborts)
{
  // The statement runs in a child process, so the abort leaves this process and its program_name
  // untouched.
  EXPECT_DEATH (set_program_name (nullptr),
                "^A NULL argv\\[0\\] was passed through an exec system "
                "call\\.\n");
}

} // namespace
