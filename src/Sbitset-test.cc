// Unit tests of the small byte bitsets: the emptiness test's handling of
// the last byte, obstack sets starting zeroed, union and the printout.
#include "Sbitset.hh"

#include <gtest/gtest.h>

#include <cstring>

#include "system.hh"
#include "test-capture.hh"

static std::string
print (Sbitset s, Sbitset__Index nbits)
{
  return capture ([&] (FILE *out) { Sbitset__fprint (s, nbits, out); });
}

TEST (Sbitset, EmptinessIgnoresBitsPastTheEnd)
{
  // nbits, the raw last byte, whether the set counts as empty.
  struct { Sbitset__Index nbits; int raw_last_byte; bool empty; } cases[] = {
    { 1, 0x7f, true }, { 1, 0x80, false }, { 3, 0x1f, true },
    { 3, 0x20, false }, { 8, 0x01, false }, { 16, 0x00, true },
  };
  for (auto const &c : cases)
    {
      Sbitset s = Sbitset__new (c.nbits);
      s[Sbitset__nbytes (c.nbits) - 1] = c.raw_last_byte;
      EXPECT_EQ (Sbitset__isEmpty (s, c.nbits), c.empty) << c.nbits;
      Sbitset__delete (s);
    }
  Sbitset s = Sbitset__new (16);
  Sbitset__set (s, 3);
  EXPECT_FALSE (Sbitset__isEmpty (s, 16));
  Sbitset__delete (s);
}

TEST (Sbitset, ObstackSetsAreZeroAndUnite)
{
  struct obstack ob;
  obstack_init (&ob);
  // Dirty the obstack's memory, then give it back.
  void *junk = obstack_alloc (&ob, 64);
  memset (junk, 0xff, 64);
  obstack_free (&ob, junk);
  Sbitset a = Sbitset__new_on_obstack (11, &ob);
  Sbitset b = Sbitset__new_on_obstack (11, &ob);
  EXPECT_TRUE (Sbitset__isEmpty (a, 11));
  EXPECT_EQ (print (a, 2), "nbits = 2, set = { }");
  Sbitset__set (a, 0);
  Sbitset__set (b, 2);
  Sbitset__set (b, 10);
  Sbitset__or (a, a, b, 11);
  EXPECT_TRUE (Sbitset__test (a, 10));
  EXPECT_FALSE (Sbitset__test (a, 9));
  EXPECT_EQ (print (a, 11), "nbits = 11, set = { 0, 2, 10 }");
  EXPECT_EQ (print (a, 3), "nbits = 3, set = { 0, 2 }");
  obstack_free (&ob, nullptr);
}
