// Unit tests of the array representation: its two tables, the spare bits
// of the last word, the exact resume positions its listings leave, and the
// contract violations that stop the process.
#include "abitset.hh"

#include <gtest/gtest.h>

#include <vector>

#include "bitset-test-util.hh"

namespace
{
// Builds a fixed-size set holding just the listed bits; the tests start from such sets and free
// them by hand. They check results through the public calls and also look straight at the header
// and the words, because the choice of table, the window and the unused bits of the last word do
// not show in the public results alone. Listings go through list_from and expect_listing, which
// also cover the position where the next listing resumes.
bitset
make (bitset_bindex n_bits, std::initializer_list<bitset_bindex> bits)
{
  bitset s = bitset_create (n_bits, BITSET_ATTR_FIXED);
  for (bitset_bindex b : bits)
    bitset_set (s, b);
  return s;
}

TEST (abitset, tables_and_window)
{
  // The sizes sit on both sides of each word boundary: 64 bits still fit one word and get the
  // small table, 65 need a second word. Zero bits need no word and get the general table.
  struct
  {
    bitset_bindex n_bits;
    const bitset_vtable *vtable;
    bitset_windex words;
  } const rows[] = {
    { 0, &abitset_vtable, 0 },        { 1, &abitset_small_vtable, 1 },
    { 64, &abitset_small_vtable, 1 }, { 65, &abitset_vtable, 2 },
    { 128, &abitset_vtable, 2 },      { 129, &abitset_vtable, 3 },
  };
  for (auto row : rows)
    {
      bitset s = bitset_create (row.n_bits, BITSET_ATTR_FIXED);
      EXPECT_EQ (s->b.vtable, row.vtable) << row.n_bits;
      EXPECT_EQ (s->b.cindex, 0u);
      EXPECT_EQ (s->b.csize, row.words);
      EXPECT_EQ (s->b.cdata, s->a.words);
      EXPECT_EQ (abitset_bytes (row.n_bits),
                 sizeof (bbitset_struct) + 8 * row.words);
      bitset_free (s);
    }
}

TEST (abitset, spare_bits_stay_clear)
{
  bitset s = make (70, {});
  bitset_ones (s);
  EXPECT_EQ (s->a.words[0], ~(bitset_word) 0);
  // 70 bits are one full word and 6 bits of the second, so its value is 2^6 - 1 = 63.
  EXPECT_EQ (s->a.words[1], 63u);
  EXPECT_EQ (bitset_count (s), 70u);
  bitset t = make (70, {});
  bitset_not (s, t);
  EXPECT_EQ (s->a.words[1], 63u);
  // The complement must also work in place, with one set as source and destination.
  bitset_not (t, t);
  EXPECT_EQ (t->a.words[1], 63u);
  bitset_free (s);
  bitset_free (t);
}

TEST (abitset, zero_bits_and_copies)
{
  bitset a = make (0, {}), b = make (0, {});
  bitset_copy (a, b);
  bitset_ones (a);
  bitset_not (a, b);
  EXPECT_TRUE (bitset_empty_p (a));
  EXPECT_TRUE (bitset_equal_p (a, b));
  EXPECT_TRUE (list_from (a, 1024, 0, false).bits.empty ());
  bitset_free (a);
  bitset_free (b);

  bitset c = make (64, { 0, 63 }), d = make (64, { 5 });
  bitset_copy (d, c);
  EXPECT_EQ (d->a.words[0], c->a.words[0]);
  bitset_free (c);
  bitset_free (d);
}

// Listings with their resume positions, ascending and descending.
TEST (abitset, listing_positions)
{
  bitset big = make (100, { 3, 70 });
  bitset ends = make (100, { 0, 99 });
  bitset small = make (10, { 3, 5 });
  bitset full = make (64, { 0, 63 });
  // Each row gives the set, the room in the list, the start position, the direction, the bits
  // expected and the position left behind. Going up, a full walk of two words ends at 128, the end
  // of the words, while a filled list ends one past its last bit. Going down, positions count from
  // the top: in 100 bits, start 30 means bit 69, so bit 70 is passed over and 3 is found.
  const listing_case rows[] = {
    { big, 1024, 0, false, { 3, 70 }, 128 },
    { big, 1024, 128, false, {}, 128 },
    { big, 1, 0, false, { 3 }, 4 },
    { big, 1, 4, false, { 70 }, 71 },
    { big, 1, 71, false, {}, 128 },
    { big, 2, 0, false, { 3, 70 }, 71 },
    { big, 1024, 65, false, { 70 }, 128 },
    { big, 1024, 100, false, {}, 100 },
    { small, 1024, 0, false, { 3, 5 }, 6 },
    { small, 1, 0, false, { 3 }, 4 },
    { small, 1, 4, false, { 5 }, 6 },
    { small, 1024, 6, false, {}, 6 },
    { small, 1024, 10, false, {}, 10 },
    { full, 1024, 1, false, { 63 }, 64 },
    { full, 2, 0, false, { 0, 63 }, 64 },
    { ends, 1024, 0, true, { 99, 0 }, 163 },
    { ends, 1, 0, true, { 99 }, 1 },
    { ends, 1, 1, true, { 0 }, 100 },
    { ends, 1024, 100, true, {}, 100 },
    { big, 1024, 0, true, { 70, 3 }, 163 },
    { big, 1024, 30, true, { 3 }, 163 },
    { full, 1024, 0, true, { 63, 0 }, 127 },
  };
  for (const auto &row : rows)
    expect_listing (row);
  bitset_free (big);
  bitset_free (ends);
  bitset_free (small);
  bitset_free (full);
}

// An empty set from 0 leaves the start position alone.
TEST (abitset, empty_listing_keeps_next)
{
  // The sizes give no word, one word and five words, so both ascending listings are covered.
  for (bitset_bindex n : { 0, 10, 300 })
    {
      bitset s = make (n, {});
      listing l = list_from (s, 1024, 0, false);
      EXPECT_TRUE (l.bits.empty ());
      EXPECT_EQ (l.next, 0u);
      bitset_free (s);
    }
}

TEST (abitset, contract_violations)
{
  bitset s = make (100, {});
  // Two words hold bits 0 to 127, so 128 is the first index to reach the aborting slot.
  EXPECT_DEATH (bitset_set (s, 128), "");
  EXPECT_DEATH (bitset_resize (s, 101), "");
  EXPECT_EQ (bitset_resize (s, 100), 100u);
  // Beyond the words, reset does nothing and test is false.
  bitset_reset (s, 1000);
  EXPECT_FALSE (bitset_test (s, 1000));
  EXPECT_FALSE (bitset_test (s, BITSET_BINDEX_MAX));
  EXPECT_TRUE (bitset_empty_p (s));
  bitset_free (s);
}
} // namespace
