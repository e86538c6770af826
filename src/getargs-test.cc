// Unit tests of the command line: what each option leaves in the globals
// and the muscle table.  Messages and exit statuses of bad command lines
// are checked end to end (tests/cases/options).
#include "getargs.hh"

#include <getopt.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "complain.hh"
#include "files.hh"
#include "muscle-tab.hh"
#include "system.hh"
#include "uniqstr.hh"

namespace
{
// Checks option parsing by running getargs in-process and comparing the globals, the muscle table
// and captured stderr with expected values. SetUp puts the shared globals into a known state,
// run() builds an argv and parses it, and TearDown releases what the run left behind. The parser's
// state is global, so a table-driven test calls TearDown and then SetUp before each row, keeping
// one row's settings out of the next. The framework's own SetUp and TearDown calls enclose the
// test body, so these inner pairs stay balanced.
class GetargsTest : public testing::Test
{
protected:
  void SetUp () override
  {
    uniqstrs_new ();
    muscle_init ();
    complain_init ();
    complaint_status = status_none;
    defines_flag = graph_flag = xml_flag = no_lines_flag = false;
    token_table_flag = yacc_flag = false;
    // Features start with the caret bit on, not empty. That is what gives "-fno-caret" a bit to
    // clear and makes its expected result feature_none.
    feature_flag = feature_caret;
    report_flag = report_none;
    trace_flag = trace_none;
    skeleton = nullptr;
    skeleton_prio = default_prio;
    language = &valid_languages[0];
    language_prio = default_prio;
    // These may point into the words of an earlier run, so they are dropped without being freed.
    // The owned names, such as spec_defines_file, are released in TearDown instead.
    spec_outfile = spec_file_prefix = spec_name_prefix = nullptr;
  }

  void TearDown () override
  {
    output_file_names_free ();
    // output_file_names_free leaves these two alone. They are interned strings, so they are
    // cleared here before uniqstrs_free can leave them dangling.
    grammar_file = current_file = nullptr;
    muscle_free ();
    uniqstrs_free ();
  }

  // Run getargs over "gorsk" followed by WORDS.  The words stay alive
  // with the fixture, as the globals may point into them.
  void run (std::vector<std::string> words)
  {
    words_ = std::move (words);
    // With the program name at index 0, the first word given to run() has index 1. The "<command
    // line>" line numbers expected below are these indexes.
    words_.insert (words_.begin (), "gorsk");
    argv_.clear ();
    // Pointers are taken only after the insertion above, which moves the strings and would
    // invalidate earlier ones. The closing null ends argv by convention and is not counted in the
    // size passed to getargs.
    for (auto &w : words_)
      argv_.push_back (w.data ());
    argv_.push_back (nullptr);
    optind = 0;  // a full restart of getopt
    getargs (static_cast<int> (words_.size ()), argv_.data ());
  }

  std::vector<std::string> words_;
  std::vector<char *> argv_;
};

// One -D argument with the value and kind it must produce. The delimiters decide the kind: a
// matched pair of braces gives code, a pair of double quotes gives a string, and anything else is
// a keyword. Matched delimiters are stripped from the value.
struct define_case
{
  const char *arg;
  const char *value;
  muscle_kind kind;
};

TEST_F (GetargsTest, DefineForms)
{
  // Only the first '=' separates name from value, so "v=a=b" yields "a=b". A lone brace is kept as
  // text, and braces inside quotes stay part of the string.
  const define_case cases[] = {
    { "-Dv", "", muscle_keyword },
    { "-Dv=bar", "bar", muscle_keyword },
    { "-Dv=", "", muscle_keyword },
    { "-Dv=a=b", "a=b", muscle_keyword },
    { "-Dv={x}", "x", muscle_code },
    { "-Dv={}", "", muscle_code },
    { "-Dv={", "{", muscle_keyword },
    { "-Dv=}", "}", muscle_keyword },
    { "-Dv=\"a b\"", "a b", muscle_string },
    { "-Dv=\"\"", "", muscle_string },
    // A lone double quote both opens and closes: it is a plain keyword.
    { "-Dv=\"", "\"", muscle_keyword },
    { "-Dv=\"{x}\"", "{x}", muscle_string },
  };
  for (const define_case &c : cases)
    {
      SCOPED_TRACE (c.arg);
      TearDown ();
      SetUp ();
      run ({ c.arg, "g.y" });
      // The returned value belongs to the caller, hence the free once it has been compared.
      char *value = muscle_percent_define_get ("v");
      EXPECT_STREQ (value, c.value);
      free (value);
      EXPECT_EQ (muscle_percent_define_get_kind ("v"), c.kind);
      // The "how" field records which option made the setting: "0" here for -D, against "1" for -F
      // in the next test.
      EXPECT_STREQ (muscle_percent_define_get_raw ("v", "how"), "0");
      EXPECT_EQ (complaint_status, status_none);
    }
}

TEST_F (GetargsTest, DefineOriginsAndLocations)
{
  run ({ "-t", "-F", "f=1", "--locations", "g.y" });
  // Located at the word that holds the setting.
  location loc = muscle_percent_define_get_loc ("f");
  EXPECT_STREQ (loc.start.file, "<command line>");
  EXPECT_EQ (loc.start.line, 3);
  EXPECT_EQ (loc.start.column, -1);
  EXPECT_STREQ (muscle_percent_define_get_raw ("f", "how"), "1");
  EXPECT_EQ (muscle_percent_define_get_loc ("parse.trace").start.line, 1);
  EXPECT_STREQ (muscle_percent_define_get_raw ("parse.trace", "how"), "0");
  EXPECT_EQ (muscle_percent_define_get_kind ("parse.trace"), muscle_keyword);
  EXPECT_TRUE (muscle_percent_define_flag_if ("locations"));
}

// -t is located at the word that holds it, wherever it stands in a
// cluster of letters and whatever operands come before it.
TEST_F (GetargsTest, DebugInAClusterIsLocatedAtItsWord)
{
  // Both letter orders matter because getopt moves optind on only after the last letter of a
  // cluster: at 't', "-vt" has already advanced and "-tv" has not. Rows with "g.y" before the
  // options cover operand reordering: in the last row "-ltk" must still report 4, its original
  // position.
  struct
  {
    std::vector<std::string> words;
    int line;
  } cases[] = {
    { { "-tv", "g.y" }, 1 },
    { { "-vt", "g.y" }, 1 },
    { { "-v", "-kt", "g.y" }, 2 },
    { { "-D", "x", "-tkv", "g.y" }, 3 },
    { { "g.y", "-tv" }, 2 },
    { { "g.y", "-vt" }, 2 },
    { { "-v", "g.y", "-k", "-ltk" }, 4 },
  };
  for (auto &c : cases)
    {
      // The first word alone would not identify a row, since "-v" and "g.y" each start more than
      // one. Every row has at least two words, so index 1 is valid.
      SCOPED_TRACE (c.words[0] + " " + c.words[1]);
      TearDown ();
      SetUp ();
      run (c.words);
      EXPECT_EQ (muscle_percent_define_get_loc ("parse.trace").start.line,
                 c.line);
    }
}

// The words to parse, the global to read afterwards and its exact value. The comparison is for
// equality, so a stray extra bit fails as well as a missing one.
struct flags_case
{
  std::vector<std::string> words;
  const int *flags;
  int expected;
};

TEST_F (GetargsTest, BitSetOptions)
{
  // Items apply from left to right on top of the current value: "-Tall,no-m4" sets everything and
  // then clears one bit, and a repeated "-T" accumulates. "none" resets and "no-none" sets all.
  // Report items carry dependencies: "solved" also turns on report_states, while "no-itemset" also
  // turns it off.
  const flags_case cases[] = {
    { { "-Tti" }, &trace_flag, trace_time },
    { { "-T" }, &trace_flag, trace_all },
    { { "-Tall,no-m4" }, &trace_flag, trace_all & ~trace_m4 },
    { { "--trace=scan,,parse," }, &trace_flag, trace_scan | trace_parse },
    { { "-Tnone" }, &trace_flag, trace_none },
    { { "-Tno-none" }, &trace_flag, trace_all },
    { { "-Tscan", "-Tparse" }, &trace_flag, trace_scan | trace_parse },
    { { "-v", "-rnone" }, &report_flag, report_none },
    { { "-rstate" }, &report_flag, report_states },
    { { "--report=look-ahead" }, &report_flag,
      report_states | report_lookahead_tokens },
    { { "-rall,no-itemset" }, &report_flag,
      report_all & ~(report_states | report_itemsets) },
    { { "-rnone,solved" }, &report_flag,
      report_states | report_solved_conflicts },
    { { "-v" }, &report_flag, report_states },
    { { "-fnone" }, &feature_flag, feature_none },
    { { "-fno-caret" }, &feature_flag, feature_none },
    { { "-f" }, &feature_flag, feature_all },
    { { "-fnone", "-fdiag" }, &feature_flag, feature_caret },
    { { "--feature=no-all,caret" }, &feature_flag, feature_caret },
  };
  for (const flags_case &c : cases)
    {
      SCOPED_TRACE (c.words[0]);
      TearDown ();
      SetUp ();
      std::vector<std::string> words = c.words;
      // The rows omit the grammar file, so it is supplied here as the operand.
      words.push_back ("g.y");
      run (words);
      EXPECT_EQ (*c.flags, c.expected);
    }
}

TEST_F (GetargsTest, ReportAllButSolvedKeepsItemSetsAndLookaheads)
{
  // Unlike "no-itemset", which takes report_states away too, removing "solved" must leave the
  // other details in place.
  run ({ "-rall,no-solved", "g.y" });
  EXPECT_TRUE (report_flag & report_itemsets);
  EXPECT_TRUE (report_flag & report_lookahead_tokens);
  EXPECT_FALSE (report_flag & report_solved_conflicts);
}

TEST_F (GetargsTest, LanguagePriority)
{
  run ({ "-LC++", "g.y" });
  EXPECT_STREQ (language->language, "c++");
  EXPECT_EQ (language_prio, command_line_prio);

  // The grammar's %language loses silently against the command line.
  language_argmatch ("c", grammar_prio, empty_location);
  EXPECT_STREQ (language->language, "c++");
  EXPECT_EQ (complaint_status, status_none);
}

TEST_F (GetargsTest, SecondLanguageOrSkeletonIsAnError)
{
  testing::internal::CaptureStderr ();
  // Counting words gives "java" index 4, "--skeleton=b.m4" index 6 and "-Lcobol" index 7, matching
  // the three messages. A repeated language is rejected before its name is looked up, so "cobol"
  // is reported as a duplicate and not as invalid. The first choice of each stays in force.
  run ({ "-L", "c", "-L", "java", "-Sa.m4", "--skeleton=b.m4", "-Lcobol",
         "g.y" });
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_EQ (err,
             "<command line>:4: error: multiple language declarations are invalid\n"
             "<command line>:6: error: multiple skeleton declarations are invalid\n"
             "<command line>:7: error: multiple language declarations are invalid\n");
  EXPECT_EQ (complaint_status, status_complaint);
  EXPECT_STREQ (language->language, "c");
  EXPECT_STREQ (skeleton, "a.m4");
}

TEST_F (GetargsTest, InvalidLanguage)
{
  testing::internal::CaptureStderr ();
  run ({ "--language=cobol", "g.y" });
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "<command line>:1: error: cobol: invalid language\n");
  // A rejected name must not raise the priority; otherwise the grammar's lower-ranking choice
  // below would be ignored.
  EXPECT_EQ (language_prio, default_prio);
  // The grammar may still choose.
  language_argmatch ("Java", grammar_prio, empty_location);
  EXPECT_STREQ (language->language, "java");
}

TEST_F (GetargsTest, FileOptionsAndOperandAnywhere)
{
  run ({ "g.y", "-o", "x.c", "--defines=a.h", "--defines=b.h", "-g",
         "--xml=r.xml", "--report-file=r.txt", "-bpre", "-pyy", "-kly" });
  EXPECT_STREQ (grammar_file, "g.y");
  // This compares pointers, not text: both globals must hold the same interned string.
  EXPECT_EQ (current_file, grammar_file);
  EXPECT_STREQ (spec_outfile, "x.c");
  EXPECT_TRUE (defines_flag);
  // The last --defines wins.
  EXPECT_STREQ (spec_defines_file, "b.h");
  EXPECT_TRUE (graph_flag);
  // A bare -g asks for the graph without naming it. The null lets compute_output_file_names derive
  // the name later with the ".dot" suffix.
  EXPECT_EQ (spec_graph_file, nullptr);
  EXPECT_TRUE (xml_flag);
  EXPECT_STREQ (spec_xml_file, "r.xml");
  EXPECT_STREQ (spec_verbose_file, "r.txt");
  // --report-file names the report without asking for one.
  EXPECT_EQ (report_flag, report_none);
  EXPECT_STREQ (spec_file_prefix, "pre");
  EXPECT_STREQ (spec_name_prefix, "yy");
  EXPECT_TRUE (token_table_flag);
  EXPECT_TRUE (no_lines_flag);
  EXPECT_TRUE (yacc_flag);
}

TEST_F (GetargsTest, YaccMakesYaccWarningsErrors)
{
  run ({ "-y", "g.y" });
  testing::internal::CaptureStderr ();
  // With no location given, the message takes its "g.y" prefix from current_file, which getargs
  // set. The -y option turns this warning category into an error, as the "[-Werror=yacc]" tag
  // shows.
  complain (nullptr, Wyacc, "POSIX Yacc does not support %s", "this");
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "g.y: error: POSIX Yacc does not support this [-Werror=yacc]\n");
  EXPECT_NE (complaint_status, status_none);
}

TEST_F (GetargsTest, FileNameMuscleIsQuotedAndEscaped)
{
  run ({ "d[1]/a\"b.y" });
  // Brackets become "@{" and "@}", the inner double quote gains a backslash, and the whole name is
  // wrapped in double quotes.
  EXPECT_STREQ (muscle_find_const ("file_name"), "\"d@{1@}/a\\\"b.y\"");
}

TEST (GetargsTr, ReplacesEveryOccurrence)
{
  // tr edits its argument in place, so this must be a writable array and not a pointer to a
  // literal. File naming relies on every occurrence changing when it turns grammar extensions into
  // source ones.
  char s[] = "y.yy";
  tr (s, 'y', 'c');
  EXPECT_STREQ (s, "c.cc");
}
} // namespace
