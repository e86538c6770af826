// Unit tests of diagnostics: severities and category suffixes under the -W
// keys, prefixes, sub-message alignment, open lines, caret lines and the
// skeleton's complaints.
#include "complain.hh"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "files.hh"
#include "getargs.hh"
#include "progname.hh"

namespace {

// Back to the state of a run that has read no option yet.
void
reset_settings ()
{
  // complain_init resets only the per-category tables; warnings_are_errors, complaint_status and
  // the two globals after them keep their values from an earlier test unless set here.
  complain_init ();
  warnings_are_errors = false;
  complaint_status = status_none;
  feature_flag = feature_none;
  current_file = nullptr;
}

// The settings under test are process-wide globals, so each test starts from the defaults, with a
// string table ready for the file names that here() interns.
struct Complain : testing::Test
{
  void SetUp () override
  {
    // Messages go through _() and quote(), whose output can depend on the locale; the expected
    // texts are the untranslated ones with plain ASCII quotes.
    setlocale (LC_ALL, "C");
    set_program_name ("gorsk");
    uniqstrs_new ();
    reset_settings ();
  }

  void TearDown () override
  {
    cleanup_caret ();
    // Clears current_file, which a test may have pointed at an interned string, before
    // uniqstrs_free.
    reset_settings ();
    // reset_settings has just turned carets off; this leaves them on once the test is over.
    feature_flag = feature_caret;
    uniqstrs_free ();
  }
};

// Apply -W options in order (each may be a comma-separated list).
void
set_warnings (std::vector<std::string> const &options)
{
  for (auto const &o : options)
    {
      // warnings_argmatch overwrites each comma with a null byte, so it needs a writable,
      // terminated copy rather than the constant option string.
      std::vector<char> text (o.begin (), o.end ());
      text.push_back ('\0');
      warnings_argmatch (text.data ());
    }
}

// The end column C2 is exclusive: columns 3 and 8 print as "3-7", and the default 1 and 2 print as
// the single column "1.1".
location
here (char const *file = "g.y", int line = 1, int c1 = 1, int c2 = 2)
{
  location res;
  boundary_set (&res.start, uniqstr_new (file), line, c1);
  boundary_set (&res.end, uniqstr_new (file), line, c2);
  return res;
}

TEST_F (Complain, SeverityAndCategorySuffix)
{
  // Each row is judged from fresh defaults. In "no-error=other,error", the first key marks Wother
  // errority_disabled and the second sets warnings_are_errors, so Wother stays a warning while
  // Wdeprecated becomes an error; the reverse order gives the same result because the two settings
  // are stored apart. "err" is not caught by the exact comparison with "error", so it reaches the
  // key table as an abbreviation; its value Werror is bit 10, outside the category bits 0 to 7,
  // and no flag changes.
  struct
  {
    std::vector<std::string> options;
    warnings flags;
    char const *expected;    // after "g.y:1.1: "; empty: nothing printed
    err_status status;
  } const cases[] = {
    // Defaults.
    { {}, Wprecedence, "", status_none },
    { {}, Wmidrule_values, "", status_none },
    { {}, Wempty_rule, "", status_none },
    { {}, Wconflicts_sr, "warning: m [-Wconflicts-sr]", status_none },
    { {}, Wdeprecated, "warning: m [-Wdeprecated]", status_none },
    { {}, Wother | silent, "warning: m", status_none },
    // Plain errors have no category, whatever markers they carry.
    { {}, complaint, "error: m", status_complaint },
    { {}, complaint | no_caret, "error: m", status_complaint },
    { {"none"}, complaint | silent, "error: m", status_complaint },
    // Switching categories on and off.
    { {"all"}, Wprecedence, "warning: m [-Wprecedence]", status_none },
    { {"all"}, Wyacc, "", status_none },
    { {}, Wyacc, "", status_none },
    { {"everything"}, Wyacc, "warning: m [-Wyacc]", status_none },
    { {"none"}, Wother, "", status_none },
    { {"none", "no-none"}, Wyacc, "warning: m [-Wyacc]", status_none },
    { {"no-other"}, Wother, "", status_none },
    { {"no-other", "other"}, Wother, "warning: m [-Wother]", status_none },
    { {",,empty-rule,"}, Wempty_rule, "warning: m [-Wempty-rule]",
      status_none },
    { {"prec"}, Wprecedence, "warning: m [-Wprecedence]", status_none },
    // Making them errors.
    { {"error"}, Wother, "error: m [-Werror=other]",
      status_warning_as_error },
    { {"error"}, Wprecedence, "", status_none },
    { {"error", "no-error"}, Wother, "warning: m [-Wother]", status_none },
    { {"error", "no-error=other"}, Wother, "warning: m [-Wother]",
      status_none },
    { {"no-error=other,error"}, Wother, "warning: m [-Wother]",
      status_none },
    { {"no-error=other,error"}, Wdeprecated,
      "error: m [-Werror=deprecated]", status_warning_as_error },
    { {"error=yacc"}, Wyacc, "error: m [-Werror=yacc]",
      status_warning_as_error },
    { {"error=yacc", "no-yacc"}, Wyacc, "", status_none },
    { {"error=all"}, Wconflicts_rr, "error: m [-Werror=conflicts-rr]",
      status_warning_as_error },
    // Keys whose value is no category change nothing.
    { {"err"}, Wother, "warning: m [-Wother]", status_none },
    { {"error=error"}, Wother, "warning: m [-Wother]", status_none },
    { {"no-error=error", "error"}, Wother, "error: m [-Werror=other]",
      status_warning_as_error },
  };
  for (auto const &c : cases)
    {
      // Options accumulate and complaint_status never falls by itself, so without this a row would
      // inherit the outcome of the rows before it.
      reset_settings ();
      set_warnings (c.options);
      location l = here ();
      testing::internal::CaptureStderr ();
      complain (&l, c.flags, "m");
      std::string err = testing::internal::GetCapturedStderr ();
      // An empty expectation means no output at all, not even the location prefix.
      std::string expected = *c.expected
                               ? std::string ("g.y:1.1: ") + c.expected + "\n"
                               : "";
      std::string what = c.options.empty () ? "" : c.options[0];
      EXPECT_EQ (err, expected) << what << " flags " << c.flags;
      EXPECT_EQ (complaint_status, c.status) << what << " flags " << c.flags;
    }
}

// A null argument is applied as the key "all", whose value leaves out Wyacc; that category
// therefore stays unset.
TEST_F (Complain, BareWarningOptionMeansAll)
{
  warnings_argmatch (nullptr);
  EXPECT_FALSE (warning_is_unset (Wprecedence));
  EXPECT_TRUE (warning_is_unset (Wyacc));
}

// One category that has been set is enough for a false result: Wother is a warning by default, so
// combining it with the unset Wempty_rule gives false.
TEST_F (Complain, WarningIsUnset)
{
  EXPECT_TRUE (warning_is_unset (Wempty_rule));
  EXPECT_TRUE (warning_is_unset (Wempty_rule | Wyacc));
  EXPECT_FALSE (warning_is_unset (Wempty_rule | Wother));
  // Disabled and unset both print nothing, but they are distinct severities: after "no-empty-rule"
  // the category counts as decided.
  set_warnings ({"no-empty-rule"});
  EXPECT_FALSE (warning_is_unset (Wempty_rule));
  // An errority alone does not decide the severity.
  set_warnings ({"no-error=midrule-values"});
  EXPECT_TRUE (warning_is_unset (Wmidrule_values));
}

// EXPECT_EXIT runs its statement in a child process, so the exit does not end the test program.
// The dots in the patterns match whichever quote character is printed.
TEST_F (Complain, BadKeysEndTheRun)
{
  EXPECT_EXIT (set_warnings ({"bogus"}), testing::ExitedWithCode (1),
               "invalid argument .bogus. for .--warning.");
  // The "no-" is skipped before the lookup, so the message quotes only "c", which abbreviates both
  // conflicts-sr and conflicts-rr.
  EXPECT_EXIT (set_warnings ({"other,no-c"}), testing::ExitedWithCode (1),
               "ambiguous argument .c. for .--warning.");
}

TEST_F (Complain, PrefixWithoutLocation)
{
  testing::internal::CaptureStderr ();
  // With neither a location nor a current file, the prefix falls back to the program name set in
  // SetUp.
  complain (nullptr, complaint, "no file yet");
  // The file name is written as it is, so its newline splits the prefix over two lines.
  current_file = uniqstr_new ("dir/g\n.y");
  complain (nullptr, Wother, "in %s", "file");
  // A location without a file is no location.
  complain (&empty_location, complaint, "empty");
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "gorsk: error: no file yet\n"
             "dir/g\n.y: warning: in file [-Wother]\n"
             "dir/g\n.y: error: empty\n");
}

TEST_F (Complain, SubMessagesAlign)
{
  location first = here ("g.y", 2, 3, 8);
  location second = here ("g.y", 3, 10, 15);
  testing::internal::CaptureStderr ();
  // The main message goes to the second location. Its prefix "g.y:3.10-14: " is 13 columns wide,
  // so the counter becomes 13, then 17 after the step of 4. The prefix "g.y:2.3-7: " takes 11, so
  // 6 spaces of padding follow, and the word "error" is dropped.
  duplicate_directive ("%prec", first, second);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "g.y:3.10-14: error: only one %prec allowed per rule\n"
             "g.y:2.3-7:       previous declaration\n");
  EXPECT_EQ (complaint_status, status_complaint);

  // A sub-message whose prefix is longer follows it directly; warnings
  // keep their category on every line.
  unsigned indent = 0;
  location far = here ("a-much-longer-name.y", 12, 1, 2);
  testing::internal::CaptureStderr ();
  complain_indent (&second, Wother, &indent, "%s redeclared", "x");
  indent += 4;
  // This prefix is 27 columns wide, past the 17 asked for, so no padding is added; a sub-message
  // also leaves the counter as it was.
  complain_indent (&far, Wother, &indent, "previous declaration");
  EXPECT_EQ (indent, 17u);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "g.y:3.10-14: warning: x redeclared [-Wother]\n"
             "a-much-longer-name.y:12.1: previous declaration [-Wother]\n");

  // The counter is used for one diagnostic only, printed or not.
  indent = 0;
  testing::internal::CaptureStderr ();
  // Wyacc is unset, so nothing is printed and the counter is never written. complain_indent still
  // drops its pointer to the counter, so the next plain complaint keeps its "error: " and does not
  // record a column.
  complain_indent (&second, Wyacc, &indent, "hidden");
  complain (&first, complaint, "plain");
  EXPECT_EQ (indent, 0u);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "g.y:2.3-7: error: plain\n");
}

// The test for a trailing ": " looks at the format, not at the formatted text: "%s" given "text: "
// still ends its line, while the two-character format ": " is just long enough to leave it open.
TEST_F (Complain, FormatEndingWithColonLeavesTheLineOpen)
{
  location l = here ();
  testing::internal::CaptureStderr ();
  complain (&l, complaint | silent, "expected: ");
  fputs ("more\n", stderr);
  complain (&l, complaint, "%s", "text: ");
  complain (&l, complaint, ": ");
  fputs ("end\n", stderr);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "g.y:1.1: error: expected: more\n"
             "g.y:1.1: error: text: \n"
             "g.y:1.1: error: : end\n");
}

TEST_F (Complain, CaretLines)
{
  char tmpl[] = "/tmp/gorsk-complain-XXXXXX";
  ASSERT_TRUE (mkdtemp (tmpl));
  std::string path = std::string (tmpl) + "/g.y";
  FILE *f = fopen (path.c_str (), "w");
  fputs ("%token FOO\n%%\nexp: FOO;\n", f);
  fclose (f);
  location l = here (path.c_str (), 3, 6, 9);
  std::string prefix = path + ":3.6-8: ";

  feature_flag = feature_caret;
  testing::internal::CaptureStderr ();
  complain (&l, complaint, "bad");
  complain (&l, complaint | no_caret, "no caret");
  // An open line returns before the caret step, so no source line appears even with carets on; the
  // newline has to come from the caller.
  complain (&l, complaint, "open: ");
  fputs ("\n", stderr);
  feature_flag = feature_none;
  complain (&l, complaint, "feature off");
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             prefix + "error: bad\n"
             " exp: FOO;\n"
             "      ^^^\n"
             + prefix + "error: no caret\n"
             + prefix + "error: open: \n"
             + prefix + "error: feature off\n");
  // EXPECT_EQ lets the test go on after a mismatch, so the temporary file and directory are
  // removed either way.
  unlink (path.c_str ());
  rmdir (tmpl);
}

// With carets enabled the message names only the replacement; without them it quotes the obsolete
// spelling too.
TEST_F (Complain, DeprecatedDirective)
{
  location l = here ();
  testing::internal::CaptureStderr ();
  feature_flag = feature_caret;
  deprecated_directive (&l, "%name-prefix \"x\"", "%define api.prefix {x}");
  feature_flag = feature_none;
  deprecated_directive (&l, "%name-prefix \"x\"", "%define api.prefix {x}");
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "g.y:1.1: warning: deprecated directive, use "
             "'%define api.prefix {x}' [-Wdeprecated]\n"
             "g.y:1.1: warning: deprecated directive: '%name-prefix \"x\"', "
             "use '%define api.prefix {x}' [-Wdeprecated]\n");
}

// The order matters: a warning made an error sets its status only when the status is still
// status_none, so it must not lower the one left by the earlier complaint.
TEST_F (Complain, StatusOnlyRises)
{
  set_warnings ({"error"});
  location l = here ();
  testing::internal::CaptureStderr ();
  complain (&l, complaint, "e");
  complain (&l, Wother, "w");
  testing::internal::GetCapturedStderr ();
  EXPECT_EQ (complaint_status, status_complaint);
}

TEST_F (Complain, FatalEndsTheRun)
{
  location l = here ();
  EXPECT_EXIT (complain (&l, fatal, "boom %d", 42),
               testing::ExitedWithCode (1), "^g.y:1.1: fatal error: boom 42\n$");
}

// The count includes the format itself. A lone format is printed through "%s", so the percent
// signs in fmt1 stay literal. Otherwise the missing arguments are empty strings, which turns fmt3
// with one argument into "a, , ".
TEST_F (Complain, SkeletonComplaints)
{
  location l = here ();
  char fmt1[] = "100%d% sure";
  char fmt2[] = "%s and %s";
  char fmt3[] = "%s, %s, %s";
  char a[] = "a", b[] = "b";
  char *one[] = { fmt1 };
  char *three[] = { fmt2, a, b };
  char *short_of_args[] = { fmt3, a };
  testing::internal::CaptureStderr ();
  complain_args (&l, complaint, nullptr, 1, one);
  complain_args (&l, Wother, nullptr, 3, three);
  complain_args (&l, complaint, nullptr, 2, short_of_args);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "g.y:1.1: error: 100%d% sure\n"
             "g.y:1.1: warning: a and b [-Wother]\n"
             "g.y:1.1: error: a, , \n");

  // Six elements are a format and five arguments, one more than the limit of four; the call ends
  // in a fatal complaint before the format is used.
  char *six[] = { fmt2, a, b, a, b, a };
  EXPECT_EXIT (complain_args (&l, complaint, nullptr, 6, six),
               testing::ExitedWithCode (1),
               "^g.y:1.1: fatal error: too many arguments for complains\n$");
}

} // namespace
