// Unit tests of source locations: advancing over tokens, printing spans,
// parsing encoded boundaries and the caret line under diagnostics.
#include "location.hh"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "complain.hh"
#include "getargs.hh"
#include "test-capture.hh"

namespace {

struct Location : testing::Test
{
  std::string dir;

  void SetUp () override
  {
    uniqstrs_new ();
    complain_init ();
    warnings_are_errors = false;
    char tmpl[] = "/tmp/gorsk-location-XXXXXX";
    ASSERT_TRUE (mkdtemp (tmpl));
    dir = tmpl;
  }

  void TearDown () override
  {
    cleanup_caret ();
    uniqstrs_free ();
    setlocale (LC_ALL, "C");
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ (system (cmd.c_str ()), 0);
  }

  // Write CONTENTS to NAME in the scratch directory; return its interned path.
  uniqstr file (char const *name, std::string const &contents)
  {
    std::string path = dir + "/" + name;
    FILE *f = fopen (path.c_str (), "wb");
    EXPECT_TRUE (f);
    fwrite (contents.data (), 1, contents.size (), f);
    fclose (f);
    return uniqstr_new (path.c_str ());
  }
};

location
loc (uniqstr f, int l1, int c1, int l2, int c2, uniqstr f2 = nullptr)
{
  location res;
  boundary_set (&res.start, f, l1, c1);
  boundary_set (&res.end, f2 ? f2 : f, l2, c2);
  return res;
}

std::string
caret (location l)
{
  return capture ([&] (FILE *out) { location_caret (l, out); });
}

std::string
print (location l, unsigned *count = nullptr)
{
  unsigned n = 0;
  std::string res
    = capture ([&] (FILE *out) { n = location_print (l, out); });
  if (count)
    *count = n;
  return res;
}

// Where a token starting at line 1, column COLUMN ends.
boundary
end_of (std::string const &token, int column = 1)
{
  boundary cur = { uniqstr_new ("g.y"), 1, column };
  location l;
  location_compute (&l, &cur, token.data (), token.size ());
  EXPECT_TRUE (equal_boundaries (l.end, cur));
  EXPECT_EQ (l.start.column, column);
  return cur;
}

TEST_F (Location, ComputeCountsColumnsAndLines)
{
  struct { char const *locale; std::string token; int column; int line, end; }
  const cases[] = {
    { "C", "abc", 1, 1, 4 },
    { "C", std::string ("ab\tc"), 1, 1, 10 },   // tab at 3 moves to 9
    { "C", "\t", 5, 1, 9 },
    { "C", "\t", 9, 1, 17 },
    { "C", "ab\ncd", 7, 2, 3 },
    { "C", "ab\n", 7, 2, 1 },
    { "C", "a\n\tb", 1, 2, 10 },
    { "C", std::string ("a\0b", 3), 1, 1, 3 },  // NUL takes no column
    { "C", "a\r", 1, 1, 2 },                    // nor does a CR
    { "C", "\xc3\xa9", 1, 1, 3 },               // unibyte: two bytes
    { "C.UTF-8", "\xc3\xa9", 1, 1, 2 },         // e acute
    { "C.UTF-8", "\xe6\x97\xa5x", 1, 1, 4 },    // a wide character
    { "C.UTF-8", "e\xcc\x81", 1, 1, 2 },        // combining accent
    { "C.UTF-8", "a\xff" "b", 1, 1, 4 },        // invalid byte
    { "C.UTF-8", "a\xe6\x97", 1, 1, 3 },        // incomplete at the end
    { "C.UTF-8", "\xe6\x97\xa5\t", 1, 1, 9 },
    { "C.UTF-8", "$@`", 1, 1, 4 },
    { "C", "a$@`", 1, 1, 5 },
    // Short tokens near the largest column, on both sides of where
    // counting them inline stops.
    { "C", "abc", INT_MAX - 20, 1, INT_MAX - 17 },
    { "C", "abc", INT_MAX - 16, 1, INT_MAX - 13 },
    { "C", "ab", -1, 1, 1 },
    // Plain text, tabs and other characters mixed on and across lines.
    { "C", "ab\t\tc", 1, 1, 18 },
    { "C.UTF-8", "a$\tb", 1, 1, 10 },
    { "C.UTF-8", "\xe6\x97\xa5\n\xc3\xa9\tx", 1, 2, 10 },
    { "C.UTF-8", "x\xe6\x97\xa5y\tz", 3, 1, 10 },
  };
  for (auto const &c : cases)
    {
      ASSERT_TRUE (setlocale (LC_ALL, c.locale)) << c.locale;
      boundary b = end_of (c.token, c.column);
      EXPECT_EQ (b.line, c.line) << c.locale << " " << c.token;
      EXPECT_EQ (b.column, c.end) << c.locale << " " << c.token;
    }
}

TEST_F (Location, ComputeSaturatesWithWarnings)
{
  uniqstr g = uniqstr_new ("g.y");
  feature_flag = feature_none;
  testing::internal::CaptureStderr ();
  boundary cur = { g, INT_MAX - 1, INT_MAX - 2 };
  location l;
  location_compute (&l, &cur, "abcdef", 6);
  EXPECT_EQ (cur.column, INT_MAX);
  location_compute (&l, &cur, "\tx", 2);
  EXPECT_EQ (cur.column, INT_MAX);
  location_compute (&l, &cur, "\n\n\n", 3);
  EXPECT_EQ (cur.line, INT_MAX);
  EXPECT_EQ (cur.column, 1);
  location_compute (&l, &cur, "\n", 1);
  EXPECT_EQ (cur.line, INT_MAX);
  std::string err = testing::internal::GetCapturedStderr ();
  // One warning each, when the limit is first reached.
  EXPECT_EQ (err,
             "g.y:2147483646.2147483645-2147483646: warning: column number "
             "overflow [-Wother]\n"
             "g.y:2147483646.2147483647-2147483647.0: warning: line number "
             "overflow [-Wother]\n");
  feature_flag = feature_caret;
}

TEST_F (Location, PrintForms)
{
  uniqstr g = uniqstr_new ("g.y");
  uniqstr h = uniqstr_new ("h.y");
  uniqstr cl = uniqstr_new ("<command line>");
  uniqstr odd = uniqstr_new ("a\nb\t.y");
  struct { location l; char const *expected; } const cases[] = {
    { loc (g, 3, 5, 3, 6), "g.y:3.5" },
    { loc (g, 3, 5, 3, 8), "g.y:3.5-7" },
    { loc (g, 3, 5, 4, 2), "g.y:3.5-4.1" },
    { loc (g, 3, 5, 4, 1), "g.y:3.5-4.0" },
    { loc (g, 3, 5, 4, 0), "g.y:3.5-4.0" },
    { loc (g, 3, 5, 3, 0), "g.y:3.5" },
    { loc (g, 3, 5, 4, 3, h), "g.y:3.5-h.y:4.2" },
    { loc (g, 3, 5, -1, -1, h), "g.y:3.5-h.y" },
    { loc (cl, 3, -1, 3, -1), "<command line>:3" },
    { loc (g, -1, -1, -1, -1), "g.y" },
    { loc (g, 3, 5, 4, -1), "g.y:3.5-4" },
    { loc (g, 3, 5, 4, INT_MIN), "g.y:3.5-4" },
    { loc (odd, 1, 1, 1, 2), "a\\nb\\t.y:1.1" },
    // Columns pushed below 1 by replacement text.
    { loc (g, 3, -2, 3, 4), "g.y:3.1-3" },
    { loc (g, 3, 0, 3, 2), "g.y:3.1" },
    { loc (g, 3, -12, 3, -2), "g.y:3" },
    { loc (g, 3, -5, 3, 0), "g.y:3.1" },
    { loc (g, 3, 0, 4, 0), "g.y:3.1-4.0" },
    // An end before the start shows only the start.
    { loc (g, 5, 3, 4, 8), "g.y:5.3" },
    { loc (g, 5, 9, 5, 4), "g.y:5.9" },
  };
  for (auto const &c : cases)
    {
      unsigned n;
      EXPECT_EQ (print (c.l, &n), c.expected);
      EXPECT_EQ (n, strlen (c.expected)) << c.expected;
    }
}

TEST_F (Location, CompareAndParse)
{
  uniqstr a = uniqstr_new ("a.y");
  uniqstr b = uniqstr_new ("b.y");
  EXPECT_LT (boundary_cmp ({ a, 9, 9 }, { b, 1, 1 }), 0);
  EXPECT_GT (boundary_cmp ({ a, 2, 1 }, { a, 1, 9 }), 0);
  EXPECT_LT (boundary_cmp ({ a, 2, 1 }, { a, 2, 3 }), 0);
  EXPECT_EQ (boundary_cmp ({ nullptr, 0, 0 }, { nullptr, 0, 0 }), 0);
  EXPECT_LT (boundary_cmp ({ nullptr, 0, 0 }, { a, 0, 0 }), 0);
  EXPECT_EQ (location_cmp (empty_location, empty_location), 0);
  EXPECT_LT (location_cmp (loc (a, 1, 1, 1, 2), loc (a, 1, 1, 1, 3)), 0);
  EXPECT_TRUE (equal_boundaries ({ a, 1, 2 }, { a, 1, 2 }));
  // Interned pointers decide, not the text.
  char copy[] = "a.y";
  EXPECT_FALSE (equal_boundaries ({ a, 1, 2 }, { copy, 1, 2 }));
  EXPECT_EQ (boundary_cmp ({ a, 1, 2 }, { copy, 1, 2 }), 0);

  char text[] = "dir.d/g:1.y:12.34";
  boundary bd;
  boundary_set_from_string (&bd, text);
  EXPECT_EQ (bd.file, uniqstr_new ("dir.d/g:1.y"));
  EXPECT_EQ (bd.line, 12);
  EXPECT_EQ (bd.column, 34);
#ifndef NDEBUG
  // An assertion: gone from optimised builds.
  char bad[] = "no-delimiters";
  EXPECT_DEATH (boundary_set_from_string (&bd, bad), "delim");
#endif
}

TEST_F (Location, CaretMarksTheSpan)
{
  uniqstr f = file ("g.y", "first\n  second line\n\nlast");
  EXPECT_EQ (caret (loc (f, 2, 3, 2, 9)), "   second line\n   ^^^^^^\n");
  EXPECT_EQ (caret (loc (f, 1, 1, 1, 2)), " first\n ^\n");
  // A span running onto later lines is marked to the end of its first line.
  EXPECT_EQ (caret (loc (f, 2, 10, 4, 2)), "   second line\n          ^^^^\n");
  // An empty line, and a last line without a newline.
  EXPECT_EQ (caret (loc (f, 3, 1, 3, 1)), " \n ^\n");
  EXPECT_EQ (caret (loc (f, 4, 2, 4, 4)), " last\n  ^^\n");
  // Lines beyond the end, then a rewind to an earlier line.
  EXPECT_EQ (caret (loc (f, 7, 1, 7, 2)), "");
  EXPECT_EQ (caret (loc (f, 5, 1, 5, 2)), "");
  EXPECT_EQ (caret (loc (f, 1, 2, 1, 4)), " first\n  ^^\n");
  // Unknown positions print nothing.
  EXPECT_EQ (caret (loc (f, 2, -1, 2, -1)), "");
  EXPECT_EQ (caret (loc (f, -1, 3, -1, 4)), "");
  EXPECT_EQ (caret (empty_location), "");
}

TEST_F (Location, CaretRewindsAndGoesForward)
{
  std::string text;
  for (int i = 1; i <= 12; i++)
    text += "line " + std::to_string (i) + "\n";
  uniqstr f = file ("g.y", text);
  EXPECT_EQ (caret (loc (f, 10, 1, 10, 5)), " line 10\n ^^^^\n");
  EXPECT_EQ (caret (loc (f, 5, 6, 5, 7)), " line 5\n      ^\n");
  EXPECT_EQ (caret (loc (f, 5, 1, 5, 2)), " line 5\n ^\n");
  EXPECT_EQ (caret (loc (f, 12, 6, 12, 8)), " line 12\n      ^^\n");
}

TEST_F (Location, CaretClampsColumns)
{
  uniqstr f = file ("g.y", "%define api.prefix {foo}\nab\n");
  // Columns fallen to 0 or below start the marks at column 1.
  EXPECT_EQ (caret (loc (f, 1, -11, 1, 4)),
             " %define api.prefix {foo}\n ^^^\n");
  EXPECT_EQ (caret (loc (f, 1, 0, 1, 0)), " %define api.prefix {foo}\n ^\n");
  // Both columns negative: unknown.
  EXPECT_EQ (caret (loc (f, 1, -19, 1, -12)), "");
  // Spans past the end of the line stop just after its last character.
  EXPECT_EQ (caret (loc (f, 2, 2, 2, 1000)), " ab\n  ^\n");
  EXPECT_EQ (caret (loc (f, 2, INT_MAX, 2, INT_MAX)), " ab\n   ^\n");
  EXPECT_EQ (caret (loc (f, 2, 5, 9, 1)), " ab\n   ^\n");
}

TEST_F (Location, CaretWithCarriageReturns)
{
  uniqstr f = file ("crlf.y", "%token A\r\n%%\r\nexp: A\r\n");
  EXPECT_EQ (caret (loc (f, 3, 1, 3, 4)), " exp: A\n ^^^\n");
  EXPECT_EQ (caret (loc (f, 1, 8, 3, 1)), " %token A\n        ^\n");
  cleanup_caret ();
  // A lone CR ends a line, as it does for the grammar scanner.
  uniqstr g = file ("cr.y", "a\rb\n\r\nc\rd");
  EXPECT_EQ (caret (loc (g, 1, 1, 1, 2)), " a\n ^\n");
  EXPECT_EQ (caret (loc (g, 2, 1, 2, 2)), " b\n ^\n");
  EXPECT_EQ (caret (loc (g, 3, 1, 3, 1)), " \n ^\n");
  EXPECT_EQ (caret (loc (g, 5, 1, 5, 2)), " d\n ^\n");
  EXPECT_EQ (caret (loc (g, 4, 1, 5, 1)), " c\n ^\n");
}

TEST_F (Location, CaretWithTabsAndMultibyteText)
{
  ASSERT_TRUE (setlocale (LC_ALL, "C.UTF-8"));
  // The line is echoed byte for byte; marks count display columns.
  uniqstr f = file ("g.y", "\tx: \xe6\x97\xa5\xe6\x9c\xac;\n");
  std::string echo = " \tx: \xe6\x97\xa5\xe6\x9c\xac;\n";
  EXPECT_EQ (caret (loc (f, 1, 12, 1, 16)),
             echo + std::string (12, ' ') + "^^^^\n");
  // Marks stop at the end of the line's display width (column 17).
  EXPECT_EQ (caret (loc (f, 1, 16, 2, 1)),
             echo + std::string (16, ' ') + "^\n");
}

TEST_F (Location, CaretSurvivesOddBytesAndLongLines)
{
  std::string odd ("a\0b\xff\xc3", 5);
  uniqstr f = file ("odd.y", odd + "\n");
  ASSERT_TRUE (setlocale (LC_ALL, "C.UTF-8"));
  EXPECT_EQ (caret (loc (f, 1, 1, 2, 1)), " " + odd + "\n ^^^^\n");

  std::string longline (100000, 'x');
  uniqstr g = file ("long.y", "%%\n" + longline + "\n");
  std::string out = caret (loc (g, 2, 99990, 2, 100001));
  EXPECT_EQ (out, " " + longline + "\n" + std::string (99990, ' ')
                  + std::string (11, '^') + "\n");
}

TEST_F (Location, CaretNeedsARegularFile)
{
  uniqstr missing = uniqstr_new ((dir + "/missing.y").c_str ());
  EXPECT_EQ (caret (loc (missing, 1, 1, 1, 2)), "");
  // A FIFO was consumed by the scanner; reopening it must not block.
  std::string fifo = dir + "/fifo.y";
  ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
  EXPECT_EQ (caret (loc (uniqstr_new (fifo.c_str ()), 1, 1, 1, 2)), "");
  // After "#line" into another readable file, that file's line shows.
  uniqstr a = file ("a.y", "in a\n");
  uniqstr b = file ("b.y", "in b\n");
  EXPECT_EQ (caret (loc (a, 1, 1, 1, 3)), " in a\n ^^\n");
  EXPECT_EQ (caret (loc (b, 1, 4, 1, 5)), " in b\n    ^\n");
  EXPECT_EQ (caret (loc (a, 1, 4, 1, 5)), " in a\n    ^\n");
}

} // namespace
