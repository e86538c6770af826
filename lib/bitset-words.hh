// Loops over the words of a set, shared by the representations that store
// them: one word or element at a time for the listings of all of them, and
// whole arrays of words in order for the array and variable-size sets.
// Everything is static inline so that each loop compiles into its caller.
#pragma once

#include <stdlib.h>
#include <string.h>

#include "bitset.hh"

// One word of the result of a three-set operation.  A constant OP folds
// to the operator.
static inline bitset_word
bitset_word_op3 (enum bitset_ops op, bitset_word a, bitset_word b)
{
  switch (op)
    {
    case BITSET_OP_AND:
      return a & b;
    case BITSET_OP_OR:
      return a | b;
    case BITSET_OP_XOR:
      return a ^ b;
    case BITSET_OP_ANDN:
      return a & ~b;
    default:
      abort ();
    }
}

static inline bitset_word
bitset_word_op4 (enum bitset_ops op, bitset_word a, bitset_word b,
                 bitset_word c)
{
  switch (op)
    {
    case BITSET_OP_AND_OR:
      return (a & b) | c;
    case BITSET_OP_ANDN_OR:
      return (a & ~b) | c;
    case BITSET_OP_OR_AND:
      return (a | b) & c;
    default:
      abort ();
    }
}

// The bits of WORD from bit FROM up: none for a FROM past the word.
static inline bitset_word
bitset_word_keep_from (bitset_word word, bitset_bindex from)
{
  return from < BITSET_WORD_BITS ? word >> from << from : 0;
}

// Bits 0 to BITCNT of WORD.
static inline bitset_word
bitset_word_keep_to (bitset_word word, unsigned bitcnt)
{
  if (bitcnt < BITSET_WORD_BITS - 1)
    word &= ((bitset_word) 1 << (bitcnt + 1)) - 1;
  return word;
}

// Write the set bits of WORD, whose bit 0 is bit BITOFF of the set, without
// a bound check; the caller knows there is room for 64 more.
static inline bitset_bindex
bitset_word_list (bitset_word word, bitset_bindex bitoff, bitset_bindex *list,
                  bitset_bindex count)
{
  while (word)
    {
      list[count++] = bitoff + __builtin_ctzll (word);
      word &= word - 1;
    }
  return count;
}

// Write the set bits of WORD in ascending order until *COUNT reaches NUM;
// true when it did, with *NEXT one past the last bit written.
static inline bool
bitset_word_list_bounded (bitset_word word, bitset_bindex bitoff,
                          bitset_bindex *list, bitset_bindex num,
                          bitset_bindex *count, bitset_bindex *next)
{
  while (word)
    {
      bitset_bindex b = bitoff + __builtin_ctzll (word);
      word &= word - 1;
      list[(*count)++] = b;
      if (*count >= num)
        {
          *next = b + 1;
          return true;
        }
    }
  return false;
}

// The same in descending order for a reverse listing whose positions count
// down from bit TOP - 1: a full batch leaves *NEXT at TOP minus the last
// bit written.
static inline bool
bitset_word_list_reverse_bounded (bitset_word word, bitset_bindex bitoff,
                                  bitset_bindex *list, bitset_bindex num,
                                  bitset_bindex *count, bitset_bindex top,
                                  bitset_bindex *next)
{
  while (word)
    {
      unsigned high = BITSET_WORD_BITS - 1 - __builtin_clzll (word);
      word &= ~((bitset_word) 1 << high);
      list[(*count)++] = bitoff + high;
      if (*count >= num)
        {
          *next = top - (bitoff + high);
          return true;
        }
    }
  return false;
}

// Clear the bits from N_BITS to the end of the last of the NWORDS words.
static inline void
bitset_words_unused_clear (bitset_word *words, bitset_windex nwords,
                           bitset_bindex n_bits)
{
  bitset_bindex last_bit = n_bits % BITSET_WORD_BITS;
  if (last_bit)
    words[nwords - 1] &= ((bitset_word) 1 << last_bit) - 1;
}

// The words of a set of N_BITS bits all ones, the spare bits clear.
static inline void
bitset_words_ones (bitset_word *words, bitset_windex nwords,
                   bitset_bindex n_bits)
{
  for (bitset_windex i = 0; i < nwords; i++)
    words[i] = ~(bitset_word) 0;
  bitset_words_unused_clear (words, nwords, n_bits);
}

// DST := ~SRC over NWORDS words, the spare bits beyond N_BITS clear.  DST
// may be SRC.
static inline void
bitset_words_not (bitset_word *dst, const bitset_word *src,
                  bitset_windex nwords, bitset_bindex n_bits)
{
  for (bitset_windex i = 0; i < nwords; i++)
    dst[i] = ~src[i];
  bitset_words_unused_clear (dst, nwords, n_bits);
}

// The array of an empty variable-size set may be null, which memset and
// memcpy must not see even for no bytes.
static inline void
bitset_words_zero (bitset_word *words, bitset_windex nwords)
{
  if (nwords)
    memset (words, 0, nwords * sizeof (bitset_word));
}

static inline void
bitset_words_copy (bitset_word *dst, const bitset_word *src,
                   bitset_windex nwords)
{
  if (nwords)
    memcpy (dst, src, nwords * sizeof (bitset_word));
}

// Whether WORDS[FROM] to WORDS[TO - 1] are all zero.
static inline bool
bitset_words_zero_p (const bitset_word *words, bitset_windex from,
                     bitset_windex to)
{
  for (bitset_windex i = from; i < to; i++)
    if (words[i])
      return false;
  return true;
}

static inline bool
bitset_words_equal_p (const bitset_word *dst, const bitset_word *src,
                      bitset_windex nwords)
{
  for (bitset_windex i = 0; i < nwords; i++)
    if (src[i] != dst[i])
      return false;
  return true;
}

// Whether every bit of SRC is also in DST.
static inline bool
bitset_words_subset_p (const bitset_word *dst, const bitset_word *src,
                       bitset_windex nwords)
{
  for (bitset_windex i = 0; i < nwords; i++)
    if (dst[i] != (src[i] | dst[i]))
      return false;
  return true;
}

static inline bool
bitset_words_disjoint_p (const bitset_word *dst, const bitset_word *src,
                         bitset_windex nwords)
{
  for (bitset_windex i = 0; i < nwords; i++)
    if (src[i] & dst[i])
      return false;
  return true;
}

// Popcount per word: the same result as counting the listed bits, without
// the listing.  The base x86-64 instruction set lacks a popcount
// instruction, so a caller marked BITSET_WORDS_POPCOUNT_CLONES gets a
// second version that uses it where the processor has it.
#if defined __x86_64__ && defined __GNUC__ && !defined __clang__
# define BITSET_WORDS_POPCOUNT_CLONES \
  __attribute__ ((target_clones ("popcnt", "default")))
#else
# define BITSET_WORDS_POPCOUNT_CLONES
#endif

static inline bitset_bindex
bitset_words_count (const bitset_word *words, bitset_windex nwords)
{
  bitset_bindex count = 0;
  for (bitset_windex i = 0; i < nwords; i++)
    count += __builtin_popcountll (words[i]);
  return count;
}

// The three- and four-set operations over NWORDS words, each word read
// before dst's word is written, so DST may be any of the sources.  The
// _cmp forms also report whether a word changed; rewriting an unchanged
// word is harmless and keeps the loop free of branches.
template <enum bitset_ops OP>
static inline void
bitset_words_op3 (bitset_word *dst, const bitset_word *src1,
                  const bitset_word *src2, bitset_windex nwords)
{
  for (bitset_windex i = 0; i < nwords; i++)
    dst[i] = bitset_word_op3 (OP, src1[i], src2[i]);
}

template <enum bitset_ops OP>
static inline bool
bitset_words_op3_cmp (bitset_word *dst, const bitset_word *src1,
                      const bitset_word *src2, bitset_windex nwords)
{
  bitset_word diff = 0;
  for (bitset_windex i = 0; i < nwords; i++)
    {
      bitset_word w = bitset_word_op3 (OP, src1[i], src2[i]);
      diff |= w ^ dst[i];
      dst[i] = w;
    }
  return diff != 0;
}

template <enum bitset_ops OP>
static inline void
bitset_words_op4 (bitset_word *dst, const bitset_word *src1,
                  const bitset_word *src2, const bitset_word *src3,
                  bitset_windex nwords)
{
  for (bitset_windex i = 0; i < nwords; i++)
    dst[i] = bitset_word_op4 (OP, src1[i], src2[i], src3[i]);
}

template <enum bitset_ops OP>
static inline bool
bitset_words_op4_cmp (bitset_word *dst, const bitset_word *src1,
                      const bitset_word *src2, const bitset_word *src3,
                      bitset_windex nwords)
{
  bitset_word diff = 0;
  for (bitset_windex i = 0; i < nwords; i++)
    {
      bitset_word w = bitset_word_op4 (OP, src1[i], src2[i], src3[i]);
      diff |= w ^ dst[i];
      dst[i] = w;
    }
  return diff != 0;
}

// The ascending listing of NWORDS words in order, for a set of N_BITS
// bits.  A start of 0 skips the leading zero words and leaves *NEXT alone
// when the set is empty; an exhausted listing leaves *NEXT at 64 * NWORDS.
static inline bitset_bindex
bitset_words_list (const bitset_word *words, bitset_windex nwords,
                   bitset_bindex n_bits, bitset_bindex *list,
                   bitset_bindex num, bitset_bindex *next)
{
  if (!num)
    return 0;
  bitset_bindex count = 0;
  bitset_bindex bitno = *next;
  bitset_windex windex;

  if (!bitno)
    {
      for (windex = 0; windex < nwords && !words[windex]; windex++)
        continue;
      if (windex >= nwords)
        return 0;
    }
  else
    {
      if (bitno >= n_bits)
        return 0;
      windex = bitno / BITSET_WORD_BITS;
      unsigned bitcnt = bitno % BITSET_WORD_BITS;
      if (bitcnt)
        {
          // The rest of a word started in the middle.
          if (bitset_word_list_bounded (bitset_word_keep_from (words[windex],
                                                               bitcnt),
                                        windex * BITSET_WORD_BITS, list, num,
                                        &count, next))
            return count;
          windex++;
        }
    }

  for (; windex < nwords; windex++)
    {
      bitset_word word = words[windex];
      if (!word)
        continue;
      bitset_bindex bitoff = windex * BITSET_WORD_BITS;
      if (count + BITSET_WORD_BITS < num)
        count = bitset_word_list (word, bitoff, list, count);
      else if (bitset_word_list_bounded (word, bitoff, list, num, &count,
                                         next))
        return count;
    }

  *next = nwords * BITSET_WORD_BITS;
  return count;
}

// The descending listing of the words of a set of N_BITS bits; *NEXT
// counts positions down from bit N_BITS - 1.  An exhausted listing leaves
// *NEXT at N_BITS + 63.
static inline bitset_bindex
bitset_words_list_reverse (const bitset_word *words, bitset_bindex n_bits,
                           bitset_bindex *list, bitset_bindex num,
                           bitset_bindex *next)
{
  bitset_bindex rbitno = *next;
  if (rbitno >= n_bits || !num)
    return 0;

  bitset_bindex bitno = n_bits - 1 - rbitno;
  bitset_windex windex = bitno / BITSET_WORD_BITS;
  unsigned bitcnt = bitno % BITSET_WORD_BITS;
  bitset_bindex count = 0;

  for (;;)
    {
      if (bitset_word_list_reverse_bounded (
            bitset_word_keep_to (words[windex], bitcnt),
            windex * BITSET_WORD_BITS, list, num, &count, n_bits, next))
        return count;
      if (!windex)
        break;
      windex--;
      bitcnt = BITSET_WORD_BITS - 1;
    }

  *next = n_bits + BITSET_WORD_BITS - 1;
  return count;
}
