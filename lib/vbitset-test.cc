// Unit tests of the variable-size representation: growth by setting a bit
// beyond the size, the allocation policy of resizing, and the operations
// on sets of different sizes, where the shorter set's missing words count
// as zero and the destination takes the larger size.
#include "vbitset.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "abitset.hh"
#include "bitset-test-util.hh"

namespace
{
class vbitset_test : public ::testing::Test
{
protected:
  std::mt19937_64 rng{ 20261226 };
  std::vector<bitset> made;

  void
  TearDown () override
  {
    for (bitset b : made)
      bitset_free (b);
  }

  bitset
  make (bitset_bindex n_bits, const std::vector<bitset_bindex> &bits = {})
  {
    bitset s = bitset_alloc (n_bits, BITSET_VARRAY);
    made.push_back (s);
    for (bitset_bindex b : bits)
      bitset_set (s, b);
    return s;
  }

  bitset
  make (const std::vector<bool> &m)
  {
    bitset s = make (m.size ());
    for (bitset_bindex i = 0; i < m.size (); i++)
      if (m[i])
        bitset_set (s, i);
    return s;
  }

  std::vector<bool>
  random_model (bitset_bindex n_bits)
  {
    std::vector<bool> m (n_bits);
    for (bitset_bindex i = 0; i < n_bits; i++)
      m[i] = rng () % 2;
    return m;
  }
};

// Bit I of M, clear beyond M's size.
bool
bit (const std::vector<bool> &m, bitset_bindex i)
{
  return i < m.size () && m[i];
}

TEST_F (vbitset_test, created_by_attributes)
{
  for (bitset_attrs attr : { 0u, (unsigned) BITSET_ATTR_VARIABLE,
                             (unsigned) BITSET_ATTR_DENSE })
    {
      bitset s = bitset_create (10, attr);
      made.push_back (s);
      EXPECT_EQ (s->b.vtable, &vbitset_vtable) << attr;
    }
  EXPECT_EQ (vbitset_bytes (0), sizeof (struct vbitset_struct));
  EXPECT_EQ (vbitset_bytes (100000), sizeof (struct vbitset_struct));
}

TEST_F (vbitset_test, empty_set_has_no_words)
{
  bitset s = make (0);
  EXPECT_EQ (s->b.cdata, nullptr);
  EXPECT_EQ (s->b.csize, 0u);
  EXPECT_EQ (s->v.size, 0u);
  EXPECT_FALSE (bitset_test (s, 5));
  bitset_reset (s, 5);
  EXPECT_EQ (bitset_size (s), 0u);
  EXPECT_EQ (s->b.cdata, nullptr);
}

// Setting a bit beyond the words in use grows the set to hold it; one in
// the last word's spare bits only changes that word.
TEST_F (vbitset_test, set_beyond_size_grows)
{
  struct
  {
    bitset_bindex n_bits, bitno;
    bitset_bindex new_bits;
    bitset_windex words, allocated;
  } const rows[] = {
    { 0, 0, 1, 1, 1 },          { 1, 64, 65, 2, 2 },
    { 128, 128, 129, 3, 3 },    { 100, 1000, 1001, 16, 20 },
    { 100, 50, 100, 2, 2 },     { 100, 127, 100, 2, 2 },
  };
  for (auto row : rows)
    {
      SCOPED_TRACE (std::to_string (row.n_bits) + " "
                    + std::to_string (row.bitno));
      bitset s = make (row.n_bits);
      std::vector<bitset_bindex> want;
      if (row.n_bits && row.n_bits - 1 != row.bitno)
        {
          bitset_set (s, row.n_bits - 1);
          want.push_back (row.n_bits - 1);
        }
      bitset_set (s, row.bitno);
      want.push_back (row.bitno);
      std::sort (want.begin (), want.end ());

      EXPECT_EQ (bitset_size (s), row.new_bits);
      EXPECT_EQ (s->b.cindex, 0u);
      EXPECT_EQ (s->b.csize, row.words);
      EXPECT_EQ (s->v.size, row.allocated);
      EXPECT_EQ (members (s), want);
      // The top bit moves with the size; a spare bit lies above it.
      bitset_bindex last = BITSET_BINDEX_MAX;
      for (bitset_bindex b : want)
        if (b < row.new_bits)
          last = b;
      EXPECT_EQ (bitset_last (s), last);
    }
}

TEST_F (vbitset_test, reset_test_toggle_beyond_size)
{
  bitset s = make (100, { 3 });
  EXPECT_FALSE (bitset_test (s, 5000));
  bitset_reset (s, 5000);
  EXPECT_EQ (bitset_size (s), 100u);
  EXPECT_TRUE (bitset_toggle (s, 5000));
  EXPECT_EQ (bitset_size (s), 5001u);
  EXPECT_FALSE (bitset_toggle (s, 5000));
  EXPECT_EQ (bitset_size (s), 5001u);
  EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ 3 }));
}

// One set through a series of sizes, full before each step: growth
// over-allocates by a quarter (but not from no words), new words are
// clear, a shrink gives memory back only when half the words go, and the
// bits cut off are gone.
TEST_F (vbitset_test, resize_policy)
{
  struct
  {
    bitset_bindex n_bits;
    bitset_windex words, allocated;
  } const steps[] = {
    { 64, 1, 1 },    { 640, 10, 12 }, { 700, 11, 12 }, { 640, 10, 12 },
    { 448, 7, 12 },  { 320, 5, 12 },  { 190, 3, 3 },   { 130, 3, 3 },
    { 65, 2, 2 },    { 1, 1, 1 },     { 0, 0, 0 },     { 129, 3, 3 },
  };
  bitset s = make (0);
  for (auto step : steps)
    {
      SCOPED_TRACE (step.n_bits);
      bitset_bindex old = bitset_size (s);
      bitset_ones (s);
      EXPECT_EQ (bitset_resize (s, step.n_bits), step.n_bits);
      EXPECT_EQ (bitset_size (s), step.n_bits);
      EXPECT_EQ (s->b.csize, step.words);
      EXPECT_EQ (s->v.size, step.allocated);
      EXPECT_EQ (s->b.cdata == nullptr, step.allocated == 0);
      EXPECT_EQ (bitset_count (s), std::min (old, step.n_bits));
    }
  bitset_word *words = s->b.cdata;
  EXPECT_EQ (bitset_resize (s, 129), 129u);
  EXPECT_EQ (s->b.cdata, words);
}

// A shrink within the last word clears the bits cut off, so they neither
// stay members nor come back when the set grows again.
TEST_F (vbitset_test, shrink_clears_cut_bits)
{
  bitset s = make (100, { 10, 64, 99 });
  bitset_resize (s, 65);
  EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ 10, 64 }));
  EXPECT_EQ (bitset_count (s), 2u);
  bitset_resize (s, 100);
  EXPECT_FALSE (bitset_test (s, 99));
  bitset_resize (s, 64);
  EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ 10 }));
}

TEST_F (vbitset_test, spare_bits_after_ones_and_not)
{
  bitset s = make (70);
  bitset_ones (s);
  EXPECT_EQ (s->b.cdata[0], ~(bitset_word) 0);
  EXPECT_EQ (s->b.cdata[1], 63u);
  // not_ gives dst the source's size first.
  bitset d = make (1000, { 999 });
  bitset_not (d, make (70));
  EXPECT_EQ (bitset_size (d), 70u);
  EXPECT_EQ (d->b.csize, 2u);
  EXPECT_EQ (d->b.cdata[1], 63u);
  EXPECT_TRUE (bitset_equal_p (d, s));
}

TEST_F (vbitset_test, copy_takes_source_size)
{
  bitset big = make (200, { 5, 150 });
  bitset small = make (64, { 1, 2 });
  bitset_copy (small, big);
  EXPECT_EQ (bitset_size (small), 200u);
  EXPECT_EQ (members (small), (std::vector<bitset_bindex>{ 5, 150 }));

  bitset d = make (1000, { 999 });
  bitset_copy (d, make (64, { 63 }));
  EXPECT_EQ (bitset_size (d), 64u);
  EXPECT_EQ (d->b.csize, 1u);
  EXPECT_EQ (members (d), (std::vector<bitset_bindex>{ 63 }));

  // Between representations the copy goes bit by bit: an array source
  // grows a shorter variable-size destination by setting its bits.
  bitset a = bitset_create (300, BITSET_ATTR_FIXED);
  bitset_set (a, 7);
  bitset_set (a, 299);
  bitset v = make (10, { 3 });
  bitset_copy (v, a);
  EXPECT_EQ (members (v), (std::vector<bitset_bindex>{ 7, 299 }));
  EXPECT_EQ (bitset_size (v), 300u);
  bitset_zero (a);
  bitset_copy (a, make (100, { 42 }));
  EXPECT_EQ (members (a), (std::vector<bitset_bindex>{ 42 }));
  bitset_free (a);
}

// The extra words of the longer set decide: zero in the longer one keeps
// the sets equal and subset, and never makes them share a bit.
TEST_F (vbitset_test, predicates_across_sizes)
{
  struct
  {
    bitset_bindex na;
    std::vector<bitset_bindex> a;
    bitset_bindex nb;
    std::vector<bitset_bindex> b;
    bool equal, a_has_b, b_has_a, disjoint;
  } const rows[] = {
    { 64, { 1, 63 }, 200, { 1, 63 }, true, true, true, false },
    { 64, { 1 }, 200, { 1, 150 }, false, false, true, false },
    { 200, { 1, 150 }, 64, { 1 }, false, true, false, false },
    { 64, { 1 }, 200, { 150 }, false, false, false, true },
    { 0, {}, 1000, {}, true, true, true, true },
    { 0, {}, 1000, { 999 }, false, false, true, true },
  };
  for (auto row : rows)
    {
      SCOPED_TRACE (std::to_string (row.na) + " " + std::to_string (row.nb)
                    + " " + std::to_string (row.a.size ()));
      bitset a = make (row.na, row.a), b = make (row.nb, row.b);
      EXPECT_EQ (bitset_equal_p (a, b), row.equal);
      EXPECT_EQ (bitset_equal_p (b, a), row.equal);
      EXPECT_EQ (bitset_subset_p (a, b), row.a_has_b);
      EXPECT_EQ (bitset_subset_p (b, a), row.b_has_a);
      EXPECT_EQ (bitset_disjoint_p (a, b), row.disjoint);
      EXPECT_EQ (bitset_disjoint_p (b, a), row.disjoint);
    }
}

TEST_F (vbitset_test, or_of_sizes_64_and_200)
{
  bitset s1 = make (64, { 0, 63 });
  bitset s2 = make (200, { 1, 64, 130, 199 });
  bitset d = make (10);
  bitset_or (d, s1, s2);
  EXPECT_EQ (bitset_size (d), 200u);
  EXPECT_EQ (d->b.csize, 4u);
  for (bitset_windex i = 1; i < 4; i++)
    EXPECT_EQ (d->b.cdata[i], s2->b.cdata[i]) << i;
  EXPECT_EQ (members (d),
             (std::vector<bitset_bindex>{ 0, 1, 63, 64, 130, 199 }));
}

// Each three- and four-set operation, plain and _cmp, on operands of
// different sizes against a model that reads a missing bit as clear; the
// destination is a set of a third size or one of the sources, and takes
// the largest source size.  A _cmp reports a change of the members, the
// bits a shrinking destination drops included, and not a mere growth.
TEST_F (vbitset_test, operations_on_mixed_sizes_against_model)
{
  const bitset_bindex sizes[] = { 0, 1, 64, 65, 200, 1000 };
  for (const op_row &op : op_rows)
    for (bitset_bindex n1 : sizes)
      for (bitset_bindex n2 : sizes)
        for (bitset_bindex n3 : { (bitset_bindex) 65, (bitset_bindex) 1000 })
          for (bitset_bindex n0 : { (bitset_bindex) 0, (bitset_bindex) 300,
                                    (bitset_bindex) 2000 })
            for (int dest = 0; dest < op.arity; dest++)
              for (bool cmp : { false, true })
                {
                  // The third size matters only to the four-set ones.
                  if ((dest && n0) || (op.arity == 3 && n3 != 65))
                    continue;
                  SCOPED_TRACE (std::string (op.name) + (cmp ? "_cmp" : "")
                                + " " + std::to_string (n1) + " "
                                + std::to_string (n2) + " "
                                + std::to_string (n3) + " dst "
                                + std::to_string (dest) + " "
                                + std::to_string (n0));
                  std::vector<bool> m[3]
                    = { random_model (n1), random_model (n2),
                        random_model (n3) };
                  std::vector<bool> m0 = random_model (n0);
                  bitset src[3] = { make (m[0]), make (m[1]), make (m[2]) };
                  bitset dst = dest ? src[dest - 1] : make (m0);
                  std::vector<bitset_bindex> before = members (dst);

                  bitset_bindex n = std::max (n1, n2);
                  if (op.arity == 4)
                    n = std::max (n, n3);
                  std::vector<bool> expected (n);
                  for (bitset_bindex i = 0; i < n; i++)
                    expected[i] = op.word (bit (m[0], i), bit (m[1], i),
                                           bit (m[2], i));

                  bool changed = op_run (op, cmp, dst, src);

                  ASSERT_EQ (bitset_size (dst), n);
                  ASSERT_EQ (members (dst), members (expected));
                  if (cmp)
                    {
                      EXPECT_EQ (changed, before != members (expected));
                    }
                  for (int k = 0; k < op.arity - 1; k++)
                    if (k != dest - 1)
                      {
                        EXPECT_EQ (members (src[k]), members (m[k]));
                      }
                }
}

// The resume positions left by the listings, counted for the reverse one
// from the top bit, which moves as the set grows.
TEST_F (vbitset_test, listing_positions)
{
  bitset s = make (100, { 70 });
  bitset_bindex buf[1024];
  bitset_bindex next = 0;
  EXPECT_EQ (bitset_list (s, buf, 1024, &next), 1u);
  EXPECT_EQ (buf[0], 70u);
  EXPECT_EQ (next, 128u);
  EXPECT_EQ (bitset_list (s, buf, 1024, &next), 0u);

  bitset r = make (100, { 0, 99 });
  next = 0;
  EXPECT_EQ (bitset_list_reverse (r, buf, 1024, &next), 2u);
  EXPECT_EQ (buf[0], 99u);
  EXPECT_EQ (buf[1], 0u);
  EXPECT_EQ (next, 163u);
  next = 0;
  EXPECT_EQ (bitset_list_reverse (r, buf, 1, &next), 1u);
  EXPECT_EQ (buf[0], 99u);
  EXPECT_EQ (next, 1u);

  bitset_set (r, 300);
  EXPECT_EQ (bitset_last (r), 300u);
  EXPECT_EQ (bitset_prev (r, 1), 99u);
  EXPECT_EQ (bitset_prev (r, 300), 0u);
  EXPECT_EQ (bitset_prev (r, 301), BITSET_BINDEX_MAX);
}
} // namespace
