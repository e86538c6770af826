// Usage statistics of the bitset library: while the counting mode is on,
// every new set is a wrapper that forwards each operation to a set of the
// requested representation and counts, per representation, allocations,
// releases, single-bit operations with their window hits, and listings.
// This module owns the counters, the report and the raw statistics file.
#include "bitset-stats.hh"

#include <stdint.h>
#include <stdlib.h>

#include "abitset.hh"
#include "ebitset.hh"
#include "lbitset.hh"
#include "vbitset.hh"
#include "system.hh"

enum
{
  BITSET_STATS_LIST_COUNTS = 10,
  BITSET_STATS_LIST_SIZES = 16,
  BITSET_STATS_LIST_DENSITY = 20
};

// The counters of one representation.  They are 32 bits wide, so that the
// statistics file keeps its layout, and wrap silently.
struct bitset_type_info_struct
{
  uint32_t allocs;
  uint32_t frees;
  uint32_t lists;
  uint32_t sets;
  uint32_t cache_sets; // sets that hit the window
  uint32_t resets;
  uint32_t cache_resets;
  uint32_t tests;
  uint32_t cache_tests;
  uint32_t list_counts[BITSET_STATS_LIST_COUNTS];   // by log2 of the result
  uint32_t list_sizes[BITSET_STATS_LIST_SIZES];     // by log2 of the size
  uint32_t list_density[BITSET_STATS_LIST_DENSITY]; // by 5% of the size
};

// Also the record of the statistics file, read and written whole.
struct bitset_stats_info_struct
{
  uint32_t runs;
  struct bitset_type_info_struct types[BITSET_TYPE_NUM];
};

static_assert (sizeof (struct bitset_stats_info_struct) == 221 * 4,
               "the statistics file holds 221 unpadded 32-bit counters");

static struct bitset_stats_info_struct bitset_stats_info_data;
// Null until the mode is first turned on: nothing to report before.
static struct bitset_stats_info_struct *bitset_stats_info;

// The representation a wrapper counts for: that of the set it wraps.
static inline struct bitset_type_info_struct *
bitset_stats_type_info (bitset bset)
{
  return &bitset_stats_info->types[bset->s.bset->b.vtable->type];
}

// The number of binary digits of V: 0 for 0, 1 for 1, 2 for 2 and 3...
static inline unsigned
bitset_stats_log2 (bitset_bindex v)
{
  return v ? BITSET_WORD_BITS - __builtin_clzll (v) : 0;
}

static inline unsigned
bitset_stats_min (bitset_bindex v, unsigned max)
{
  return v < max ? v : max;
}

// Operations on several sets reach the wrapped sets only when every
// operand is a wrapper.
static inline void
bitset_stats_check (bitset dst, bitset src)
{
  if (src->b.vtable != dst->b.vtable)
    abort ();
}

// The single-bit operations do on the wrapped set's window what the
// inline ones would, so that the hits can be counted: the word of BSET's
// window that holds BITNO, or null.
static inline bitset_word *
bitset_stats_window_word (bitset bset, bitset_bindex bitno)
{
  bitset_windex offset = bitno / BITSET_WORD_BITS - bset->b.cindex;
  return offset < bset->b.csize ? &bset->b.cdata[offset] : nullptr;
}

static void
bitset_stats_set (bitset dst, bitset_bindex bitno)
{
  bitset bset = dst->s.bset;
  struct bitset_type_info_struct *info = bitset_stats_type_info (dst);
  info->sets++;
  if (bitset_word *word = bitset_stats_window_word (bset, bitno))
    {
      *word |= (bitset_word) 1 << (bitno % BITSET_WORD_BITS);
      info->cache_sets++;
    }
  else
    bset->b.vtable->set (bset, bitno);
}

static void
bitset_stats_reset (bitset dst, bitset_bindex bitno)
{
  bitset bset = dst->s.bset;
  struct bitset_type_info_struct *info = bitset_stats_type_info (dst);
  info->resets++;
  if (bitset_word *word = bitset_stats_window_word (bset, bitno))
    {
      *word &= ~((bitset_word) 1 << (bitno % BITSET_WORD_BITS));
      info->cache_resets++;
    }
  else
    bset->b.vtable->reset (bset, bitno);
}

static bool
bitset_stats_toggle (bitset src, bitset_bindex bitno)
{
  return bitset_toggle (src->s.bset, bitno);
}

static bool
bitset_stats_test (bitset src, bitset_bindex bitno)
{
  bitset bset = src->s.bset;
  struct bitset_type_info_struct *info = bitset_stats_type_info (src);
  info->tests++;
  if (const bitset_word *word = bitset_stats_window_word (bset, bitno))
    {
      info->cache_tests++;
      return (*word >> (bitno % BITSET_WORD_BITS)) & 1;
    }
  return bset->b.vtable->test (bset, bitno);
}

static bitset_bindex
bitset_stats_resize (bitset src, bitset_bindex size)
{
  return bitset_resize (src->s.bset, size);
}

static bitset_bindex
bitset_stats_size (bitset src)
{
  return bitset_size (src->s.bset);
}

static bitset_bindex
bitset_stats_count (bitset src)
{
  return bitset_count (src->s.bset);
}

static bool
bitset_stats_empty_p (bitset dst)
{
  return bitset_empty_p (dst->s.bset);
}

static void
bitset_stats_ones (bitset dst)
{
  bitset_ones (dst->s.bset);
}

static void
bitset_stats_zero (bitset dst)
{
  bitset_zero (dst->s.bset);
}

// The operations on several sets, forwarded to the wrapped sets in the
// same order, so that the wrapped set of the source (src1 for three and
// four sets) chooses the table.
#define BITSET_STATS_OP2(NAME, RESULT, RETURN)                          \
  static RESULT                                                         \
  bitset_stats_##NAME (bitset dst, bitset src)                          \
  {                                                                     \
    bitset_stats_check (dst, src);                                      \
    RETURN bitset_##NAME (dst->s.bset, src->s.bset);                    \
  }

#define BITSET_STATS_OP3(NAME, RESULT, RETURN)                          \
  static RESULT                                                         \
  bitset_stats_##NAME (bitset dst, bitset src1, bitset src2)            \
  {                                                                     \
    bitset_stats_check (dst, src1);                                     \
    bitset_stats_check (dst, src2);                                     \
    RETURN bitset_##NAME (dst->s.bset, src1->s.bset, src2->s.bset);     \
  }

#define BITSET_STATS_OP4(NAME, RESULT, RETURN)                          \
  static RESULT                                                         \
  bitset_stats_##NAME (bitset dst, bitset src1, bitset src2,            \
                       bitset src3)                                     \
  {                                                                     \
    bitset_stats_check (dst, src1);                                     \
    bitset_stats_check (dst, src2);                                     \
    bitset_stats_check (dst, src3);                                     \
    RETURN bitset_##NAME (dst->s.bset, src1->s.bset, src2->s.bset,      \
                          src3->s.bset);                                \
  }

BITSET_STATS_OP2 (copy, void, )
BITSET_STATS_OP2 (disjoint_p, bool, return)
BITSET_STATS_OP2 (equal_p, bool, return)
BITSET_STATS_OP2 (subset_p, bool, return)
// "not" is an operator name in C++, so it cannot go through the macros.
static void
bitset_stats_not (bitset dst, bitset src)
{
  bitset_stats_check (dst, src);
  bitset_not (dst->s.bset, src->s.bset);
}

BITSET_STATS_OP3 (and, void, )
BITSET_STATS_OP3 (and_cmp, bool, return)
BITSET_STATS_OP3 (andn, void, )
BITSET_STATS_OP3 (andn_cmp, bool, return)
BITSET_STATS_OP3 (or, void, )
BITSET_STATS_OP3 (or_cmp, bool, return)
BITSET_STATS_OP3 (xor, void, )
BITSET_STATS_OP3 (xor_cmp, bool, return)
BITSET_STATS_OP4 (and_or, void, )
BITSET_STATS_OP4 (and_or_cmp, bool, return)
BITSET_STATS_OP4 (andn_or, void, )
BITSET_STATS_OP4 (andn_or_cmp, bool, return)
BITSET_STATS_OP4 (or_and, void, )
BITSET_STATS_OP4 (or_and_cmp, bool, return)

// Each listing goes into three histograms: the number of indices it
// returned and the size of the set, both by binary digits, and the
// returned indices as a share of the size, in steps of 5%.
static bitset_bindex
bitset_stats_list (bitset bset, bitset_bindex *list, bitset_bindex num,
                   bitset_bindex *next)
{
  bitset sset = bset->s.bset;
  struct bitset_type_info_struct *info = bitset_stats_type_info (bset);
  bitset_bindex count = bitset_list (sset, list, num, next);
  info->lists++;
  info->list_counts[bitset_stats_min (bitset_stats_log2 (count),
                                      BITSET_STATS_LIST_COUNTS - 1)]++;
  bitset_bindex size = bitset_size (sset);
  info->list_sizes[bitset_stats_min (bitset_stats_log2 (size),
                                     BITSET_STATS_LIST_SIZES - 1)]++;
  bitset_bindex density = size ? count * 20 / size : 0;
  info->list_density[bitset_stats_min (density,
                                       BITSET_STATS_LIST_DENSITY - 1)]++;
  return count;
}

static bitset_bindex
bitset_stats_list_reverse (bitset bset, bitset_bindex *list,
                           bitset_bindex num, bitset_bindex *next)
{
  return bitset_list_reverse (bset->s.bset, list, num, next);
}

// The wrapped set is the wrapper's own allocation; the wrapper's block
// belongs to whoever made it.
static void
bitset_stats_free (bitset bset)
{
  bitset_stats_type_info (bset)->frees++;
  bitset_free (bset->s.bset);
  bset->s.bset = nullptr;
}

const struct bitset_vtable bitset_stats_vtable = {
  bitset_stats_set, bitset_stats_reset, bitset_stats_toggle,
  bitset_stats_test, bitset_stats_resize, bitset_stats_size,
  bitset_stats_count, bitset_stats_empty_p, bitset_stats_ones,
  bitset_stats_zero, bitset_stats_copy, bitset_stats_disjoint_p,
  bitset_stats_equal_p, bitset_stats_not, bitset_stats_subset_p,
  bitset_stats_and, bitset_stats_and_cmp, bitset_stats_andn,
  bitset_stats_andn_cmp, bitset_stats_or, bitset_stats_or_cmp,
  bitset_stats_xor, bitset_stats_xor_cmp, bitset_stats_and_or,
  bitset_stats_and_or_cmp, bitset_stats_andn_or, bitset_stats_andn_or_cmp,
  bitset_stats_or_and, bitset_stats_or_and_cmp, bitset_stats_list,
  bitset_stats_list_reverse, bitset_stats_free, BITSET_STATS
};

void
bitset_stats_enable (void)
{
  if (!bitset_stats_info)
    bitset_stats_info = &bitset_stats_info_data;
  bitset_stats_enabled = true;
}

void
bitset_stats_disable (void)
{
  bitset_stats_enabled = false;
}

// Back to the state at start-up, for the unit tests, which share one
// process: no wrapper may remain, since its counters would be gone.
void
bitset_stats_reset_counters (void)
{
  bitset_stats_enabled = false;
  bitset_stats_info = nullptr;
  memset (&bitset_stats_info_data, 0, sizeof bitset_stats_info_data);
}

size_t
bitset_stats_bytes (void)
{
  return sizeof (struct bitset_stats_struct);
}

// How to make the set a wrapper holds, by representation.
static const struct
{
  size_t (*bytes) (bitset_bindex n_bits);
  bitset (*init) (bitset bset, bitset_bindex n_bits);
} bitset_stats_makers[BITSET_TYPE_NUM] = {
  { abitset_bytes, abitset_init },
  { lbitset_bytes, lbitset_init },
  { ebitset_bytes, ebitset_init },
  { vbitset_bytes, vbitset_init },
};

// The empty window sends every single-bit operation, inline ones included,
// through the wrapper's table.
bitset
bitset_stats_init (bitset bset, bitset_bindex n_bits, enum bitset_type type)
{
  if (type >= BITSET_TYPE_NUM)
    abort ();

  bset->b.vtable = &bitset_stats_vtable;
  bset->b.cindex = 0;
  bset->b.csize = 0;
  bset->b.cdata = nullptr;
  bset->b.n_bits = n_bits;

  bitset sset = static_cast<bitset> (
    xcalloc (1, bitset_stats_makers[type].bytes (n_bits)));
  bset->s.bset = bitset_stats_makers[type].init (sset, n_bits);
  bitset_stats_info->types[type].allocs++;
  return bset;
}

enum bitset_type
bitset_stats_type_get (bitset bset)
{
  return bset->s.bset->b.vtable->type;
}

static uint32_t
bitset_stats_sum (unsigned n_bins, const uint32_t *bins)
{
  uint32_t total = 0;
  for (unsigned i = 0; i < n_bins; i++)
    total += bins[i];
  return total;
}

// Digits of the decimal form of 2^I, roughly: I * log10 (2), rounded up.
static inline int
bitset_stats_digits (unsigned i)
{
  return (unsigned) (i * 0.30103 + 0.9999);
}

// Bin 0 holds 0, bin 1 holds 1 and bin i the values 2^(i-1) to 2^i - 1;
// the empty bins at the top are left out, and the labels are aligned
// right on the widest range.
static void
bitset_log_histogram_print (FILE *file, const char *name, const char *msg,
                            unsigned n_bins, const uint32_t *bins)
{
  uint32_t total = bitset_stats_sum (n_bins, bins);
  if (!total)
    return;
  while (n_bins > 3 && !bins[n_bins - 1])
    n_bins--;
  int max_width = 2 * bitset_stats_digits (n_bins - 1) + 1;

  fprintf (file, "%s %s", name, msg);
  for (unsigned i = 0; i < 2; i++)
    fprintf (file, "%*d\t%8u (%5.1f%%)\n", max_width, (int) i,
             (unsigned) bins[i], 100.0 * bins[i] / total);
  for (unsigned i = 2; i < n_bins; i++)
    fprintf (file, "%*lu-%lu\t%8u (%5.1f%%)\n",
             max_width - (bitset_stats_digits (i) + 1),
             1UL << (i - 1), (1UL << i) - 1, (unsigned) bins[i],
             100.0 * bins[i] / total);
}

// Every bin, empty ones included, labelled by its range of percents.
static void
bitset_percent_histogram_print (FILE *file, const char *name,
                                const char *msg, unsigned n_bins,
                                const uint32_t *bins)
{
  uint32_t total = bitset_stats_sum (n_bins, bins);
  if (!total)
    return;
  fprintf (file, "%s %s", name, msg);
  for (unsigned i = 0; i < n_bins; i++)
    fprintf (file, "%.0f-%.0f%%\t%8u (%5.1f%%)\n", i * 100.0 / n_bins,
             (i + 1) * 100.0 / n_bins, (unsigned) bins[i],
             100.0 * bins[i] / total);
}

static double
bitset_stats_percent (uint32_t part, uint32_t whole)
{
  return whole ? 100.0 * part / whole : 0.0;
}

static void
bitset_stats_print_1 (FILE *file, const char *name,
                      const struct bitset_type_info_struct *info)
{
  fprintf (file, "%s:\n", name);
  fprintf (file, _("%u bitset_allocs, %u freed (%.2f%%).\n"),
           (unsigned) info->allocs, (unsigned) info->frees,
           bitset_stats_percent (info->frees, info->allocs));
  fprintf (file, _("%u bitset_sets, %u cached (%.2f%%)\n"),
           (unsigned) info->sets, (unsigned) info->cache_sets,
           bitset_stats_percent (info->cache_sets, info->sets));
  fprintf (file, _("%u bitset_resets, %u cached (%.2f%%)\n"),
           (unsigned) info->resets, (unsigned) info->cache_resets,
           bitset_stats_percent (info->cache_resets, info->resets));
  fprintf (file, _("%u bitset_tests, %u cached (%.2f%%)\n"),
           (unsigned) info->tests, (unsigned) info->cache_tests,
           bitset_stats_percent (info->cache_tests, info->tests));
  fprintf (file, _("%u bitset_lists\n"), (unsigned) info->lists);

  bitset_log_histogram_print (file, name, _("count log histogram\n"),
                              BITSET_STATS_LIST_COUNTS, info->list_counts);
  bitset_log_histogram_print (file, name, _("size log histogram\n"),
                              BITSET_STATS_LIST_SIZES, info->list_sizes);
  bitset_percent_histogram_print (file, name, _("density histogram\n"),
                                  BITSET_STATS_LIST_DENSITY,
                                  info->list_density);
}

void
bitset_stats_print (FILE *file, bool)
{
  if (!bitset_stats_info)
    return;
  fputs (_("Bitset statistics:\n\n"), file);
  if (bitset_stats_info->runs > 1)
    fprintf (file, _("Accumulated runs = %u\n"),
             (unsigned) bitset_stats_info->runs);
  for (int t = 0; t < BITSET_TYPE_NUM; t++)
    bitset_stats_print_1 (file, bitset_type_names[t],
                          &bitset_stats_info->types[t]);
}

void
bitset_stats_dump (FILE *file)
{
  bitset_stats_print (file, false);
}

void
debug_bitset_stats (void)
{
  bitset_stats_print (stderr, true);
}

static const char *
bitset_stats_file_name (const char *file_name)
{
  return file_name ? file_name : "bitset.dat";
}

// A missing file is the first run; every read counts one more run.
void
bitset_stats_read (const char *file_name)
{
  if (!bitset_stats_info)
    return;
  FILE *file = fopen (bitset_stats_file_name (file_name), "rb");
  if (file)
    {
      if (fread (&bitset_stats_info_data, sizeof bitset_stats_info_data, 1,
                 file) != 1)
        {
          if (ferror (file))
            perror (_("cannot read stats file"));
          else
            fputs (_("bad stats file size\n"), stderr);
        }
      if (fclose (file) != 0)
        perror (_("cannot read stats file"));
    }
  bitset_stats_info_data.runs++;
}

void
bitset_stats_write (const char *file_name)
{
  if (!bitset_stats_info)
    return;
  FILE *file = fopen (bitset_stats_file_name (file_name), "wb");
  if (!file)
    {
      perror (_("cannot open stats file for writing"));
      return;
    }
  if (fwrite (&bitset_stats_info_data, sizeof bitset_stats_info_data, 1,
              file) != 1)
    perror (_("cannot write stats file"));
  if (fclose (file) != 0)
    perror (_("cannot write stats file"));
}
