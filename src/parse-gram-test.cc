// Unit test of the grammar parser's wiring that the end-to-end cases
// cannot see yet: every directive of the declarations section reaches its
// muscle or option global, with the right token's text and location.
#include "parse-gram.hh"

#include <gtest/gtest.h>

#include <string>

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram-actions.hh"
#include "muscle-tab.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "scan-code.hh"
#include "scan-gram.hh"
#include "symtab.hh"
#include "uniqstr.hh"

namespace
{

// Writes a small grammar to a temporary file, runs gram_parse over it once, and compares the
// muscle table, the option globals and the complaint status with what the directives should leave
// behind. The string and muscle tables are set up before the scanner reads anything, and the
// grammar, symbols and tables are released after the last expectation. Because the parser reports
// through process-wide globals, the test saves or resets those it changes so that later tests
// start from known values.
std::string
find (const char *key)
{
  const char *res = muscle_find_const (key);
  return res ? res : "<none>";
}

bool
contains (const std::string &haystack, const char *needle)
{
  return haystack.find (needle) != std::string::npos;
}

// The numbers at the right are the line numbers that the expected locations quote, so a line
// inserted here shifts every expectation for the lines below it.
const char grammar_text[] =
  "%{ pre %}\n"                           // 1
  "%union foo { int i; }\n"               // 2
  "%{ post %}\n"                          // 3
  "%code { plain code }\n"                // 4
  "%code requires { req code }\n"         // 5
  "%define lr.type \"ielr\"\n"            // 6
  "%defines \"out.h\"\n"                  // 7
  "%expect 0 %expect-rr 2\n"              // 8
  "%file-prefix \"fp\" %name-prefix \"np_\" %output \"o.c\"\n"  // 9
  "%glr-parser %no-lines %token-table %verbose %yacc %debug\n"  // 10
  "%initial-action { init }\n"            // 11
  "%error-verbose\n"                      // 12
  "%param {int p}\n"                      // 13
  "%%\n"
  "a: %empty;\n"
  "%%\n"
  "epi\n";

TEST (GramParse, DeclarationsReachTheirTargets)
{
  // The globals this test changes, restored at the end.
  bool saved_flags[] = { defines_flag, glr_parser, nondeterministic_parser,
                         no_lines_flag, token_table_flag, yacc_flag };
  int saved_report = report_flag;
  const char *saved_names[] = { spec_file_prefix, spec_name_prefix,
                                spec_outfile };
  uniqstr saved_current_file = current_file;

  uniqstrs_new ();
  muscle_init ();
  complain_init ();
  complaint_status = status_none;
  set_custom_quoting (&quote_quoting_options, "'", "'");

  char path[] = "/tmp/gorsk-parse-gram-testXXXXXX";
  int fd = mkstemp (path);
  ASSERT_GE (fd, 0);
  // The size less one leaves the terminating NUL out of the file, so the scanner sees nothing but
  // grammar text.
  ASSERT_EQ (write (fd, grammar_text, sizeof grammar_text - 1),
             (ssize_t) (sizeof grammar_text - 1));
  close (fd);
  // Locations are built from current_file, not from the file opened below, which is why the
  // expectations name p.y and not the temporary path.
  current_file = uniqstr_new ("p.y");
  gram_in = fopen (path, "r");
  ASSERT_TRUE (gram_in);

  symbols_new ();
  gram_scanner_initialize ();
  testing::internal::CaptureStderr ();
  EXPECT_EQ (gram_parse (), 0);
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "");
  EXPECT_EQ (complaint_status, status_none);

  EXPECT_TRUE (contains (find ("pre_prologue"), "(1, [[\"p.y\"]])[\n pre \n"))
    << find ("pre_prologue");
  EXPECT_TRUE (contains (find ("post_prologue"), "(3, [[\"p.y\"]])[\n post \n"))
    << find ("post_prologue");
  EXPECT_TRUE (contains (find ("union_name"), "(2, [[\"p.y\"]])[\nfoo\n"))
    << find ("union_name");
  EXPECT_TRUE (contains (find ("union_members"), "\n int i; \n"));
  EXPECT_TRUE (contains (find ("percent_code()"), "(4, [[\"p.y\"]])[\n plain code \n"));
  EXPECT_TRUE (contains (find ("percent_code(requires)"), "\n req code \n"));
  EXPECT_TRUE (contains (find ("percent_code_user_qualifiers"), "requires"));
  EXPECT_TRUE (contains (find ("initial_action"), "(11, [[\"p.y\"]])[\n{ init }\n"))
    << find ("initial_action");
  EXPECT_TRUE (contains (find ("epilogue"), "epi\n"));
  EXPECT_EQ (find ("percent_define(lr.type)"), "ielr");
  EXPECT_EQ (find ("percent_define_kind(lr.type)"), "string");
  // Columns count from 1 and the end is exclusive: "%define " fills columns 1 to 8, so lr.type
  // runs from 9 to 15 and the location ends at 16.
  EXPECT_EQ (find ("percent_define_loc(lr.type)"),
             "[[p.y:6.9]], [[p.y:6.16]]");
  EXPECT_EQ (find ("percent_define(parse.error)"), "verbose");
  EXPECT_EQ (find ("percent_define_loc(parse.error)"),
             "[[p.y:12.1]], [[p.y:12.15]]");
  EXPECT_EQ (find ("percent_define(parse.trace)"), "");
  // One %param directive has to fill both parameter lists, hence the same expected text for
  // lex_param and parse_param.
  EXPECT_EQ (find ("lex_param"), "[[[int p]], [[p]]]");
  EXPECT_EQ (find ("parse_param"), "[[[int p]], [[p]]]");

  EXPECT_TRUE (defines_flag);
  EXPECT_STREQ (spec_defines_file, "out.h");
  EXPECT_EQ (expected_sr_conflicts, 0);
  EXPECT_EQ (expected_rr_conflicts, 2);
  EXPECT_STREQ (spec_file_prefix, "fp");
  EXPECT_STREQ (spec_name_prefix, "np_");
  EXPECT_STREQ (spec_outfile, "o.c");
  EXPECT_TRUE (glr_parser);
  EXPECT_TRUE (nondeterministic_parser);
  EXPECT_TRUE (no_lines_flag);
  EXPECT_TRUE (token_table_flag);
  EXPECT_TRUE (yacc_flag);
  // Masking with report_states keeps the check independent of other report bits that may already
  // be set.
  EXPECT_EQ (report_flag & report_states, report_states);
  EXPECT_TRUE (union_seen);

  fclose (gram_in);
  gram_in = NULL;
  unlink (path);
  symbol_list_free (grammar);
  grammar = NULL;
  gram_scanner_free ();
  code_scanner_free ();
  symbols_free ();
  muscle_free ();
  uniqstrs_free ();
  quotearg_free ();

  free (spec_defines_file);
  spec_defines_file = NULL;
  // The conflict counts are put back to -1, not to a saved value, because the parsed text set them
  // to 0 and 2.
  expected_sr_conflicts = expected_rr_conflicts = -1;
  union_seen = false;
  defines_flag = saved_flags[0];
  glr_parser = saved_flags[1];
  nondeterministic_parser = saved_flags[2];
  no_lines_flag = saved_flags[3];
  token_table_flag = saved_flags[4];
  yacc_flag = saved_flags[5];
  report_flag = saved_report;
  spec_file_prefix = saved_names[0];
  spec_name_prefix = saved_names[1];
  spec_outfile = saved_names[2];
  current_file = saved_current_file;
}

} // namespace
