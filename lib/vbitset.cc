// The variable-size representation of bitsets: every word of the set in
// order, in an array of its own that grows and shrinks with the set.  The
// window always covers the words in use, so single bits cost what they
// cost for an array set; operations on sets of different sizes treat the
// missing words of the shorter one as zero.
#include "vbitset.hh"

#include <stdlib.h>
#include <string.h>

#include "bitset-words.hh"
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
  bitset_words_unused_clear (vbitset_words (dst), vbitset_nwords (dst),
                             dst->b.n_bits);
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
  bitset_words_ones (vbitset_words (dst), vbitset_nwords (dst),
                     dst->b.n_bits);
}

static void
vbitset_zero (bitset dst)
{
  bitset_words_zero (vbitset_words (dst), vbitset_nwords (dst));
}

static bool
vbitset_empty_p (bitset dst)
{
  return bitset_words_zero_p (vbitset_words (dst), 0, vbitset_nwords (dst));
}

BITSET_WORDS_POPCOUNT_CLONES
static bitset_bindex
vbitset_count (bitset src)
{
  return bitset_words_count (vbitset_words (src), vbitset_nwords (src));
}

static void
vbitset_copy1 (bitset dst, bitset src)
{
  if (src == dst)
    return;
  vbitset_resize (dst, src->b.n_bits);
  bitset_words_copy (vbitset_words (dst), vbitset_words (src),
                     vbitset_nwords (src));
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
  bitset_words_not (vbitset_words (dst), vbitset_words (src),
                    vbitset_nwords (src), dst->b.n_bits);
}

static inline bitset_windex
vbitset_min (bitset_windex a, bitset_windex b)
{
  return a < b ? a : b;
}

// The words that only the longer set has must be zero for equality.
static bool
vbitset_equal_p (bitset dst, bitset src)
{
  const bitset_word *srcp = vbitset_words (src);
  const bitset_word *dstp = vbitset_words (dst);
  bitset_windex ssize = vbitset_nwords (src);
  bitset_windex dsize = vbitset_nwords (dst);
  bitset_windex m = vbitset_min (ssize, dsize);
  return bitset_words_equal_p (dstp, srcp, m)
         && bitset_words_zero_p (srcp, m, ssize)
         && bitset_words_zero_p (dstp, m, dsize);
}

// Whether every bit of SRC is also in DST.
static bool
vbitset_subset_p (bitset dst, bitset src)
{
  const bitset_word *srcp = vbitset_words (src);
  bitset_windex ssize = vbitset_nwords (src);
  bitset_windex m = vbitset_min (ssize, vbitset_nwords (dst));
  return bitset_words_subset_p (vbitset_words (dst), srcp, m)
         && bitset_words_zero_p (srcp, m, ssize);
}

static bool
vbitset_disjoint_p (bitset dst, bitset src)
{
  return bitset_words_disjoint_p (
    vbitset_words (dst), vbitset_words (src),
    vbitset_min (vbitset_nwords (src), vbitset_nwords (dst)));
}

// The three-set operations on sources of any sizes: dst takes the larger
// size, and the words the shorter source lacks count as zero (so AND gives
// zero there, OR and XOR the longer source's words, ANDN src1's words when
// src1 is the longer).  dst is resized before the sources' words and counts
// are read, so dst may be one of them: a source that grows as dst gains
// zero words.  The _cmp forms also count as a change the set bits that a
// shrinking dst drops.
template <enum bitset_ops OP>
static bool
vbitset_op3_cmp (bitset dst, bitset src1, bitset src2)
{
  bitset_bindex n_bits = src1->b.n_bits > src2->b.n_bits ? src1->b.n_bits
                                                         : src2->b.n_bits;
  bool changed = vbitset_any_from (dst, n_bits);
  vbitset_resize (dst, n_bits);
  const bitset_word *src1p = vbitset_words (src1);
  const bitset_word *src2p = vbitset_words (src2);
  bitset_word *dstp = vbitset_words (dst);
  bitset_windex size1 = vbitset_nwords (src1);
  bitset_windex size2 = vbitset_nwords (src2);
  bitset_windex m = vbitset_min (size1, size2);
  if (bitset_words_op3_cmp<OP> (dstp, src1p, src2p, m))
    changed = true;
  bitset_word diff = 0;
  for (bitset_windex i = m; i < size1; i++)
    {
      bitset_word w = bitset_word_op3 (OP, src1p[i], 0);
      diff |= w ^ dstp[i];
      dstp[i] = w;
    }
  for (bitset_windex i = m; i < size2; i++)
    {
      bitset_word w = bitset_word_op3 (OP, 0, src2p[i]);
      diff |= w ^ dstp[i];
      dstp[i] = w;
    }
  return changed || diff != 0;
}

template <enum bitset_ops OP>
static void
vbitset_op3 (bitset dst, bitset src1, bitset src2)
{
  vbitset_op3_cmp<OP> (dst, src1, src2);
}

// The four-set operations work word by word when the sources have one
// size, and through the generic entries (a temporary for the inner pair)
// otherwise.
template <enum bitset_ops OP>
static bool
vbitset_op4_cmp (bitset dst, bitset src1, bitset src2, bitset src3)
{
  bitset_bindex n_bits = src1->b.n_bits;
  if (src2->b.n_bits != n_bits || src3->b.n_bits != n_bits)
    return bitset_op4_cmp (dst, src1, src2, src3, OP);
  bool changed = vbitset_any_from (dst, n_bits);
  vbitset_resize (dst, n_bits);
  bool diff = bitset_words_op4_cmp<OP> (
    vbitset_words (dst), vbitset_words (src1), vbitset_words (src2),
    vbitset_words (src3), vbitset_nwords (dst));
  return changed || diff;
}

template <enum bitset_ops OP>
static void
vbitset_op4 (bitset dst, bitset src1, bitset src2, bitset src3)
{
  vbitset_op4_cmp<OP> (dst, src1, src2, src3);
}

// The listings, as for an array set; the reverse one counts from bit
// n_bits - 1, which moves as the set grows.
static bitset_bindex
vbitset_list (bitset src, bitset_bindex *list, bitset_bindex num,
              bitset_bindex *next)
{
  return bitset_words_list (vbitset_words (src), vbitset_nwords (src),
                            src->b.n_bits, list, num, next);
}

static bitset_bindex
vbitset_list_reverse (bitset src, bitset_bindex *list, bitset_bindex num,
                      bitset_bindex *next)
{
  return bitset_words_list_reverse (vbitset_words (src), src->b.n_bits, list,
                                    num, next);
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
  vbitset_resize, bitset_size_, vbitset_count, vbitset_empty_p,
  vbitset_ones, vbitset_zero, vbitset_copy, vbitset_disjoint_p,
  vbitset_equal_p, vbitset_not, vbitset_subset_p,
  vbitset_op3<BITSET_OP_AND>, vbitset_op3_cmp<BITSET_OP_AND>,
  vbitset_op3<BITSET_OP_ANDN>, vbitset_op3_cmp<BITSET_OP_ANDN>,
  vbitset_op3<BITSET_OP_OR>, vbitset_op3_cmp<BITSET_OP_OR>,
  vbitset_op3<BITSET_OP_XOR>, vbitset_op3_cmp<BITSET_OP_XOR>,
  vbitset_op4<BITSET_OP_AND_OR>, vbitset_op4_cmp<BITSET_OP_AND_OR>,
  vbitset_op4<BITSET_OP_ANDN_OR>, vbitset_op4_cmp<BITSET_OP_ANDN_OR>,
  vbitset_op4<BITSET_OP_OR_AND>, vbitset_op4_cmp<BITSET_OP_OR_AND>,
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
