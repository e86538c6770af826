// Unit tests of the bitset interface, run over every representation: the
// set algebra against a std::vector<bool> model on random sets of awkward
// sizes, iteration across batch boundaries, the queries and the printouts.
#include "bitset.hh"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bitset-test-util.hh"
#include "obstack.hh"

namespace
{
// NAME does double duty: it becomes the suffix of each test name and is compared with
// bitset_type_name_get, so it has to be the library's own spelling and consist of characters
// GoogleTest accepts in a name.
struct bitset_kind
{
  const char *name;
  enum bitset_type type;
};

// Test names show the representation's name, not the record's bytes.
void
PrintTo (const bitset_kind &kind, std::ostream *os)
{
  *os << kind.name;
}

// Every representation the library provides.
const bitset_kind kinds[] = {
  { "abitset", BITSET_ARRAY },
  { "lbitset", BITSET_LIST },
  { "ebitset", BITSET_TABLE },
  { "vbitset", BITSET_VARRAY },
};

// Word boundaries, batch boundaries and one large size.
const bitset_bindex sizes[] = { 0, 1, 63, 64, 65, 1023, 1024, 1025, 10007 };

// GoogleTest builds a new fixture for each test and each representation, so RNG restarts from the
// same seed every time and a failing case comes back on a rerun. Within a test the data depends on
// the order of the draws: an extra random_model call shifts every model drawn after it.
class bitset_test_p : public ::testing::TestWithParam<bitset_kind>
{
protected:
  std::mt19937_64 rng{ 20261221 };
  // Owns the sets that make returns, and TearDown frees them even when an assertion has ended the
  // test early. A test must not free such a set itself, and sets made inside a loop stay allocated
  // until the test is over.
  std::vector<bitset> made;

  void
  TearDown () override
  {
    for (bitset b : made)
      bitset_free (b);
  }

  bitset
  make (bitset_bindex n_bits)
  {
    bitset res = bitset_alloc (n_bits, GetParam ().type);
    made.push_back (res);
    return res;
  }

  // A random model; DENSITY in 1/8ths picks sparse, half and dense sets.
  model
  random_model (bitset_bindex n_bits, unsigned density)
  {
    model m (n_bits);
    // The remainder is 0 to 7, so density 3 accepts 0, 1 and 2 and sets about three bits in eight.
    // Density 0 would give an empty model and 8 a full one.
    for (bitset_bindex i = 0; i < n_bits; i++)
      m[i] = rng () % 8 < density;
    return m;
  }

  bitset
  make (const model &m)
  {
    bitset res = make (m.size ());
    for (bitset_bindex i = 0; i < m.size (); i++)
      if (m[i])
        bitset_set (res, i);
    return res;
  }

  // Checks BSET against M through several independent routes: the iteration macro, bitset_test,
  // the count and the empty query. The size comes first and is fatal, because the loop below uses
  // M's size to index the set. A fatal failure leaves only this helper, and the calling test goes
  // on.
  static void
  expect_holds (bitset bset, const model &m)
  {
    ASSERT_EQ (bitset_size (bset), m.size ());
    EXPECT_EQ (members (bset), members (m));
    bitset_bindex n = 0;
    // Holds the first index where bitset_test disagrees, with BITSET_BINDEX_MAX meaning none. A
    // broken 10007-bit set thus yields one failure naming one bit, not thousands.
    bitset_bindex wrong = BITSET_BINDEX_MAX;
    for (bitset_bindex i = 0; i < m.size (); i++)
      {
        if (bitset_test (bset, i) != m[i] && wrong == BITSET_BINDEX_MAX)
          wrong = i;
        n += m[i];
      }
    EXPECT_EQ (wrong, BITSET_BINDEX_MAX) << "bitset_test is wrong here";
    EXPECT_EQ (bitset_count (bset), n);
    EXPECT_EQ (bitset_empty_p (bset), n == 0);
  }
};

std::string
kind_name (const ::testing::TestParamInfo<bitset_kind> &info)
{
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P (all, bitset_test_p, ::testing::ValuesIn (kinds),
                          kind_name);

TEST_P (bitset_test_p, create_zeroed_and_single_bits)
{
  for (bitset_bindex n : sizes)
    {
      SCOPED_TRACE (n);
      bitset s = make (n);
      EXPECT_EQ (bitset_type_get (s), GetParam ().type);
      EXPECT_STREQ (bitset_type_name_get (s), GetParam ().name);
      expect_holds (s, model (n));

      model m = random_model (n, 3);
      for (bitset_bindex i = 0; i < n; i++)
        if (m[i])
          bitset_set (s, i);
      expect_holds (s, m);
      // Reset every other set bit, and set again one already set.
      bool flip = false;
      // FLIP is assigned only when m[i] is set, since && stops early otherwise, so it alternates
      // over members and not over positions. With members 2, 5 and 9, bits 2 and 9 are reset and 5
      // takes the else branch, where setting it again must change nothing.
      for (bitset_bindex i = 0; i < n; i++)
        if (m[i] && (flip = !flip))
          {
            bitset_reset (s, i);
            m[i] = false;
          }
        else if (m[i])
          bitset_set (s, i);
      expect_holds (s, m);
    }
}

TEST_P (bitset_test_p, toggle)
{
  // Bit 129 is the last of 130 and lies in the third 64-bit word, two bits into it. The value
  // returned by bitset_toggle is the bit's new state, hence true first and false after.
  bitset s = make (130);
  EXPECT_TRUE (bitset_toggle (s, 129));
  EXPECT_TRUE (bitset_test (s, 129));
  EXPECT_FALSE (bitset_toggle (s, 129));
  EXPECT_FALSE (bitset_test (s, 129));
  EXPECT_TRUE (bitset_empty_p (s));
}

TEST_P (bitset_test_p, whole_set_operations)
{
  for (bitset_bindex n : sizes)
    {
      SCOPED_TRACE (n);
      model m = random_model (n, 4);
      bitset s = make (m);
      bitset d = make (random_model (n, 4));

      bitset_copy (d, s);
      expect_holds (d, m);
      // Source and destination may be the same set, for the copy here and for the complement
      // below.
      bitset_copy (d, d);
      expect_holds (d, m);

      model not_m = m;
      not_m.flip ();
      // Complementing must not leak past the size: with n = 65 the last word has one bit in use,
      // and a stray bit among the other 63 could turn up in the members or the count that
      // expect_holds compares.
      bitset_not (d, s);
      expect_holds (d, not_m);
      bitset_not (d, d);
      expect_holds (d, m);

      bitset_ones (d);
      expect_holds (d, model (n, true));
      bitset_zero (d);
      expect_holds (d, model (n));
    }
}

// The generic four-set entries, which some representations use.
const op_row generic_op_rows[] = {
  { "generic and_or", 4, nullptr, nullptr, bitset_and_or_,
    bitset_and_or_cmp_,
    [] (bool a, bool b, bool c) { return (a && b) || c; } },
  { "generic andn_or", 4, nullptr, nullptr, bitset_andn_or_,
    bitset_andn_or_cmp_,
    [] (bool a, bool b, bool c) { return (a && !b) || c; } },
  { "generic or_and", 4, nullptr, nullptr, bitset_or_and_,
    bitset_or_and_cmp_,
    [] (bool a, bool b, bool c) { return (a || b) && c; } },
};

// Each three- and four-set operation, plain and _cmp, against the model,
// with the destination apart from the sources and equal to each of them.
TEST_P (bitset_test_p, set_algebra_against_model)
{
  std::vector<op_row> ops (std::begin (op_rows), std::end (op_rows));
  ops.insert (ops.end (), std::begin (generic_op_rows),
              std::end (generic_op_rows));
  // DEST stops at arity - 1, so a three-set operation never aliases a third source it does not
  // have. The 10007-bit size runs at density 6 only. Each round adds its sets to MADE, so memory
  // grows until TearDown.
  for (const op_row &op : ops)
    for (bitset_bindex n : sizes)
      for (unsigned density : { 1u, 6u })
        if (n < 5000 || density == 6)
        // dest: 0 a separate set, 1 to 3 the first, second or third source.
        for (int dest = 0; dest <= op.arity - 1; dest++)
          for (bool cmp : { false, true })
            {
              SCOPED_TRACE (std::string (op.name) + (cmp ? "_cmp" : "")
                            + " n=" + std::to_string (n) + " density="
                            + std::to_string (density) + " dest="
                            + std::to_string (dest));
              // Braced initializers are evaluated left to right, which keeps the sequence of draws
              // fixed. Three models are drawn even for a three-set operation; its WORD function
              // ignores the third.
              model m[3] = { random_model (n, density),
                             random_model (n, density),
                             random_model (n, density) };
              model d0 = random_model (n, density);
              bitset src[3] = { make (m[0]), make (m[1]), make (m[2]) };
              bitset saved[3] = { make (n), make (n), make (n) };
              for (int k = 0; k < 3; k++)
                bitset_copy (saved[k], src[k]);
              // With DEST from 1 to 3 the destination is the very same set as a source, not a copy
              // of it. BEFORE keeps its old contents as a model, because the operation overwrites
              // the set and the _cmp result is judged against what was there.
              bitset dst = dest ? src[dest - 1] : make (d0);
              model before = dest ? m[dest - 1] : d0;

              model expected (n);
              // The expected bits come from the models, which the operation cannot touch, so they
              // stay right when a source is overwritten.
              for (bitset_bindex i = 0; i < n; i++)
                expected[i] = op.word (m[0][i], m[1][i], m[2][i]);

              bool changed = op_run (op, cmp, dst, src);

              expect_holds (dst, expected);
              if (cmp)
                {
                  EXPECT_EQ (changed, expected != before);
                }
              // The sources that are not the destination stay.
              for (int k = 0; k < op.arity - 1; k++)
                if (k != dest - 1)
                  {
                    EXPECT_TRUE (bitset_equal_p (src[k], saved[k]));
                  }
            }
}

TEST_P (bitset_test_p, cmp_reports_change_only)
{
  bitset d = make (100);
  bitset s = make (100);
  bitset_set (d, 3);
  bitset_set (d, 70);
  bitset_set (s, 70);
  // D starts as {3, 70} and S as {70}, so the union adds nothing. Once S gains 99 the union
  // changes D to {3, 70, 99}, and repeating it does not. The intersection then drops 3 and reports
  // a change once.
  EXPECT_FALSE (bitset_or_cmp (d, d, s));
  bitset_set (s, 99);
  EXPECT_TRUE (bitset_or_cmp (d, d, s));
  EXPECT_FALSE (bitset_or_cmp (d, d, s));
  EXPECT_TRUE (bitset_and_cmp (d, d, s));
  EXPECT_FALSE (bitset_and_cmp (d, d, s));
  EXPECT_EQ (members (d), (std::vector<bitset_bindex>{ 70, 99 }));
}

TEST_P (bitset_test_p, predicates)
{
  for (bitset_bindex n : sizes)
    for (unsigned density : { 1u, 4u })
      {
        SCOPED_TRACE (std::to_string (n) + " " + std::to_string (density));
        model a = random_model (n, density);
        model b = random_model (n, density);
        model sub (n), disj (n);
        for (bitset_bindex i = 0; i < n; i++)
          {
            // SUB keeps about half of A's members and DISJ takes about half of the positions A
            // lacks, so the first is a subset of A and the second disjoint from it by
            // construction. Two independent random sets would seldom give those true answers at
            // larger sizes.
            sub[i] = a[i] && (rng () & 1);
            disj[i] = !a[i] && (rng () & 1);
          }
        bitset sa = make (a), sb = make (b), ssub = make (sub),
               sdisj = make (disj), scopy = make (a);

        // Takes the containing set first, the same argument order as bitset_subset_p, where the
        // second set is the one that must lie inside the first.
        auto is_subset = [&] (const model &big, const model &small) {
          for (bitset_bindex i = 0; i < n; i++)
            if (small[i] && !big[i])
              return false;
          return true;
        };
        auto is_disjoint = [&] (const model &x, const model &y) {
          for (bitset_bindex i = 0; i < n; i++)
            if (x[i] && y[i])
              return false;
          return true;
        };

        EXPECT_TRUE (bitset_equal_p (sa, scopy));
        EXPECT_TRUE (bitset_equal_p (sa, sa));
        EXPECT_EQ (bitset_equal_p (sa, sb), a == b);
        EXPECT_TRUE (bitset_subset_p (sa, ssub));
        EXPECT_TRUE (bitset_subset_p (sa, sa));
        EXPECT_EQ (bitset_subset_p (ssub, sa), is_subset (sub, a));
        EXPECT_EQ (bitset_subset_p (sa, sb), is_subset (a, b));
        EXPECT_TRUE (bitset_disjoint_p (sa, sdisj));
        EXPECT_EQ (bitset_disjoint_p (sa, sb), is_disjoint (a, b));
        // A set is disjoint from itself only when it is empty, which does occur here, at size 0
        // for one.
        EXPECT_EQ (bitset_disjoint_p (sa, sa), is_disjoint (a, a));
      }
}

// Sets whose last set bit is the last bit of a batch, or one past it.
TEST_P (bitset_test_p, iteration_across_batches)
{
  for (bitset_bindex nset : { 0, 1, 1023, 1024, 1025, 2048, 3000 })
    for (bitset_bindex stride : { 1, 3 })
      {
        SCOPED_TRACE (std::to_string (nset) + " " + std::to_string (stride));
        // Member k sits at k * stride + 2, so the set neither starts at bit 0 nor ends at its last
        // bit. For 1024 members and stride 3 the last member is 3071 in a set of 3077 bits.
        model m (nset * stride + 5);
        for (bitset_bindex k = 0; k < nset; k++)
          m[k * stride + 2] = true;
        bitset s = make (m);
        expect_holds (s, m);

        // From a middle position.
        bitset_bindex from = nset * stride / 2 + 1;
        // The start position counts as part of the walk. With 1024 members, stride 1 starts at
        // 513, itself a member that must be visited; stride 3 starts at 1537, which is clear, so
        // the first visit is 1538.
        std::vector<bitset_bindex> tail, want;
        bitset_iterator iter;
        bitset_bindex i;
        BITSET_FOR_EACH (iter, s, i, from)
          tail.push_back (i);
        for (bitset_bindex b : members (m))
          if (b >= from)
            want.push_back (b);
        EXPECT_EQ (tail, want);
      }
}

// The list slot wrapped to count its calls: a batch shorter than 1024 ends
// the walk, a full one asks again.
bitset_bindex list_calls;
// The list slot is a plain function pointer and cannot carry state, so the wrapper finds the real
// function here. The test has to fill this in before it starts the walk.
bitset_bindex (*inner_list) (bitset, bitset_bindex *, bitset_bindex,
                             bitset_bindex *);

bitset_bindex
counting_list (bitset bset, bitset_bindex *list, bitset_bindex num,
               bitset_bindex *next)
{
  list_calls++;
  return inner_list (bset, list, num, next);
}

TEST_P (bitset_test_p, iteration_calls_per_batch)
{
  struct
  {
    // A set of 1024 bits needs two calls, a full batch and then an empty one, since a full batch
    // cannot tell that nothing follows. With 1025 the second call returns one bit and ends the
    // walk, so the count is again two; 2048 takes two full batches and an empty one.
    bitset_bindex nset, calls;
  } const rows[] = { { 0, 1 }, { 1023, 1 }, { 1024, 2 }, { 1025, 2 },
                     { 2048, 3 } };
  for (auto row : rows)
    {
      bitset s = make (3000);
      for (bitset_bindex k = 0; k < row.nset; k++)
        bitset_set (s, k + 7);
      // The set gets a private copy of its table, so other sets of the same representation keep
      // the real one. VT dies at the end of this loop pass while the set lives until TearDown, so
      // the old pointer must go back first. The checks inside the walk are therefore non-fatal: an
      // early return would leave the set with a dangling table.
      struct bitset_vtable vt = *s->b.vtable;
      inner_list = vt.list;
      vt.list = counting_list;
      const struct bitset_vtable *saved = s->b.vtable;
      s->b.vtable = &vt;
      list_calls = 0;
      bitset_bindex seen = 0;
      bitset_iterator iter;
      bitset_bindex i;
      BITSET_FOR_EACH (iter, s, i, 0)
        {
          EXPECT_EQ (i, seen + 7);
          seen++;
        }
      s->b.vtable = saved;
      EXPECT_EQ (seen, row.nset);
      EXPECT_EQ (list_calls, row.calls) << row.nset << " bits";
    }
}

TEST_P (bitset_test_p, iteration_break_and_changes)
{
  bitset s = make (5000);
  for (bitset_bindex k = 0; k < 5000; k += 2)
    bitset_set (s, k);
  bitset_iterator iter;
  bitset_bindex i;
  bitset_bindex last = 0, visits = 0;
  // Each visit clears the next even bit: a cleared bit already listed in
  // the current batch is still visited, one in a later batch is not.
  BITSET_FOR_EACH (iter, s, i, 0)
    {
      visits++;
      last = i;
      // The reset comes before the break, so the visit to 3000 still clears 3002 and leaves 3004
      // alone. Visiting 2046, the last of batch one, clears 2048 before batch two is listed, which
      // is why that batch opens at 2050. The visits add up to 1024 + 476 = 1500.
      bitset_reset (s, i + 2);
      if (i == 3000)
        break;
    }
  EXPECT_EQ (last, 3000u);
  EXPECT_FALSE (bitset_test (s, 2048));
  EXPECT_FALSE (bitset_test (s, 3002));
  EXPECT_TRUE (bitset_test (s, 3004));
  // Batch one: 0 to 2046 (1024 bits); batch two starts at 2050.
  EXPECT_EQ (visits, 1024u + (3000 - 2050) / 2 + 1);
}

TEST_P (bitset_test_p, first_next_last_prev)
{
  for (bitset_bindex n : sizes)
    {
      SCOPED_TRACE (n);
      bitset s = make (n);
      EXPECT_EQ (bitset_first (s), BITSET_BINDEX_MAX);
      EXPECT_EQ (bitset_last (s), BITSET_BINDEX_MAX);
      EXPECT_EQ (bitset_next (s, 0), BITSET_BINDEX_MAX);
      EXPECT_FALSE (bitset_only_set_p (s, 0));

      model m = random_model (n, 1);
      for (bitset_bindex i = 0; i < n; i++)
        if (m[i])
          bitset_set (s, i);
      std::vector<bitset_bindex> want = members (m);
      if (want.empty ())
        continue;
      EXPECT_EQ (bitset_first (s), want.front ());
      EXPECT_EQ (bitset_last (s), want.back ());
      // next from every position, and prev counted down from the top.
      size_t k = 0;
      // The answer for B is the first member at or after B, so a member is its own successor. K
      // only moves forward as B grows, which keeps the check linear in the size.
      for (bitset_bindex b = 0; b < n; b++)
        {
          while (k < want.size () && want[k] < b)
            k++;
          bitset_bindex exp = k < want.size () ? want[k] : BITSET_BINDEX_MAX;
          ASSERT_EQ (bitset_next (s, b), exp) << "from " << b;
        }
      k = want.size ();
      // The argument of bitset_prev is a distance down from the top, not a position: R stands for
      // bit top0 - R, and the answer is the last member at or below it. For a table set of 1025
      // bits top0 is 1151, so R = 127 means bit 1024.
      for (bitset_bindex r = 0; r < n; r++)
        {
          // A list set counts down from the last bit of its last element,
          // a table set from the last bit of its last slot.
          bitset_bindex top0 = GetParam ().type == BITSET_LIST
                                 ? want.back () / 128 * 128 + 127
                               : GetParam ().type == BITSET_TABLE
                                 ? (n + 127) / 128 * 128 - 1
                                 : n - 1;
          // Only a list set gets here, as its top can lie well below n - 1: with 130 as the last
          // member top0 is 255, and R = 256 has run off the bottom. Stopping also keeps top0 - r
          // from dropping below zero.
          if (r > top0)
            {
              ASSERT_EQ (bitset_prev (s, r), BITSET_BINDEX_MAX);
              break;
            }
          bitset_bindex top = top0 - r;
          while (k > 0 && want[k - 1] > top)
            k--;
          bitset_bindex exp = k ? want[k - 1] : BITSET_BINDEX_MAX;
          ASSERT_EQ (bitset_prev (s, r), exp) << "from " << r;
        }
    }
}

TEST_P (bitset_test_p, only_set_p)
{
  bitset s = make (200);
  EXPECT_FALSE (bitset_only_set_p (s, 5));
  bitset_set (s, 150);
  EXPECT_TRUE (bitset_only_set_p (s, 150));
  EXPECT_FALSE (bitset_only_set_p (s, 5));
  // With two members the answer is no for both, whether the other one lies in a lower or a higher
  // word.
  bitset_set (s, 5);
  EXPECT_FALSE (bitset_only_set_p (s, 5));
  EXPECT_FALSE (bitset_only_set_p (s, 150));
}

// The words of every representation, a window shorter than the set
// included: bits past the words asked for are left out.
TEST_P (bitset_test_p, words_get)
{
  for (bitset_bindex n : sizes)
    {
      model m = random_model (n, 4);
      bitset s = make (m);
      for (size_t nwords : { size_t (n + 63) / 64, size_t (n / 128) })
        {
          // Filling with ones shows that bitset_words_get writes zeros as well as ones, including
          // the bits past the size in the last word. The extra word is a guard that must come back
          // untouched. For n = 1025 the windows are 17 and 8 words; for n = 65 they are 2 and 0.
          std::vector<bitset_word> words (nwords + 1, ~bitset_word (0));
          bitset_words_get (s, words.data (), nwords);
          for (bitset_bindex i = 0; i < 64 * nwords; i++)
            ASSERT_EQ ((words[i / 64] >> (i % 64)) & 1, i < n && m[i])
              << "size " << n << ", " << nwords << " words, bit " << i;
          EXPECT_EQ (words[nwords], ~bitset_word (0));
        }
    }
}

// Words ORed into every representation: the set keeps its own bits and
// gains those of the words, fewer words than the set included.
TEST_P (bitset_test_p, words_or)
{
  for (bitset_bindex n : sizes)
    {
      model m = random_model (n, 2);
      model extra = random_model (n, 3);
      for (size_t nwords : { size_t (n + 63) / 64, size_t (n / 128) })
        {
          // A new set for each window, because the OR changes it and the full window would
          // otherwise hide what the short one does.
          bitset s = make (m);
          std::vector<bitset_word> words (nwords, 0);
          // The bound i < n keeps the words free of bits past the size of the set.
          for (bitset_bindex i = 0; i < 64 * nwords && i < n; i++)
            if (extra[i])
              words[i / 64] |= bitset_word (1) << (i % 64);
          bitset_words_or (s, words.data (), nwords);
          for (bitset_bindex i = 0; i < n; i++)
            ASSERT_EQ (bitset_test (s, i),
                       m[i] || (i < 64 * nwords && extra[i]))
              << "size " << n << ", " << nwords << " words, bit " << i;
        }
    }
}

TEST_P (bitset_test_p, reverse_listing_in_batches)
{
  for (bitset_bindex n : sizes)
    {
      SCOPED_TRACE (n);
      model m = random_model (n, 5);
      bitset s = make (m);
      std::vector<bitset_bindex> want = members (m), got;
      std::reverse (want.begin (), want.end ());
      bitset_bindex buf[7];
      bitset_bindex next = 0, num;
      // NEXT starts at 0 for the top of the set, and each call moves it on to where the following
      // one resumes. Ten members come as 7 and 3, and the short batch ends the loop; fourteen come
      // as 7, 7 and 0, and the empty batch ends it.
      while ((num = bitset_list_reverse (s, buf, 7, &next)))
        {
          got.insert (got.end (), buf, buf + num);
          if (num < 7)
            break;
        }
      EXPECT_EQ (got, want);
    }
}

TEST_P (bitset_test_p, print_forms)
{
  bitset empty = make (0);
  EXPECT_EQ (capture ([&] (FILE *f) { bitset_print (f, empty, true); }),
             "n_bits = 0, set = {}\n");

  // The counter starts at 30 and stands at 72 before 26.
  bitset s = make (100);
  // The column counter adds up digits and leaves out the blanks: 30 + 10 one-digit numbers + 16
  // two-digit numbers of 2 make 72 after 25. The blank after 25 is still printed before the line
  // break.
  for (bitset_bindex i = 0; i < 40; i++)
    bitset_set (s, i);
  std::string line1 = "n_bits = 100, set = {", line2;
  for (int i = 0; i < 26; i++)
    line1 += std::to_string (i) + " ";
  for (int i = 26; i < 40; i++)
    line2 += std::to_string (i) + " ";
  EXPECT_EQ (capture ([&] (FILE *f) { bitset_print (f, s, true); }),
             line1 + "\n" + line2 + "}\n");

  // Three-digit numbers count three columns: the break comes before 114.
  bitset u = make (200);
  line1 = "n_bits = 200, set = {";
  line2 = "";
  for (int i = 100; i <= 120; i++)
    {
      bitset_set (u, i);
      (i < 114 ? line1 : line2) += std::to_string (i) + " ";
    }
  EXPECT_EQ (capture ([&] (FILE *f) { bitset_print (f, u, true); }),
             line1 + "\n" + line2 + "}\n");

  bitset t = make (300);
  bitset_set (t, 7);
  bitset_set (t, 42);
  bitset_set (t, 299);
  EXPECT_EQ (capture ([&] (FILE *f) { bitset_dump (f, t); }), "7 42 299 ");

  // The null set adds nothing to the output: the expected text holds the line for T alone.
  testing::internal::CaptureStderr ();
  debug_bitset (t);
  debug_bitset (nullptr);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "n_bits = 300, set = {7 42 299 }\n");
}

TEST_P (bitset_test_p, obstack_alloc)
{
  struct obstack ob;
  obstack_init (&ob);
  // An odd-sized object first, to check the sets come out aligned.
  obstack_alloc (&ob, 3);
  // These sets live in the obstack and not in MADE, so they are released with bitset_obstack_free
  // below and must not reach bitset_free.
  std::vector<bitset> sets;
  for (bitset_bindex n : sizes)
    {
      bitset s = bitset_obstack_alloc (&ob, n, GetParam ().type);
      EXPECT_EQ ((uintptr_t) s % alignof (bitset_word), 0u);
      expect_holds (s, model (n));
      sets.push_back (s);
    }
  // Filling starts only when all the sets exist. Setting bits never clears any, so a bit spilled
  // into a later set can still show when that set is compared with its own model.
  for (size_t k = 0; k < sets.size (); k++)
    {
      model m = random_model (sizes[k], 4);
      for (bitset_bindex i = 0; i < sizes[k]; i++)
        if (m[i])
          bitset_set (sets[k], i);
      expect_holds (sets[k], m);
    }
  // The sets go first, while their memory is still there; freeing the obstack with a null object
  // then gives up everything in it.
  for (bitset s : sets)
    bitset_obstack_free (s);
  obstack_free (&ob, nullptr);
}

TEST (bitset, type_choose)
{
  struct
  {
    bitset_attrs attr;
    enum bitset_type type;
  } const rows[] = {
    { 0, BITSET_VARRAY },
    { BITSET_ATTR_FIXED, BITSET_ARRAY },
    { BITSET_ATTR_SPARSE, BITSET_LIST },
    { BITSET_ATTR_SPARSE | BITSET_ATTR_FIXED, BITSET_LIST },
    { BITSET_ATTR_TABLE, BITSET_TABLE },
    { BITSET_ATTR_TABLE | BITSET_ATTR_FIXED, BITSET_ARRAY },
    { 16, BITSET_VARRAY },
    { BITSET_ATTR_VARIABLE, BITSET_VARRAY },
    { BITSET_ATTR_DENSE, BITSET_VARRAY },
  };
  for (auto row : rows)
    EXPECT_EQ (bitset_type_choose (100, row.attr), row.type) << row.attr;
  // EXPECT_DEATH runs its statement in a child process, so these aborting calls leave the test
  // program running.
  EXPECT_DEATH (bitset_type_choose (100, 3), "");
  EXPECT_DEATH (bitset_type_choose (100, 12), "");
  EXPECT_DEATH (bitset_bytes (BITSET_STATS, 10), "");
  EXPECT_DEATH (bitset_alloc (10, BITSET_TYPE_NUM), "");
}

TEST (bitset, create_fixed_is_array)
{
  bitset s = bitset_create (0, BITSET_ATTR_FIXED);
  EXPECT_EQ (bitset_type_get (s), BITSET_ARRAY);
  EXPECT_EQ (bitset_size (s), 0u);
  EXPECT_TRUE (bitset_empty_p (s));
  EXPECT_EQ (bitset_count (s), 0u);
  EXPECT_EQ (bitset_first (s), BITSET_BINDEX_MAX);
  // A one-word set has a table of its own.
  bitset t = bitset_create (500, BITSET_ATTR_FIXED);
  bitset u = bitset_create (64, BITSET_ATTR_FIXED);
  // Compatibility does not depend on equal sizes: sets of 0 and 500 bits are compatible, while
  // those of 500 and 64 are not.
  EXPECT_TRUE (bitset_compatible_p (s, t));
  EXPECT_FALSE (bitset_compatible_p (t, u));
  bitset_free (s);
  bitset_free (t);
  bitset_free (u);
  bitset_release_memory ();
}
} // namespace
