// The generic layer of the bitset library: choosing a representation,
// creating and releasing sets, the queries built on listing, the generic
// table entries shared by representations, and printing.
#include "bitset.hh"

#include <stdlib.h>
#include <string.h>

#include "abitset.hh"
#include "bitset-stats.hh"
#include "ebitset.hh"
#include "lbitset.hh"
#include "vbitset.hh"
#include "obstack.hh"
#include "xalloc.hh"

// Entries stand in the numeric order of enum bitset_type, since bitset_type_name_get indexes with
// the type itself; BITSET_STATS has no entry.
const char *const bitset_type_names[BITSET_TYPE_NUM]
  = { "abitset", "lbitset", "ebitset", "vbitset" };

// bitset_bytes and bitset_init both read this, and must see the same value for one set: the first
// sizes the block that the second fills in.
bool bitset_stats_enabled = false;

// The tests run in order of priority, so sparse beats fixed and table: SPARSE | FIXED gives
// BITSET_LIST. The size plays no part in the choice, and contradictory pairs abort.
enum bitset_type
bitset_type_choose (bitset_bindex, bitset_attrs attr)
{
  if (((attr & BITSET_ATTR_FIXED) && (attr & BITSET_ATTR_VARIABLE))
      || ((attr & BITSET_ATTR_SPARSE) && (attr & BITSET_ATTR_DENSE)))
    abort ();
  if (!attr)
    return BITSET_VARRAY;
  if (attr & BITSET_ATTR_SPARSE)
    return BITSET_LIST;
  if (attr & BITSET_ATTR_FIXED)
    return BITSET_ARRAY;
  if (attr & BITSET_ATTR_TABLE)
    return BITSET_TABLE;
  // Reached with only variable, dense or unrecognized bits, which gives the same result as no
  // attributes.
  return BITSET_VARRAY;
}

// While counting is on, the answer is the wrapper's size, whatever the type and N_BITS.
size_t
bitset_bytes (enum bitset_type type, bitset_bindex n_bits)
{
  if (bitset_stats_enabled)
    return bitset_stats_bytes ();
  switch (type)
    {
    case BITSET_ARRAY:
      return abitset_bytes (n_bits);
    case BITSET_LIST:
      return lbitset_bytes (n_bits);
    case BITSET_TABLE:
      return ebitset_bytes (n_bits);
    case BITSET_VARRAY:
      return vbitset_bytes (n_bits);
    default:
      abort ();
    }
}

// BSET must point to a block of at least bitset_bytes for the same type and size; both allocators
// here also hand it over zeroed.
bitset
bitset_init (bitset bset, bitset_bindex n_bits, enum bitset_type type)
{
  if (bitset_stats_enabled)
    return bitset_stats_init (bset, n_bits, type);
  switch (type)
    {
    case BITSET_ARRAY:
      return abitset_init (bset, n_bits);
    case BITSET_LIST:
      return lbitset_init (bset, n_bits);
    case BITSET_TABLE:
      return ebitset_init (bset, n_bits);
    case BITSET_VARRAY:
      return vbitset_init (bset, n_bits);
    default:
      abort ();
    }
}

bitset
bitset_alloc (bitset_bindex n_bits, enum bitset_type type)
{
  size_t bytes = bitset_bytes (type, n_bits);
  bitset bset = static_cast<bitset> (xcalloc (1, bytes));
  return bitset_init (bset, n_bits, type);
}

bitset
bitset_create (bitset_bindex n_bits, bitset_attrs attr)
{
  return bitset_alloc (n_bits, bitset_type_choose (n_bits, attr));
}

// The block belongs to the obstack, so the set is released with bitset_obstack_free; bitset_free
// would pass obstack memory to free.
bitset
bitset_obstack_alloc (struct obstack *bobstack, bitset_bindex n_bits,
                      enum bitset_type type)
{
  size_t bytes = bitset_bytes (type, n_bits);
  bitset bset = static_cast<bitset> (obstack_alloc (bobstack, bytes));
  // Obstack memory arrives with arbitrary contents; clearing it gives bitset_init the same start
  // as xcalloc does in bitset_alloc.
  memset (bset, 0, bytes);
  return bitset_init (bset, n_bits, type);
}

void
bitset_free (bitset bset)
{
  // The representation's own release runs first, while the header it is reached through still
  // exists.
  if (bset->b.vtable->free)
    bset->b.vtable->free (bset);
  free (bset);
}

void
bitset_obstack_free (bitset bset)
{
  if (bset->b.vtable->free)
    bset->b.vtable->free (bset);
}

// The list and table representations keep pools of elements.
void
bitset_release_memory (void)
{
  lbitset_release_memory ();
  ebitset_release_memory ();
}

enum bitset_type
bitset_type_get (bitset bset)
{
  enum bitset_type type = bset->b.vtable->type;
  // A wrapper reports the type of the set inside it, so the result can be passed back to
  // bitset_alloc, as bitset_op4_cmp does.
  if (type == BITSET_STATS)
    return bitset_stats_type_get (bset);
  return type;
}

const char *
bitset_type_name_get (bitset bset)
{
  enum bitset_type type = bitset_type_get (bset);
  if (type >= BITSET_TYPE_NUM)
    abort ();
  return bitset_type_names[type];
}

// Only the table pointers are compared, so sets of different sizes are still compatible when they
// share a table.
bool
bitset_compatible_p (bitset bset1, bitset bset2)
{
  return bset1->b.vtable == bset2->b.vtable;
}

// The search includes BITNO itself: with bits 3 and 9 set, starting at 3 gives 3 and starting at 4
// gives 9. To walk on, pass the last result plus one.
bitset_bindex
bitset_next (bitset src, bitset_bindex bitno)
{
  bitset_bindex val;
  bitset_bindex next = bitno;
  if (!bitset_list (src, &val, 1, &next))
    return BITSET_BINDEX_MAX;
  return val;
}

bitset_bindex
bitset_first (bitset src)
{
  return bitset_next (src, 0);
}

// In an array set of 100 bits, a BITNO of 10 starts the search at bit 89 (100 - 1 - 10) and goes
// down from there.
bitset_bindex
bitset_prev (bitset src, bitset_bindex bitno)
{
  bitset_bindex val;
  bitset_bindex next = bitno;
  if (!bitset_list_reverse (src, &val, 1, &next))
    return BITSET_BINDEX_MAX;
  return val;
}

bitset_bindex
bitset_last (bitset src)
{
  return bitset_prev (src, 0);
}

bool
bitset_only_set_p (bitset src, bitset_bindex bitno)
{
  bitset_bindex val[2];
  bitset_bindex next = 0;
  // Asking for two bits is enough to tell one from several, and val[0] is read only once exactly
  // one was listed.
  return bitset_list (src, val, 2, &next) == 1 && val[0] == bitno;
}

// The result is the new state of the bit.
bool
bitset_toggle_ (bitset bset, bitset_bindex bitno)
{
  if (bitset_test (bset, bitno))
    {
      bitset_reset (bset, bitno);
      return false;
    }
  bitset_set (bset, bitno);
  return true;
}

bitset_bindex
bitset_size_ (bitset bset)
{
  return bset->b.n_bits;
}

// Unlike a walk, the count always makes the final call that lists nothing.
bitset_bindex
bitset_count_ (bitset bset)
{
  bitset_bindex list[BITSET_LIST_SIZE];
  bitset_bindex next = 0;
  bitset_bindex total = 0;
  bitset_bindex num;
  // With 1500 bits set, the calls return 1024, 476 and then 0, which ends the loop.
  while ((num = bitset_list (bset, list, BITSET_LIST_SIZE, &next)))
    total += num;
  return total;
}

// Copy between sets of different tables: bit by bit, through the window.
bool
bitset_copy_ (bitset dst, bitset src)
{
  // DST is emptied before SRC is read, so the two must be different sets.
  bitset_zero (dst);
  bitset_iterator iter;
  bitset_bindex i;
  BITSET_FOR_EACH (iter, src, i, 0)
    bitset_set (dst, i);
  return true;
}

// The four-set operations for representations without their own: the
// inner pair goes into a temporary of dst's representation and size (never
// a counting wrapper), and the outer operation into dst.
bool
bitset_op4_cmp (bitset dst, bitset src1, bitset src2, bitset src3,
                enum bitset_ops op)
{
  if (op != BITSET_OP_OR_AND && op != BITSET_OP_AND_OR
      && op != BITSET_OP_ANDN_OR)
    abort ();

  bool stats_enabled_save = bitset_stats_enabled;
  // bitset_alloc consults this flag, so it is off just for the allocation and restored before any
  // operation runs.
  bitset_stats_enabled = false;
  bitset tmp = bitset_alloc (bitset_size (dst), bitset_type_get (dst));
  bitset_stats_enabled = stats_enabled_save;

  bool changed = false;
  switch (op)
    {
    case BITSET_OP_OR_AND:
      bitset_or (tmp, src1, src2);
      // The inner pair is fully read into tmp before dst is written, so dst may be any of the
      // sources. Passing src3 first selects its table for the outer operation; AND and OR commute,
      // so the result is the same.
      changed = bitset_and_cmp (dst, src3, tmp);
      break;
    case BITSET_OP_AND_OR:
      bitset_and (tmp, src1, src2);
      // With src1 = 1100, src2 = 1010 and src3 = 0001, tmp is 1000 and dst becomes 1001.
      changed = bitset_or_cmp (dst, src3, tmp);
      break;
    case BITSET_OP_ANDN_OR:
      bitset_andn (tmp, src1, src2);
      changed = bitset_or_cmp (dst, src3, tmp);
      break;
    default:
      abort ();
    }
  bitset_free (tmp);
  return changed;
}

// The forms without _cmp do the same work and drop the report of a change.
void
bitset_and_or_ (bitset dst, bitset src1, bitset src2, bitset src3)
{
  bitset_and_or_cmp_ (dst, src1, src2, src3);
}

bool
bitset_and_or_cmp_ (bitset dst, bitset src1, bitset src2, bitset src3)
{
  return bitset_op4_cmp (dst, src1, src2, src3, BITSET_OP_AND_OR);
}

void
bitset_andn_or_ (bitset dst, bitset src1, bitset src2, bitset src3)
{
  bitset_andn_or_cmp_ (dst, src1, src2, src3);
}

bool
bitset_andn_or_cmp_ (bitset dst, bitset src1, bitset src2, bitset src3)
{
  return bitset_op4_cmp (dst, src1, src2, src3, BITSET_OP_ANDN_OR);
}

void
bitset_or_and_ (bitset dst, bitset src1, bitset src2, bitset src3)
{
  bitset_or_and_cmp_ (dst, src1, src2, src3);
}

bool
bitset_or_and_cmp_ (bitset dst, bitset src1, bitset src2, bitset src3)
{
  return bitset_op4_cmp (dst, src1, src2, src3, BITSET_OP_OR_AND);
}

// The column counter starts at 30, as if after a caller's label, and a line
// breaks before a number once it has passed 70.
void
bitset_print (FILE *file, bitset bset, bool verbose)
{
  if (verbose)
    fprintf (file, "n_bits = %lu, set = {",
             (unsigned long) bitset_size (bset));

  unsigned pos = 30;
  bitset_iterator iter;
  bitset_bindex i;
  BITSET_FOR_EACH (iter, bset, i, 0)
    {
      if (pos > 70)
        {
          fputc ('\n', file);
          pos = 0;
        }
      fprintf (file, "%lu ", (unsigned long) i);
      // Adds the digits of the number, counted as three at most, without the space after it: 7
      // adds 1, 42 adds 2 and 123 adds 3.
      pos += 1 + (i >= 10) + (i >= 100);
    }

  if (verbose)
    fputs ("}\n", file);
}

void
bitset_dump (FILE *file, bitset bset)
{
  bitset_print (file, bset, false);
}

// A null set prints nothing.
void
debug_bitset (bitset bset)
{
  if (bset)
    bitset_print (stderr, bset, true);
}
