// Argument matching: exact keys, unambiguous prefixes, synonyms, the
// complaint and the list of valid keys, and the exit on failure.
#include "argmatch.hh"

#include <string>

#include <gtest/gtest.h>

#include "progname.hh"
#include "quotearg.hh"

namespace {

// The tests run the matcher on small key tables and compare the index, the value or the exact text
// on standard error. A key table ends in a null pointer, while its value table runs beside it by
// index and has no end mark, so the two must be kept in step. Program name and quoting style are
// global state that shapes the messages, so tests that check text set what they need first.
char const *const lr_keys[] = { "lalr", "ielr", "canonical-lr", nullptr };
int const lr_vals[] = { 1, 2, 3 };

TEST (argmatch, exact_prefix_ambiguous_and_invalid)
{
  // The longer key comes first, so "al" meets a prefix match before its exact one, and the search
  // must go on past it.
  char const *const all_al[] = { "all", "al", nullptr };
  int const all_al_vals[] = { 1, 2 };
  char const *const s_keys[] = { "sets", "scan", nullptr };
  // "s" begins both keys of s_keys. Whether that is ambiguous depends on the values alone: 1 and 2
  // differ, while 7 and 7 make the keys synonyms.
  int const s_differ[] = { 1, 2 };
  int const s_same[] = { 7, 7 };

  struct
  {
    char const *arg;
    char const *const *keys;
    int const *vals;
    ptrdiff_t expected;
  } const cases[] = {
    { "l", lr_keys, lr_vals, 0 },
    { "ielr", lr_keys, lr_vals, 1 },
    { "canonical", lr_keys, lr_vals, 2 },
    { "lalrx", lr_keys, lr_vals, -1 },
    { "x", lr_keys, lr_vals, -1 },
    { "al", all_al, all_al_vals, 1 },   // exact beats an earlier prefix
    { "a", all_al, all_al_vals, -2 },
    { "s", s_keys, s_differ, -2 },
    { "s", s_keys, s_same, 0 },         // synonyms: the first
    { "s", s_keys, nullptr, -2 },       // no values: no synonyms
    { "sc", s_keys, s_differ, 1 },
  };
  for (auto const &c : cases)
    EXPECT_EQ (argmatch (c.arg, c.keys, c.vals, sizeof (int)), c.expected)
      << c.arg;
  // ARGMATCH yields the index, here 1, whereas XARGMATCH yields the value at the index: "canon"
  // matches key 2, whose value is 3.
  EXPECT_EQ (ARGMATCH ("ie", lr_keys, lr_vals), 1);
  EXPECT_EQ (XARGMATCH ("--lr", "canon", lr_keys, lr_vals), 3);
}

TEST (argmatch, messages)
{
  set_program_name ("gorsk");
  // The quoting options are shared by the whole program, so they are put back at the end for the
  // tests that follow.
  struct quoting_options const saved = quote_quoting_options;
  set_custom_quoting (&quote_quoting_options, "'", "'");

  testing::internal::CaptureStderr ();
  argmatch_invalid ("--report", "stat", -1);
  argmatch_invalid ("--trace", "s", -2);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "gorsk: invalid argument 'stat' for '--report'\n"
             "gorsk: ambiguous argument 's' for '--trace'\n");

  char const *const keys[] = { "a", "b", "c", nullptr };
  // The first two keys share the value 1 and so share a line; 2 starts a new one.
  int const vals[] = { 1, 1, 2 };
  testing::internal::CaptureStderr ();
  argmatch_valid (keys, vals, sizeof *vals);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "Valid arguments are:\n"
             "  - 'a', 'b'\n"
             "  - 'c'\n");

  // A synonym joins the line of the key that started it, not the
  // previous key's.
  char const *const keys2[] = { "x", "y", "z", "w", nullptr };
  // When "z" is reached, the current line was started by "y" with value 2, so "z" with value 1
  // starts a new line although it is a synonym of "x".
  int const vals2[] = { 1, 2, 1, 2 };
  testing::internal::CaptureStderr ();
  argmatch_valid (keys2, vals2, sizeof *vals2);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "Valid arguments are:\n"
             "  - 'x'\n"
             "  - 'y'\n"
             "  - 'z'\n"
             "  - 'w'\n");

  // Without values every key is on a line of its own.
  testing::internal::CaptureStderr ();
  // A value size of 0 does no harm here, because a null value table is tested before values are
  // compared.
  argmatch_valid (keys, nullptr, 0);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "Valid arguments are:\n  - 'a'\n  - 'b'\n  - 'c'\n");

  quote_quoting_options = saved;
}

TEST (argmatch, to_argument)
{
  // The lookup runs backwards, from value to key: 2 stands at index 1, hence "ielr", and 9 is in
  // no place, hence null.
  int v = 2;
  EXPECT_STREQ (ARGMATCH_TO_ARGUMENT (&v, lr_keys, lr_vals), "ielr");
  v = 9;
  EXPECT_EQ (ARGMATCH_TO_ARGUMENT (&v, lr_keys, lr_vals), nullptr);
}

TEST (argmatch_death, failure_exits_with_status_1)
{
  set_program_name ("gorsk");
  // The call ends the process, so it runs in a child. The pattern is anchored at both ends and so
  // allows no further output.
  EXPECT_EXIT (XARGMATCH ("--lr", "x", lr_keys, lr_vals),
               testing::ExitedWithCode (1),
               "^gorsk: invalid argument 'x' for '--lr'\n"
               "Valid arguments are:\n"
               "  - 'lalr'\n"
               "  - 'ielr'\n"
               "  - 'canonical-lr'\n$");
  EXPECT_EXIT (XARGMATCH ("--lr", "", lr_keys, lr_vals),
               testing::ExitedWithCode (1), "ambiguous argument '' for");
}

} // namespace
