// Unit tests of the table representation: its window states, the sizes it
// grows and shrinks to, the spare bits of its last element, the shortcuts
// for known-empty operands, the recycling of elements and the resume
// positions its listings leave.
#include "ebitset.hh"

#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include "abitset.hh"
#include "bitset-test-util.hh"

namespace
{
const bitset_windex cindex_none = ((bitset_windex) 1 << 63) - 1;

bitset
make (bitset_bindex n_bits, std::initializer_list<bitset_bindex> bits = {})
{
  bitset s = bitset_alloc (n_bits, BITSET_TABLE);
  for (bitset_bindex b : bits)
    bitset_set (s, b);
  return s;
}

bool
known_empty (bitset s)
{
  return s->b.cindex == cindex_none && !s->b.cdata;
}

bool
nothing_cached (bitset s)
{
  return s->b.cindex == cindex_none
         && s->b.cdata == reinterpret_cast<bitset_word *> (~(uintptr_t) 0);
}

bool
cached (bitset s, bitset_windex e)
{
  return s->b.cindex == 2 * e && s->e.elts[e]
         && s->b.cdata == s->e.elts[e]->u.words;
}

// The slots in use that hold an element.
bitset_windex
elements (bitset s)
{
  bitset_windex n = 0;
  for (bitset_windex e = 0; e < (bitset_size (s) + 127) / 128; e++)
    n += s->e.elts[e] != nullptr;
  return n;
}

TEST (ebitset, new_sets_are_known_empty)
{
  bitset s = bitset_create (200, BITSET_ATTR_TABLE);
  EXPECT_EQ (s->b.vtable, &ebitset_vtable);
  EXPECT_EQ (s->b.csize, 2u);
  EXPECT_TRUE (known_empty (s));
  ASSERT_EQ (s->e.size, 2u);
  EXPECT_EQ (s->e.elts[0], nullptr);
  EXPECT_EQ (s->e.elts[1], nullptr);
  EXPECT_EQ (ebitset_bytes (200), sizeof (struct ebitset_struct));

  bitset_bindex buf[4];
  bitset_bindex next = 0;
  EXPECT_EQ (bitset_list (s, buf, 4, &next), 0u);
  EXPECT_EQ (next, 0u);
  EXPECT_EQ (bitset_list_reverse (s, buf, 4, &next), 0u);
  EXPECT_EQ (next, 0u);

  bitset z = make (0);
  EXPECT_EQ (z->e.size, 0u);
  EXPECT_EQ (z->e.elts, nullptr);
  EXPECT_TRUE (known_empty (z));
  bitset_free (s);
  bitset_free (z);
}

TEST (ebitset, window_states)
{
  bitset s = make (300, { 130 });
  EXPECT_TRUE (cached (s, 1));
  // A lookup of a missing element creates nothing and keeps the window.
  EXPECT_FALSE (bitset_test (s, 5));
  bitset_reset (s, 6);
  EXPECT_EQ (s->e.elts[0], nullptr);
  EXPECT_TRUE (cached (s, 1));
  bitset_set (s, 5);
  EXPECT_TRUE (cached (s, 0));
  EXPECT_TRUE (bitset_test (s, 130));
  EXPECT_TRUE (cached (s, 1));

  bitset_zero (s);
  EXPECT_TRUE (known_empty (s));
  EXPECT_EQ (elements (s), 0u);

  // A reset keeps its element; empty_p removes it and knows the set empty.
  bitset_set (s, 7);
  bitset_reset (s, 7);
  EXPECT_EQ (elements (s), 1u);
  EXPECT_FALSE (known_empty (s));
  EXPECT_TRUE (bitset_empty_p (s));
  EXPECT_EQ (elements (s), 0u);
  EXPECT_TRUE (known_empty (s));

  // Removing the cached element drops the window, so the inline set of a
  // bit of that element goes to the table again.
  bitset_set (s, 250);
  bitset_set (s, 7);
  bitset_reset (s, 7);
  EXPECT_TRUE (cached (s, 0));
  EXPECT_FALSE (bitset_empty_p (s));
  EXPECT_EQ (s->e.elts[0], nullptr);
  EXPECT_TRUE (nothing_cached (s));
  bitset_set (s, 8);
  EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ 8, 250 }));

  bitset_ones (s);
  EXPECT_TRUE (nothing_cached (s));
  EXPECT_EQ (elements (s), 3u);
  bitset_free (s);
}

TEST (ebitset, set_beyond_size_grows)
{
  struct
  {
    bitset_bindex n_bits, bitno, new_bits;
  } const rows[] = {
    { 200, 300, 301 }, { 256, 256, 257 }, { 0, 0, 1 }, { 0, 1000, 1001 },
    // Inside the last slot: a spare bit, the size stays.
    { 200, 250, 200 },
  };
  for (auto row : rows)
    {
      SCOPED_TRACE (std::to_string (row.n_bits) + " "
                    + std::to_string (row.bitno));
      bitset s = make (row.n_bits, { row.bitno });
      EXPECT_EQ (bitset_size (s), row.new_bits);
      EXPECT_TRUE (cached (s, row.bitno / 128));
      EXPECT_GE (s->e.size, (row.new_bits + 127) / 128);
      EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ row.bitno }));
      EXPECT_EQ (bitset_last (s), row.bitno);
      bitset_free (s);
    }
}

TEST (ebitset, resize_slot_table)
{
  bitset s = make (200, { 5 });
  EXPECT_EQ (bitset_resize (s, 1000), 1000u);
  // Growing a table in use leaves a quarter to spare; the new slots are
  // clear.
  EXPECT_EQ (s->e.size, 10u);
  for (bitset_windex e = 2; e < 8; e++)
    EXPECT_EQ (s->e.elts[e], nullptr) << e;
  bitset_set (s, 900);
  EXPECT_TRUE (cached (s, 7));

  // Losing less than half of the slots keeps the table; the element of a
  // dropped slot goes back to the pool, and the window with it.
  ebitset_elt *dropped = s->e.elts[7];
  EXPECT_EQ (bitset_resize (s, 700), 700u);
  EXPECT_EQ (s->e.size, 10u);
  EXPECT_TRUE (nothing_cached (s));
  EXPECT_FALSE (bitset_test (s, 900));
  bitset t = make (300, { 299 });
  EXPECT_EQ (t->e.elts[2], dropped);

  EXPECT_EQ (bitset_resize (s, 100), 100u);
  EXPECT_EQ (s->e.size, 1u);
  EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ 5 }));

  // From a table of one slot the growth again adds a quarter.
  bitset_resize (s, 1000);
  EXPECT_EQ (s->e.size, 10u);
  EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ 5 }));

  bitset_resize (s, 0);
  EXPECT_EQ (s->e.size, 0u);
  EXPECT_EQ (s->e.elts, nullptr);
  EXPECT_TRUE (bitset_empty_p (s));
  bitset_free (s);
  bitset_free (t);
}

TEST (ebitset, elements_recycled_and_pool_released)
{
  bitset s = make (200, { 0 });
  ebitset_elt *elt = s->e.elts[0];
  bitset_reset (s, 0);
  EXPECT_TRUE (bitset_empty_p (s));
  // The free list hands out the element given back last.
  bitset t = make (400, { 300 });
  EXPECT_EQ (t->e.elts[2], elt);
  bitset_free (t);
  bitset_set (s, 150);
  EXPECT_EQ (s->e.elts[1], elt);
  bitset_free (s);

  ebitset_release_memory ();
  // The pool is set up again on the next use.
  bitset u = make (5000);
  bitset_ones (u);
  EXPECT_EQ (bitset_count (u), 5000u);
  bitset_free (u);
  ebitset_release_memory ();
  ebitset_release_memory ();
}

TEST (ebitset, spare_bits)
{
  struct
  {
    bitset_bindex n_bits;
    bitset_word word0, word1; // of the last element after ones
  } const rows[] = {
    { 200, ~(bitset_word) 0, 0xff },
    { 192, ~(bitset_word) 0, 0 },
    { 130, 3, 0 },
    { 256, ~(bitset_word) 0, ~(bitset_word) 0 },
  };
  for (auto row : rows)
    {
      SCOPED_TRACE (row.n_bits);
      bitset s = make (row.n_bits);
      bitset_ones (s);
      const ebitset_elt *last = s->e.elts[(row.n_bits - 1) / 128];
      EXPECT_EQ (last->u.words[0], row.word0);
      EXPECT_EQ (last->u.words[1], row.word1);
      EXPECT_EQ (bitset_count (s), row.n_bits);

      bitset t = make (row.n_bits);
      bitset_not (s, t);
      last = s->e.elts[(row.n_bits - 1) / 128];
      EXPECT_EQ (last->u.words[0], row.word0);
      EXPECT_EQ (last->u.words[1], row.word1);
      bitset_free (s);
      bitset_free (t);
    }

  // A bit set beyond the size inside the last element stays until ones
  // clears the spare bits.
  bitset s = make (140, { 150 });
  EXPECT_EQ (bitset_size (s), 140u);
  EXPECT_TRUE (bitset_test (s, 150));
  bitset_ones (s);
  EXPECT_FALSE (bitset_test (s, 150));
  EXPECT_EQ (bitset_count (s), 140u);
  bitset_free (s);
}

TEST (ebitset, not_takes_the_source_size)
{
  bitset s = make (10, { 1 });
  bitset d = make (300, { 5, 250 });
  bitset_not (d, s);
  EXPECT_EQ (bitset_size (d), 10u);
  EXPECT_EQ (members (d),
             (std::vector<bitset_bindex>{ 0, 2, 3, 4, 5, 6, 7, 8, 9 }));
  EXPECT_EQ (elements (d), 1u);
  bitset_free (s);
  bitset_free (d);
}

// An operand known empty takes a shortcut: an intersection empties dst, a
// union or difference copies the other operand.
TEST (ebitset, known_empty_shortcuts)
{
  enum which
  {
    SRC1,
    SRC2
  };
  struct
  {
    const char *name;
    bool (*op) (bitset, bitset, bitset);
    which empty;
    std::vector<bitset_bindex> result;
  } const rows[] = {
    { "and", bitset_and_cmp, SRC1, {} },
    { "and", bitset_and_cmp, SRC2, {} },
    { "andn", bitset_andn_cmp, SRC1, {} },
    { "andn", bitset_andn_cmp, SRC2, { 3, 299 } },
    { "or", bitset_or_cmp, SRC1, { 3, 299 } },
    { "or", bitset_or_cmp, SRC2, { 3, 299 } },
    { "xor", bitset_xor_cmp, SRC1, { 3, 299 } },
    { "xor", bitset_xor_cmp, SRC2, { 3, 299 } },
  };
  for (const auto &row : rows)
    {
      SCOPED_TRACE (std::string (row.name)
                    + (row.empty == SRC1 ? " 1" : " 2"));
      bitset e = make (300);
      bitset full = make (300, { 3, 299 });
      bitset d = make (300, { 100 });
      bitset src1 = row.empty == SRC1 ? e : full;
      bitset src2 = row.empty == SRC2 ? e : full;
      EXPECT_TRUE (row.op (d, src1, src2));
      EXPECT_EQ (members (d), row.result);
      EXPECT_EQ (known_empty (d), row.result.empty ());
      EXPECT_FALSE (row.op (d, src1, src2));
      EXPECT_TRUE (known_empty (e));
      EXPECT_EQ (members (full), (std::vector<bitset_bindex>{ 3, 299 }));

      // A destination holding only an all-zero element does not change.
      bitset z = make (300, { 7 });
      bitset_reset (z, 7);
      EXPECT_EQ (row.op (z, src1, src2), !row.result.empty ());
      bitset_free (e);
      bitset_free (full);
      bitset_free (d);
      bitset_free (z);
    }

  // A copy into a known-empty dst reports a change only for a bit that
  // came in: a source not known empty may hold only zero elements, and a
  // copy of a known-empty one stays known empty.
  bitset d = make (200);
  bitset e = make (200);
  bitset zeros = make (200, { 5 });
  bitset_reset (zeros, 5);
  EXPECT_FALSE (bitset_or_cmp (d, e, zeros));
  EXPECT_TRUE (bitset_empty_p (d));
  EXPECT_FALSE (bitset_or_cmp (d, e, e));
  EXPECT_TRUE (known_empty (d));
  bitset_copy (d, e);
  EXPECT_TRUE (known_empty (d));
  EXPECT_FALSE (bitset_or_cmp (d, e, d));
  bitset_free (d);
  bitset_free (e);
  bitset_free (zeros);
}

TEST (ebitset, worker_sizes_and_zero_results)
{
  // A larger dst shrinks to the sources' size; its elements beyond count
  // as a change, and an all-zero result leaves its slot null.
  bitset d = make (1000, { 900 });
  bitset s1 = make (200, { 5 });
  bitset s2 = make (200, { 5, 150 });
  EXPECT_TRUE (bitset_xor_cmp (d, s1, s2));
  EXPECT_EQ (bitset_size (d), 200u);
  EXPECT_EQ (members (d), (std::vector<bitset_bindex>{ 150 }));
  EXPECT_EQ (d->e.elts[0], nullptr);
  EXPECT_TRUE (nothing_cached (d));

  bitset big = make (1000, { 900 });
  EXPECT_TRUE (bitset_and_cmp (big, s1, s2));
  EXPECT_EQ (bitset_size (big), 200u);
  EXPECT_EQ (members (big), (std::vector<bitset_bindex>{ 5 }));

  // A smaller dst, or a smaller source, grows to the larger source.
  bitset small = make (10, { 1 });
  bitset wide = make (300, { 299 });
  EXPECT_TRUE (bitset_or_cmp (small, s1, wide));
  EXPECT_EQ (bitset_size (small), 300u);
  EXPECT_EQ (members (small), (std::vector<bitset_bindex>{ 5, 299 }));
  EXPECT_TRUE (bitset_or_cmp (s1, s1, wide));
  EXPECT_EQ (bitset_size (s1), 300u);
  EXPECT_EQ (members (s1), (std::vector<bitset_bindex>{ 5, 299 }));
  for (bitset s : { d, s1, s2, big, small, wide })
    bitset_free (s);
}

TEST (ebitset, equal_p_compares_slots)
{
  bitset a = make (200, { 5 });
  bitset b = make (300, { 5 });
  bitset c = make (250, { 5 });
  EXPECT_FALSE (bitset_equal_p (a, b));
  EXPECT_TRUE (bitset_equal_p (a, c));

  // Zero elements are weeded first, on both sides.
  bitset z = make (200, { 150 });
  bitset_reset (z, 150);
  bitset e = make (200);
  EXPECT_TRUE (bitset_equal_p (e, z));
  EXPECT_EQ (z->e.elts[1], nullptr);
  EXPECT_TRUE (known_empty (z));
  bitset_set (z, 150);
  bitset_reset (z, 150);
  bitset_set (a, 150);
  bitset_reset (a, 150);
  bitset_set (c, 199);
  bitset_reset (c, 199);
  EXPECT_TRUE (bitset_equal_p (c, a));
  for (bitset s : { a, b, c, z, e })
    bitset_free (s);
}

// Operands of different sizes: a slot beyond a set's size reads as empty.
TEST (ebitset, predicates_across_sizes)
{
  bitset small = make (10, { 5 });
  bitset large = make (300, { 5, 299 });
  bitset top = make (300, { 299 });
  EXPECT_FALSE (bitset_subset_p (small, large));
  EXPECT_TRUE (bitset_subset_p (large, small));
  EXPECT_FALSE (bitset_disjoint_p (small, large));
  EXPECT_TRUE (bitset_disjoint_p (small, top));
  EXPECT_TRUE (bitset_disjoint_p (top, small));
  for (bitset s : { small, large, top })
    bitset_free (s);
}

// Copies between table sets take the source's size; to another
// representation they go bit by bit.
TEST (ebitset, copies)
{
  bitset src = make (300, { 5, 299 });
  bitset d = make (50, { 7 });
  bitset_copy (d, src);
  EXPECT_EQ (bitset_size (d), 300u);
  EXPECT_EQ (members (d), (std::vector<bitset_bindex>{ 5, 299 }));
  EXPECT_NE (d->e.elts[0], src->e.elts[0]);

  bitset a = bitset_create (300, BITSET_ATTR_FIXED);
  bitset_set (a, 100);
  bitset_copy (a, src);
  EXPECT_EQ (members (a), (std::vector<bitset_bindex>{ 5, 299 }));
  bitset_free (src);
  bitset_free (d);
  bitset_free (a);
}

// Listings with their resume positions, ascending and descending.
TEST (ebitset, listing_positions)
{
  bitset only130 = make (300, { 130 });
  bitset ends = make (200, { 5, 199 });
  bitset mid = make (300, { 64, 100, 127, 128, 200 });
  const listing_case rows[] = {
    { only130, 1024, 0, false, { 130 }, 384 },
    { only130, 1, 0, false, { 130 }, 131 },
    { only130, 1024, 131, false, {}, 384 },
    { only130, 1024, 1000, false, {}, 1000 },
    { mid, 1024, 65, false, { 100, 127, 128, 200 }, 384 },
    { mid, 2, 64, false, { 64, 100 }, 101 },
    { mid, 1, 127, false, { 127 }, 128 },
    { mid, 1, 128, false, { 128 }, 129 },
    { mid, 1, 201, false, {}, 384 },
    { ends, 1024, 0, true, { 199, 5 }, 319 },
    { ends, 1, 0, true, { 199 }, 57 },
    { ends, 1, 57, true, { 5 }, 251 },
    { ends, 1024, 251, true, {}, 319 },
    { ends, 1024, 256, true, {}, 256 },
    { mid, 2, 183, true, { 200, 128 }, 256 },
    { mid, 1024, 256, true, { 127, 100, 64 }, 447 },
    { mid, 2, 284, true, { 64 }, 447 },
  };
  for (const auto &row : rows)
    expect_listing (row);
  // The top of the reverse listing is the end of the last slot.
  EXPECT_EQ (bitset_prev (ends, 56), 199u);
  EXPECT_EQ (bitset_prev (ends, 57), 5u);
  bitset_free (only130);
  bitset_free (ends);
  bitset_free (mid);
}
} // namespace
