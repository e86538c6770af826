// LR(0) closure of item sets.  Owns FDERIVES (per nonterminal, the rules
// whose first item enters a closure because of it) and `itemset`, from
// new_closure to free_closure.
#include "closure.hh"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "bitset.hh"
#include "bitsetv.hh"
#include "derives.hh"
#include "getargs.hh"
#include "symtab.hh"
#include "xalloc.hh"

item_number *itemset = nullptr;
size_t nitemset = 0;

// One row of FDERIVES: the first items of its rules, ascending, in ITEMS
// (NITEMS of them), or, when that list would take more room than a set of
// nrules bits, the rules in DENSE.  Most rows hold a few rules out of
// tens of thousands, so the lists keep FDERIVES linear in the grammar
// where a matrix of nonterminals by rules grows with its square.
struct fderives_row
{
  item_number *items;
  size_t nitems;
  bitset dense;
};

// The rows, one per strongly connected component of the relation "A's
// rules can start with B" (the members of a component have the same
// FDERIVES), and the row of each nonterminal A at ROW_OF[A - ntokens].
static fderives_row *fderives_rows = nullptr;
static int nfderives_rows = 0;
static int *row_of = nullptr;

// Scratch of one closure call: the rules entering it, as a set of rules
// when a dense row takes part, else as a list of first items.
static bitset ruleset = nullptr;
static item_number *rule_items = nullptr;
// Per row, the last closure call that took it (rows can repeat in a
// kernel), and the number of that call.
static unsigned *row_seen = nullptr;
static unsigned closure_count = 0;
// The distinct rows of the kernel of one closure call.
static int *kernel_rows = nullptr;

// A list row costs an item per rule; a dense one nrules bits.
static bool
row_is_sparse (size_t nrules_in_row)
{
  return nrules_in_row * sizeof (item_number) * CHAR_BIT <= size_t (nrules);
}

static item_number
rule_first_item (rule_number r)
{
  return rules[r].rhs - ritem;
}

// The rule of an item: the one whose end item follows it.
static rule_number
item_rule (item_number i)
{
  while (ritem[i] >= 0)
    ++i;
  return item_number_as_rule_number (ritem[i]);
}

static void
closure_print (const char *title, const item_number *array, size_t size)
{
  fprintf (stderr, "Closure: %s\n", title);
  for (size_t i = 0; i < size; ++i)
    {
      fprintf (stderr, "  %2d: .", array[i]);
      item_number *rp;
      for (rp = &ritem[array[i]]; *rp >= 0; ++rp)
        fprintf (stderr, " %s", symbols[*rp]->tag);
      fprintf (stderr, "  (rule %d)\n", item_number_as_rule_number (*rp));
    }
  fputs ("\n\n", stderr);
}

// The first symbol of rule R when it is a nonterminal, else -1.
static symbol_number
first_nonterminal (const rule *r)
{
  return r->rhs[0] >= ntokens ? symbol_number (r->rhs[0]) : -1;
}

// The trace of FIRSTS, the nonterminals that can begin each nonterminal
// (itself included), as the matrix of direct firsts, its reflexive and
// transitive closure, and the lists.  Only the trace needs FIRSTS whole:
// a matrix of nonterminals by nonterminals.
static void
print_firsts (void)
{
  bitsetv firsts = bitsetv_create (nvars, nvars, BITSET_ATTR_FIXED);
  for (symbol_number i = ntokens; i < nsyms; ++i)
    for (rule **rp = derives[i - ntokens]; *rp; ++rp)
      {
        symbol_number sym = first_nonterminal (*rp);
        if (sym >= 0)
          bitset_set (firsts[i - ntokens], sym - ntokens);
      }
  bitsetv_matrix_dump (stderr, "RTC: Firsts Input", firsts);
  bitsetv_reflexive_transitive_closure (firsts);
  bitsetv_matrix_dump (stderr, "RTC: Firsts Output", firsts);

  fputs ("FIRSTS\n", stderr);
  for (symbol_number i = ntokens; i < nsyms; ++i)
    {
      fprintf (stderr, "  %s firsts\n", symbols[i]->tag);
      bitset_iterator iter;
      bitset_bindex j;
      BITSET_FOR_EACH (iter, firsts[i - ntokens], j, 0)
        fprintf (stderr, "    %s\n", symbols[j + ntokens]->tag);
    }
  fputs ("\n\n", stderr);
  bitsetv_free (firsts);
}

static void
print_fderives (void)
{
  fputs ("FDERIVES\n", stderr);
  for (symbol_number i = ntokens; i < nsyms; ++i)
    {
      fprintf (stderr, "  %s derives\n", symbols[i]->tag);
      const fderives_row *row = &fderives_rows[row_of[i - ntokens]];
      auto print = [] (rule_number r) {
        fprintf (stderr, "    %3d ", r);
        rule_rhs_print (&rules[r], stderr);
        fputc ('\n', stderr);
      };
      if (row->dense)
        {
          bitset_iterator iter;
          bitset_bindex r;
          BITSET_FOR_EACH (iter, row->dense, r, 0)
            print (rule_number (r));
        }
      else
        for (size_t k = 0; k < row->nitems; ++k)
          print (item_rule (row->items[k]));
    }
  fputs ("\n\n", stderr);
}

// Copy the items of the list rows ROWS[0 .. NROWS) to ITEMS + N, and sort
// ITEMS[0 ..] with the repeats dropped; return their number.
static size_t
rows_items_merge (const int *rows, size_t nrows, item_number *items, size_t n)
{
  for (size_t k = 0; k < nrows; ++k)
    {
      const fderives_row *r = &fderives_rows[rows[k]];
      n = std::copy (r->items, r->items + r->nitems, items + n) - items;
    }
  std::sort (items, items + n);
  return std::unique (items, items + n) - items;
}

// Add to SET the rules of the rows ROWS[0 .. NROWS).
static void
rows_rules_add (bitset set, const int *rows, size_t nrows)
{
  for (size_t k = 0; k < nrows; ++k)
    {
      const fderives_row *r = &fderives_rows[rows[k]];
      if (r->dense)
        bitset_or (set, set, r->dense);
      else
        for (size_t i = 0; i < r->nitems; ++i)
          bitset_set (set, item_rule (r->items[i]));
    }
}

// Make the row of the component whose members are MEMBERS[0 .. NMEMBERS),
// nonterminals less ntokens, from their own rules and the rows of the
// components their rules can start with, which are made already.  SEEN
// (per row, zero on entry and on exit) keeps each such row once.
static void
fderives_row_make (const int *members, size_t nmembers, bool *seen,
                   int *succ_rows)
{
  size_t nsucc = 0;
  size_t total = 0;
  for (size_t m = 0; m < nmembers; ++m)
    for (rule **rp = derives[members[m]]; *rp; ++rp)
      {
        ++total;
        symbol_number sym = first_nonterminal (*rp);
        if (sym < 0)
          continue;
        int row = row_of[sym - ntokens];
        if (row >= 0 && !seen[row])
          {
            seen[row] = true;
            succ_rows[nsucc++] = row;
            const fderives_row *succ = &fderives_rows[row];
            total += succ->dense ? nrules : succ->nitems;
          }
      }
  for (size_t k = 0; k < nsucc; ++k)
    seen[succ_rows[k]] = false;

  fderives_row *res = &fderives_rows[nfderives_rows];
  *res = { nullptr, 0, nullptr };
  if (row_is_sparse (total))
    {
      // A list small enough to sort, with the repeats dropped.
      item_number *items = XNMALLOC (total ? total : 1, item_number);
      size_t n = 0;
      for (size_t m = 0; m < nmembers; ++m)
        for (rule **rp = derives[members[m]]; *rp; ++rp)
          items[n++] = rule_first_item ((*rp)->number);
      n = rows_items_merge (succ_rows, nsucc, items, n);
      res->items = static_cast<item_number *> (
        xnrealloc (items, n ? n : 1, sizeof *items));
      res->nitems = n;
    }
  else
    {
      bitset set = bitset_create (nrules, BITSET_ATTR_FIXED);
      for (size_t m = 0; m < nmembers; ++m)
        for (rule **rp = derives[members[m]]; *rp; ++rp)
          bitset_set (set, (*rp)->number);
      rows_rules_add (set, succ_rows, nsucc);
      size_t n = bitset_count (set);
      if (row_is_sparse (n))
        {
          res->items = XNMALLOC (n ? n : 1, item_number);
          bitset_iterator iter;
          bitset_bindex r;
          BITSET_FOR_EACH (iter, set, r, 0)
            res->items[res->nitems++] = rule_first_item (rule_number (r));
          bitset_free (set);
        }
      else
        res->dense = set;
    }
  for (size_t m = 0; m < nmembers; ++m)
    row_of[members[m]] = nfderives_rows;
  ++nfderives_rows;
}

// FDERIVES (A) holds the rules of every B that can begin A: B is A, or a
// rule of A starts with a nonterminal C and B can begin C.  Only a rule's
// first symbol counts: the LR(0) closure does not look past a nullable
// symbol.  The relation "a rule of A starts with C" is walked with
// Tarjan's strongly-connected-components search, which finishes each
// component after every component it reaches; the members of a component
// share one row, made from their rules and the rows of the components
// below.  The search keeps an explicit stack: its depth can reach the
// number of nonterminals.
static void
set_fderives (void)
{
  if (trace_flag & trace_sets)
    print_firsts ();

  fderives_rows = XNMALLOC (nvars ? nvars : 1, fderives_row);
  nfderives_rows = 0;
  row_of = XNMALLOC (nvars ? nvars : 1, int);
  for (int i = 0; i < nvars; ++i)
    row_of[i] = -1;

  // Tarjan's numbering: the order of discovery, and the lowest number
  // reachable; 0 means undiscovered.  STACK holds the nodes of the
  // components not yet finished, FRAMES the walk: a node and the rule of
  // it whose first symbol is examined next.
  int *number = XCALLOC (nvars ? nvars : 1, int);
  int *low = XNMALLOC (nvars ? nvars : 1, int);
  int *stack = XNMALLOC (nvars ? nvars : 1, int);
  struct frame
  {
    int node;
    rule **next;
  };
  frame *frames = XNMALLOC (nvars ? nvars : 1, frame);
  bool *seen = XCALLOC (nvars ? nvars : 1, bool);
  int *succ_rows = XNMALLOC (nvars ? nvars : 1, int);
  int count = 0;
  int top = 0;

  for (int start = 0; start < nvars; ++start)
    {
      if (number[start])
        continue;
      int nframes = 0;
      number[start] = low[start] = ++count;
      stack[top++] = start;
      frames[nframes++] = { start, derives[start] };
      while (nframes)
        {
          frame *f = &frames[nframes - 1];
          if (*f->next)
            {
              symbol_number sym = first_nonterminal (*f->next++);
              if (sym < 0)
                continue;
              int succ = sym - ntokens;
              if (!number[succ])
                {
                  number[succ] = low[succ] = ++count;
                  stack[top++] = succ;
                  frames[nframes++] = { succ, derives[succ] };
                }
              else if (row_of[succ] < 0 && number[succ] < low[f->node])
                // On the stack: in the component being built.
                low[f->node] = number[succ];
              continue;
            }
          int node = f->node;
          --nframes;
          if (nframes && low[node] < low[frames[nframes - 1].node])
            low[frames[nframes - 1].node] = low[node];
          if (low[node] == number[node])
            {
              int first = top;
              while (stack[first - 1] != node)
                --first;
              --first;
              fderives_row_make (stack + first, top - first, seen, succ_rows);
              top = first;
            }
        }
    }

  free (number);
  free (low);
  free (stack);
  free (frames);
  free (seen);
  free (succ_rows);

  if (trace_flag & trace_sets)
    print_fderives ();
}

void
new_closure (unsigned n)
{
  itemset = XNMALLOC (n ? n : 1, item_number);
  ruleset = bitset_create (nrules, BITSET_ATTR_FIXED);
  rule_items = XNMALLOC (nrules ? nrules : 1, item_number);
  set_fderives ();
  row_seen = XCALLOC (nfderives_rows ? nfderives_rows : 1, unsigned);
  kernel_rows = XNMALLOC (nfderives_rows ? nfderives_rows : 1, int);
  closure_count = 0;
}

// The closure of a kernel is the kernel plus the first item of every rule
// in the union of FDERIVES over the nonterminals after its dots.  Rules
// keep the order of their items in ritem, so merging the kernel with the
// first items of those rules in rule order yields ascending items.
void
closure (const item_number *core, size_t n)
{
  if (trace_flag & trace_sets)
    closure_print ("input", core, n);

  // The distinct rows of the nonterminals after the dots, and whether
  // their union can be a sorted list.
  if (++closure_count == 0)
    {
      std::fill (row_seen, row_seen + nfderives_rows, 0);
      closure_count = 1;
    }
  size_t nrows = 0;
  size_t total = 0;
  bool dense = false;
  for (size_t c = 0; c < n; ++c)
    if (ritem[core[c]] >= ntokens)
      {
        int row = row_of[ritem[core[c]] - ntokens];
        if (row_seen[row] != closure_count)
          {
            row_seen[row] = closure_count;
            kernel_rows[nrows++] = row;
            const fderives_row *r = &fderives_rows[row];
            dense |= r->dense != nullptr;
            total += r->nitems;
          }
      }
  // Sorting the lists beats a pass over a set of nrules bits only while
  // they are short.
  if (nrows > 1 && !dense && !row_is_sparse (total))
    dense = true;

  // The first items to add, ascending: a row used in place, or the sorted
  // union of several lists in rule_items, or a set of rules in ruleset.
  const item_number *items = nullptr;
  size_t nitems = 0;
  const bitset *set = nullptr;
  if (nrows == 1)
    {
      const fderives_row *r = &fderives_rows[kernel_rows[0]];
      if (r->dense)
        set = &r->dense;
      else
        {
          items = r->items;
          nitems = r->nitems;
        }
    }
  else if (nrows && !dense)
    {
      nitems = rows_items_merge (kernel_rows, nrows, rule_items, 0);
      items = rule_items;
    }
  else if (nrows)
    {
      bitset_zero (ruleset);
      rows_rules_add (ruleset, kernel_rows, nrows);
      set = &ruleset;
    }

  size_t c = 0;
  nitemset = 0;
  auto add = [&] (item_number itemno) {
    while (c < n && core[c] < itemno)
      itemset[nitemset++] = core[c++];
    itemset[nitemset++] = itemno;
  };
  for (size_t k = 0; k < nitems; ++k)
    add (items[k]);
  if (set)
    {
      bitset_iterator iter;
      bitset_bindex ruleno;
      BITSET_FOR_EACH (iter, *set, ruleno, 0)
        add (rule_first_item (rule_number (ruleno)));
    }
  while (c < n)
    itemset[nitemset++] = core[c++];

  if (trace_flag & trace_sets)
    closure_print ("output", itemset, nitemset);
}

void
free_closure (void)
{
  free (itemset);
  itemset = nullptr;
  bitset_free (ruleset);
  ruleset = nullptr;
  free (rule_items);
  rule_items = nullptr;
  for (int i = 0; i < nfderives_rows; ++i)
    {
      free (fderives_rows[i].items);
      if (fderives_rows[i].dense)
        bitset_free (fderives_rows[i].dense);
    }
  free (fderives_rows);
  fderives_rows = nullptr;
  nfderives_rows = 0;
  free (row_of);
  row_of = nullptr;
  free (row_seen);
  row_seen = nullptr;
  free (kernel_rows);
  kernel_rows = nullptr;
}
