// The variable-size representation of bitsets: every word of the set in
// order, in an array of its own that grows and shrinks with the set.  The
// window always covers the words in use, so single bits cost what they
// cost for an array set; operations on sets of different sizes treat the
// missing words of the shorter one as zero.
#include "vbitset.hh"

#include <stdlib.h>
#include <string.h>

#include "xalloc.hh"

static inline bitset_word *
vbitset_words (bitset bset)
{
  return bset->b.cdata;
}

static inline bitset_windex
vbitset_nwords (bitset bset)
{
  return bset->b.csize;
}

static inline bitset_windex
vbitset_words_for (bitset_bindex n_bits)
{
  return n_bits / BITSET_WORD_BITS + (n_bits % BITSET_WORD_BITS != 0);
}

size_t
vbitset_bytes (bitset_bindex)
{
  return sizeof (struct vbitset_struct);
}

// Whether some bit at or above N_BITS is set among the words in use: the
// bits a shrink to N_BITS drops.
static bool
vbitset_any_from (bitset bset, bitset_bindex n_bits)
{
  const bitset_word *srcp = vbitset_words (bset);
  bitset_windex size = vbitset_nwords (bset);
  bitset_windex windex = n_bits / BITSET_WORD_BITS;
  if (windex >= size)
    return false;
  if (srcp[windex] >> (n_bits % BITSET_WORD_BITS))
    return true;
  for (windex++; windex < size; windex++)
    if (srcp[windex])
      return true;
  return false;
}

// Clear the bits from n_bits to the end of the last word in use.
static void
vbitset_unused_clear (bitset dst)
{
  bitset_bindex last_bit = dst->b.n_bits % BITSET_WORD_BITS;
  if (last_bit)
    vbitset_words (dst)[vbitset_nwords (dst) - 1]
      &= ((bitset_word) 1 << last_bit) - 1;
}

// Growth over-allocates by a quarter so that a set grown bit by bit is not
// reallocated at every word; a shrink gives memory back only when at least
// half of the words go.
static bitset_bindex
vbitset_resize (bitset src, bitset_bindex n_bits)
{
  if (n_bits == src->b.n_bits)
    return n_bits;

  bitset_windex oldsize = vbitset_nwords (src);
  bitset_windex newsize = vbitset_words_for (n_bits);

  if (oldsize < newsize)
    {
      if (newsize > src->v.size)
        {
          bitset_windex size = oldsize ? newsize + newsize / 4 : newsize;
          src->b.cdata = static_cast<bitset_word *> (
            xnrealloc (src->b.cdata, size, sizeof (bitset_word)));
          src->v.size = size;
        }
      memset (src->b.cdata + oldsize, 0,
              (newsize - oldsize) * sizeof (bitset_word));
    }
  else if (oldsize - newsize >= oldsize / 2 && newsize != src->v.size)
    {
      // A request for 0 words releases the array.
      src->b.cdata = static_cast<bitset_word *> (
        xnrealloc (src->b.cdata, newsize, sizeof (bitset_word)));
      src->v.size = newsize;
    }

  bool shrinking = n_bits < src->b.n_bits;
  src->b.csize = newsize;
  src->b.n_bits = n_bits;
  // The bits cut off inside the last word kept would otherwise still be
  // listed, and would come back on a later growth.
  if (shrinking)
    vbitset_unused_clear (src);
  return n_bits;
}

// Every bit below 64 * csize is in the window, so these slots normally see
// only bits beyond the words in use: setting one grows the set to hold it,
// and such a bit is clear.
static void
vbitset_set (bitset dst, bitset_bindex bitno)
{
  bitset_windex windex = bitno / BITSET_WORD_BITS;
  if (windex >= vbitset_nwords (dst))
    {
      // No set can hold the highest index: its size would wrap to 0.
      if (bitno == BITSET_BINDEX_MAX)
        xalloc_die ();
      vbitset_resize (dst, bitno + 1);
    }
  vbitset_words (dst)[windex] |= (bitset_word) 1 << (bitno % BITSET_WORD_BITS);
}

static void
vbitset_reset (bitset dst, bitset_bindex bitno)
{
  bitset_windex windex = bitno / BITSET_WORD_BITS;
  if (windex < vbitset_nwords (dst))
    vbitset_words (dst)[windex]
      &= ~((bitset_word) 1 << (bitno % BITSET_WORD_BITS));
}

static bool
vbitset_test (bitset src, bitset_bindex bitno)
{
  bitset_windex windex = bitno / BITSET_WORD_BITS;
  return windex < vbitset_nwords (src)
         && ((vbitset_words (src)[windex] >> (bitno % BITSET_WORD_BITS)) & 1);
}

static void
vbitset_ones (bitset dst)
{
  bitset_word *dstp = vbitset_words (dst);
  bitset_windex size = vbitset_nwords (dst);
  for (bitset_windex i = 0; i < size; i++)
    dstp[i] = ~(bitset_word) 0;
  vbitset_unused_clear (dst);
}

static void
vbitset_zero (bitset dst)
{
  bitset_windex size = vbitset_nwords (dst);
  if (size)
    memset (vbitset_words (dst), 0, size * sizeof (bitset_word));
}

static bool
vbitset_empty_p (bitset dst)
{
  const bitset_word *dstp = vbitset_words (dst);
  bitset_windex size = vbitset_nwords (dst);
  for (bitset_windex i = 0; i < size; i++)
    if (dstp[i])
      return false;
  return true;
}

static void
vbitset_copy1 (bitset dst, bitset src)
{
  if (src == dst)
    return;
  vbitset_resize (dst, src->b.n_bits);
  bitset_windex size = vbitset_nwords (src);
  if (size)
    memcpy (vbitset_words (dst), vbitset_words (src),
            size * sizeof (bitset_word));
}

static void
vbitset_copy (bitset dst, bitset src)
{
  if (bitset_compatible_p (dst, src))
    vbitset_copy1 (dst, src);
  else
    bitset_copy_ (dst, src);
}

static void
vbitset_not (bitset dst, bitset src)
{
  vbitset_resize (dst, src->b.n_bits);
  const bitset_word *srcp = vbitset_words (src);
  bitset_word *dstp = vbitset_words (dst);
  bitset_windex size = vbitset_nwords (src);
  for (bitset_windex i = 0; i < size; i++)
    dstp[i] = ~srcp[i];
  vbitset_unused_clear (dst);
}

// Whether WORDS[FROM] to WORDS[TO - 1] are all zero.
static bool
vbitset_zero_range_p (const bitset_word *words, bitset_windex from,
                      bitset_windex to)
{
  for (bitset_windex i = from; i < to; i++)
    if (words[i])
      return false;
  return true;
}

static bool
vbitset_equal_p (bitset dst, bitset src)
{
  const bitset_word *srcp = vbitset_words (src);
  const bitset_word *dstp = vbitset_words (dst);
  bitset_windex ssize = vbitset_nwords (src);
  bitset_windex dsize = vbitset_nwords (dst);
  bitset_windex i;
  for (i = 0; i < ssize && i < dsize; i++)
    if (srcp[i] != dstp[i])
      return false;
  return vbitset_zero_range_p (srcp, i, ssize)
         && vbitset_zero_range_p (dstp, i, dsize);
}

// Whether every bit of SRC is also in DST.
static bool
vbitset_subset_p (bitset dst, bitset src)
{
  const bitset_word *srcp = vbitset_words (src);
  const bitset_word *dstp = vbitset_words (dst);
  bitset_windex ssize = vbitset_nwords (src);
  bitset_windex dsize = vbitset_nwords (dst);
  bitset_windex i;
  for (i = 0; i < ssize && i < dsize; i++)
    if (dstp[i] != (srcp[i] | dstp[i]))
      return false;
  return vbitset_zero_range_p (srcp, i, ssize);
}

static bool
vbitset_disjoint_p (bitset dst, bitset src)
{
  const bitset_word *srcp = vbitset_words (src);
  const bitset_word *dstp = vbitset_words (dst);
  bitset_windex ssize = vbitset_nwords (src);
  bitset_windex dsize = vbitset_nwords (dst);
  for (bitset_windex i = 0; i < ssize && i < dsize; i++)
    if (srcp[i] & dstp[i])
      return false;
  return true;
}

// The three-set operations on sources of any sizes: dst takes the larger
// size, and the words the shorter source lacks count as zero (so AND gives
// zero there, OR and XOR the longer source's words, ANDN src1's words when
// src1 is the longer).  dst is resized before the sources' words and counts
// are read, so dst may be one of them: a source that grows as dst gains
// zero words.  The _cmp forms also count as a change the set bits that a
// shrinking dst drops.
#define VBITSET_OP3(NAME, EXPR)                                         \
  static bool                                                           \
  vbitset_##NAME##_cmp (bitset dst, bitset src1, bitset src2)           \
  {                                                                     \
    bitset_bindex n_bits = src1->b.n_bits > src2->b.n_bits              \
                             ? src1->b.n_bits                           \
                             : src2->b.n_bits;                          \
    bool changed = vbitset_any_from (dst, n_bits);                      \
    vbitset_resize (dst, n_bits);                                       \
    const bitset_word *src1p = vbitset_words (src1);                    \
    const bitset_word *src2p = vbitset_words (src2);                    \
    bitset_word *dstp = vbitset_words (dst);                            \
    bitset_windex size1 = vbitset_nwords (src1);                        \
    bitset_windex size2 = vbitset_nwords (src2);                        \
    bitset_windex m = size1 < size2 ? size1 : size2;                    \
    bitset_word diff = 0;                                               \
    bitset_windex i;                                                    \
    for (i = 0; i < m; i++)                                             \
      {                                                                 \
        bitset_word a = src1p[i], b = src2p[i];                         \
        bitset_word w = (EXPR);                                         \
        diff |= w ^ dstp[i];                                            \
        dstp[i] = w;                                                    \
      }                                                                 \
    for (; i < size1; i++)                                              \
      {                                                                 \
        bitset_word a = src1p[i], b = 0;                                \
        bitset_word w = (EXPR);                                         \
        diff |= w ^ dstp[i];                                            \
        dstp[i] = w;                                                    \
      }                                                                 \
    for (; i < size2; i++)                                              \
      {                                                                 \
        bitset_word a = 0, b = src2p[i];                                \
        bitset_word w = (EXPR);                                         \
        diff |= w ^ dstp[i];                                            \
        dstp[i] = w;                                                    \
      }                                                                 \
    return changed || diff != 0;                                        \
  }                                                                     \
                                                                        \
  static void                                                           \
  vbitset_##NAME (bitset dst, bitset src1, bitset src2)                 \
  {                                                                     \
    vbitset_##NAME##_cmp (dst, src1, src2);                             \
  }

VBITSET_OP3 (and, a & b)
VBITSET_OP3 (andn, a & ~b)
VBITSET_OP3 (or, a | b)
VBITSET_OP3 (xor, a ^ b)

// The four-set operations work word by word when the sources have one
// size, and through the generic entries (a temporary for the inner pair)
// otherwise.
#define VBITSET_OP4(NAME, EXPR)                                         \
  static bool                                                           \
  vbitset_##NAME##_cmp (bitset dst, bitset src1, bitset src2,           \
                        bitset src3)                                    \
  {                                                                     \
    bitset_bindex n_bits = src1->b.n_bits;                              \
    if (src2->b.n_bits != n_bits || src3->b.n_bits != n_bits)           \
      return bitset_##NAME##_cmp_ (dst, src1, src2, src3);              \
    bool changed = vbitset_any_from (dst, n_bits);                      \
    vbitset_resize (dst, n_bits);                                       \
    const bitset_word *src1p = vbitset_words (src1);                    \
    const bitset_word *src2p = vbitset_words (src2);                    \
    const bitset_word *src3p = vbitset_words (src3);                    \
    bitset_word *dstp = vbitset_words (dst);                            \
    bitset_windex size = vbitset_nwords (dst);                          \
    bitset_word diff = 0;                                               \
    for (bitset_windex i = 0; i < size; i++)                            \
      {                                                                 \
        bitset_word a = src1p[i], b = src2p[i], c = src3p[i];           \
        bitset_word w = (EXPR);                                         \
        diff |= w ^ dstp[i];                                            \
        dstp[i] = w;                                                    \
      }                                                                 \
    return changed || diff != 0;                                        \
  }                                                                     \
                                                                        \
  static void                                                           \
  vbitset_##NAME (bitset dst, bitset src1, bitset src2, bitset src3)    \
  {                                                                     \
    vbitset_##NAME##_cmp (dst, src1, src2, src3);                       \
  }

VBITSET_OP4 (and_or, (a & b) | c)
VBITSET_OP4 (andn_or, (a & ~b) | c)
VBITSET_OP4 (or_and, (a | b) & c)

// Write the set bits of WORD, whose bit 0 is bit BITOFF of the set, without
// a bound check; the caller knows there is room for 64 more.
static inline bitset_bindex
vbitset_list_word (bitset_word word, bitset_bindex bitoff,
                   bitset_bindex *list, bitset_bindex count)
{
  while (word)
    {
      list[count++] = bitoff + __builtin_ctzll (word);
      word &= word - 1;
    }
  return count;
}

// The ascending listing, as for an array set.  A start of 0 skips the
// leading zero words and leaves *next alone when the set is empty; an
// exhausted listing leaves *next at 64 * csize.
static bitset_bindex
vbitset_list (bitset src, bitset_bindex *list, bitset_bindex num,
              bitset_bindex *next)
{
  if (!num)
    return 0;
  const bitset_word *srcp = vbitset_words (src);
  bitset_windex size = vbitset_nwords (src);
  bitset_bindex count = 0;
  bitset_bindex bitno = *next;
  bitset_windex windex;

  if (!bitno)
    {
      for (windex = 0; windex < size && !srcp[windex]; windex++)
        continue;
      if (windex >= size)
        return 0;
    }
  else
    {
      if (bitno >= src->b.n_bits)
        return 0;
      windex = bitno / BITSET_WORD_BITS;
      unsigned bitcnt = bitno % BITSET_WORD_BITS;
      if (bitcnt)
        {
          // The rest of a word started in the middle.
          bitset_word word = srcp[windex] >> bitcnt << bitcnt;
          bitset_bindex bitoff = windex * BITSET_WORD_BITS;
          while (word)
            {
              bitset_bindex b = bitoff + __builtin_ctzll (word);
              word &= word - 1;
              list[count++] = b;
              if (count >= num)
                {
                  *next = b + 1;
                  return count;
                }
            }
          windex++;
        }
    }

  for (; windex < size; windex++)
    {
      bitset_word word = srcp[windex];
      if (!word)
        continue;
      bitset_bindex bitoff = windex * BITSET_WORD_BITS;
      if (count + BITSET_WORD_BITS < num)
        count = vbitset_list_word (word, bitoff, list, count);
      else
        while (word)
          {
            bitset_bindex b = bitoff + __builtin_ctzll (word);
            word &= word - 1;
            list[count++] = b;
            if (count >= num)
              {
                *next = b + 1;
                return count;
              }
          }
    }

  *next = size * BITSET_WORD_BITS;
  return count;
}

// The descending listing; *next counts positions down from bit n_bits - 1,
// which moves as the set grows.  An exhausted listing leaves *next at
// n_bits + 63.
static bitset_bindex
vbitset_list_reverse (bitset src, bitset_bindex *list, bitset_bindex num,
                      bitset_bindex *next)
{
  bitset_bindex n_bits = src->b.n_bits;
  bitset_bindex rbitno = *next;
  if (rbitno >= n_bits || !num)
    return 0;

  const bitset_word *srcp = vbitset_words (src);
  bitset_bindex bitno = n_bits - 1 - rbitno;
  bitset_windex windex = bitno / BITSET_WORD_BITS;
  unsigned bitcnt = bitno % BITSET_WORD_BITS;
  bitset_bindex count = 0;

  for (;;)
    {
      // Keep bits 0 to bitcnt of the word.
      bitset_word word = srcp[windex];
      if (bitcnt < BITSET_WORD_BITS - 1)
        word &= ((bitset_word) 1 << (bitcnt + 1)) - 1;
      bitset_bindex bitoff = windex * BITSET_WORD_BITS;
      while (word)
        {
          unsigned top = BITSET_WORD_BITS - 1 - __builtin_clzll (word);
          word &= ~((bitset_word) 1 << top);
          list[count++] = bitoff + top;
          if (count >= num)
            {
              *next = n_bits - (bitoff + top);
              return count;
            }
        }
      if (!windex)
        break;
      windex--;
      bitcnt = BITSET_WORD_BITS - 1;
    }

  *next = n_bits + BITSET_WORD_BITS - 1;
  return count;
}

// The block stays with its owner; only the word array is the set's own.
// What is left is an empty 0-bit set.
static void
vbitset_free (bitset bset)
{
  free (bset->b.cdata);
  bset->b.cdata = nullptr;
  bset->b.csize = 0;
  bset->b.n_bits = 0;
  bset->v.size = 0;
}

const struct bitset_vtable vbitset_vtable = {
  vbitset_set, vbitset_reset, bitset_toggle_, vbitset_test,
  vbitset_resize, bitset_size_, bitset_count_, vbitset_empty_p,
  vbitset_ones, vbitset_zero, vbitset_copy, vbitset_disjoint_p,
  vbitset_equal_p, vbitset_not, vbitset_subset_p,
  vbitset_and, vbitset_and_cmp, vbitset_andn, vbitset_andn_cmp,
  vbitset_or, vbitset_or_cmp, vbitset_xor, vbitset_xor_cmp,
  vbitset_and_or, vbitset_and_or_cmp, vbitset_andn_or,
  vbitset_andn_or_cmp, vbitset_or_and, vbitset_or_and_cmp,
  vbitset_list, vbitset_list_reverse, vbitset_free, BITSET_VARRAY
};

bitset
vbitset_init (bitset bset, bitset_bindex n_bits)
{
  bset->b.vtable = &vbitset_vtable;
  bset->b.cindex = 0;
  bset->b.csize = 0;
  vbitset_resize (bset, n_bits);
  return bset;
}
