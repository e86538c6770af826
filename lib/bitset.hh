// Sets of bits of a size fixed at creation.  Every set starts with a common
// header: the table of operations of its representation and a window of
// words that the inline single-bit operations reach without a call.  This
// header owns that handle, the table layout, creation, iteration and printing.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

struct obstack;

typedef uint64_t bitset_word;   // bit b of a set is bit b % 64 of word b / 64
typedef uint64_t bitset_windex; // word index
typedef uint64_t bitset_bindex; // bit index or bit count

enum { BITSET_WORD_BITS = 64 };

// The absence of a bit, in the results of bitset_first, _next, _prev, _last.
#define BITSET_BINDEX_MAX ((bitset_bindex) -1)
#define BITSET_WINDEX_MAX ((bitset_windex) -1)

// Indices handed out per call of the list operation while iterating.
enum { BITSET_LIST_SIZE = 1024 };

enum bitset_type
{
  BITSET_ARRAY = 0,
  BITSET_LIST = 1,
  BITSET_TABLE = 2,
  BITSET_VARRAY = 3,
  BITSET_TYPE_NUM = 4, // the number of real representations
  BITSET_STATS = 5     // the counting wrapper
};

// Indexed by bitset_type, up to BITSET_TYPE_NUM.
extern const char *const bitset_type_names[BITSET_TYPE_NUM];

// Codes that select the work of the shared workers.
enum bitset_ops
{
  BITSET_OP_ZERO = 0,
  BITSET_OP_ONES = 1,
  BITSET_OP_COPY = 2,
  BITSET_OP_NOT = 3,
  BITSET_OP_EMPTY_P = 4,
  BITSET_OP_EQUAL_P = 5,
  BITSET_OP_SUBSET_P = 6,
  BITSET_OP_DISJOINT_P = 7,
  BITSET_OP_AND = 8,
  BITSET_OP_OR = 9,
  BITSET_OP_XOR = 10,
  BITSET_OP_ANDN = 11,
  BITSET_OP_OR_AND = 12,
  BITSET_OP_AND_OR = 13,
  BITSET_OP_ANDN_OR = 14
};

// Attribute bits given at creation; other bits select nothing.
enum
{
  BITSET_ATTR_FIXED = 1,
  BITSET_ATTR_VARIABLE = 2,
  BITSET_ATTR_DENSE = 4,
  BITSET_ATTR_SPARSE = 8,
  BITSET_ATTR_TABLE = 32
};
typedef unsigned bitset_attrs;

union bitset_union;
typedef union bitset_union *bitset;

// The common header of every representation.  Word w lies in the window
// when w - cindex, as an unsigned difference, is below csize; it is then
// cdata[w - cindex].
struct bbitset_struct
{
  const struct bitset_vtable *vtable;
  bitset_windex cindex; // first word of the window
  bitset_windex csize;  // words in the window
  bitset_word *cdata;   // the window's first word
  bitset_bindex n_bits; // size of the set
};

// The array representation: the header and, in the same block, every word.
struct abitset_struct
{
  struct bbitset_struct b;
  bitset_word words[];
};

// The list representation: a doubly linked list, in ascending order, of
// elements of two words; all-zero elements are normally absent.
struct lbitset_elt_struct
{
  struct lbitset_elt_struct *next; // also links the free list
  struct lbitset_elt_struct *prev;
  bitset_windex index;             // word index of words[0]; always even
  bitset_word words[2];
};
typedef struct lbitset_elt_struct lbitset_elt;

struct lbitset_struct
{
  struct bbitset_struct b;
  lbitset_elt *head;
  lbitset_elt *tail;
};

// The table representation: a growable table of pointers to elements of
// two words, indexed by element number; a null slot is all zero.
struct ebitset_elt_struct
{
  union
  {
    bitset_word words[2];
    struct ebitset_elt_struct *next; // the free-list link
  } u;
};
typedef struct ebitset_elt_struct ebitset_elt;
typedef ebitset_elt *ebitset_elts;

struct ebitset_struct
{
  struct bbitset_struct b;
  bitset_windex size;  // slots allocated in elts
  ebitset_elts *elts;
};

// The variable-size representation: every word in order in an array of
// its own that grows and shrinks with the set.
struct vbitset_struct
{
  struct bbitset_struct b;
  bitset_windex size;  // words allocated
};

// The counting wrapper of the usage statistics around a set of any
// representation.
struct bitset_stats_struct
{
  struct bbitset_struct b;
  union bitset_union *bset;
};

union bitset_union
{
  struct bbitset_struct b;
  struct abitset_struct a;
  struct ebitset_struct e;
  struct lbitset_struct l;
  struct bitset_stats_struct s;
  struct vbitset_struct v;
};

// The table of operations of one representation, in this slot order.  An
// operation on several sets goes through its source's table (the first
// source's for three and four sets); the destination may be a source.
struct bitset_vtable
{
  void (*set) (bitset, bitset_bindex);
  void (*reset) (bitset, bitset_bindex);
  bool (*toggle) (bitset, bitset_bindex);
  bool (*test) (bitset, bitset_bindex);
  bitset_bindex (*resize) (bitset, bitset_bindex);
  bitset_bindex (*size) (bitset);
  bitset_bindex (*count) (bitset);
  bool (*empty_p) (bitset);
  void (*ones) (bitset);
  void (*zero) (bitset);
  void (*copy) (bitset, bitset);
  bool (*disjoint_p) (bitset, bitset);
  bool (*equal_p) (bitset, bitset);
  void (*not_) (bitset, bitset);
  bool (*subset_p) (bitset, bitset);
  void (*and_) (bitset, bitset, bitset);
  bool (*and_cmp) (bitset, bitset, bitset);
  void (*andn) (bitset, bitset, bitset);
  bool (*andn_cmp) (bitset, bitset, bitset);
  void (*or_) (bitset, bitset, bitset);
  bool (*or_cmp) (bitset, bitset, bitset);
  void (*xor_) (bitset, bitset, bitset);
  bool (*xor_cmp) (bitset, bitset, bitset);
  void (*and_or) (bitset, bitset, bitset, bitset);
  bool (*and_or_cmp) (bitset, bitset, bitset, bitset);
  void (*andn_or) (bitset, bitset, bitset, bitset);
  bool (*andn_or_cmp) (bitset, bitset, bitset, bitset);
  void (*or_and) (bitset, bitset, bitset, bitset);
  bool (*or_and_cmp) (bitset, bitset, bitset, bitset);
  bitset_bindex (*list) (bitset, bitset_bindex *, bitset_bindex,
                         bitset_bindex *);
  bitset_bindex (*list_reverse) (bitset, bitset_bindex *, bitset_bindex,
                                 bitset_bindex *);
  void (*free) (bitset); // may be null
  enum bitset_type type;
};

// The counting mode: while set, new sets are counting wrappers.  Switched
// only by the usage statistics; false for the whole run otherwise.
extern bool bitset_stats_enabled;

// Creation and release.
bitset bitset_create (bitset_bindex n_bits, bitset_attrs attr);
enum bitset_type bitset_type_choose (bitset_bindex n_bits, bitset_attrs attr);
bitset bitset_alloc (bitset_bindex n_bits, enum bitset_type type);
bitset bitset_obstack_alloc (struct obstack *bobstack, bitset_bindex n_bits,
                             enum bitset_type type);
size_t bitset_bytes (enum bitset_type type, bitset_bindex n_bits);
bitset bitset_init (bitset bset, bitset_bindex n_bits, enum bitset_type type);
void bitset_free (bitset bset);
void bitset_obstack_free (bitset bset);
void bitset_release_memory (void);

// Queries.
enum bitset_type bitset_type_get (bitset bset);
const char *bitset_type_name_get (bitset bset);
bool bitset_compatible_p (bitset bset1, bitset bset2);
bitset_bindex bitset_next (bitset src, bitset_bindex bitno);
bitset_bindex bitset_first (bitset src);
// BITNO counts down from the representation's top bit (n_bits - 1 for an
// array set), so bitset_prev (src, 0) is the highest set bit.
bitset_bindex bitset_prev (bitset src, bitset_bindex bitno);
bitset_bindex bitset_last (bitset src);
bool bitset_only_set_p (bitset src, bitset_bindex bitno);

// Printing: the set bits in ascending order, lines broken near column 70;
// the verbose form adds the size and braces.
void bitset_print (FILE *file, bitset bset, bool verbose);
void bitset_dump (FILE *file, bitset bset);
void debug_bitset (bitset bset);

// Single bits on the window, without a call for a bit inside it.
static inline void
bitset_set (bitset bset, bitset_bindex bitno)
{
  bitset_windex offset = bitno / BITSET_WORD_BITS - bset->b.cindex;
  if (offset < bset->b.csize)
    bset->b.cdata[offset] |= (bitset_word) 1 << (bitno % BITSET_WORD_BITS);
  else
    bset->b.vtable->set (bset, bitno);
}

static inline void
bitset_reset (bitset bset, bitset_bindex bitno)
{
  bitset_windex offset = bitno / BITSET_WORD_BITS - bset->b.cindex;
  if (offset < bset->b.csize)
    bset->b.cdata[offset] &= ~((bitset_word) 1 << (bitno % BITSET_WORD_BITS));
  else
    bset->b.vtable->reset (bset, bitno);
}

static inline bool
bitset_test (bitset bset, bitset_bindex bitno)
{
  bitset_windex offset = bitno / BITSET_WORD_BITS - bset->b.cindex;
  if (offset < bset->b.csize)
    return (bset->b.cdata[offset] >> (bitno % BITSET_WORD_BITS)) & 1;
  else
    return bset->b.vtable->test (bset, bitno);
}

// The table operations, each through the operand that owns the slot.
static inline bool
bitset_toggle (bitset bset, bitset_bindex bitno)
{
  return bset->b.vtable->toggle (bset, bitno);
}

static inline bitset_bindex
bitset_resize (bitset bset, bitset_bindex n_bits)
{
  return bset->b.vtable->resize (bset, n_bits);
}

static inline bitset_bindex
bitset_size (bitset bset)
{
  return bset->b.vtable->size (bset);
}

static inline bitset_bindex
bitset_count (bitset bset)
{
  return bset->b.vtable->count (bset);
}

static inline bool
bitset_empty_p (bitset bset)
{
  return bset->b.vtable->empty_p (bset);
}

static inline void
bitset_ones (bitset dst)
{
  dst->b.vtable->ones (dst);
}

static inline void
bitset_zero (bitset dst)
{
  dst->b.vtable->zero (dst);
}

static inline void
bitset_copy (bitset dst, bitset src)
{
  src->b.vtable->copy (dst, src);
}

static inline bool
bitset_disjoint_p (bitset dst, bitset src)
{
  return src->b.vtable->disjoint_p (dst, src);
}

static inline bool
bitset_equal_p (bitset dst, bitset src)
{
  return src->b.vtable->equal_p (dst, src);
}

static inline void
bitset_not (bitset dst, bitset src)
{
  src->b.vtable->not_ (dst, src);
}

// Whether every bit of SRC is also in DST.
static inline bool
bitset_subset_p (bitset dst, bitset src)
{
  return src->b.vtable->subset_p (dst, src);
}

static inline void
bitset_and (bitset dst, bitset src1, bitset src2)
{
  src1->b.vtable->and_ (dst, src1, src2);
}

static inline bool
bitset_and_cmp (bitset dst, bitset src1, bitset src2)
{
  return src1->b.vtable->and_cmp (dst, src1, src2);
}

static inline void
bitset_andn (bitset dst, bitset src1, bitset src2)
{
  src1->b.vtable->andn (dst, src1, src2);
}

static inline bool
bitset_andn_cmp (bitset dst, bitset src1, bitset src2)
{
  return src1->b.vtable->andn_cmp (dst, src1, src2);
}

static inline void
bitset_or (bitset dst, bitset src1, bitset src2)
{
  src1->b.vtable->or_ (dst, src1, src2);
}

static inline bool
bitset_or_cmp (bitset dst, bitset src1, bitset src2)
{
  return src1->b.vtable->or_cmp (dst, src1, src2);
}

static inline void
bitset_xor (bitset dst, bitset src1, bitset src2)
{
  src1->b.vtable->xor_ (dst, src1, src2);
}

static inline bool
bitset_xor_cmp (bitset dst, bitset src1, bitset src2)
{
  return src1->b.vtable->xor_cmp (dst, src1, src2);
}

static inline void
bitset_and_or (bitset dst, bitset src1, bitset src2, bitset src3)
{
  src1->b.vtable->and_or (dst, src1, src2, src3);
}

static inline bool
bitset_and_or_cmp (bitset dst, bitset src1, bitset src2, bitset src3)
{
  return src1->b.vtable->and_or_cmp (dst, src1, src2, src3);
}

static inline void
bitset_andn_or (bitset dst, bitset src1, bitset src2, bitset src3)
{
  src1->b.vtable->andn_or (dst, src1, src2, src3);
}

static inline bool
bitset_andn_or_cmp (bitset dst, bitset src1, bitset src2, bitset src3)
{
  return src1->b.vtable->andn_or_cmp (dst, src1, src2, src3);
}

static inline void
bitset_or_and (bitset dst, bitset src1, bitset src2, bitset src3)
{
  src1->b.vtable->or_and (dst, src1, src2, src3);
}

static inline bool
bitset_or_and_cmp (bitset dst, bitset src1, bitset src2, bitset src3)
{
  return src1->b.vtable->or_and_cmp (dst, src1, src2, src3);
}

// Write at most NUM indices of set bits at or above *NEXT into LIST, in
// ascending order; return how many.  A full batch leaves *NEXT one past the
// last index written; a short one means there is no further set bit.
static inline bitset_bindex
bitset_list (bitset bset, bitset_bindex *list, bitset_bindex num,
             bitset_bindex *next)
{
  return bset->b.vtable->list (bset, list, num, next);
}

// The same in descending order, *NEXT counting down from the top bit.
static inline bitset_bindex
bitset_list_reverse (bitset bset, bitset_bindex *list, bitset_bindex num,
                     bitset_bindex *next)
{
  return bset->b.vtable->list_reverse (bset, list, num, next);
}

// The state of a walk over the set bits, filled in batches by list.
struct bitset_iterator
{
  bitset_bindex list[BITSET_LIST_SIZE];
  bitset_bindex next; // where the next batch starts
  bitset_bindex num;  // entries filled in list
  bitset_bindex i;    // the current entry
};

static inline void
bitset_iterator_init (bitset_iterator *iter, bitset_bindex min)
{
  iter->next = min;
  iter->num = BITSET_LIST_SIZE;
  iter->i = BITSET_LIST_SIZE - 1;
}

// Move ITER to the next set bit of BSET, fetching a batch when the current
// one is used up; false at the end.  A batch shorter than BITSET_LIST_SIZE
// is the last one, so the walk ends without a further call.
static inline bool
bitset_iterator_next (bitset_iterator *iter, bitset bset)
{
  if (++iter->i < iter->num)
    return true;
  if (iter->num != BITSET_LIST_SIZE)
    return false;
  iter->num = bitset_list (bset, iter->list, BITSET_LIST_SIZE, &iter->next);
  iter->i = 0;
  return iter->num != 0;
}

// Run the statement that follows once per set bit of BSET at or above MIN,
// in ascending order, with INDEX (any integer lvalue) holding the bit.
// Bits changed inside the loop are seen only by later batches; break and
// continue work as in any loop.
#define BITSET_FOR_EACH(ITER, BSET, INDEX, MIN)                         \
  for (bitset_iterator_init (&(ITER), (MIN));                           \
       bitset_iterator_next (&(ITER), (BSET))                           \
         && ((INDEX) = (ITER).list[(ITER).i], true);)

// The words of BSET, when its cached words begin at word 0 and cover N
// of them (an array set), else null: any other set is read bit by bit.
static inline bitset_word *
bitset_words_at (bitset bset, size_t n)
{
  return bset->b.cindex == 0 && bset->b.csize >= n ? bset->b.cdata : nullptr;
}

// Fill WORDS, N of them, with the bits of BSET below 64 * N: a set whose
// cached words begin at word 0 and cover N (an array set) shows them, any
// other is listed bit by bit.
static inline void
bitset_words_get (bitset bset, bitset_word *words, size_t n)
{
  if (!n)
    return;
  if (bitset_word const *own = bitset_words_at (bset, n))
    memcpy (words, own, n * sizeof *words);
  else
    {
      memset (words, 0, n * sizeof *words);
      bitset_iterator iter;
      bitset_bindex i;
      BITSET_FOR_EACH (iter, bset, i, 0)
        {
          if (n * BITSET_WORD_BITS <= i)
            break;
          words[i / BITSET_WORD_BITS] |= (bitset_word) 1
                                         << (i % BITSET_WORD_BITS);
        }
    }
}

// BSET |= WORDS, N of them, the bits below 64 * N: a set whose cached
// words begin at word 0 and cover N (an array set) ORs them into those
// words, as bitset_set's fast path does, any other takes them bit by bit.
static inline void
bitset_words_or (bitset bset, const bitset_word *words, size_t n)
{
  if (bitset_word *own = bitset_words_at (bset, n))
    for (size_t w = 0; w < n; ++w)
      own[w] |= words[w];
  else
    for (size_t w = 0; w < n; ++w)
      for (bitset_word word = words[w]; word; word &= word - 1)
        bitset_set (bset, w * BITSET_WORD_BITS + __builtin_ctzll (word));
}

// Generic implementations that a representation may put in its table.
bool bitset_toggle_ (bitset bset, bitset_bindex bitno);
bitset_bindex bitset_size_ (bitset bset);
bitset_bindex bitset_count_ (bitset bset);
bool bitset_copy_ (bitset dst, bitset src);
bool bitset_op4_cmp (bitset dst, bitset src1, bitset src2, bitset src3,
                     enum bitset_ops op);
void bitset_and_or_ (bitset dst, bitset src1, bitset src2, bitset src3);
bool bitset_and_or_cmp_ (bitset dst, bitset src1, bitset src2, bitset src3);
void bitset_andn_or_ (bitset dst, bitset src1, bitset src2, bitset src3);
bool bitset_andn_or_cmp_ (bitset dst, bitset src1, bitset src2, bitset src3);
void bitset_or_and_ (bitset dst, bitset src1, bitset src2, bitset src3);
bool bitset_or_and_cmp_ (bitset dst, bitset src1, bitset src2, bitset src3);
