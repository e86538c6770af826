// Unit tests of the list representation: the shape of its element list and
// its window after each kind of operation, the weeding of all-zero
// elements, the resume positions of its listings, which count from its
// elements rather than its size, resizing, and the shared element pool.
#include "lbitset.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "abitset.hh"
#include "bitset-test-util.hh"

namespace
{
typedef std::vector<bitset_windex> indexes;

bitset
make (bitset_bindex n_bits, std::initializer_list<bitset_bindex> bits = {})
{
  bitset s = bitset_create (n_bits, BITSET_ATTR_SPARSE);
  for (bitset_bindex b : bits)
    bitset_set (s, b);
  return s;
}

// The element indexes, after checking the list's links and the window.
indexes
elements (bitset s)
{
  indexes res;
  bool window_seen = false;
  const lbitset_elt *prev = nullptr;
  for (const lbitset_elt *e = s->l.head; e; prev = e, e = e->next)
    {
      EXPECT_EQ (e->prev, prev);
      EXPECT_EQ (e->index % 2, 0u);
      if (prev)
        {
          EXPECT_LT (prev->index, e->index);
        }
      if (s->b.cdata == e->words)
        {
          window_seen = true;
          EXPECT_EQ (s->b.cindex, e->index);
        }
      res.push_back (e->index);
    }
  EXPECT_EQ (s->l.tail, prev);
  if (s->l.head)
    {
      EXPECT_EQ (s->b.csize, 2u);
      EXPECT_TRUE (window_seen) << "the window is on no element";
    }
  else
    {
      EXPECT_EQ (s->b.csize, 0u);
      EXPECT_EQ (s->b.cdata, nullptr);
    }
  return res;
}

TEST (lbitset, elements_on_demand_and_the_window)
{
  bitset s = make (1000);
  EXPECT_EQ (s->b.vtable, &lbitset_vtable);
  EXPECT_EQ (lbitset_bytes (1000), sizeof (struct lbitset_struct));
  EXPECT_EQ (elements (s), indexes{});

  bitset_set (s, 130);
  EXPECT_EQ (elements (s), indexes{ 2 });
  EXPECT_EQ (s->b.cindex, 2u);
  EXPECT_FALSE (bitset_test (s, 129));
  EXPECT_TRUE (bitset_test (s, 130));
  // Neither a test nor a reset of an absent element creates one.
  EXPECT_FALSE (bitset_test (s, 5));
  bitset_reset (s, 900);
  EXPECT_EQ (elements (s), indexes{ 2 });

  // The window follows the element last found or linked; a failed lookup
  // leaves it where it was.
  bitset_set (s, 600);
  EXPECT_EQ (s->b.cindex, 8u);
  EXPECT_FALSE (bitset_test (s, 140));
  EXPECT_EQ (s->b.cindex, 2u);
  EXPECT_FALSE (bitset_test (s, 400));
  EXPECT_EQ (s->b.cindex, 2u);
  bitset_set (s, 400);
  bitset_set (s, 3);
  EXPECT_EQ (s->b.cindex, 0u);
  EXPECT_EQ (elements (s), (indexes{ 0, 2, 6, 8 }));
  EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ 3, 130, 400, 600 }));
  bitset_free (s);

  // Links from any window position keep the list sorted.
  std::mt19937_64 rng (7);
  s = make (20000);
  std::vector<bitset_bindex> want;
  for (int k = 0; k < 300; k++)
    {
      bitset_bindex b = rng () % 20000;
      bitset_set (s, b);
      want.push_back (b);
    }
  std::sort (want.begin (), want.end ());
  want.erase (std::unique (want.begin (), want.end ()), want.end ());
  elements (s);
  EXPECT_EQ (members (s), want);
  bitset_free (s);
}

TEST (lbitset, zero_elements_are_weeded)
{
  bitset s = make (200, { 7 });
  bitset_reset (s, 7);
  EXPECT_EQ (elements (s), indexes{ 0 });
  EXPECT_EQ (bitset_count (s), 0u);
  EXPECT_TRUE (bitset_empty_p (s));
  EXPECT_EQ (elements (s), indexes{});

  bitset empty = make (200);
  bitset_set (s, 150);
  bitset_reset (s, 150);
  EXPECT_TRUE (bitset_equal_p (s, empty));
  EXPECT_EQ (elements (s), indexes{});

  // Weeding the window's element moves the window to its successor, or
  // else to its predecessor.
  bitset t = make (1000, { 300 });
  bitset_set (s, 300);
  bitset_set (s, 600);
  bitset_set (s, 7);
  bitset_reset (s, 7);
  bitset_reset (s, 600);
  EXPECT_EQ (s->b.cindex, 8u);
  EXPECT_TRUE (bitset_equal_p (s, t));
  EXPECT_EQ (elements (s), indexes{ 4 });
  EXPECT_EQ (s->b.cindex, 4u);
  bitset_set (s, 600);
  bitset_reset (s, 300);
  EXPECT_EQ (s->b.cindex, 4u);
  bitset_reset (t, 300);
  bitset_set (t, 600);
  EXPECT_TRUE (bitset_equal_p (s, t));
  EXPECT_EQ (elements (s), indexes{ 8 });
  EXPECT_EQ (s->b.cindex, 8u);
  EXPECT_EQ (elements (t), indexes{ 8 });
  bitset_free (t);
  bitset_zero (s);

  // A zero element of one side pairs like an absent one.
  bitset z = make (200, { 150 });
  bitset_reset (z, 150);
  bitset a = make (200, { 3 });
  EXPECT_TRUE (bitset_subset_p (a, z));
  EXPECT_TRUE (bitset_subset_p (empty, z));
  EXPECT_TRUE (bitset_disjoint_p (a, z));

  // The empty-source shortcuts weed before they judge a change.
  bitset d = make (200, { 5 });
  EXPECT_TRUE (bitset_and_cmp (d, a, empty));
  EXPECT_EQ (elements (d), indexes{});
  EXPECT_FALSE (bitset_and_cmp (d, a, empty));
  bitset_set (d, 5);
  bitset_reset (d, 5);
  EXPECT_FALSE (bitset_and_cmp (d, empty, a));
  EXPECT_EQ (elements (d), indexes{});
  // Copying a source of zero elements into an empty set changes nothing.
  EXPECT_FALSE (bitset_or_cmp (d, z, empty));
  EXPECT_EQ (elements (d), indexes{});

  EXPECT_FALSE (bitset_or_cmp (a, a, empty));
  EXPECT_EQ (members (a), std::vector<bitset_bindex>{ 3 });
  EXPECT_FALSE (bitset_andn_cmp (a, a, empty));
  EXPECT_TRUE (bitset_xor_cmp (d, empty, a));
  EXPECT_EQ (members (d), std::vector<bitset_bindex>{ 3 });

  for (bitset b : { s, empty, z, a, d })
    bitset_free (b);
}

TEST (lbitset, three_set_merge_reuses_and_drops_elements)
{
  // d has elements 0 and 10, s1 | s2 has 0 and 2: element 0 stays the
  // same element, 10 goes and 2 comes.
  bitset d = make (1000, { 1, 640 });
  bitset s1 = make (1000, { 1 });
  bitset s2 = make (1000, { 130 });
  const lbitset_elt *first = d->l.head;
  EXPECT_TRUE (bitset_or_cmp (d, s1, s2));
  EXPECT_EQ (elements (d), (indexes{ 0, 2 }));
  EXPECT_EQ (d->l.head, first);
  EXPECT_FALSE (bitset_or_cmp (d, s1, s2));

  // Results that are zero in a whole element leave no element.
  bitset a = make (1000, { 1, 300 });
  bitset b = make (1000, { 2, 300 });
  EXPECT_TRUE (bitset_and_cmp (d, a, b));
  EXPECT_EQ (elements (d), indexes{ 4 });
  EXPECT_TRUE (bitset_xor_cmp (d, a, b));
  EXPECT_EQ (elements (d), indexes{ 0 });
  EXPECT_TRUE (bitset_andn_cmp (d, a, a));
  EXPECT_EQ (elements (d), indexes{});
  bitset_xor (a, a, a);
  EXPECT_EQ (elements (a), indexes{});

  // An element of d that is zero already, then dropped, is no change.
  bitset_set (d, 700);
  bitset_reset (d, 700);
  EXPECT_FALSE (bitset_and_cmp (d, s1, s2));
  EXPECT_EQ (elements (d), indexes{});

  for (bitset x : { d, s1, s2, a, b })
    bitset_free (x);
}

TEST (lbitset, ones_and_not_clear_spare_bits)
{
  struct
  {
    bitset_bindex n_bits;
    indexes elts;
    bitset_word last0, last1; // the words of the last element
  } const rows[] = {
    { 0, {}, 0, 0 },
    { 1, { 0 }, 1, 0 },
    { 70, { 0 }, ~(bitset_word) 0, 63 },
    { 100, { 0 }, ~(bitset_word) 0, ((bitset_word) 1 << 36) - 1 },
    { 128, { 0 }, ~(bitset_word) 0, ~(bitset_word) 0 },
    { 192, { 0, 2 }, ~(bitset_word) 0, 0 },
    { 260, { 0, 2, 4 }, 15, 0 },
  };
  for (auto row : rows)
    for (bool ones : { true, false })
      {
        SCOPED_TRACE (std::to_string (row.n_bits) + (ones ? " ones" : " not"));
        bitset s = make (row.n_bits);
        if (ones)
          bitset_ones (s);
        else
          bitset_not (s, s);
        EXPECT_EQ (elements (s), row.elts);
        if (s->l.tail)
          {
            EXPECT_EQ (s->l.tail->words[0], row.last0);
            EXPECT_EQ (s->l.tail->words[1], row.last1);
          }
        EXPECT_EQ (bitset_count (s), row.n_bits);
        bitset_free (s);
      }

  // The complement of a set full in one element has no element there.
  bitset src = make (300);
  for (bitset_bindex b = 128; b < 256; b++)
    bitset_set (src, b);
  bitset d = make (300);
  bitset_not (d, src);
  EXPECT_EQ (elements (d), (indexes{ 0, 4 }));
  EXPECT_EQ (bitset_count (d), 300u - 128);
  bitset_free (src);
  bitset_free (d);
}

TEST (lbitset, resize_keeps_elements)
{
  // The size bounds neither set nor listing: bits beyond it stay set.
  bitset s = make (100, { 5, 1000 });
  EXPECT_EQ (elements (s), (indexes{ 0, 14 }));
  EXPECT_EQ (bitset_resize (s, 2000), 2000u);
  EXPECT_EQ (bitset_size (s), 2000u);
  EXPECT_EQ (bitset_resize (s, 50), 50u);
  EXPECT_EQ (bitset_size (s), 50u);
  EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ 5, 1000 }));
  EXPECT_EQ (bitset_count (s), 2u);

  // ones and not_ make exactly the bits below the size, also when
  // elements lie beyond it.
  bitset_ones (s);
  EXPECT_EQ (elements (s), indexes{ 0 });
  EXPECT_EQ (bitset_count (s), 50u);
  EXPECT_FALSE (bitset_test (s, 50));

  bitset d = make (100, { 7, 1000, 5000 });
  bitset src = make (100, { 0, 99 });
  bitset_not (d, src);
  EXPECT_EQ (elements (d), indexes{ 0 });
  EXPECT_EQ (bitset_count (d), 98u);
  EXPECT_FALSE (bitset_test (d, 1000));

  // A larger size after a resize reaches new elements.
  bitset_resize (d, 300);
  bitset_ones (d);
  EXPECT_EQ (elements (d), (indexes{ 0, 2, 4 }));
  EXPECT_EQ (bitset_count (d), 300u);

  for (bitset x : { s, d, src })
    bitset_free (x);
}

TEST (lbitset, listing_resumes_from_elements)
{
  bitset s = make (2000, { 0, 1000 });
  struct
  {
    bitset_bindex num, from;
    bool reverse;
    listing want;
  } const rows[] = {
    { 1024, 0, false, { { 0, 1000 }, 1024 } },
    { 1024, 1024, false, { {}, 1024 } },
    { 1, 0, false, { { 0 }, 1 } },
    { 1, 1, false, { { 1000 }, 1001 } },
    { 1, 1001, false, { {}, 1024 } },
    // From a gap between elements, and from inside the last one.
    { 1024, 500, false, { { 1000 }, 1024 } },
    { 1024, 900, false, { { 1000 }, 1024 } },
    // Positions downward count from bit 1023, the top of the last element.
    { 1024, 0, true, { { 1000, 0 }, 1024 + 63 } },
    { 1, 0, true, { { 1000 }, 24 } },
    { 1, 24, true, { { 0 }, 1024 } },
    { 1, 1023, true, { { 0 }, 1024 } },
    { 1, 1024, true, { {}, 1024 } },
  };
  for (auto row : rows)
    EXPECT_EQ (list_from (s, row.num, row.from, row.reverse), row.want)
      << row.num << " from " << row.from << (row.reverse ? " reverse" : "");
  EXPECT_EQ (bitset_last (s), 1000u);
  EXPECT_EQ (bitset_prev (s, 23), 1000u);
  EXPECT_EQ (bitset_prev (s, 24), 0u);
  bitset_free (s);

  // One element holding 3 and 70: its top is bit 127.
  s = make (100, { 3, 70 });
  EXPECT_EQ (list_from (s, 1024, 0, true), (listing{ { 70, 3 }, 191 }));
  EXPECT_EQ (list_from (s, 1, 0, true), (listing{ { 70 }, 58 }));
  EXPECT_EQ (list_from (s, 1, 58, true), (listing{ { 3 }, 125 }));
  bitset_free (s);

  // An empty set leaves *next alone.
  s = make (100);
  EXPECT_EQ (list_from (s, 10, 77, false), (listing{ {}, 77 }));
  EXPECT_EQ (list_from (s, 10, 77, true), (listing{ {}, 77 }));
  bitset_free (s);

  // Whole elements go without bound checks only with room for 129 more.
  s = make (300);
  bitset_ones (s);
  for (bitset_bindex num : { 1, 127, 128, 129, 130, 256, 257 })
    {
      listing l = list_from (s, num, 0, false);
      ASSERT_EQ (l.bits.size (), num);
      for (bitset_bindex k = 0; k < num; k++)
        ASSERT_EQ (l.bits[k], k);
      EXPECT_EQ (l.next, num);
    }
  bitset_free (s);
}

TEST (lbitset, copy_within_and_across_representations)
{
  bitset src = make (100, { 3, 70, 900 });
  bitset dst = make (500, { 200 });
  bitset_copy (dst, src);
  EXPECT_EQ (elements (dst), (indexes{ 0, 14 }));
  EXPECT_EQ (dst->b.cindex, 0u);
  EXPECT_EQ (bitset_size (dst), 500u);
  EXPECT_EQ (members (dst), (std::vector<bitset_bindex>{ 3, 70, 900 }));

  // With an array set on either side the bits go one by one.
  bitset arr = bitset_create (1000, BITSET_ATTR_FIXED);
  bitset_copy (arr, src);
  EXPECT_EQ (members (arr), (std::vector<bitset_bindex>{ 3, 70, 900 }));
  bitset_reset (arr, 70);
  bitset_copy (dst, arr);
  EXPECT_EQ (members (dst), (std::vector<bitset_bindex>{ 3, 900 }));
  elements (dst);

  for (bitset x : { src, dst, arr })
    bitset_free (x);
}

TEST (lbitset, elements_are_recycled_and_released)
{
  bitset a = make (1000, { 1, 300, 900 });
  const lbitset_elt *last = a->l.tail;
  bitset_free (a);
  // The free list hands back the element released last.
  bitset b = make (1000, { 500 });
  EXPECT_EQ (b->l.head, last);
  bitset_free (b);

  lbitset_release_memory ();
  lbitset_release_memory ();
  // A fresh pool is set up on the next demand.
  bitset c = make (100000);
  for (bitset_bindex k = 0; k < 100000; k += 97)
    bitset_set (c, k);
  EXPECT_EQ (bitset_count (c), (100000u + 96) / 97);
  bitset_free (c);
  bitset_release_memory ();
}

TEST (lbitset, debug_print)
{
  bitset s = make (300, { 1, 64, 200 });
  testing::internal::CaptureStderr ();
  debug_lbitset (s);
  debug_lbitset (nullptr);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "Elt 0\n"
             "  Word 0: 1\n"
             "  Word 1: 0\n"
             "Elt 2\n"
             "  Word 0:\n"
             "  Word 1: 8\n");
  bitset_free (s);
}
} // namespace
