// Unit tests of the skeleton scanner: escapes, directives and their
// argument syntax, and the exact fatal diagnostics for malformed input.
#include "scan-skel.hh"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "complain.hh"
#include "files.hh"
#include "progname.hh"
#include "quotearg.hh"
#include "uniqstr.hh"

namespace
{

// Each test runs in a fresh directory, with an empty output registry.
class ScanSkel : public ::testing::Test
{
protected:
  static void
  SetUpTestSuite ()
  {
    uniqstrs_new ();
    complain_init ();
  }
  static void TearDownTestSuite () { uniqstrs_free (); }

  char dir_[32] = "/tmp/scan-skel-XXXXXX";
  char old_[4096];

  void SetUp () override
  {
    ASSERT_TRUE (getcwd (old_, sizeof old_));
    ASSERT_TRUE (mkdtemp (dir_));
    ASSERT_EQ (chdir (dir_), 0);
    complaint_status = status_none;
    set_custom_quoting (&quote_quoting_options, "'", "'");
  }

  void TearDown () override
  {
    output_file_names_free ();
    skel_scanner_free ();
    ASSERT_EQ (chdir (old_), 0);
    std::string cmd = std::string ("rm -rf ") + dir_;
    ASSERT_EQ (system (cmd.c_str ()), 0);
  }
};

void
scan (std::string const &text)
{
  FILE *in = fmemopen (const_cast<char *> (text.data ()), text.size (), "r");
  ASSERT_TRUE (in);
  scan_skel (in);
  fclose (in);
}

std::string
slurp (char const *name)
{
  std::string res;
  FILE *f = fopen (name, "r");
  if (!f)
    return "<missing>";
  for (int c; (c = getc (f)) != EOF;)
    res += (char) c;
  fclose (f);
  return res;
}

TEST_F (ScanSkel, EscapesAndDirectives)
{
  struct
  {
    char const *input;
    char const *expected;  // contents of "f"
  } const cases[] = {
    { "@output(f@)a@@b@{c@}d@'e\n", "a@b[c]de\n" },
    // A joined line is neither written nor counted.
    { "@output(f@)@oline@\nx@\ny @oline@\n", "2\nxy 3\n" },
    { "@output(f@)@ofile@", "\"f\"" },
    { "@output(f@)[@basename(dir/file.c@)]", "[file.c]" },
    { "@output(f@)[@basename(dir/sub/@)]", "[sub/]" },
    { "@output(f@)[@basename(/@)][@basename(//a@)]", "[][a]" },
    // Inside arguments: escapes, joins and newlines kept, no @oline@.
    { "@output(f@)@basename(x/a@@@{@}@'b@\nc\nd@)", "a@[]bc\nd" },
    // Blanks at the start of the first argument stay.
    { "@output(f@)[@basename(  x@)]", "[  x]" },
    // A directive ends the argument text at "@)", not at ")".
    { "@output(f@)@basename(a(b)c@)", "a(b)c" },
  };
  for (auto const &c : cases)
    {
      scan (c.input);
      EXPECT_EQ (slurp ("f"), c.expected) << c.input;
      output_file_names_free ();
    }
}

// The scanner reads its input in blocks of 64 KiB: an escape or a directive
// cut by the end of a block, and the lines counted before it, must come out
// as if the text were read at once.
TEST_F (ScanSkel, EscapesAndLinesAcrossInputBlocks)
{
  size_t const block = 1 << 16;
  std::string const head = "@output(f@)";
  for (size_t at : { block - 7, block - 2, block - 1, block, block + 1 })
    {
      std::string filler;
      size_t lines = 0;
      while (head.size () + filler.size () + 4 <= at)
        {
          filler += "abc\n";
          ++lines;
        }
      filler.append (at - head.size () - filler.size (), 'x');
      scan (head + filler + "@oline@@{\n@ofile@@}");
      EXPECT_EQ (slurp ("f"),
                 filler + std::to_string (lines + 2) + "[\n\"f\"]")
        << at;
      output_file_names_free ();
    }
}

TEST_F (ScanSkel, TextBeforeFirstOutputGoesToStdout)
{
  testing::internal::CaptureStdout ();
  scan ("head@@\n@output(g@)body\n");
  fflush (stdout);
  EXPECT_EQ (testing::internal::GetCapturedStdout (), "head@\n");
  EXPECT_EQ (slurp ("g"), "body\n");
}

TEST_F (ScanSkel, SecondOutputClosesFirstAndSameNameIsDiscarded)
{
  testing::internal::CaptureStderr ();
  scan ("@output(a@)1\n@output(b@)2\n@output(a@)3\n");
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_EQ (slurp ("a"), "1\n");
  EXPECT_EQ (slurp ("b"), "2\n");
  EXPECT_NE (err.find ("warning: conflicting outputs to file 'a'"
                       " [-Wother]\n"), std::string::npos) << err;
}

TEST_F (ScanSkel, AfterAnErrorFilesGoToDevNull)
{
  complaint_status = status_complaint;
  scan ("@output(h@)text\n");
  EXPECT_EQ (access ("h", F_OK), -1);
  complaint_status = status_none;
}

TEST_F (ScanSkel, ComplainKindsLocationsAndIndentation)
{
  // Other tests of the process may have named the program.
  set_program_name ("gorsk");
  testing::internal::CaptureStderr ();
  // Blanks after "@," are dropped; a note is indented under its message.
  scan ("@complain(warn@,  g.y:1.2@,   g.y:1.5@,  %s and %s@, a@,\n  b@)"
        "@complain(note@,@,@,%s@,sub@)"
        "@complain(complain@,@,@,plain@)");
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_EQ (err,
             "g.y:1.2-4: warning: a and b [-Wother]\n"
             "gorsk:         sub\n"
             "gorsk: error: plain\n")
    << err;
  complaint_status = status_none;
}

TEST_F (ScanSkel, EightArgumentsAreAccepted)
{
  testing::internal::CaptureStderr ();
  scan ("@complain(warn@,@,@,%s%s%s%s@,1@,2@,3@,4@)");
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_NE (err.find ("warning: 1234 [-Wother]"), std::string::npos) << err;
}

using ScanSkelDeathTest = ScanSkel;

TEST_F (ScanSkelDeathTest, FatalErrors)
{
  struct
  {
    char const *input;
    char const *message;  // regex of the whole diagnostic after "fatal error: "
  } const cases[] = {
    { "@foo b", "invalid @ in skeleton: @foo b" },
    { "@(", "invalid @ in skeleton: @" },
    { "@)", "invalid @ in skeleton: @\\)" },
    { "@output(f@)x@", "invalid @ in skeleton: @" },
    { "@oline", "invalid @ in skeleton: @oline" },
    { "@outputs(a@)", "invalid @ in skeleton: @outputs" },
    { "@output(a@x@)", "invalid @ in skeleton: @x" },
    { "@output(a@oline@@)", "invalid @ in skeleton: @o" },
    { "@output(a@", "invalid @ in skeleton: @" },
    { "@output(a", "unclosed @output directive in skeleton" },
    { "@basename(a@,  ", "unclosed @basename directive in skeleton" },
    { "@output(a@,b@)", "too many arguments for @output directive in skeleton" },
    { "@basename(a@,b@)",
      "too many arguments for @basename directive in skeleton" },
    { "@complain(warn@,@)",
      "too few arguments for @complain directive in skeleton" },
    // Kind and locations but no format.
    { "@complain(warn@,@,@)", "too many arguments for complains" },
    { "@complain(warn@,@,@,%s@,1@,2@,3@,4@,5@)",
      "too many arguments for @complain directive in skeleton" },
    { "@complain(fatal@,g.y:2.1@,g.y:2.3@,stop %s@,now@)", "stop now" },
  };
  for (auto const &c : cases)
    EXPECT_EXIT (scan (c.input), testing::ExitedWithCode (1),
                 std::string ("fatal error: ") + c.message + "\n$")
      << c.input;
}

} // namespace
