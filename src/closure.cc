// LR(0) closure of item sets.  Owns FDERIVES (per nonterminal, the rules
// whose first item enters a closure because of it) and `itemset`, from
// new_closure to free_closure.
#include "closure.hh"

#include <cstdio>
#include <cstdlib>

#include "bitset.hh"
#include "bitsetv.hh"
#include "derives.hh"
#include "getargs.hh"
#include "relation.hh"
#include "symtab.hh"
#include "xalloc.hh"

item_number *itemset = nullptr;
size_t nitemset = 0;

// Scratch of one closure call: the rules entering it.
static bitset ruleset = nullptr;
// Row A - ntokens: the rules whose first item belongs to the closure of an
// item whose dot stands before A.
static bitsetv fderives = nullptr;
// Row A - ntokens: the nonterminals that can begin A (A included); only
// while new_closure runs.
static bitsetv firsts = nullptr;

// FDERIVES again, as the first items of the rules of each row, ascending:
// FDERIVES_ITEMS[FDERIVES_START[A - ntokens] .. FDERIVES_START[A - ntokens
// + 1]).  Most kernels have a single nonterminal after their dots, and
// their closure is then a merge of the kernel with one such list, with no
// walk over a set of nrules bits.  Made only while the lists take no more
// room than a few items per item, null otherwise.
static size_t *fderives_start = nullptr;
static item_number *fderives_items = nullptr;

static bitset
FDERIVES (symbol_number var)
{
  return fderives[var - ntokens];
}

static bitset
FIRSTS (symbol_number var)
{
  return firsts[var - ntokens];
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

static void
print_firsts (void)
{
  fputs ("FIRSTS\n", stderr);
  for (symbol_number i = ntokens; i < nsyms; ++i)
    {
      fprintf (stderr, "  %s firsts\n", symbols[i]->tag);
      bitset_iterator iter;
      bitset_bindex j;
      BITSET_FOR_EACH (iter, FIRSTS (i), j, 0)
        fprintf (stderr, "    %s\n", symbols[j + ntokens]->tag);
    }
  fputs ("\n\n", stderr);
}

static void
print_fderives (void)
{
  fputs ("FDERIVES\n", stderr);
  for (symbol_number i = ntokens; i < nsyms; ++i)
    {
      fprintf (stderr, "  %s derives\n", symbols[i]->tag);
      bitset_iterator iter;
      bitset_bindex r;
      BITSET_FOR_EACH (iter, FDERIVES (i), r, 0)
        {
          fprintf (stderr, "    %3d ", int (r));
          rule_rhs_print (&rules[r], stderr);
          fputc ('\n', stderr);
        }
    }
  fputs ("\n\n", stderr);
}

// FIRSTS: A begins with B when some rule of A starts with B; then closed
// reflexively and transitively.  Only a rule's first symbol counts: the
// LR(0) closure does not look past a nullable symbol.  The closure runs
// over the relation of direct firsts with the digraph algorithm, linear in
// its edges, where the matrix form tests every pair of nonterminals for
// every pivot: a grammar can have tens of thousands of nonterminals (one
// per mid-rule action).
static void
set_firsts (void)
{
  firsts = bitsetv_create (nvars, nvars, BITSET_ATTR_FIXED);
  relation edges = XNMALLOC (nvars ? nvars : 1, relation_nodes);

  for (symbol_number i = ntokens; i < nsyms; ++i)
    {
      size_t nrules_of_i = 0;
      for (rule **rp = derives[i - ntokens]; *rp; ++rp)
        ++nrules_of_i;
      relation_nodes succ = XNMALLOC (nrules_of_i + 1, relation_node);
      size_t nsucc = 0;
      for (rule **rp = derives[i - ntokens]; *rp; ++rp)
        {
          item_number sym = (*rp)->rhs[0];
          if (sym >= ntokens && !bitset_test (FIRSTS (i), sym - ntokens))
            {
              bitset_set (FIRSTS (i), sym - ntokens);
              succ[nsucc++] = sym - ntokens;
            }
        }
      succ[nsucc] = RELATION_NODE_END;
      edges[i - ntokens] = succ;
    }

  if (trace_flag & trace_sets)
    bitsetv_matrix_dump (stderr, "RTC: Firsts Input", firsts);
  for (symbol_number i = 0; i < nvars; ++i)
    bitset_set (firsts[i], i);
  relation_digraph (edges, nvars, &firsts);
  if (trace_flag & trace_sets)
    {
      bitsetv_matrix_dump (stderr, "RTC: Firsts Output", firsts);
      print_firsts ();
    }

  for (symbol_number i = 0; i < nvars; ++i)
    free (edges[i]);
  free (edges);
}

// FDERIVES (A) is the union of the rules of every B in FIRSTS (A).
static void
set_fderives (void)
{
  set_firsts ();

  fderives = bitsetv_create (nvars, nrules, BITSET_ATTR_FIXED);

  for (symbol_number i = ntokens; i < nsyms; ++i)
    {
      bitset_iterator iter;
      bitset_bindex j;
      BITSET_FOR_EACH (iter, FIRSTS (i), j, 0)
        for (rule **rp = derives[j]; *rp; ++rp)
          bitset_set (FDERIVES (i), (*rp)->number);
    }

  if (trace_flag & trace_sets)
    print_fderives ();

  bitsetv_free (firsts);
  firsts = nullptr;

  size_t total = 0;
  for (symbol_number i = 0; i < nvars; ++i)
    total += bitset_count (fderives[i]);
  if (total <= 4 * size_t (nritems) + 1024)
    {
      fderives_start = XNMALLOC (size_t (nvars) + 1, size_t);
      fderives_items = XNMALLOC (total ? total : 1, item_number);
      size_t k = 0;
      for (symbol_number i = 0; i < nvars; ++i)
        {
          fderives_start[i] = k;
          bitset_iterator iter;
          bitset_bindex r;
          BITSET_FOR_EACH (iter, fderives[i], r, 0)
            fderives_items[k++] = rules[r].rhs - ritem;
        }
      fderives_start[nvars] = k;
    }
}

void
new_closure (unsigned n)
{
  itemset = XNMALLOC (n ? n : 1, item_number);
  ruleset = bitset_create (nrules, BITSET_ATTR_FIXED);
  set_fderives ();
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

  // The rules to add: none when no dot stands before a nonterminal (the
  // kernel is then its own closure), one FDERIVES row used in place when
  // a single nonterminal follows the dots, else the union in ruleset.
  symbol_number single = -1;
  bitset rules_added = nullptr;
  for (size_t c = 0; c < n; ++c)
    if (ritem[core[c]] >= ntokens)
      {
        bitset row = FDERIVES (ritem[core[c]]);
        if (!rules_added)
          {
            rules_added = row;
            single = ritem[core[c]] - ntokens;
          }
        else if (rules_added != row)
          {
            if (rules_added != ruleset)
              bitset_copy (ruleset, rules_added);
            bitset_or (ruleset, ruleset, row);
            rules_added = ruleset;
            single = -1;
          }
      }

  size_t c = 0;
  nitemset = 0;
  if (single >= 0 && fderives_items)
    for (size_t k = fderives_start[single]; k < fderives_start[single + 1];
         ++k)
      {
        item_number itemno = fderives_items[k];
        while (c < n && core[c] < itemno)
          itemset[nitemset++] = core[c++];
        itemset[nitemset++] = itemno;
      }
  else if (rules_added)
    {
      bitset_iterator iter;
      bitset_bindex ruleno;
      BITSET_FOR_EACH (iter, rules_added, ruleno, 0)
        {
          item_number itemno = rules[ruleno].rhs - ritem;
          while (c < n && core[c] < itemno)
            itemset[nitemset++] = core[c++];
          itemset[nitemset++] = itemno;
        }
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
  bitsetv_free (fderives);
  fderives = nullptr;
  free (fderives_start);
  fderives_start = nullptr;
  free (fderives_items);
  fderives_items = nullptr;
}
