// Unit tests of bitset vectors: the one-block layout, the closures on small
// known relations and on random ones against a reachability model, and the
// exact printouts.
#include "bitsetv.hh"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bitset-test-util.hh"

namespace
{
// The outer index is the row and the inner vector lists its set bits. Expected values must list
// them in ascending order without repeats, because contents returns them that way and EXPECT_EQ
// compares element by element.
typedef std::vector<std::vector<bitset_bindex>> rows;

// The row count comes from r and the width from n_bits, so a relation can be wider or narrower
// than it is tall. Input bits may repeat or come unordered. The caller releases the result with
// bitsetv_free.
bitsetv
make (bitset_bindex n_bits, const rows &r)
{
  bitsetv v = bitsetv_create (r.size (), n_bits, BITSET_ATTR_FIXED);
  for (size_t i = 0; i < r.size (); i++)
    for (bitset_bindex b : r[i])
      bitset_set (v[i], b);
  return v;
}

// Walks to the null handle rather than to a known count, so comparing the result also checks the
// number of rows.
rows
contents (bitsetv v)
{
  rows res;
  for (size_t i = 0; v[i]; i++)
    {
      res.emplace_back ();
      bitset_iterator iter;
      bitset_bindex b;
      BITSET_FOR_EACH (iter, v[i], b, 0)
        res.back ().push_back (b);
    }
  return res;
}

TEST (bitsetv, empty_vector)
{
  // With no members the handle table holds just the null terminator, so each loop over the members
  // ends before its first step.
  bitsetv v = bitsetv_create (0, 100, BITSET_ATTR_FIXED);
  EXPECT_EQ (v[0], nullptr);
  bitsetv_zero (v);
  bitsetv_ones (v);
  bitsetv_transitive_closure (v);
  bitsetv_reflexive_transitive_closure (v);
  testing::internal::CaptureStderr ();
  debug_bitsetv (v);
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "\n");
  EXPECT_EQ (capture ([&] (FILE *f) { bitsetv_matrix_dump (f, "E", v); }),
             "E BEGIN\n   \n   \n  ..\n  `'\nE END\n\n");
  bitsetv_free (v);
}

TEST (bitsetv, one_block_layout)
{
  // No bits, a single bit, exactly one 64-bit word, a partly used second word, and many words.
  for (bitset_bindex n_bits : { 0, 1, 64, 70, 1000 })
    {
      const bitset_bindex n_vecs = 5;
      bitsetv v = bitsetv_create (n_vecs, n_bits, BITSET_ATTR_FIXED);
      size_t bytes = bitset_bytes (BITSET_ARRAY, n_bits);
      const char *base = reinterpret_cast<const char *> (v);
      for (bitset_bindex i = 0; i < n_vecs; i++)
        {
          const char *m = reinterpret_cast<const char *> (v[i]);
          // Behind the handle table, block after block, aligned as a block.
          EXPECT_GE (m, base + (n_vecs + 1) * sizeof (bitset));
          // The table size is rounded up to a multiple of the member size. With 8-byte handles the
          // six take 48 bytes; were a member 40 bytes, 48 + 39 = 87 would be cut to 80, and member
          // 0 would start there.
          EXPECT_EQ ((size_t) (m - base) % bytes, 0u);
          if (i)
            {
              EXPECT_EQ (m - reinterpret_cast<const char *> (v[i - 1]),
                         (ptrdiff_t) bytes);
            }
          EXPECT_EQ (bitset_size (v[i]), n_bits);
          EXPECT_TRUE (bitset_empty_p (v[i]));
        }
      EXPECT_EQ (v[n_vecs], nullptr);
      bitsetv_ones (v);
      for (bitset_bindex i = 0; i < n_vecs; i++)
        EXPECT_EQ (bitset_count (v[i]), n_bits);
      if (n_bits == 70)
        {
          // 70 bits leave 6 in the second word, and 2^6 - 1 = 63, so the bits past the size stay
          // clear.
          EXPECT_EQ (v[4]->a.words[1], 63u);
        }
      bitsetv_zero (v);
      for (bitset_bindex i = 0; i < n_vecs; i++)
        EXPECT_TRUE (bitset_empty_p (v[i]));
      bitsetv_free (v);
    }
}

TEST (bitsetv, closure_known_relations)
{
  struct
  {
    const char *name;
    bitset_bindex n_bits;
    rows in, transitive, reflexive;
  } const cases[] = {
    { "chain", 3, { { 1 }, { 2 }, {} }, { { 1, 2 }, { 2 }, {} },
      { { 0, 1, 2 }, { 1, 2 }, { 2 } } },
    { "cycle", 2, { { 1 }, { 0 } }, { { 0, 1 }, { 0, 1 } },
      { { 0, 1 }, { 0, 1 } } },
    // A backward chain needs rows changed under earlier pivots.
    { "backward chain", 4, { {}, { 0 }, { 1 }, { 2 } },
      { {}, { 0 }, { 0, 1 }, { 0, 1, 2 } },
      { { 0 }, { 0, 1 }, { 0, 1, 2 }, { 0, 1, 2, 3 } } },
    // Columns beyond the rows are carried along but never act as pivots.
    { "wide rows", 200, { { 1, 150 }, { 199 } }, { { 1, 150, 199 }, { 199 } },
      { { 0, 1, 150, 199 }, { 1, 199 } } },
    // Rows narrower than the row count: pivot 2 tests false everywhere.
    { "narrow rows", 2, { { 1 }, { 0 }, { 1 } },
      { { 0, 1 }, { 0, 1 }, { 0, 1 } }, { { 0, 1 }, { 0, 1 }, { 0, 1 } } },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      bitsetv v = make (c.n_bits, c.in);
      // In the backward chain, pivot 1 turns row 2 from {1} into {0, 1}; pivot 2 then gives row 3
      // that union, making {0, 1, 2}.
      bitsetv_transitive_closure (v);
      EXPECT_EQ (contents (v), c.transitive);
      bitsetv_free (v);
      // The reflexive closure sets bit i in row i, so each row needs a column of its own. The
      // narrow case has three rows but two columns and is left out.
      if (c.n_bits >= c.in.size ())
        {
          // The first call closed v in place, so the second closure gets a fresh copy of the
          // input.
          v = make (c.n_bits, c.in);
          bitsetv_reflexive_transitive_closure (v);
          EXPECT_EQ (contents (v), c.reflexive);
          bitsetv_free (v);
        }
    }
}

// Random relations of awkward sizes against reachability by search.
TEST (bitsetv, closure_random_against_reachability)
{
  // The fixed seed makes a failing relation repeatable.
  std::mt19937_64 rng (7);
  for (bitset_bindex n : { 1, 63, 64, 65, 130, 300 })
    for (unsigned degree : { 1u, 3u })
      {
        SCOPED_TRACE (std::to_string (n) + " " + std::to_string (degree));
        rows in (n);
        for (bitset_bindex i = 0; i < n; i++)
          for (unsigned k = 0; k < degree; k++)
            if (rng () % 2)
              in[i].push_back (rng () % n);
        rows want (n);
        for (bitset_bindex i = 0; i < n; i++)
          {
            std::vector<bool> seen (n);
            // The search starts from the direct successors, not from i, so that i is marked on its
            // own below.
            std::vector<bitset_bindex> todo = in[i];
            while (!todo.empty ())
              {
                bitset_bindex j = todo.back ();
                todo.pop_back ();
                // Skipping visited nodes ends the search on cycles and absorbs repeated edges.
                if (seen[j])
                  continue;
                seen[j] = true;
                todo.insert (todo.end (), in[j].begin (), in[j].end ());
              }
            // The reflexive closure holds i even when no path leads back to it.
            seen[i] = true;
            for (bitset_bindex j = 0; j < n; j++)
              if (seen[j])
                want[i].push_back (j);
          }
        bitsetv v = make (n, in);
        bitsetv_reflexive_transitive_closure (v);
        EXPECT_EQ (contents (v), want);
        bitsetv_free (v);
      }
}

TEST (bitsetv, matrix_dump)
{
  bitsetv v = make (3, { { 0, 1 }, { 1 }, { 2 } });
  EXPECT_EQ (capture ([&] (FILE *f) { bitsetv_matrix_dump (f, "T", v); }),
             "T BEGIN\n"
             "      \n"
             "   012\n"
             "  .---.\n"
             " 0|11 |\n"
             " 1| 1 |\n"
             " 2|  1|\n"
             "  `---'\n"
             "T END\n"
             "\n");
  bitsetv_free (v);

  // The tens digit is not reduced: column 100 shows ':'.
  v = make (12, { { 11 } });
  std::string out
    = capture ([&] (FILE *f) { bitsetv_matrix_dump (f, "W", v); });
  EXPECT_EQ (out,
             "W BEGIN\n"
             "             11\n"
             "   012345678901\n"
             "  .------------.\n"
             " 0|           1|\n"
             "  `------------'\n"
             "W END\n\n");
  bitsetv_free (v);

  v = make (112, { { 105 } });
  out = capture ([&] (FILE *f) { bitsetv_matrix_dump (f, "X", v); });
  std::string tens = out.substr (out.find ('\n') + 1);
  tens = tens.substr (0, tens.find ('\n'));
  // Skips the three-character margin and columns 0 to 97. Columns 98 and 99 show '9', 100 to 109
  // show '0' + 10, which is ':', and 110 and 111 show ';'.
  EXPECT_EQ (tens.substr (3 + 98), "99::::::::::;;");
  bitsetv_free (v);
}

TEST (bitsetv, member_printouts)
{
  bitsetv v = make (300, { { 1, 250 }, {} });
  testing::internal::CaptureStderr ();
  debug_bitsetv (v);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "0: n_bits = 300, set = {1 250 }\n"
             "1: n_bits = 300, set = {}\n"
             "\n");
  // The short form ends without a newline, so the heading of row 1 follows the members of row 0 on
  // the same line.
  EXPECT_EQ (capture ([&] (FILE *f) { bitsetv_dump (f, "T", "row", v); }),
             "T\nrow 0\n1 250 row 1\n\n");
  bitsetv_free (v);
}
} // namespace
