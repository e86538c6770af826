// The array representation of bitsets: the header followed by every word
// of the set in one block, so the window covers the whole set and the set
// algebra is plain word loops.  Two tables serve it, differing in listing.
#include "abitset.hh"

#include <stdlib.h>
#include <string.h>

static inline bitset_word *
abitset_words (bitset bset)
{
  return bset->a.words;
}

static inline bitset_windex
abitset_nwords (bitset bset)
{
  return bset->b.csize;
}

size_t
abitset_bytes (bitset_bindex n_bits)
{
  bitset_windex nwords
    = (n_bits + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
  return offsetof (struct abitset_struct, words)
         + nwords * sizeof (bitset_word);
}

// Members of a vector lie back to back, so a block must keep the next
// one's words aligned.
static_assert (offsetof (struct abitset_struct, words) % sizeof (bitset_word)
               == 0);

// Every bit below 64 * csize lies in the window, so these slots only see
// bits beyond the words: setting one is a contract violation.
static void
abitset_set (bitset, bitset_bindex)
{
  abort ();
}

static void
abitset_reset (bitset, bitset_bindex)
{
}

static bool
abitset_test (bitset, bitset_bindex)
{
  return false;
}

static bitset_bindex
abitset_resize (bitset src, bitset_bindex size)
{
  if (bitset_size (src) == size)
    return size;
  abort ();
}

// Popcount per word: the same result as counting the listed bits, without
// the listing.  The base x86-64 instruction set lacks a popcount
// instruction, so a second version uses it where the processor has it.
#if defined __x86_64__ && defined __GNUC__ && !defined __clang__
__attribute__ ((target_clones ("popcnt", "default")))
#endif
static bitset_bindex
abitset_count (bitset src)
{
  const bitset_word *srcp = abitset_words (src);
  bitset_windex size = abitset_nwords (src);
  bitset_bindex count = 0;
  for (bitset_windex i = 0; i < size; i++)
    count += __builtin_popcountll (srcp[i]);
  return count;
}

// Clear the bits from n_bits to the end of the last word.
static void
abitset_unused_clear (bitset dst)
{
  bitset_bindex last_bit = bitset_size (dst) % BITSET_WORD_BITS;
  if (last_bit)
    abitset_words (dst)[abitset_nwords (dst) - 1]
      &= ((bitset_word) 1 << last_bit) - 1;
}

static void
abitset_ones (bitset dst)
{
  bitset_word *dstp = abitset_words (dst);
  bitset_windex size = abitset_nwords (dst);
  for (bitset_windex i = 0; i < size; i++)
    dstp[i] = ~(bitset_word) 0;
  abitset_unused_clear (dst);
}

static void
abitset_zero (bitset dst)
{
  memset (abitset_words (dst), 0,
          abitset_nwords (dst) * sizeof (bitset_word));
}

static bool
abitset_empty_p (bitset dst)
{
  const bitset_word *dstp = abitset_words (dst);
  bitset_windex size = abitset_nwords (dst);
  for (bitset_windex i = 0; i < size; i++)
    if (dstp[i])
      return false;
  return true;
}

static void
abitset_copy1 (bitset dst, bitset src)
{
  if (src == dst)
    return;
  memcpy (abitset_words (dst), abitset_words (src),
          abitset_nwords (dst) * sizeof (bitset_word));
}

static void
abitset_copy (bitset dst, bitset src)
{
  if (bitset_compatible_p (dst, src))
    abitset_copy1 (dst, src);
  else
    bitset_copy_ (dst, src);
}

static void
abitset_not (bitset dst, bitset src)
{
  const bitset_word *srcp = abitset_words (src);
  bitset_word *dstp = abitset_words (dst);
  bitset_windex size = abitset_nwords (dst);
  for (bitset_windex i = 0; i < size; i++)
    dstp[i] = ~srcp[i];
  abitset_unused_clear (dst);
}

static bool
abitset_equal_p (bitset dst, bitset src)
{
  const bitset_word *srcp = abitset_words (src);
  const bitset_word *dstp = abitset_words (dst);
  bitset_windex size = abitset_nwords (dst);
  for (bitset_windex i = 0; i < size; i++)
    if (srcp[i] != dstp[i])
      return false;
  return true;
}

static bool
abitset_subset_p (bitset dst, bitset src)
{
  const bitset_word *srcp = abitset_words (src);
  const bitset_word *dstp = abitset_words (dst);
  bitset_windex size = abitset_nwords (dst);
  for (bitset_windex i = 0; i < size; i++)
    if (dstp[i] != (srcp[i] | dstp[i]))
      return false;
  return true;
}

static bool
abitset_disjoint_p (bitset dst, bitset src)
{
  const bitset_word *srcp = abitset_words (src);
  const bitset_word *dstp = abitset_words (dst);
  bitset_windex size = abitset_nwords (dst);
  for (bitset_windex i = 0; i < size; i++)
    if (srcp[i] & dstp[i])
      return false;
  return true;
}

// The three- and four-set operations, each word read before dst's word is
// written, so dst may be any of the sources.  The _cmp forms also report
// whether a word changed; rewriting an unchanged word is harmless and
// keeps the loop free of branches.
#define ABITSET_OP3(NAME, EXPR)                                         \
  static void                                                           \
  abitset_##NAME (bitset dst, bitset src1, bitset src2)                 \
  {                                                                     \
    const bitset_word *src1p = abitset_words (src1);                    \
    const bitset_word *src2p = abitset_words (src2);                    \
    bitset_word *dstp = abitset_words (dst);                            \
    bitset_windex size = abitset_nwords (dst);                          \
    for (bitset_windex i = 0; i < size; i++)                            \
      {                                                                 \
        bitset_word a = src1p[i], b = src2p[i];                         \
        dstp[i] = (EXPR);                                               \
      }                                                                 \
  }                                                                     \
                                                                        \
  static bool                                                           \
  abitset_##NAME##_cmp (bitset dst, bitset src1, bitset src2)           \
  {                                                                     \
    const bitset_word *src1p = abitset_words (src1);                    \
    const bitset_word *src2p = abitset_words (src2);                    \
    bitset_word *dstp = abitset_words (dst);                            \
    bitset_windex size = abitset_nwords (dst);                          \
    bitset_word diff = 0;                                               \
    for (bitset_windex i = 0; i < size; i++)                            \
      {                                                                 \
        bitset_word a = src1p[i], b = src2p[i];                         \
        bitset_word w = (EXPR);                                         \
        diff |= w ^ dstp[i];                                            \
        dstp[i] = w;                                                    \
      }                                                                 \
    return diff != 0;                                                   \
  }

ABITSET_OP3 (and, a & b)
ABITSET_OP3 (andn, a & ~b)
ABITSET_OP3 (or, a | b)
ABITSET_OP3 (xor, a ^ b)

#define ABITSET_OP4(NAME, EXPR)                                         \
  static void                                                           \
  abitset_##NAME (bitset dst, bitset src1, bitset src2, bitset src3)    \
  {                                                                     \
    const bitset_word *src1p = abitset_words (src1);                    \
    const bitset_word *src2p = abitset_words (src2);                    \
    const bitset_word *src3p = abitset_words (src3);                    \
    bitset_word *dstp = abitset_words (dst);                            \
    bitset_windex size = abitset_nwords (dst);                          \
    for (bitset_windex i = 0; i < size; i++)                            \
      {                                                                 \
        bitset_word a = src1p[i], b = src2p[i], c = src3p[i];           \
        dstp[i] = (EXPR);                                               \
      }                                                                 \
  }                                                                     \
                                                                        \
  static bool                                                           \
  abitset_##NAME##_cmp (bitset dst, bitset src1, bitset src2,           \
                        bitset src3)                                    \
  {                                                                     \
    const bitset_word *src1p = abitset_words (src1);                    \
    const bitset_word *src2p = abitset_words (src2);                    \
    const bitset_word *src3p = abitset_words (src3);                    \
    bitset_word *dstp = abitset_words (dst);                            \
    bitset_windex size = abitset_nwords (dst);                          \
    bitset_word diff = 0;                                               \
    for (bitset_windex i = 0; i < size; i++)                            \
      {                                                                 \
        bitset_word a = src1p[i], b = src2p[i], c = src3p[i];           \
        bitset_word w = (EXPR);                                         \
        diff |= w ^ dstp[i];                                            \
        dstp[i] = w;                                                    \
      }                                                                 \
    return diff != 0;                                                   \
  }

ABITSET_OP4 (and_or, (a & b) | c)
ABITSET_OP4 (andn_or, (a & ~b) | c)
ABITSET_OP4 (or_and, (a | b) & c)

// Write the set bits of WORD, whose bit 0 is bit BITOFF of the set, without
// a bound check; the caller knows there is room for 64 more.
static inline bitset_bindex
abitset_list_word (bitset_word word, bitset_bindex bitoff,
                   bitset_bindex *list, bitset_bindex count)
{
  while (word)
    {
      list[count++] = bitoff + __builtin_ctzll (word);
      word &= word - 1;
    }
  return count;
}

// The ascending listing.  A start of 0 skips the leading zero words and
// leaves *next alone when the set is empty; an exhausted listing leaves
// *next at 64 * csize.
static bitset_bindex
abitset_list (bitset src, bitset_bindex *list, bitset_bindex num,
              bitset_bindex *next)
{
  if (!num)
    return 0;
  const bitset_word *srcp = abitset_words (src);
  bitset_windex size = abitset_nwords (src);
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
      if (bitno >= bitset_size (src))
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
        count = abitset_list_word (word, bitoff, list, count);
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

// The ascending listing of a one-word set.  *next ends one past the last
// bit examined: one past the highest set bit after a complete walk.
static bitset_bindex
abitset_small_list (bitset src, bitset_bindex *list, bitset_bindex num,
                    bitset_bindex *next)
{
  bitset_word word = abitset_words (src)[0];
  if (!word || !num)
    return 0;
  bitset_bindex bitno = *next;
  if (bitno >= bitset_size (src))
    return 0;

  word = word >> bitno << bitno;
  bitset_bindex count = 0;
  if (num >= BITSET_WORD_BITS)
    {
      if (word)
        {
          bitno = BITSET_WORD_BITS - __builtin_clzll (word);
          count = abitset_list_word (word, 0, list, 0);
        }
    }
  else
    while (word)
      {
        bitset_bindex b = __builtin_ctzll (word);
        word &= word - 1;
        list[count++] = b;
        bitno = b + 1;
        if (count >= num)
          break;
      }

  *next = bitno;
  return count;
}

// The descending listing; *next counts positions down from bit n_bits - 1.
// An exhausted listing leaves *next at n_bits + 63.
static bitset_bindex
abitset_list_reverse (bitset src, bitset_bindex *list, bitset_bindex num,
                      bitset_bindex *next)
{
  bitset_bindex n_bits = bitset_size (src);
  bitset_bindex rbitno = *next;
  if (rbitno >= n_bits || !num)
    return 0;

  const bitset_word *srcp = abitset_words (src);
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

#define ABITSET_VTABLE(LIST)                                            \
  {                                                                     \
    abitset_set, abitset_reset, bitset_toggle_, abitset_test,           \
    abitset_resize, bitset_size_, abitset_count, abitset_empty_p,       \
    abitset_ones, abitset_zero, abitset_copy, abitset_disjoint_p,       \
    abitset_equal_p, abitset_not, abitset_subset_p,                     \
    abitset_and, abitset_and_cmp, abitset_andn, abitset_andn_cmp,       \
    abitset_or, abitset_or_cmp, abitset_xor, abitset_xor_cmp,           \
    abitset_and_or, abitset_and_or_cmp, abitset_andn_or,                \
    abitset_andn_or_cmp, abitset_or_and, abitset_or_and_cmp,            \
    LIST, abitset_list_reverse, nullptr, BITSET_ARRAY                   \
  }

const struct bitset_vtable abitset_vtable = ABITSET_VTABLE (abitset_list);
const struct bitset_vtable abitset_small_vtable
  = ABITSET_VTABLE (abitset_small_list);

bitset
abitset_init (bitset bset, bitset_bindex n_bits)
{
  bitset_windex nwords
    = (n_bits + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
  bset->b.vtable = nwords == 1 ? &abitset_small_vtable : &abitset_vtable;
  bset->b.cindex = 0;
  bset->b.csize = nwords;
  bset->b.cdata = bset->a.words;
  bset->b.n_bits = n_bits;
  return bset;
}
