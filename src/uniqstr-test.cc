// Interned strings: pointer identity, formatting, ordering and the check
// that a pointer is interned.
#include "uniqstr.hh"

#include <string.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progname.hh"

namespace {

// Every test starts with a fresh table and frees it afterwards, so no uniqstr may outlive its
// test, and the exact listings expected of uniqstrs_print hold no strings left by others.
struct uniqstr_test : testing::Test
{
  void SetUp () override { uniqstrs_new (); }
  void TearDown () override { uniqstrs_free (); }
};

TEST_F (uniqstr_test, equal_texts_are_one_pointer)
{
  // Two arrays rather than literals, which the compiler could merge into one address.
  char a[] = "expr";
  char b[] = "expr";
  uniqstr u = uniqstr_new (a);
  EXPECT_EQ (uniqstr_new (b), u);
  EXPECT_NE (u, a);
  EXPECT_NE (u, b);
  EXPECT_STREQ (u, "expr");
  // The copy does not follow later changes of the argument.
  a[0] = 'X';
  EXPECT_STREQ (u, "expr");

  uniqstr empty = uniqstr_new ("");
  EXPECT_STREQ (empty, "");
  EXPECT_EQ (uniqstr_new (std::string ().c_str ()), empty);
  EXPECT_NE (uniqstr_new ("expr "), u);
}

TEST_F (uniqstr_test, pieces_of_text_and_long_texts)
{
  char const text[] = "exprexpression";
  // The piece has no NUL after its 4 bytes, so the length alone must end it; the other 10 bytes
  // are "expression".
  uniqstr e = uniqstr_new_mem (text, 4);
  EXPECT_STREQ (e, "expr");
  EXPECT_EQ (uniqstr_new ("expr"), e);
  EXPECT_EQ (uniqstr_new_mem (text + 4, 10), uniqstr_new ("expression"));
  EXPECT_EQ (uniqstr_new_mem (text, 0), uniqstr_new (""));
  // Texts longer than a block of the store.
  std::string const big (200000, 'x');
  uniqstr b = uniqstr_new (big.c_str ());
  // Dropping one x and appending another gives the same 200000 bytes in a different buffer, while
  // the 199999 bytes of the next check must stay distinct.
  EXPECT_EQ (b, uniqstr_new ((big.substr (1) + "x").c_str ()));
  EXPECT_NE (b, uniqstr_new (big.substr (1).c_str ()));
  uniqstr_assert (b);
}

TEST_F (uniqstr_test, many_strings_survive_growth)
{
  std::vector<uniqstr> us;
  // The table starts with 512 slots and doubles before more than half are used, so 3000 strings
  // take it through four doublings to 8192.
  for (int i = 0; i < 3000; i++)
    {
      us.push_back (uniqstr_new (std::to_string (i).c_str ()));
      // Each string's user pointer starts null and is its own.
      ASSERT_EQ (*uniqstr_user_data (us[i]), nullptr);
      *uniqstr_user_data (us[i]) = &us;
      // Mixing null and set pointers lets the second loop notice a value that landed in a
      // neighbour's entry.
      if (i % 7 == 0)
        *uniqstr_user_data (us[i]) = nullptr;
    }
  for (int i = 0; i < 3000; i++)
    {
      ASSERT_EQ (uniqstr_new (std::to_string (i).c_str ()), us[i]);
      uniqstr_assert (us[i]);
      EXPECT_EQ (*uniqstr_user_data (us[i]), i % 7 ? &us : nullptr);
      EXPECT_STREQ (us[i], std::to_string (i).c_str ());
    }
}

TEST_F (uniqstr_test, vsprintf_interns_its_result)
{
  uniqstr u = uniqstr_vsprintf ("percent_define(%s)", "api.pure");
  EXPECT_EQ (u, uniqstr_new ("percent_define(api.pure)"));
  EXPECT_EQ (uniqstr_vsprintf ("percent_define(%s)", "api.pure"), u);
  // With the digit this makes 501 characters, too many for the 256-byte stack buffer, so the text
  // is formatted again on the heap.
  std::string const long_name (500, 'n');
  EXPECT_EQ (uniqstr_vsprintf ("%s%d", long_name.c_str (), 7),
             uniqstr_new ((long_name + "7").c_str ()));
  EXPECT_STREQ (uniqstr_vsprintf ("%s", ""), "");
}

TEST_F (uniqstr_test, cmp)
{
  uniqstr a = uniqstr_new ("a");
  uniqstr b = uniqstr_new ("b");
  EXPECT_EQ (uniqstr_cmp (a, a), 0);
  EXPECT_EQ (uniqstr_cmp (nullptr, nullptr), 0);
  EXPECT_EQ (uniqstr_cmp (nullptr, a), -1);
  EXPECT_EQ (uniqstr_cmp (a, nullptr), 1);
  // strcmp promises only a sign, unlike the exact -1 and 1 returned for null.
  EXPECT_LT (uniqstr_cmp (a, b), 0);
  EXPECT_GT (uniqstr_cmp (b, a), 0);
}

TEST_F (uniqstr_test, print_walks_every_string)
{
  uniqstr_new ("one");
  uniqstr_new ("two");
  testing::internal::CaptureStderr ();
  uniqstrs_print ();
  std::string out = testing::internal::GetCapturedStderr ();
  EXPECT_EQ (out, "one\ntwo\n");
  uniqstr_new ("one");
  uniqstr_new ("three");
  testing::internal::CaptureStderr ();
  uniqstrs_print ();
  out = testing::internal::GetCapturedStderr ();
  // In the order of interning, each string once.
  EXPECT_EQ (out, "one\ntwo\nthree\n");
}

using uniqstr_death_test = uniqstr_test;

TEST_F (uniqstr_death_test, assert_rejects_copies)
{
  set_program_name ("gorsk");
  uniqstr_new ("tag");
  // Same text at another address: the lookup finds the interned "tag", and the pointer comparison
  // fails.
  char copy[] = "tag";
  EXPECT_DEATH (uniqstr_assert (copy), "^gorsk: not a uniqstr: tag\n");
  // Here the lookup ends at a free slot, whose null text differs from the argument too.
  EXPECT_DEATH (uniqstr_assert ("never interned"),
                "not a uniqstr: never interned");
}

} // namespace
