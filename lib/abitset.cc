// The array representation of bitsets: the header followed by every word
// of the set in one block, so the window covers the whole set and the set
// algebra is plain word loops.  Two tables serve it, differing in listing.
#include "abitset.hh"

#include <stdlib.h>
#include <string.h>

#include "bitset-words.hh"

// The table's functions mostly pass the words and their number on to shared word loops, while
// abitset_init chooses the table and lays the window over the block. Loops over several sets run
// for dst's word count, so the sources need as many words; only abitset_copy checks compatibility
// first. Bits of the last word at or above n_bits must stay zero, since counting and comparing
// work on whole words. That is why filling and complementing also take the size in bits.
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

// The division rounds up: 65 bits give (65 + 63) / 64 = 2 words, so 16 bytes follow the header,
// and 0 bits give the header alone.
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

// A bit beyond the words is never in the set, so clearing it needs no work and, unlike setting it,
// is allowed.
static void
abitset_reset (bitset, bitset_bindex)
{
}

static bool
abitset_test (bitset, bitset_bindex)
{
  return false;
}

// The words share one block with the header and cannot grow in place, so just the present size is
// accepted.
static bitset_bindex
abitset_resize (bitset src, bitset_bindex size)
{
  if (bitset_size (src) == size)
    return size;
  abort ();
}

BITSET_WORDS_POPCOUNT_CLONES
static bitset_bindex
abitset_count (bitset src)
{
  return bitset_words_count (abitset_words (src), abitset_nwords (src));
}

static void
abitset_ones (bitset dst)
{
  bitset_words_ones (abitset_words (dst), abitset_nwords (dst),
                     bitset_size (dst));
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
  return bitset_words_zero_p (abitset_words (dst), 0, abitset_nwords (dst));
}

// Copying a set onto itself returns early because memcpy must not be given overlapping blocks. Src
// must have at least dst's number of words.
static void
abitset_copy1 (bitset dst, bitset src)
{
  if (src == dst)
    return;
  memcpy (abitset_words (dst), abitset_words (src),
          abitset_nwords (dst) * sizeof (bitset_word));
}

// Sets that are not compatible go to the general copy, as a plain memcpy relies on src having the
// same layout.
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
  bitset_words_not (abitset_words (dst), abitset_words (src),
                    abitset_nwords (dst), bitset_size (dst));
}

// Whole words are compared, so a stray bit above n_bits would make equal sets differ.
static bool
abitset_equal_p (bitset dst, bitset src)
{
  return bitset_words_equal_p (abitset_words (dst), abitset_words (src),
                               abitset_nwords (dst));
}

static bool
abitset_subset_p (bitset dst, bitset src)
{
  return bitset_words_subset_p (abitset_words (dst), abitset_words (src),
                                abitset_nwords (dst));
}

static bool
abitset_disjoint_p (bitset dst, bitset src)
{
  return bitset_words_disjoint_p (abitset_words (dst), abitset_words (src),
                                  abitset_nwords (dst));
}

// The set algebra on sets of one size: a word loop over dst's words.
template <enum bitset_ops OP>
static void
abitset_op3 (bitset dst, bitset src1, bitset src2)
{
  bitset_words_op3<OP> (abitset_words (dst), abitset_words (src1),
                        abitset_words (src2), abitset_nwords (dst));
}

// Does the work of abitset_op3 and also reports whether dst changed. OP is a template argument, so
// each operation has its own function to put in the table.
template <enum bitset_ops OP>
static bool
abitset_op3_cmp (bitset dst, bitset src1, bitset src2)
{
  return bitset_words_op3_cmp<OP> (abitset_words (dst), abitset_words (src1),
                                   abitset_words (src2),
                                   abitset_nwords (dst));
}

template <enum bitset_ops OP>
static void
abitset_op4 (bitset dst, bitset src1, bitset src2, bitset src3)
{
  bitset_words_op4<OP> (abitset_words (dst), abitset_words (src1),
                        abitset_words (src2), abitset_words (src3),
                        abitset_nwords (dst));
}

template <enum bitset_ops OP>
static bool
abitset_op4_cmp (bitset dst, bitset src1, bitset src2, bitset src3)
{
  return bitset_words_op4_cmp<OP> (abitset_words (dst), abitset_words (src1),
                                   abitset_words (src2), abitset_words (src3),
                                   abitset_nwords (dst));
}

static bitset_bindex
abitset_list (bitset src, bitset_bindex *list, bitset_bindex num,
              bitset_bindex *next)
{
  return bitset_words_list (abitset_words (src), abitset_nwords (src),
                            src->b.n_bits, list, num, next);
}

// The ascending listing of a one-word set.  *next ends one past the last
// bit examined: one past the highest set bit after a complete walk.
static bitset_bindex
abitset_small_list (bitset src, bitset_bindex *list, bitset_bindex num,
                    bitset_bindex *next)
{
  // Reading word 0 is valid because abitset_init gives this table only to sets of exactly one
  // word.
  bitset_word word = abitset_words (src)[0];
  if (!word || !num)
    return 0;
  bitset_bindex bitno = *next;
  // Besides ending a finished walk, this keeps the shift count below 64; shifting a 64-bit word by
  // 64 is undefined.
  if (bitno >= bitset_size (src))
    return 0;

  // Shifting down and back clears the bits below the start: with bits 3 and 5 and start 4, only 5
  // is left.
  word = word >> bitno << bitno;
  bitset_bindex count = 0;
  // A list with room for 64 entries cannot overflow, so the walk needs no bound. A shorter one can
  // fill up with bits still left: with room for 1, bits 3 and 5 give 3 and resume at 4.
  if (num >= BITSET_WORD_BITS)
    {
      if (word)
        {
          // With highest bit 5 there are 58 leading zeros, so the position becomes 64 - 58 = 6.
          // The count of leading zeros is undefined for a zero word, hence the test; without bits
          // left, the position stays at the start.
          bitno = BITSET_WORD_BITS - __builtin_clzll (word);
          count = bitset_word_list (word, 0, list, 0);
        }
    }
  else if (!bitset_word_list_bounded (word, 0, list, num, &count, &bitno)
           && count)
    bitno = list[count - 1] + 1;

  *next = bitno;
  return count;
}

// Here a position counts down from the top, so n_bits is needed: in 100 bits, position 1 starts at
// bit 98. Both tables share this function.
static bitset_bindex
abitset_list_reverse (bitset src, bitset_bindex *list, bitset_bindex num,
                      bitset_bindex *next)
{
  return bitset_words_list_reverse (abitset_words (src), src->b.n_bits,
                                    list, num, next);
}

// The entries are matched to the fields of bitset_vtable by place alone, so their order must
// follow that struct.
#define ABITSET_VTABLE(LIST)                                            \
  {                                                                     \
    abitset_set, abitset_reset, bitset_toggle_, abitset_test,           \
    abitset_resize, bitset_size_, abitset_count, abitset_empty_p,       \
    abitset_ones, abitset_zero, abitset_copy, abitset_disjoint_p,       \
    abitset_equal_p, abitset_not, abitset_subset_p,                     \
    abitset_op3<BITSET_OP_AND>, abitset_op3_cmp<BITSET_OP_AND>,         \
    abitset_op3<BITSET_OP_ANDN>, abitset_op3_cmp<BITSET_OP_ANDN>,       \
    abitset_op3<BITSET_OP_OR>, abitset_op3_cmp<BITSET_OP_OR>,           \
    abitset_op3<BITSET_OP_XOR>, abitset_op3_cmp<BITSET_OP_XOR>,         \
    abitset_op4<BITSET_OP_AND_OR>, abitset_op4_cmp<BITSET_OP_AND_OR>,   \
    abitset_op4<BITSET_OP_ANDN_OR>, abitset_op4_cmp<BITSET_OP_ANDN_OR>, \
    abitset_op4<BITSET_OP_OR_AND>, abitset_op4_cmp<BITSET_OP_OR_AND>,   \
    LIST, abitset_list_reverse, nullptr, BITSET_ARRAY                   \
  }

const struct bitset_vtable abitset_vtable = ABITSET_VTABLE (abitset_list);
const struct bitset_vtable abitset_small_vtable
  = ABITSET_VTABLE (abitset_small_list);

// Writes the header only. The words must be zero already, or the new set would start with stray
// members.
bitset
abitset_init (bitset bset, bitset_bindex n_bits)
{
  bitset_windex nwords
    = (n_bits + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
  // Zero bits must get the general table, since the small listing reads a first word that such a
  // set lacks.
  bset->b.vtable = nwords == 1 ? &abitset_small_vtable : &abitset_vtable;
  bset->b.cindex = 0;
  bset->b.csize = nwords;
  // The window points into the set's own block, so a block moved or copied bytewise would need
  // this pointer set again.
  bset->b.cdata = bset->a.words;
  bset->b.n_bits = n_bits;
  return bset;
}
