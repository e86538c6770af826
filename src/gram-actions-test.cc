// Unit tests of the grammar parser's action helpers whose effect the
// end-to-end cases cannot see: the location rule, parameter splitting
// into the muscle lists, character-literal names, brace stripping, the
// relative %skeleton and %require.
#include "gram-actions.hh"

#include <gtest/gtest.h>

#include <string>

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "muscle-tab.hh"
#include "quotearg.hh"
#include "uniqstr.hh"

#include "config.h"

namespace
{

boundary
at (int line, int column)
{
  boundary res;
  boundary_set (&res, "g.y", line, column);
  return res;
}

location
span (int l1, int c1, int l2, int c2)
{
  location res;
  res.start = at (l1, c1);
  res.end = at (l2, c2);
  return res;
}

std::string
text (location loc)
{
  char buf[64];
  snprintf (buf, sizeof buf, "%d.%d-%d.%d", loc.start.line, loc.start.column,
            loc.end.line, loc.end.column);
  return buf;
}

TEST (GramActions, LlocDefault)
{
  // rhs[0] is the symbol below the right-hand side.
  struct
  {
    int n;
    location rhs[4];
    const char *expected;
  } const cases[] = {
    // Empty rule: empty, at the end of the symbol below.
    { 0, { span (1, 1, 1, 4) }, "1.4-1.4" },
    { 1, { span (1, 1, 1, 4), span (2, 3, 2, 7) }, "2.3-2.7" },
    // Leading empty symbols do not start the span; the end is the last's.
    { 3,
      { span (1, 1, 1, 2), span (1, 5, 1, 5), span (2, 1, 2, 3),
        span (2, 3, 2, 3) },
      "2.1-2.3" },
    // All empty: at the end of the last one, not of the symbol below.
    { 2, { span (1, 1, 1, 2), span (3, 4, 3, 4), span (3, 9, 3, 9) },
      "3.9-3.9" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (text (lloc_default (c.rhs, c.n)), c.expected) << c.n;
}

TEST (GramActions, StripBraces)
{
  char code[] = "{ x }";
  EXPECT_STREQ (strip_braces (code), " x ");
  char empty[] = "";
  EXPECT_STREQ (strip_braces (empty), "");
}

TEST (GramActions, CharName)
{
  EXPECT_STREQ (char_name ('a'), "'a'");
  EXPECT_STREQ (char_name ('\''), "'\\''");
  EXPECT_STREQ (char_name ('\n'), "'\\n'");
  EXPECT_STREQ (char_name ('\\'), "'\\\\'");
  // A NUL byte must not cut the name short.
  EXPECT_STREQ (char_name ('\0'), "'\\0'");
}

class GramMuscles : public testing::Test
{
protected:
  void
  SetUp () override
  {
    uniqstrs_new ();
    muscle_init ();
    complain_init ();
    complaint_status = status_none;
    feature_flag = feature_none;
    set_custom_quoting (&quote_quoting_options, "'", "'");
    testing::internal::CaptureStderr ();
  }

  void
  TearDown () override
  {
    testing::internal::GetCapturedStderr ();
    muscle_free ();
    uniqstrs_free ();
    quotearg_free ();
  }

  static std::string
  find (const char *key)
  {
    const char *res = muscle_find_const (key);
    return res ? res : "<none>";
  }

  static std::string
  diagnostics ()
  {
    std::string res = testing::internal::GetCapturedStderr ();
    testing::internal::CaptureStderr ();
    return res;
  }
};

TEST_F (GramMuscles, AddParam)
{
  location loc = span (1, 8, 1, 20);
  char both[] = "{int *foo}";
  add_param (param_both, both, loc);
  char lex[] = "{ int }";
  add_param (param_lex, lex, loc);
  char parse[] = "{\n  struct s *self_2  \n}";
  add_param (param_parse, parse, loc);
  EXPECT_EQ (find ("lex_param"), "[[[int *foo]], [[foo]]],\n[[[int]], [[int]]]");
  EXPECT_EQ (find ("parse_param"),
             "[[[int *foo]], [[foo]]],\n[[[struct s *self_2]], [[self_2]]]");
  EXPECT_EQ (diagnostics (), "");

  struct
  {
    char decl[8];
  } bad[] = { { "{  }" }, { "{*}" }, { "{}" }, { "{ 1x }" } };
  for (auto &b : bad)
    {
      add_param (param_both, b.decl, loc);
      EXPECT_EQ (diagnostics (),
                 "g.y:1.8-19: error: missing identifier in parameter "
                 "declaration\n")
        << b.decl;
    }
  // Nothing added for the bad ones.
  EXPECT_EQ (find ("lex_param"), "[[[int *foo]], [[foo]]],\n[[[int]], [[int]]]");
}

TEST_F (GramMuscles, SkeletonRelativeToGrammarFile)
{
  struct
  {
    const char *grammar;
    const char *arg;
    const char *expected;
  } const cases[] = {
    { "dir/g.y", "my/skel.c", "dir/my/skel.c" },
    { "a/b//g.y", "s/k", "a/b/s/k" },
    { "dir/g.y", "skel.c", "skel.c" },
    { "g.y", "my/skel.c", "my/skel.c" },
  };
  // current_file must not outlive this test's interned strings.
  uniqstr saved_current_file = current_file;
  for (const auto &c : cases)
    {
      current_file = uniqstr_new (c.grammar);
      skeleton = NULL;
      skeleton_prio = default_prio;
      gram_skeleton_set (c.arg, span (1, 1, 1, 10));
      ASSERT_TRUE (skeleton);
      EXPECT_STREQ (skeleton, c.expected) << c.grammar;
    }
  skeleton = NULL;
  skeleton_prio = default_prio;
  current_file = saved_current_file;
  EXPECT_EQ (diagnostics (), "");
}

TEST (GramActionsDeath, RequireNewerVersionExits)
{
  location loc = span (1, 10, 1, 16);
  // Our own version and older ones pass.
  version_check (&loc, PACKAGE_VERSION);
  version_check (&loc, "0.0.1");
  EXPECT_EXIT (version_check (&loc, "999.1"), testing::ExitedWithCode (63),
               "require gorsk 999.1, but have " PACKAGE_VERSION);
}

} // namespace
