// Checked allocation: zero sizes, overflowing products, the growth rule
// of x2nrealloc, the copies, and the "memory exhausted" exits of the
// allocators, operator new and the obstacks.
#include "xalloc.hh"

#include <new>
#include <string.h>

#include <gtest/gtest.h>

#include "obstack.hh"
#include "progname.hh"

namespace {

TEST (xalloc, zero_sizes_never_fail)
{
  free (xmalloc (0));
  free (xcalloc (0, 8));
  free (xcalloc (8, 0));
  free (xzalloc (0));
  void *p = xmalloc (16);
  EXPECT_EQ (xrealloc (p, 0), nullptr);
}

TEST (xalloc, x2realloc_grows_by_half)
{
  size_t n = 0;
  char *p = static_cast<char *> (x2realloc (nullptr, &n));
  EXPECT_EQ (n, 128u);
  p[127] = 'x';
  p = static_cast<char *> (x2realloc (p, &n));
  EXPECT_EQ (n, 192u);
  EXPECT_EQ (p[127], 'x');
  p = static_cast<char *> (x2realloc (p, &n));
  EXPECT_EQ (n, 288u);
  free (p);

  // Element counts: 128 / 8 to start, then n + (n + 1) / 2.
  n = 0;
  void *q = x2nrealloc (nullptr, &n, 8);
  EXPECT_EQ (n, 16u);
  n = 7;
  q = x2nrealloc (q, &n, 8);
  EXPECT_EQ (n, 11u);
  // An existing array is never shrunk to nothing.
  n = 0;
  q = x2nrealloc (q, &n, 8);
  EXPECT_EQ (n, 1u);
  EXPECT_NE (q, nullptr);
  free (q);
  // Elements larger than 128 bytes start with one.
  n = 0;
  q = x2nrealloc (nullptr, &n, 200);
  EXPECT_EQ (n, 1u);
  free (q);
}

TEST (xalloc, copies)
{
  char *s = xmemdup0 ("abc", 2);
  EXPECT_STREQ (s, "ab");
  free (s);
  s = xmemdup0 ("", 0);
  EXPECT_STREQ (s, "");
  free (s);
  s = xstrndup ("abcdef", 3);
  EXPECT_STREQ (s, "abc");
  free (s);
  s = xstrndup ("ab", 10);
  EXPECT_STREQ (s, "ab");
  free (s);
  s = xstrdup ("");
  EXPECT_STREQ (s, "");
  free (s);
  int v[3] = { 1, 2, 3 };
  int *w = static_cast<int *> (xmemdup (v, sizeof v));
  EXPECT_EQ (memcmp (v, w, sizeof v), 0);
  free (w);
  unsigned char *z = static_cast<unsigned char *> (xzalloc (32));
  for (int i = 0; i < 32; i++)
    ASSERT_EQ (z[i], 0);
  free (z);
}

TEST (xalloc_death, overflow_and_exhaustion_exit_with_status_1)
{
  set_program_name ("gorsk");
  char const *const msg = "^gorsk: memory exhausted\n$";
  // Nothing is requested from the allocator for these.
  EXPECT_EXIT (xnmalloc (SIZE_MAX / 4 + 1, 8), testing::ExitedWithCode (1),
               msg);
  EXPECT_EXIT (xcalloc (SIZE_MAX / 2, 3), testing::ExitedWithCode (1), msg);
  EXPECT_EXIT (xnrealloc (nullptr, SIZE_MAX, 2), testing::ExitedWithCode (1),
               msg);
  EXPECT_EXIT (xmemdup0 ("", SIZE_MAX), testing::ExitedWithCode (1), msg);
  EXPECT_EXIT (
    {
      size_t n = SIZE_MAX / 3 * 2 / 8;
      x2nrealloc (&n, &n, 8);
    },
    testing::ExitedWithCode (1), msg);
  EXPECT_EXIT (xalloc_die (), testing::ExitedWithCode (1), msg);
}

TEST (xalloc_death, new_handler_and_obstacks)
{
  set_program_name ("gorsk");
  EXPECT_EXIT (
    {
      xalloc_install_new_handler ();
      std::get_new_handler () ();
    },
    testing::ExitedWithCode (1), "^gorsk: memory exhausted\n$");
  // The obstack line carries no program name.
  EXPECT_EXIT (
    {
      obstack_install_failure_handler ();
      obstack_alloc_failed_handler ();
    },
    testing::ExitedWithCode (1), "^memory exhausted\n$");
}

TEST (xalloc, obstacks_grow_through_the_checked_allocator)
{
  struct obstack o;
  obstack_init (&o);
  for (int i = 0; i < 10000; i++)
    obstack_1grow (&o, 'a' + i % 26);
  obstack_printf (&o, "%d", 42);
  obstack_1grow (&o, '\0');
  char *s = static_cast<char *> (obstack_finish (&o));
  EXPECT_EQ (strlen (s), 10002u);
  EXPECT_STREQ (s + 10000, "42");
  obstack_free (&o, nullptr);
}

} // namespace
