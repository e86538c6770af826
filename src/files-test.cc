// Unit tests of output naming, the output registry and the checked
// streams.  The naming globals are set directly, as the grammar parser
// would leave them.
#include "files.hh"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "complain.hh"
#include "getargs.hh"
#include "system.hh"
#include "uniqstr.hh"

namespace
{
// Runs each test in a fresh temporary directory with the naming globals
// at their start values.
class FilesTest : public testing::Test
{
protected:
  // The globals outlive a test, so whatever an earlier test set is put back here before the
  // working directory moves.
  void SetUp () override
  {
    uniqstrs_new ();
    complain_init ();
    complaint_status = status_none;
    spec_outfile = spec_file_prefix = spec_name_prefix = nullptr;
    yacc_flag = defines_flag = graph_flag = xml_flag = false;
    report_flag = report_none;
    language = &valid_languages[0];
    // mkdtemp writes the final name over the X's, which takes a writable array, not a string
    // literal.
    char tmpl[] = "/tmp/gorsk-files-XXXXXX";
    ASSERT_NE (mkdtemp (tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_NE (getcwd (old_cwd_, sizeof old_cwd_), nullptr);
    ASSERT_EQ (chdir (dir_.c_str ()), 0);
  }

  // Undoes SetUp. The process leaves the temporary directory before that directory is removed.
  void TearDown () override
  {
    output_file_names_free ();
    // Both point at an interned string, so they are cleared before uniqstrs_free.
    grammar_file = current_file = nullptr;
    uniqstrs_free ();
    EXPECT_EQ (chdir (old_cwd_), 0);
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ (system (cmd.c_str ()), 0);
  }

  // Makes NAME the grammar without creating it; tests that need the file on disk call touch as
  // well. The diagnostics the tests expect start with this name.
  void set_grammar (const char *name)
  {
    grammar_file = current_file = uniqstr_new (name);
  }

  // A failed assertion here returns from touch only; the calling test goes on.
  static void touch (const char *name)
  {
    FILE *f = fopen (name, "w");
    ASSERT_NE (f, nullptr);
    // The content matters: a grammar emptied by mistake would show as size 0 in
    // RefusesEveryNameOfTheGrammarFile.
    fputs ("%%\nstart: %empty;\n", f);
    fclose (f);
  }

  // Check NAME as an output; return what it became and what was said.
  static std::string check (const char *name, std::string *err,
                            bool source = false)
  {
    // The check may put another name in place of this one, so it gets a heap copy, and whatever n
    // holds afterwards is what is freed.
    char *n = xstrdup (name);
    testing::internal::CaptureStderr ();
    output_file_name_check (&n, source);
    *err = testing::internal::GetCapturedStderr ();
    std::string res = n;
    free (n);
    return res;
  }

  std::string dir_;
  // Must stay an array: SetUp passes its sizeof to getcwd as the buffer size.
  char old_cwd_[4096];
};

// One row of OutputNames: the grammar and the options, with nullptr for an option not given, then
// the five names expected from them.
struct naming_case
{
  const char *grammar;
  const char *outfile;      // -o
  const char *file_prefix;  // -b
  const char *lang;         // -L
  bool yacc;                // -y
  const char *parser, *header, *report, *graph, *xml;
};

TEST_F (FilesTest, OutputNames)
{
  // The rows pin down which source of a name wins. With -o "x.cxx" and -b "ignored", the prefix is
  // ignored and the report is "x.output"; with -y, even "g.yy" gives "y.tab.c". Without either
  // option the grammar's extension is carried over, each y becoming c or h: "g.ypp" gives ".cpp"
  // and ".hpp". "dir.v2/g" has no extension, as the dot belongs to the directory, and so gets ".c"
  // even for java.
  const naming_case cases[] = {
    { "g.y", nullptr, nullptr, "c", false,
      "g.tab.c", "g.tab.h", "g.output", "g.dot", "g.xml" },
    { "sub/g.y", nullptr, nullptr, "c", false,
      "g.tab.c", "g.tab.h", "g.output", "g.dot", "g.xml" },
    { "g.yy", nullptr, nullptr, "c", false,
      "g.tab.cc", "g.tab.hh", "g.output", "g.dot", "g.xml" },
    { "g.y", nullptr, nullptr, "c++", false,
      "g.tab.cc", "g.tab.hh", "g.output", "g.dot", "g.xml" },
    { "g.y", nullptr, nullptr, "java", false,
      "g.java", "g.java", "g.output", "g.dot", "g.xml" },
    { "g.y", nullptr, nullptr, "c", true,
      "y.tab.c", "y.tab.h", "y.output", "y.dot", "y.xml" },
    { "g.yy", nullptr, nullptr, "c++", true,
      "y.tab.c", "y.tab.h", "y.output", "y.dot", "y.xml" },
    { "g.y", nullptr, "out/p", "c", false,
      "out/p.tab.c", "out/p.tab.h", "out/p.output", "out/p.dot", "out/p.xml" },
    { "g.y", "out/x.cc", nullptr, "c", false,
      "out/x.cc", "out/x.hh", "out/x.output", "out/x.dot", "out/x.xml" },
    { "g.y", "x.tab.c", nullptr, "c", false,
      "x.tab.c", "x.tab.h", "x.output", "x.dot", "x.xml" },
    { "g.y", "x", nullptr, "c", false,
      "x", "x.h", "x.output", "x.dot", "x.xml" },
    { "g.y", "x.cxx", "ignored", "c", false,
      "x.cxx", "x.hxx", "x.output", "x.dot", "x.xml" },
    { "g.y", "d.tab/x.C", nullptr, "c", false,
      "d.tab/x.C", "d.tab/x.H", "d.tab/x.output", "d.tab/x.dot",
      "d.tab/x.xml" },
    // The grammar's own ".tab" stays part of the name.
    { "g.tab.y", nullptr, nullptr, "c", false,
      "g.tab.tab.c", "g.tab.tab.h", "g.tab.output", "g.tab.dot",
      "g.tab.xml" },
    { "g.ypp", nullptr, nullptr, "c", false,
      "g.tab.cpp", "g.tab.hpp", "g.output", "g.dot", "g.xml" },
    { "g.y++", nullptr, nullptr, "c", false,
      "g.tab.c++", "g.tab.h++", "g.output", "g.dot", "g.xml" },
    { "G.Y", nullptr, nullptr, "c", false,
      "G.tab.C", "G.tab.H", "G.output", "G.dot", "G.xml" },
    { "grammar", nullptr, nullptr, "c", false,
      "grammar.tab.c", "grammar.tab.h", "grammar.output", "grammar.dot",
      "grammar.xml" },
    { "dir.v2/g", nullptr, nullptr, "java", false,
      "g.c", "g.h", "g.output", "g.dot", "g.xml" },
  };
  for (const naming_case &c : cases)
    {
      SCOPED_TRACE (std::string (c.grammar) + " -o "
                    + (c.outfile ? c.outfile : "-") + " -b "
                    + (c.file_prefix ? c.file_prefix : "-") + " -L "
                    + c.lang + (c.yacc ? " -y" : ""));
      // A name left over from the previous row would pass for one given by an option and be kept.
      output_file_names_free ();
      set_grammar (c.grammar);
      spec_outfile = c.outfile;
      spec_file_prefix = c.file_prefix;
      yacc_flag = c.yacc;
      // Cleared first, so that a language missing from the table fails the assertion below instead
      // of reusing the previous row's.
      language = nullptr;
      for (const gorsk_language *l = valid_languages; l->language[0]; ++l)
        if (STREQ (l->language, c.lang))
          language = l;
      ASSERT_NE (language, nullptr);
      // Header, graph, XML and report are named only on request, so each row asks for all of them.
      defines_flag = graph_flag = xml_flag = true;
      report_flag = report_states;

      compute_output_file_names ();
      EXPECT_STREQ (parser_file_name, c.parser);
      EXPECT_STREQ (spec_defines_file, c.header);
      EXPECT_STREQ (spec_verbose_file, c.report);
      EXPECT_STREQ (spec_graph_file, c.graph);
      EXPECT_STREQ (spec_xml_file, c.xml);
      // Warnings leave the status at status_none, so this catches errors; an output diverted to
      // "/dev/null" would already fail the name comparisons above.
      EXPECT_EQ (complaint_status, status_none);
    }
}

// dir_prefix keeps its trailing slash, and all_but_ext is the parser's name without its last
// extension, so "o/x.tab.c" gives "o/x.tab".
TEST_F (FilesTest, DirPrefixAndAllButExt)
{
  set_grammar ("sub/g.y");
  spec_file_prefix = "out/p";
  compute_output_file_names ();
  EXPECT_STREQ (dir_prefix, "out/");
  EXPECT_STREQ (all_but_ext, "out/p.tab");
  output_file_names_free ();

  spec_file_prefix = nullptr;
  spec_outfile = "o/x.tab.c";
  compute_output_file_names ();
  EXPECT_STREQ (dir_prefix, "o/");
  EXPECT_STREQ (all_but_ext, "o/x.tab");
  output_file_names_free ();

  // With neither -o nor -b, the grammar's own directory "sub/" is dropped and the outputs land in
  // the current directory.
  spec_outfile = nullptr;
  compute_output_file_names ();
  EXPECT_STREQ (dir_prefix, "");
  EXPECT_STREQ (all_but_ext, "g.tab");
  // No header, report, graph or XML asked for: none is named.
  EXPECT_EQ (spec_defines_file, nullptr);
  EXPECT_EQ (spec_verbose_file, nullptr);
}

TEST_F (FilesTest, NamesGivenByOptionsAreKept)
{
  set_grammar ("g.y");
  defines_flag = graph_flag = true;
  spec_defines_file = xstrdup ("my.h");
  spec_graph_file = xstrdup ("my.gv");
  compute_output_file_names ();
  EXPECT_STREQ (spec_defines_file, "my.h");
  EXPECT_STREQ (spec_graph_file, "my.gv");
}

// The graph's name is derived from the grammar as "g.dot", the very name given for the report. The
// graph keeps it and the report is diverted, with a warning that does not change the status.
TEST_F (FilesTest, ReportNamedLikeTheGraphGoesToDevNull)
{
  set_grammar ("g.y");
  graph_flag = true;
  report_flag = report_states;
  spec_verbose_file = xstrdup ("g.dot");
  testing::internal::CaptureStderr ();
  compute_output_file_names ();
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "g.y: warning: conflicting outputs to file 'g.dot' [-Wother]\n");
  EXPECT_STREQ (spec_graph_file, "g.dot");
  EXPECT_STREQ (spec_verbose_file, "/dev/null");
  EXPECT_EQ (complaint_status, status_none);
}

// Every name that reaches the grammar file is refused, not only its text.
TEST_F (FilesTest, RefusesEveryNameOfTheGrammarFile)
{
  touch ("g.y");
  set_grammar ("g.y");
  // A symbolic link's target is resolved from the directory holding the link, hence "../g.y" for
  // the one in sub. The hard link has no path in common with the grammar; only the file itself
  // tells that they are the same.
  ASSERT_EQ (mkdir ("sub", 0777), 0);
  ASSERT_EQ (symlink ("g.y", "sym.y"), 0);
  ASSERT_EQ (symlink ("../g.y", "sub/up.y"), 0);
  ASSERT_EQ (link ("g.y", "hard.y"), 0);
  std::string absolute = dir_ + "/g.y";
  const char *names[] = { "g.y", "./g.y", "sub/../g.y", absolute.c_str (),
                          "sym.y", "sub/up.y", "hard.y", ".//g.y" };
  for (const char *name : names)
    {
      SCOPED_TRACE (name);
      std::string err;
      // Checked as a source, so a name registered by mistake would be deleted by the unlink call
      // below.
      EXPECT_EQ (check (name, &err, true), "/dev/null");
      EXPECT_EQ (err, std::string ("g.y: error: refusing to overwrite the "
                                   "input file '") + name + "'\n");
    }
  EXPECT_EQ (complaint_status, status_complaint);

  // None was registered: removing the generated sources leaves the
  // grammar in place.
  unlink_generated_sources ();
  struct stat st;
  EXPECT_EQ (stat ("g.y", &st), 0);
  EXPECT_GT (st.st_size, 0);
}

// The reverse of the case above: here the grammar has the absolute path and the output the short
// one.
TEST_F (FilesTest, GrammarGivenThroughAnotherPath)
{
  touch ("g.y");
  std::string absolute = dir_ + "/g.y";
  set_grammar (absolute.c_str ());
  std::string err;
  EXPECT_EQ (check ("g.y", &err), "/dev/null");
  // Only part of the message is compared, as it also contains the random name of the temporary
  // directory.
  EXPECT_NE (err.find ("refusing to overwrite the input file 'g.y'"),
             std::string::npos);
}

TEST_F (FilesTest, OtherFilesAreAccepted)
{
  touch ("g.y");
  touch ("old.output");
  set_grammar ("g.y");
  // An existing file may be overwritten if it is not the grammar. "sub-missing" is never created,
  // so its "g.y" shares just the last component, and "g.y.c" just the beginning.
  const char *names[] = { "g.tab.c", "old.output", "sub-missing/g.y",
                          "g.y.c" };
  for (const char *name : names)
    {
      SCOPED_TRACE (name);
      std::string err;
      EXPECT_EQ (check (name, &err), name);
      EXPECT_EQ (err, "");
    }
  EXPECT_EQ (complaint_status, status_none);
}

// Only a regular file can be overwritten: a grammar read from a device
// (or a terminal) may share it with an output under another name.
TEST_F (FilesTest, DeviceSharedWithTheGrammarIsAccepted)
{
  set_grammar ("/dev/null");
  std::string err;
  // Spelled with "/./" so that acceptance can be told from diversion, which would return plain
  // "/dev/null".
  EXPECT_EQ (check ("/dev/./null", &err), "/dev/./null");
  EXPECT_EQ (err, "");
  EXPECT_EQ (complaint_status, status_none);
}

TEST_F (FilesTest, SecondOutputToOneFileIsDiverted)
{
  set_grammar ("g.y");
  // Needed for "sub/../g.dot" to resolve, and for the last check, where the same base name in
  // another directory is a different file.
  ASSERT_EQ (mkdir ("sub", 0777), 0);
  std::string err;
  EXPECT_EQ (check ("g.dot", &err), "g.dot");
  EXPECT_EQ (err, "");
  // Not yet written, yet the same file.
  const char *same[] = { "g.dot", "./g.dot", "sub/../g.dot" };
  for (const char *name : same)
    {
      SCOPED_TRACE (name);
      EXPECT_EQ (check (name, &err), "/dev/null");
      EXPECT_EQ (err, std::string ("g.y: warning: conflicting outputs to "
                                   "file '") + name + "' [-Wother]\n");
    }
  EXPECT_EQ (check ("sub/g.dot", &err), "sub/g.dot");
  EXPECT_EQ (err, "");
  EXPECT_EQ (complaint_status, status_none);
}

// Only the sources this run wrote are removed: not the reports, not a
// file of an earlier run that this one never opened (it went to
// "/dev/null", or its open failed), not what is not a regular file.
TEST_F (FilesTest, UnlinkRemovesWrittenSourcesOnly)
{
  set_grammar ("g.y");
  std::string err;
  // Three names are registered as sources, but old.h is then created by the test itself and never
  // opened as an output.
  check ("g.tab.c", &err, true);
  check ("g.output", &err, false);
  check ("old.h", &err, true);
  touch ("old.h");
  // -o naming a pipe: the open finds a reader, and the pipe stays.
  ASSERT_EQ (mkfifo ("pipe.c", 0666), 0);
  // Opening a pipe for writing alone waits for a reader. On Linux, O_RDWR returns at once and
  // provides that reader, so output_file_open below does not hang.
  int reader = open ("pipe.c", O_RDWR);
  ASSERT_GE (reader, 0);
  check ("pipe.c", &err, true);
  for (const char *name : { "g.tab.c", "g.output", "pipe.c" })
    xfclose (output_file_open (name));
  close (reader);
  unlink_generated_sources ();
  // Only g.tab.c meets all the conditions: registered as a source, opened by this run, and a
  // regular file.
  EXPECT_NE (access ("g.tab.c", F_OK), 0);
  EXPECT_EQ (access ("g.output", F_OK), 0);
  EXPECT_EQ (access ("old.h", F_OK), 0);
  EXPECT_EQ (access ("pipe.c", F_OK), 0);
}

// A slash is added only if the directory lacks one, "." and "" add nothing, and a null suffix
// counts as empty. The caller frees the result.
TEST (FilesConcat, ConcatenatedFilename)
{
  struct
  {
    const char *dir, *file, *suffix, *expected;
  } cases[] = {
    { ".", "f", ".m4", "f.m4" },
    { "", "f", nullptr, "f" },
    { "d", "f", nullptr, "d/f" },
    { "d/", "f", "x", "d/fx" },
    { "./", "f", nullptr, "./f" },
    { "/", "f", nullptr, "/f" },
  };
  for (const auto &c : cases)
    {
      char *res = xconcatenated_filename (c.dir, c.file, c.suffix);
      EXPECT_STREQ (res, c.expected);
      free (res);
    }
  char *res = concat2 ("ab", "");
  EXPECT_STREQ (res, "ab");
  free (res);
}

TEST (FilesStreams, NeverOnAStandardDescriptor)
{
  // A new descriptor takes the lowest free number, so with standard input closed a plain fopen
  // would get 0. The copy allows it to be restored.
  int saved = dup (STDIN_FILENO);
  ASSERT_GE (saved, 0);
  close (STDIN_FILENO);
  FILE *f = fopen_safer ("/dev/null", "r");
  // Restored before the assertions, so that a failing one does not leave the later tests without
  // standard input.
  dup2 (saved, STDIN_FILENO);
  close (saved);
  ASSERT_NE (f, nullptr);
  EXPECT_GT (fileno (f), STDERR_FILENO);
  xfclose (f);
  // A failed open must return null with errno still telling the reason.
  EXPECT_EQ (fopen_safer ("/nonexistent/x", "r"), nullptr);
  EXPECT_EQ (errno, ENOENT);
  int fd = dup_safer (STDIN_FILENO);
  EXPECT_GT (fd, STDERR_FILENO);
  close (fd);
}

// EXPECT_EXIT runs its statement in a child process, so the exit does not end the tests. The
// patterns start at the colon because the program's name precedes it.
TEST (FilesStreamsDeathTest, FailuresEndTheRun)
{
  EXPECT_EXIT (xfopen ("/nonexistent/x", "r"), testing::ExitedWithCode (1),
               ": /nonexistent/x: cannot open: No such file or directory\n");
  // On Linux, fopen can open a directory for reading, so a non-null stream alone does not prove
  // that the file is usable.
  EXPECT_EXIT (xfopen ("/tmp", "r"), testing::ExitedWithCode (1),
               ": /tmp: cannot open: Is a directory\n");
  // The close itself succeeds here; only the stream's error flag tells of the failed write, and
  // the message has no system reason to add.
  EXPECT_EXIT (
    {
      FILE *f = xfopen ("/dev/null", "r");
      fputc ('x', f);  // a write on a read-only stream sets its error flag
      xfclose (f);
    },
    testing::ExitedWithCode (1), ": input/output error\n");
  // The byte waits in the stream's buffer, so the full device is noticed only when closing flushes
  // it.
  EXPECT_EXIT (
    {
      FILE *f = xfopen ("/dev/full", "w");
      fputc ('x', f);
      xfclose (f);
    },
    testing::ExitedWithCode (1), ": cannot close file: No space left on device\n");
  // A null stream is accepted. This runs in the test process itself, where an exit would end the
  // whole run.
  xfclose (nullptr);
}
} // namespace
