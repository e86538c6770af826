// The list representation of bitsets: a sorted, doubly linked list of
// elements of 128 bits, all-zero elements normally absent, for sparse sets
// whose size need not be fixed.  This module owns the pool of elements that
// every list set draws from: a free list, refilled from a private obstack.
#include "lbitset.hh"

#include <stdlib.h>
#include <string.h>

#include "bitset-words.hh"
#include "obstack.hh"
#include "xalloc.hh"

enum
{
  LBITSET_ELT_WORDS = 2,
  LBITSET_ELT_BITS = LBITSET_ELT_WORDS * BITSET_WORD_BITS
};

// How lbitset_elt_find treats a word whose element is absent.
enum lbitset_find_mode
{
  LBITSET_FIND = 0,   // return null
  LBITSET_CREATE = 1, // link a cleared element
  LBITSET_SUBST = 2   // return the shared zero element, read-only
};

// In the merge of the three-set worker, the index of a finished list.
static const bitset_windex LBITSET_WINDEX_END
  = ((bitset_windex) 1 << 63) - 1;

// Released elements, chained through next, shared by every list set.
static lbitset_elt *lbitset_free_list;

// Where new elements are carved from, set up on first use and released
// whole by lbitset_release_memory.
static struct obstack lbitset_obstack;
static bool lbitset_obstack_init = false;

// What a lookup hands out for an absent element when the caller only
// reads: it stays all zero and is never linked.
static lbitset_elt lbitset_zero_elt;

// The chunk function has the type the obstack expects.
static void *
lbitset_chunk_alloc (long size)
{
  return xmalloc (size);
}

static lbitset_elt *
lbitset_elt_alloc (void)
{
  lbitset_elt *elt = lbitset_free_list;
  if (elt)
    {
      lbitset_free_list = elt->next;
      return elt;
    }
  if (!lbitset_obstack_init)
    {
      obstack_specify_allocation (&lbitset_obstack, 0, 0,
                                  lbitset_chunk_alloc, free);
      lbitset_obstack_init = true;
    }
  return static_cast<lbitset_elt *> (
    obstack_alloc (&lbitset_obstack, sizeof (lbitset_elt)));
}

static lbitset_elt *
lbitset_elt_calloc (void)
{
  lbitset_elt *elt = lbitset_elt_alloc ();
  memset (elt->words, 0, sizeof elt->words);
  return elt;
}

static void
lbitset_elt_free (lbitset_elt *elt)
{
  elt->next = lbitset_free_list;
  lbitset_free_list = elt;
}

static inline bool
lbitset_elt_zero_p (const lbitset_elt *elt)
{
  return !elt->words[0] && !elt->words[1];
}

// The element whose words the window shows; only for a non-empty list.
static inline lbitset_elt *
lbitset_window_elt (bitset bset)
{
  return reinterpret_cast<lbitset_elt *> (
    reinterpret_cast<char *> (bset->b.cdata)
    - offsetof (lbitset_elt, words));
}

static inline void
lbitset_window_set (bitset bset, lbitset_elt *elt)
{
  bset->b.cindex = elt->index;
  bset->b.csize = LBITSET_ELT_WORDS;
  bset->b.cdata = elt->words;
}

static inline void
lbitset_window_clear (bitset bset)
{
  bset->b.cindex = 0;
  bset->b.csize = 0;
  bset->b.cdata = nullptr;
}

// Where a walk through the list starts: the window's element, which the
// last lookup left near the next one.
static inline lbitset_elt *
lbitset_start_elt (bitset bset)
{
  return bset->b.csize ? lbitset_window_elt (bset) : bset->l.head;
}

// Link ELT, whose index is in no element yet, at its place in the list,
// walking from the window, and make it the window.
static void
lbitset_elt_link (bitset bset, lbitset_elt *elt)
{
  lbitset_elt *ptr = lbitset_start_elt (bset);
  if (!ptr)
    {
      elt->next = elt->prev = nullptr;
      bset->l.head = bset->l.tail = elt;
    }
  else if (elt->index < ptr->index)
    {
      while (ptr->prev && ptr->prev->index > elt->index)
        ptr = ptr->prev;
      elt->prev = ptr->prev;
      elt->next = ptr;
      if (ptr->prev)
        ptr->prev->next = elt;
      else
        bset->l.head = elt;
      ptr->prev = elt;
    }
  else
    {
      while (ptr->next && ptr->next->index < elt->index)
        ptr = ptr->next;
      elt->next = ptr->next;
      elt->prev = ptr;
      if (ptr->next)
        ptr->next->prev = elt;
      else
        bset->l.tail = elt;
      ptr->next = elt;
    }
  lbitset_window_set (bset, elt);
}

// Splice ELT out and give it back to the pool; a window on it moves to a
// neighbour.
static void
lbitset_elt_unlink (bitset bset, lbitset_elt *elt)
{
  lbitset_elt *next = elt->next;
  lbitset_elt *prev = elt->prev;
  if (prev)
    prev->next = next;
  else
    bset->l.head = next;
  if (next)
    next->prev = prev;
  else
    bset->l.tail = prev;

  if (bset->b.csize && lbitset_window_elt (bset) == elt)
    {
      if (next)
        lbitset_window_set (bset, next);
      else if (prev)
        lbitset_window_set (bset, prev);
      else
        lbitset_window_clear (bset);
    }
  lbitset_elt_free (elt);
}

// Cut the list before ELT, which must be in it, and give ELT and every
// later element back to the pool.
static void
lbitset_prune (bitset bset, lbitset_elt *elt)
{
  if (elt->prev)
    {
      bset->l.tail = elt->prev;
      bset->l.tail->next = nullptr;
      lbitset_window_set (bset, bset->l.tail);
    }
  else
    {
      bset->l.head = bset->l.tail = nullptr;
      lbitset_window_clear (bset);
    }
  while (elt)
    {
      lbitset_elt *next = elt->next;
      lbitset_elt_free (elt);
      elt = next;
    }
}

// Drop the all-zero elements that resets and operations left behind.
static void
lbitset_weed (bitset bset)
{
  lbitset_elt *next;
  for (lbitset_elt *elt = bset->l.head; elt; elt = next)
    {
      next = elt->next;
      if (lbitset_elt_zero_p (elt))
        lbitset_elt_unlink (bset, elt);
    }
}

// The element holding word WINDEX.  The walk starts from the window, since
// lookups tend to come in runs over nearby words; a found element becomes
// the window.  MODE says what to do when there is none.
static lbitset_elt *
lbitset_elt_find (bitset bset, bitset_windex windex,
                  enum lbitset_find_mode mode)
{
  if (windex - bset->b.cindex < bset->b.csize)
    return lbitset_window_elt (bset);

  lbitset_elt *elt = lbitset_start_elt (bset);
  if (elt)
    {
      if (windex < elt->index)
        while (elt->prev && elt->index > windex)
          elt = elt->prev;
      else
        while (elt->next && elt->index + 1 < windex)
          elt = elt->next;
      if (windex - elt->index < LBITSET_ELT_WORDS)
        {
          lbitset_window_set (bset, elt);
          return elt;
        }
    }

  switch (mode)
    {
    case LBITSET_FIND:
      return nullptr;
    case LBITSET_CREATE:
      elt = lbitset_elt_calloc ();
      elt->index = windex - windex % LBITSET_ELT_WORDS;
      lbitset_elt_link (bset, elt);
      return elt;
    case LBITSET_SUBST:
      return &lbitset_zero_elt;
    default:
      abort ();
    }
}

// The single-bit slots see only bits outside the window.
static void
lbitset_set (bitset dst, bitset_bindex bitno)
{
  bitset_windex windex = bitno / BITSET_WORD_BITS;
  lbitset_elt_find (dst, windex, LBITSET_CREATE);
  dst->b.cdata[windex - dst->b.cindex]
    |= (bitset_word) 1 << (bitno % BITSET_WORD_BITS);
}

// A cleared bit may leave an all-zero element: the next weeding takes it.
static void
lbitset_reset (bitset dst, bitset_bindex bitno)
{
  bitset_windex windex = bitno / BITSET_WORD_BITS;
  if (lbitset_elt_find (dst, windex, LBITSET_FIND))
    dst->b.cdata[windex - dst->b.cindex]
      &= ~((bitset_word) 1 << (bitno % BITSET_WORD_BITS));
}

static bool
lbitset_test (bitset src, bitset_bindex bitno)
{
  bitset_windex windex = bitno / BITSET_WORD_BITS;
  if (!lbitset_elt_find (src, windex, LBITSET_FIND))
    return false;
  return (src->b.cdata[windex - src->b.cindex] >> (bitno % BITSET_WORD_BITS))
         & 1;
}

// The size bounds only ones, not_ and the spare bits; elements stay.
static bitset_bindex
lbitset_resize (bitset src, bitset_bindex size)
{
  src->b.n_bits = size;
  return size;
}

static bool
lbitset_empty_p (bitset dst)
{
  lbitset_elt *next;
  for (lbitset_elt *elt = dst->l.head; elt; elt = next)
    {
      next = elt->next;
      if (!lbitset_elt_zero_p (elt))
        return false;
      lbitset_elt_unlink (dst, elt);
    }
  return true;
}

// After ones and not_, nothing may lie at or beyond n_bits.  Normally
// that is the spare bits of the tail element; bits set beyond the size,
// or kept by a shrinking resize, are dropped as well, so that the result
// is exactly the bits below n_bits that the operation made.
static void
lbitset_unused_clear (bitset dst)
{
  bitset_bindex n_bits = dst->b.n_bits;
  bitset_windex nwords = (n_bits + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
  lbitset_elt *elt = dst->l.tail;
  lbitset_elt *beyond = nullptr;
  while (elt && elt->index >= nwords)
    {
      beyond = elt;
      elt = elt->prev;
    }
  if (beyond)
    lbitset_prune (dst, beyond);

  bitset_bindex last_bit = n_bits % LBITSET_ELT_BITS;
  if (elt && last_bit
      && elt->index == n_bits / LBITSET_ELT_BITS * LBITSET_ELT_WORDS)
    {
      if (last_bit < BITSET_WORD_BITS)
        {
          elt->words[0] &= ((bitset_word) 1 << last_bit) - 1;
          elt->words[1] = 0;
        }
      else
        elt->words[1]
          &= ((bitset_word) 1 << (last_bit - BITSET_WORD_BITS)) - 1;
    }
}

static void
lbitset_ones (bitset dst)
{
  bitset_windex nwords
    = (dst->b.n_bits + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
  for (bitset_windex i = 0; i < nwords; i += LBITSET_ELT_WORDS)
    {
      lbitset_elt *elt = lbitset_elt_find (dst, i, LBITSET_CREATE);
      elt->words[0] = elt->words[1] = ~(bitset_word) 0;
    }
  lbitset_unused_clear (dst);
}

static void
lbitset_zero (bitset dst)
{
  if (dst->l.head)
    lbitset_prune (dst, dst->l.head);
}

// Every element of the set goes back to the pool; the block is the
// caller's.
static void
lbitset_free (bitset bset)
{
  lbitset_zero (bset);
}

// An absent element of SRC reads as zero, so every element of DST below
// n_bits is created; the zero ones are weeded at the end.
static void
lbitset_not (bitset dst, bitset src)
{
  bitset_windex nwords
    = (dst->b.n_bits + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
  for (bitset_windex i = 0; i < nwords; i += LBITSET_ELT_WORDS)
    {
      const lbitset_elt *selt = lbitset_elt_find (src, i, LBITSET_SUBST);
      lbitset_elt *delt = lbitset_elt_find (dst, i, LBITSET_CREATE);
      delt->words[0] = ~selt->words[0];
      delt->words[1] = ~selt->words[1];
    }
  lbitset_unused_clear (dst);
  lbitset_weed (dst);
}

static bool
lbitset_equal_p (bitset dst, bitset src)
{
  if (src == dst)
    return true;
  lbitset_weed (src);
  lbitset_weed (dst);
  const lbitset_elt *selt = src->l.head;
  const lbitset_elt *delt = dst->l.head;
  for (; selt && delt; selt = selt->next, delt = delt->next)
    if (selt->index != delt->index || selt->words[0] != delt->words[0]
        || selt->words[1] != delt->words[1])
      return false;
  return !selt && !delt;
}

// The list of SRC becomes DST's: the elements copied in order, the window
// on the first.  The size is DST's own.
static void
lbitset_copy1 (bitset dst, bitset src)
{
  lbitset_zero (dst);
  lbitset_elt *prev = nullptr;
  for (const lbitset_elt *selt = src->l.head; selt; selt = selt->next)
    {
      lbitset_elt *delt = lbitset_elt_alloc ();
      delt->index = selt->index;
      delt->words[0] = selt->words[0];
      delt->words[1] = selt->words[1];
      delt->prev = prev;
      delt->next = nullptr;
      if (prev)
        prev->next = delt;
      else
        dst->l.head = delt;
      prev = delt;
    }
  dst->l.tail = prev;
  if (dst->l.head)
    lbitset_window_set (dst, dst->l.head);
}

// Through the list source's table a set of another representation may be
// the destination: it takes the bits one by one.
static void
lbitset_copy (bitset dst, bitset src)
{
  if (src == dst)
    return;
  if (dst->b.vtable->type != BITSET_LIST)
    bitset_copy_ (dst, src);
  else
    lbitset_copy1 (dst, src);
}

// The empty destination is weeded after the copy, so that a source of
// all-zero elements does not count as a change.
static bool
lbitset_copy_cmp (bitset dst, bitset src)
{
  if (src == dst)
    return false;
  if (!dst->l.head)
    {
      lbitset_copy1 (dst, src);
      lbitset_weed (dst);
      return dst->l.head != nullptr;
    }
  if (lbitset_equal_p (dst, src))
    return false;
  lbitset_copy1 (dst, src);
  return true;
}

// The merged walks of the predicates: an index present in one list only
// pairs with a zero element.
static bool
lbitset_subset_p (bitset dst, bitset src)
{
  const lbitset_elt *selt = src->l.head;
  const lbitset_elt *delt = dst->l.head;
  while (selt || delt)
    {
      if (!selt || (delt && delt->index < selt->index))
        {
          // dst | 0 is dst.
          delt = delt->next;
          continue;
        }
      if (!delt || selt->index < delt->index)
        {
          if (!lbitset_elt_zero_p (selt))
            return false;
          selt = selt->next;
          continue;
        }
      for (int j = 0; j < LBITSET_ELT_WORDS; j++)
        if ((delt->words[j] | selt->words[j]) != delt->words[j])
          return false;
      selt = selt->next;
      delt = delt->next;
    }
  return true;
}

static bool
lbitset_disjoint_p (bitset dst, bitset src)
{
  const lbitset_elt *selt = src->l.head;
  const lbitset_elt *delt = dst->l.head;
  while (selt && delt)
    {
      if (selt->index < delt->index)
        selt = selt->next;
      else if (delt->index < selt->index)
        delt = delt->next;
      else
        {
          if ((selt->words[0] & delt->words[0])
              || (selt->words[1] & delt->words[1]))
            return false;
          selt = selt->next;
          delt = delt->next;
        }
    }
  return true;
}

// The three-set worker: a merge of the two source lists in index order,
// an absent element reading as zero.  DST's old list is detached first and
// its elements reused where their index comes up, so that an unchanged
// result writes nothing and reports no change; dropping an old element
// that was all zero is no change either.  DST may be a source: each
// source element is read, and its successor noted, before an element of
// the same index is reused or released.
static bool
lbitset_op3_cmp (bitset dst, bitset src1, bitset src2, enum bitset_ops op)
{
  lbitset_elt *selt1 = src1->l.head;
  lbitset_elt *selt2 = src2->l.head;
  lbitset_elt *delt = dst->l.head;
  dst->l.head = dst->l.tail = nullptr;
  lbitset_window_clear (dst);
  bool changed = false;

  while (selt1 || selt2)
    {
      bitset_windex windex1 = selt1 ? selt1->index : LBITSET_WINDEX_END;
      bitset_windex windex2 = selt2 ? selt2->index : LBITSET_WINDEX_END;
      bitset_windex windex;
      const lbitset_elt *s1 = &lbitset_zero_elt;
      const lbitset_elt *s2 = &lbitset_zero_elt;
      if (windex1 <= windex2)
        {
          windex = windex1;
          s1 = selt1;
          selt1 = selt1->next;
        }
      else
        windex = windex2;
      if (windex2 == windex)
        {
          s2 = selt2;
          selt2 = selt2->next;
        }

      while (delt && delt->index < windex)
        {
          lbitset_elt *next = delt->next;
          changed |= !lbitset_elt_zero_p (delt);
          lbitset_elt_free (delt);
          delt = next;
        }

      lbitset_elt *elt;
      if (delt && delt->index == windex)
        {
          elt = delt;
          delt = delt->next;
        }
      else
        elt = lbitset_elt_calloc ();

      for (int j = 0; j < LBITSET_ELT_WORDS; j++)
        {
          bitset_word w = bitset_word_op3 (op, s1->words[j], s2->words[j]);
          if (w != elt->words[j])
            {
              elt->words[j] = w;
              changed = true;
            }
        }

      if (lbitset_elt_zero_p (elt))
        lbitset_elt_free (elt);
      else
        {
          elt->index = windex;
          lbitset_elt_link (dst, elt);
        }
    }

  while (delt)
    {
      lbitset_elt *next = delt->next;
      changed |= !lbitset_elt_zero_p (delt);
      lbitset_elt_free (delt);
      delt = next;
    }
  return changed;
}

// An empty source decides some results without the merge.
static bool
lbitset_make_empty_cmp (bitset dst)
{
  lbitset_weed (dst);
  bool changed = dst->l.head != nullptr;
  lbitset_zero (dst);
  return changed;
}

static bool
lbitset_and_cmp (bitset dst, bitset src1, bitset src2)
{
  if (!src1->l.head || !src2->l.head)
    return lbitset_make_empty_cmp (dst);
  return lbitset_op3_cmp (dst, src1, src2, BITSET_OP_AND);
}

static bool
lbitset_andn_cmp (bitset dst, bitset src1, bitset src2)
{
  if (!src2->l.head)
    return lbitset_copy_cmp (dst, src1);
  if (!src1->l.head)
    return lbitset_make_empty_cmp (dst);
  return lbitset_op3_cmp (dst, src1, src2, BITSET_OP_ANDN);
}

static bool
lbitset_or_cmp (bitset dst, bitset src1, bitset src2)
{
  if (!src2->l.head)
    return lbitset_copy_cmp (dst, src1);
  if (!src1->l.head)
    return lbitset_copy_cmp (dst, src2);
  return lbitset_op3_cmp (dst, src1, src2, BITSET_OP_OR);
}

static bool
lbitset_xor_cmp (bitset dst, bitset src1, bitset src2)
{
  if (!src2->l.head)
    return lbitset_copy_cmp (dst, src1);
  if (!src1->l.head)
    return lbitset_copy_cmp (dst, src2);
  return lbitset_op3_cmp (dst, src1, src2, BITSET_OP_XOR);
}

static void
lbitset_and (bitset dst, bitset src1, bitset src2)
{
  lbitset_and_cmp (dst, src1, src2);
}

static void
lbitset_andn (bitset dst, bitset src1, bitset src2)
{
  lbitset_andn_cmp (dst, src1, src2);
}

static void
lbitset_or (bitset dst, bitset src1, bitset src2)
{
  lbitset_or_cmp (dst, src1, src2);
}

static void
lbitset_xor (bitset dst, bitset src1, bitset src2)
{
  lbitset_xor_cmp (dst, src1, src2);
}

// The ascending listing.  A full batch leaves *next one past the last bit
// written; an exhausted one leaves it at the end of the tail element.
static bitset_bindex
lbitset_list (bitset bset, bitset_bindex *list, bitset_bindex num,
              bitset_bindex *next)
{
  lbitset_elt *elt = bset->l.head;
  if (!elt || !num)
    return 0;
  bitset_bindex count = 0;
  bitset_bindex bitno = *next;

  if (bitno)
    {
      bitset_windex windex = bitno / BITSET_WORD_BITS;
      while (elt && elt->index + 1 < windex)
        elt = elt->next;
      if (!elt)
        return 0;
      if (windex >= elt->index)
        {
          // The rest of an element started in the middle.
          bitset_bindex bitoff = elt->index * BITSET_WORD_BITS;
          bitset_bindex from = bitno - bitoff;
          for (int j = 0; j < LBITSET_ELT_WORDS; j++)
            {
              unsigned start = from > (bitset_bindex) j * BITSET_WORD_BITS
                                 ? from - j * BITSET_WORD_BITS
                                 : 0;
              if (bitset_word_list_bounded (
                    bitset_word_keep_from (elt->words[j], start),
                    bitoff + j * BITSET_WORD_BITS, list, num, &count, next))
                return count;
            }
          elt = elt->next;
        }
    }

  for (; elt; elt = elt->next)
    {
      bitset_bindex bitoff = elt->index * BITSET_WORD_BITS;
      if (count + LBITSET_ELT_BITS < num)
        for (int j = 0; j < LBITSET_ELT_WORDS; j++)
          count = bitset_word_list (elt->words[j],
                                    bitoff + j * BITSET_WORD_BITS, list, count);
      else
        for (int j = 0; j < LBITSET_ELT_WORDS; j++)
          if (bitset_word_list_bounded (elt->words[j],
                                        bitoff + j * BITSET_WORD_BITS, list,
                                        num, &count, next))
            return count;
    }

  *next = (bset->l.tail->index + LBITSET_ELT_WORDS) * BITSET_WORD_BITS;
  return count;
}

// The descending listing.  *next counts down from the top bit of the tail
// element, not from n_bits; an exhausted listing leaves it at that top
// plus 63.
static bitset_bindex
lbitset_list_reverse (bitset bset, bitset_bindex *list, bitset_bindex num,
                      bitset_bindex *next)
{
  lbitset_elt *elt = bset->l.tail;
  if (!elt || !num)
    return 0;
  bitset_bindex top = (elt->index + LBITSET_ELT_WORDS) * BITSET_WORD_BITS;
  bitset_bindex rbitno = *next;
  if (rbitno >= top)
    return 0;

  bitset_bindex bitno = top - 1 - rbitno;
  bitset_windex windex = bitno / BITSET_WORD_BITS;
  while (elt && elt->index > windex)
    elt = elt->prev;
  if (!elt)
    return 0;
  if (windex >= elt->index + LBITSET_ELT_WORDS)
    bitno = (elt->index + LBITSET_ELT_WORDS) * BITSET_WORD_BITS - 1;

  bitset_bindex count = 0;
  for (; elt; elt = elt->prev)
    {
      bitset_bindex bitoff = elt->index * BITSET_WORD_BITS;
      for (int j = LBITSET_ELT_WORDS - 1; j >= 0; j--)
        {
          bitset_bindex woff = bitoff + j * BITSET_WORD_BITS;
          if (bitno < woff)
            continue;
          unsigned bitcnt = bitno - woff < BITSET_WORD_BITS
                              ? bitno - woff
                              : BITSET_WORD_BITS - 1;
          if (bitset_word_list_reverse_bounded (
                bitset_word_keep_to (elt->words[j], bitcnt), woff, list, num,
                &count, top, next))
            return count;
        }
      bitno = BITSET_BINDEX_MAX;
    }

  *next = top + BITSET_WORD_BITS - 1;
  return count;
}

const struct bitset_vtable lbitset_vtable = {
  lbitset_set, lbitset_reset, bitset_toggle_, lbitset_test,
  lbitset_resize, bitset_size_, bitset_count_, lbitset_empty_p,
  lbitset_ones, lbitset_zero, lbitset_copy, lbitset_disjoint_p,
  lbitset_equal_p, lbitset_not, lbitset_subset_p,
  lbitset_and, lbitset_and_cmp, lbitset_andn, lbitset_andn_cmp,
  lbitset_or, lbitset_or_cmp, lbitset_xor, lbitset_xor_cmp,
  bitset_and_or_, bitset_and_or_cmp_, bitset_andn_or_,
  bitset_andn_or_cmp_, bitset_or_and_, bitset_or_and_cmp_,
  lbitset_list, lbitset_list_reverse, lbitset_free, BITSET_LIST
};

size_t
lbitset_bytes (bitset_bindex)
{
  return sizeof (struct lbitset_struct);
}

// The zeroed block already is the empty list with an empty window.
bitset
lbitset_init (bitset bset, bitset_bindex n_bits)
{
  bset->b.n_bits = n_bits;
  bset->b.vtable = &lbitset_vtable;
  return bset;
}

void
lbitset_release_memory (void)
{
  lbitset_free_list = nullptr;
  if (lbitset_obstack_init)
    {
      lbitset_obstack_init = false;
      obstack_free (&lbitset_obstack, nullptr);
    }
}

void
debug_lbitset (bitset bset)
{
  if (!bset)
    return;
  for (const lbitset_elt *elt = bset->l.head; elt; elt = elt->next)
    {
      fprintf (stderr, "Elt %lu\n", (unsigned long) elt->index);
      for (unsigned j = 0; j < LBITSET_ELT_WORDS; j++)
        {
          fprintf (stderr, "  Word %u:", j);
          for (unsigned i = 0; i < BITSET_WORD_BITS; i++)
            if ((elt->words[j] >> i) & 1)
              fprintf (stderr, " %u", i);
          fputc ('\n', stderr);
        }
    }
}
