// The table representation of bitsets: a growable table of pointers to
// elements of 128 bits, indexed by element number, where a null slot reads
// as zero.  The elements of every table set come from one shared pool: a
// free list in front of a private obstack, given back by
// ebitset_release_memory.
#include "ebitset.hh"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "bitset-words.hh"
#include "obstack.hh"
#include "xalloc.hh"

enum
{
  EBITSET_ELT_WORDS = 2,
  EBITSET_ELT_BITS = EBITSET_ELT_WORDS * BITSET_WORD_BITS
};

enum ebitset_find_mode
{
  EBITSET_FIND = 0,   // null for a missing element
  EBITSET_CREATE = 1, // make a missing element, growing the set if need be
  EBITSET_SUBST = 2   // the shared zero element for a missing one
};

// With no element cached, cindex lies beyond every word index a bit index
// can reach, so the inline single-bit operations always call the table.
// A null cdata then says the set holds no element at all, which lets the
// listings and the three-set operations skip the slots; the all-ones
// pointer says only that nothing is cached.
static const bitset_windex EBITSET_CINDEX_NONE = ((bitset_windex) 1 << 63) - 1;

static inline bitset_word *
ebitset_cdata_maybe (void)
{
  return reinterpret_cast<bitset_word *> (~(uintptr_t) 0);
}

// The shared pool; single-threaded like the rest of the library.
static ebitset_elt *ebitset_free_list;
static struct obstack ebitset_obstack;
static bool ebitset_obstack_init = false;
// Read in place of a null slot; never written.
static ebitset_elt ebitset_zero_elts[1];

static inline ebitset_elts *
ebitset_slots (bitset bset)
{
  return bset->e.elts;
}

// The slots in use: one per started element of n_bits.
static inline bitset_windex
ebitset_nslots_for (bitset_bindex n_bits)
{
  return n_bits / EBITSET_ELT_BITS + (n_bits % EBITSET_ELT_BITS != 0);
}

static inline bitset_windex
ebitset_nslots (bitset bset)
{
  return ebitset_nslots_for (bset->b.n_bits);
}

static inline bool
ebitset_known_empty_p (bitset bset)
{
  return !bset->b.cdata;
}

static inline void
ebitset_window_known_empty (bitset bset)
{
  bset->b.cindex = EBITSET_CINDEX_NONE;
  bset->b.cdata = nullptr;
}

static inline void
ebitset_window_maybe (bitset bset)
{
  bset->b.cindex = EBITSET_CINDEX_NONE;
  bset->b.cdata = ebitset_cdata_maybe ();
}

static inline void
ebitset_window_cache (bitset bset, bitset_windex e)
{
  bset->b.cindex = e * EBITSET_ELT_WORDS;
  bset->b.cdata = ebitset_slots (bset)[e]->u.words;
}

static ebitset_elt *
ebitset_elt_alloc (void)
{
  ebitset_elt *elt = ebitset_free_list;
  if (elt)
    {
      ebitset_free_list = elt->u.next;
      return elt;
    }
  if (!ebitset_obstack_init)
    {
      obstack_specify_allocation (&ebitset_obstack, 0, 0, xmalloc, free);
      ebitset_obstack_init = true;
    }
  return static_cast<ebitset_elt *> (
    obstack_alloc (&ebitset_obstack, sizeof (ebitset_elt)));
}

static ebitset_elt *
ebitset_elt_calloc (void)
{
  ebitset_elt *elt = ebitset_elt_alloc ();
  memset (elt->u.words, 0, sizeof elt->u.words);
  return elt;
}

static void
ebitset_elt_free (ebitset_elt *elt)
{
  elt->u.next = ebitset_free_list;
  ebitset_free_list = elt;
}

static inline void
ebitset_elt_add (bitset bset, ebitset_elt *elt, bitset_windex e)
{
  ebitset_slots (bset)[e] = elt;
}

// Empty slot E and give its element back.  A window on that element would
// let the inline operations write into the free list, so it goes too.
static void
ebitset_elt_remove (bitset bset, bitset_windex e)
{
  ebitset_elt *elt = ebitset_slots (bset)[e];
  ebitset_slots (bset)[e] = nullptr;
  if (bset->b.cdata == elt->u.words)
    ebitset_window_maybe (bset);
  ebitset_elt_free (elt);
}

static inline bool
ebitset_elt_zero_p (const ebitset_elt *elt)
{
  return !elt->u.words[0] && !elt->u.words[1];
}

// Change the size to N_BITS; true when elements of dropped slots were
// given back.  The slot table grows with a quarter to spare and shrinks
// only when at least half of it falls out of use.  Bits of the last slot
// kept at or above N_BITS stay, like any bit set beyond the size.
static bool
ebitset_resize_1 (bitset src, bitset_bindex n_bits)
{
  if (n_bits == src->b.n_bits)
    return false;

  bitset_windex oldsize = ebitset_nslots (src);
  bitset_windex newsize = ebitset_nslots_for (n_bits);
  bool dropped = false;
  if (oldsize < newsize)
    {
      if (newsize > src->e.size)
        {
          bitset_windex size = oldsize ? newsize + newsize / 4 : newsize;
          src->e.elts = static_cast<ebitset_elts *> (
            xnrealloc (src->e.elts, size, sizeof (ebitset_elts)));
          src->e.size = size;
        }
      memset (src->e.elts + oldsize, 0,
              (newsize - oldsize) * sizeof (ebitset_elts));
    }
  else
    {
      for (bitset_windex e = newsize; e < oldsize; e++)
        if (src->e.elts[e])
          {
            ebitset_elt_remove (src, e);
            dropped = true;
          }
      if (oldsize - newsize >= oldsize / 2)
        {
          if (newsize)
            src->e.elts = static_cast<ebitset_elts *> (
              xnrealloc (src->e.elts, newsize, sizeof (ebitset_elts)));
          else
            {
              free (src->e.elts);
              src->e.elts = nullptr;
            }
          src->e.size = newsize;
        }
    }
  src->b.n_bits = n_bits;
  return dropped;
}

static bitset_bindex
ebitset_resize (bitset src, bitset_bindex n_bits)
{
  ebitset_resize_1 (src, n_bits);
  return n_bits;
}

// The element holding bit BINDEX, made the window when there is one.
static ebitset_elt *
ebitset_elt_find (bitset bset, bitset_bindex bindex,
                  enum ebitset_find_mode mode)
{
  bitset_windex e = bindex / EBITSET_ELT_BITS;
  if (e < ebitset_nslots (bset))
    if (ebitset_elt *elt = ebitset_slots (bset)[e])
      {
        if (bset->b.cdata != elt->u.words)
          ebitset_window_cache (bset, e);
        return elt;
      }

  switch (mode)
    {
    case EBITSET_FIND:
      return nullptr;
    case EBITSET_CREATE:
      {
        if (e >= ebitset_nslots (bset))
          {
            // No size can hold the very last bit index.
            if (bindex == BITSET_BINDEX_MAX)
              xalloc_die ();
            ebitset_resize_1 (bset, bindex + 1);
          }
        ebitset_elt *elt = ebitset_elt_calloc ();
        ebitset_elt_add (bset, elt, e);
        ebitset_window_cache (bset, e);
        return elt;
      }
    case EBITSET_SUBST:
      return &ebitset_zero_elts[0];
    default:
      abort ();
    }
}

static inline bitset_word *
ebitset_window_word (bitset bset, bitset_bindex bitno)
{
  return &bset->b.cdata[bitno / BITSET_WORD_BITS - bset->b.cindex];
}

static void
ebitset_set (bitset dst, bitset_bindex bitno)
{
  ebitset_elt_find (dst, bitno, EBITSET_CREATE);
  *ebitset_window_word (dst, bitno)
    |= (bitset_word) 1 << (bitno % BITSET_WORD_BITS);
}

// A reset keeps the element even when it becomes all zero; weeding
// removes it later.
static void
ebitset_reset (bitset dst, bitset_bindex bitno)
{
  if (!ebitset_elt_find (dst, bitno, EBITSET_FIND))
    return;
  *ebitset_window_word (dst, bitno)
    &= ~((bitset_word) 1 << (bitno % BITSET_WORD_BITS));
}

static bool
ebitset_test (bitset src, bitset_bindex bitno)
{
  if (!ebitset_elt_find (src, bitno, EBITSET_FIND))
    return false;
  return (*ebitset_window_word (src, bitno) >> (bitno % BITSET_WORD_BITS))
         & 1;
}

// Remove the all-zero elements; the result is the number left.
static bitset_windex
ebitset_weed (bitset bset)
{
  if (ebitset_known_empty_p (bset))
    return 0;
  bitset_windex count = 0;
  bitset_windex nslots = ebitset_nslots (bset);
  for (bitset_windex e = 0; e < nslots; e++)
    if (ebitset_elt *elt = ebitset_slots (bset)[e])
      {
        if (ebitset_elt_zero_p (elt))
          ebitset_elt_remove (bset, e);
        else
          count++;
      }
  if (count)
    ebitset_window_maybe (bset);
  else
    ebitset_window_known_empty (bset);
  return count;
}

static void
ebitset_zero (bitset dst)
{
  if (ebitset_known_empty_p (dst))
    return;
  bitset_windex nslots = ebitset_nslots (dst);
  for (bitset_windex e = 0; e < nslots; e++)
    if (ebitset_slots (dst)[e])
      ebitset_elt_remove (dst, e);
  ebitset_window_known_empty (dst);
}

static void
ebitset_free (bitset bset)
{
  ebitset_zero (bset);
  free (bset->e.elts);
  bset->e.elts = nullptr;
  bset->e.size = 0;
}

static bool
ebitset_empty_p (bitset dst)
{
  if (ebitset_known_empty_p (dst))
    return true;
  bitset_windex nslots = ebitset_nslots (dst);
  for (bitset_windex e = 0; e < nslots; e++)
    if (ebitset_elt *elt = ebitset_slots (dst)[e])
      {
        if (!ebitset_elt_zero_p (elt))
          return false;
        ebitset_elt_remove (dst, e);
      }
  ebitset_window_known_empty (dst);
  return true;
}

// Clear the bits from n_bits to the end of the element holding bit n_bits.
static void
ebitset_unused_clear (bitset dst)
{
  bitset_bindex n_bits = bitset_size (dst);
  bitset_bindex last_bit = n_bits % EBITSET_ELT_BITS;
  if (!last_bit)
    return;
  ebitset_elt *elt = ebitset_slots (dst)[n_bits / EBITSET_ELT_BITS];
  if (!elt)
    return;
  unsigned w = last_bit / BITSET_WORD_BITS;
  unsigned keep = last_bit % BITSET_WORD_BITS;
  elt->u.words[w] &= keep ? ((bitset_word) 1 << keep) - 1 : 0;
  if (w == 0)
    elt->u.words[1] = 0;
}

static void
ebitset_ones (bitset dst)
{
  bitset_windex nslots = ebitset_nslots (dst);
  for (bitset_windex e = 0; e < nslots; e++)
    {
      ebitset_elt *elt
        = ebitset_elt_find (dst, e * EBITSET_ELT_BITS, EBITSET_CREATE);
      elt->u.words[0] = elt->u.words[1] = ~(bitset_word) 0;
    }
  ebitset_window_maybe (dst);
  ebitset_unused_clear (dst);
}

static void
ebitset_not (bitset dst, bitset src)
{
  ebitset_resize_1 (dst, bitset_size (src));
  bitset_windex nslots = ebitset_nslots (src);
  for (bitset_windex e = 0; e < nslots; e++)
    {
      const ebitset_elt *s
        = ebitset_elt_find (src, e * EBITSET_ELT_BITS, EBITSET_SUBST);
      bitset_word w0 = ~s->u.words[0], w1 = ~s->u.words[1];
      ebitset_elt *d
        = ebitset_elt_find (dst, e * EBITSET_ELT_BITS, EBITSET_CREATE);
      d->u.words[0] = w0;
      d->u.words[1] = w1;
    }
  ebitset_window_maybe (dst);
  ebitset_unused_clear (dst);
}

static bool
ebitset_equal_p (bitset dst, bitset src)
{
  if (src == dst)
    return true;
  ebitset_weed (dst);
  ebitset_weed (src);
  bitset_windex nslots = ebitset_nslots (src);
  if (ebitset_nslots (dst) != nslots)
    return false;
  for (bitset_windex e = 0; e < nslots; e++)
    {
      const ebitset_elt *s = ebitset_slots (src)[e];
      const ebitset_elt *d = ebitset_slots (dst)[e];
      if (!s != !d)
        return false;
      if (s
          && (s->u.words[0] != d->u.words[0]
              || s->u.words[1] != d->u.words[1]))
        return false;
    }
  return true;
}

// Copy between two table sets: DST takes SRC's size and a copy of each of
// its elements.  True when a copied element holds a bit.  Copying no
// element at all leaves DST known empty: were it only possibly non-empty,
// a later copy_cmp from it would report a change that did not happen.
static bool
ebitset_copy_ (bitset dst, bitset src)
{
  if (src == dst)
    return false;
  ebitset_zero (dst);
  if (dst->b.n_bits != src->b.n_bits)
    ebitset_resize_1 (dst, src->b.n_bits);
  bool copied = false, nonzero = false;
  bitset_windex nslots = ebitset_nslots (src);
  for (bitset_windex e = 0; e < nslots; e++)
    if (const ebitset_elt *s = ebitset_slots (src)[e])
      {
        ebitset_elt *d = ebitset_elt_alloc ();
        memcpy (d->u.words, s->u.words, sizeof d->u.words);
        ebitset_elt_add (dst, d, e);
        copied = true;
        nonzero |= !ebitset_elt_zero_p (d);
      }
  if (copied)
    ebitset_window_maybe (dst);
  return nonzero;
}

// For a known-empty DST the copy itself tells whether a bit came in; a
// source merely not known empty may still hold none.
static bool
ebitset_copy_cmp (bitset dst, bitset src)
{
  if (src == dst)
    return false;
  if (ebitset_known_empty_p (dst))
    return ebitset_copy_ (dst, src);
  if (ebitset_equal_p (dst, src))
    return false;
  ebitset_copy_ (dst, src);
  return true;
}

static void
ebitset_copy (bitset dst, bitset src)
{
  if (bitset_compatible_p (dst, src))
    ebitset_copy_ (dst, src);
  else
    bitset_copy_ (dst, src);
}

// Element E of BSET, or null when E is beyond its slots in use.
static inline const ebitset_elt *
ebitset_elt_at (bitset bset, bitset_windex e)
{
  return e < ebitset_nslots (bset) ? ebitset_slots (bset)[e] : nullptr;
}

static bool
ebitset_subset_p (bitset dst, bitset src)
{
  bitset_windex nslots = ebitset_nslots (src);
  for (bitset_windex e = 0; e < nslots; e++)
    {
      const ebitset_elt *s = ebitset_slots (src)[e];
      const ebitset_elt *d = ebitset_elt_at (dst, e);
      if (!s && !d)
        continue;
      if (!s)
        s = ebitset_zero_elts;
      if (!d)
        d = ebitset_zero_elts;
      for (int j = 0; j < EBITSET_ELT_WORDS; j++)
        if (d->u.words[j] != (d->u.words[j] | s->u.words[j]))
          return false;
    }
  return true;
}

static bool
ebitset_disjoint_p (bitset dst, bitset src)
{
  bitset_windex nslots = ebitset_nslots (src);
  for (bitset_windex e = 0; e < nslots; e++)
    {
      const ebitset_elt *s = ebitset_slots (src)[e];
      const ebitset_elt *d = ebitset_elt_at (dst, e);
      if (s && d
          && ((s->u.words[0] & d->u.words[0])
              || (s->u.words[1] & d->u.words[1])))
        return false;
    }
  return true;
}

// The three-set worker, slot by slot over the larger source.  Each slot's
// source words are read before dst's element of that slot is reused or
// given back, so dst may be either source.  An all-zero result leaves the
// slot null.
static bool
ebitset_op3_cmp (bitset dst, bitset src1, bitset src2, enum bitset_ops op)
{
  if (op != BITSET_OP_AND && op != BITSET_OP_OR && op != BITSET_OP_XOR
      && op != BITSET_OP_ANDN)
    abort ();

  bitset_bindex n_bits = bitset_size (src1) > bitset_size (src2)
                           ? bitset_size (src1)
                           : bitset_size (src2);
  // Elements beyond the new size are a change too.
  bool changed = ebitset_resize_1 (dst, n_bits);

  bitset_windex nslots = ebitset_nslots_for (n_bits);
  for (bitset_windex e = 0; e < nslots; e++)
    {
      const ebitset_elt *s1 = ebitset_elt_at (src1, e);
      const ebitset_elt *s2 = ebitset_elt_at (src2, e);
      ebitset_elt *d = ebitset_slots (dst)[e];
      if (!s1 && !s2)
        {
          if (d)
            {
              ebitset_elt_remove (dst, e);
              changed = true;
            }
          continue;
        }
      if (!s1)
        s1 = ebitset_zero_elts;
      if (!s2)
        s2 = ebitset_zero_elts;
      bitset_word res[EBITSET_ELT_WORDS];
      for (int j = 0; j < EBITSET_ELT_WORDS; j++)
        res[j] = bitset_word_op3 (op, s1->u.words[j], s2->u.words[j]);

      if (d)
        ebitset_slots (dst)[e] = nullptr;
      else
        d = ebitset_elt_calloc ();
      for (int j = 0; j < EBITSET_ELT_WORDS; j++)
        if (d->u.words[j] != res[j])
          {
            d->u.words[j] = res[j];
            changed = true;
          }
      if (ebitset_elt_zero_p (d))
        ebitset_elt_free (d);
      else
        ebitset_elt_add (dst, d, e);
    }

  // The window may have been on an element given back above.
  ebitset_window_maybe (dst);
  return changed;
}

// Empty DST for an intersection with a known-empty set; true when it held
// a non-zero element.
static bool
ebitset_empty_cmp (bitset dst)
{
  bool changed = ebitset_weed (dst) != 0;
  ebitset_zero (dst);
  return changed;
}

static bool
ebitset_and_cmp (bitset dst, bitset src1, bitset src2)
{
  if (ebitset_known_empty_p (src2) || ebitset_known_empty_p (src1))
    return ebitset_empty_cmp (dst);
  return ebitset_op3_cmp (dst, src1, src2, BITSET_OP_AND);
}

static bool
ebitset_andn_cmp (bitset dst, bitset src1, bitset src2)
{
  if (ebitset_known_empty_p (src2))
    return ebitset_copy_cmp (dst, src1);
  if (ebitset_known_empty_p (src1))
    return ebitset_empty_cmp (dst);
  return ebitset_op3_cmp (dst, src1, src2, BITSET_OP_ANDN);
}

static bool
ebitset_or_cmp (bitset dst, bitset src1, bitset src2)
{
  if (ebitset_known_empty_p (src2))
    return ebitset_copy_cmp (dst, src1);
  if (ebitset_known_empty_p (src1))
    return ebitset_copy_cmp (dst, src2);
  return ebitset_op3_cmp (dst, src1, src2, BITSET_OP_OR);
}

static bool
ebitset_xor_cmp (bitset dst, bitset src1, bitset src2)
{
  if (ebitset_known_empty_p (src2))
    return ebitset_copy_cmp (dst, src1);
  if (ebitset_known_empty_p (src1))
    return ebitset_copy_cmp (dst, src2);
  return ebitset_op3_cmp (dst, src1, src2, BITSET_OP_XOR);
}

static void
ebitset_and (bitset dst, bitset src1, bitset src2)
{
  ebitset_and_cmp (dst, src1, src2);
}

static void
ebitset_andn (bitset dst, bitset src1, bitset src2)
{
  ebitset_andn_cmp (dst, src1, src2);
}

static void
ebitset_or (bitset dst, bitset src1, bitset src2)
{
  ebitset_or_cmp (dst, src1, src2);
}

static void
ebitset_xor (bitset dst, bitset src1, bitset src2)
{
  ebitset_xor_cmp (dst, src1, src2);
}

// The ascending listing.  An exhausted listing leaves *next at the end of
// the slots in use; a start beyond them lists nothing and leaves it alone.
static bitset_bindex
ebitset_list (bitset bset, bitset_bindex *list, bitset_bindex num,
              bitset_bindex *next)
{
  if (ebitset_known_empty_p (bset) || !num)
    return 0;
  bitset_bindex bitno = *next;
  bitset_windex e = bitno / EBITSET_ELT_BITS;
  bitset_windex nslots = ebitset_nslots (bset);
  if (e >= nslots)
    return 0;
  ebitset_elts *elts = ebitset_slots (bset);
  bitset_bindex count = 0;

  if (bitno % EBITSET_ELT_BITS)
    {
      // The rest of an element started in the middle.
      if (const ebitset_elt *elt = elts[e])
        for (unsigned j = bitno % EBITSET_ELT_BITS / BITSET_WORD_BITS;
             j < EBITSET_ELT_WORDS; j++)
          {
            bitset_bindex bitoff
              = e * EBITSET_ELT_BITS + j * BITSET_WORD_BITS;
            bitset_word word = elt->u.words[j];
            if (bitoff < bitno)
              word = bitset_word_keep_from (word, bitno - bitoff);
            if (bitset_word_list_bounded (word, bitoff, list, num, &count,
                                           next))
              return count;
          }
      e++;
    }

  for (; e < nslots; e++)
    {
      const ebitset_elt *elt = elts[e];
      if (!elt)
        continue;
      bitset_bindex bitoff = e * EBITSET_ELT_BITS;
      if (count + EBITSET_ELT_BITS < num)
        {
          count = bitset_word_list (elt->u.words[0], bitoff, list, count);
          count = bitset_word_list (elt->u.words[1],
                                     bitoff + BITSET_WORD_BITS, list, count);
        }
      else
        for (unsigned j = 0; j < EBITSET_ELT_WORDS; j++)
          if (bitset_word_list_bounded (elt->u.words[j],
                                         bitoff + j * BITSET_WORD_BITS, list,
                                         num, &count, next))
            return count;
    }

  *next = e * EBITSET_ELT_BITS;
  return count;
}

// The descending listing; *next counts positions down from the last bit of
// the last slot in use.  An exhausted listing leaves *next at that rounded
// size + 63.
static bitset_bindex
ebitset_list_reverse (bitset bset, bitset_bindex *list, bitset_bindex num,
                      bitset_bindex *next)
{
  if (ebitset_known_empty_p (bset) || !num)
    return 0;
  bitset_bindex rsize = ebitset_nslots (bset) * EBITSET_ELT_BITS;
  bitset_bindex rbitno = *next;
  if (rbitno >= rsize)
    return 0;

  ebitset_elts *elts = ebitset_slots (bset);
  bitset_bindex bitno = rsize - 1 - rbitno;
  bitset_windex e = bitno / EBITSET_ELT_BITS;
  int j = bitno % EBITSET_ELT_BITS / BITSET_WORD_BITS;
  unsigned bitcnt = bitno % BITSET_WORD_BITS;
  bitset_bindex count = 0;

  for (;;)
    {
      if (const ebitset_elt *elt = elts[e])
        for (; j >= 0; j--, bitcnt = BITSET_WORD_BITS - 1)
          {
            if (bitset_word_list_reverse_bounded (
                  bitset_word_keep_to (elt->u.words[j], bitcnt),
                  e * EBITSET_ELT_BITS + j * BITSET_WORD_BITS, list, num,
                  &count, rsize, next))
              return count;
          }
      if (!e)
        break;
      e--;
      j = EBITSET_ELT_WORDS - 1;
      bitcnt = BITSET_WORD_BITS - 1;
    }

  *next = rsize + BITSET_WORD_BITS - 1;
  return count;
}

const struct bitset_vtable ebitset_vtable = {
  ebitset_set,
  ebitset_reset,
  bitset_toggle_,
  ebitset_test,
  ebitset_resize,
  bitset_size_,
  bitset_count_,
  ebitset_empty_p,
  ebitset_ones,
  ebitset_zero,
  ebitset_copy,
  ebitset_disjoint_p,
  ebitset_equal_p,
  ebitset_not,
  ebitset_subset_p,
  ebitset_and,
  ebitset_and_cmp,
  ebitset_andn,
  ebitset_andn_cmp,
  ebitset_or,
  ebitset_or_cmp,
  ebitset_xor,
  ebitset_xor_cmp,
  bitset_and_or_,
  bitset_and_or_cmp_,
  bitset_andn_or_,
  bitset_andn_or_cmp_,
  bitset_or_and_,
  bitset_or_and_cmp_,
  ebitset_list,
  ebitset_list_reverse,
  ebitset_free,
  BITSET_TABLE,
};

size_t
ebitset_bytes (bitset_bindex)
{
  return sizeof (struct ebitset_struct);
}

bitset
ebitset_init (bitset bset, bitset_bindex n_bits)
{
  bset->b.vtable = &ebitset_vtable;
  bset->b.csize = EBITSET_ELT_WORDS;
  ebitset_window_known_empty (bset);
  bset->e.size = 0;
  bset->e.elts = nullptr;
  ebitset_resize (bset, n_bits);
  return bset;
}

void
ebitset_release_memory (void)
{
  ebitset_free_list = nullptr;
  if (ebitset_obstack_init)
    {
      ebitset_obstack_init = false;
      obstack_free (&ebitset_obstack, nullptr);
    }
}
