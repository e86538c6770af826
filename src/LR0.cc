// The LR(0) automaton: states discovered breadth first from the start
// state, each with its transitions (ascending accessing symbol) and its
// reductions (ascending rule number).  Fills `states`, `nstates` and
// `final_state`; the working storage lives only during generate_states.
#include "LR0.hh"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "closure.hh"
#include "getargs.hh"
#include "gram.hh"
#include "symtab.hh"
#include "xalloc.hh"

// The states in creation order, which is also number order: the queue of
// the breadth-first walk is this array and a read position in it.
static state **queue = nullptr;
static size_t queue_alloc = 0;

// Per symbol, the room for the kernel of the successor on it, and how much
// of that room the state being processed has filled.
static item_number **kernel_base = nullptr;
static item_number *kernel_items = nullptr;
static int *kernel_size = nullptr;

// The symbols after a dot in the state being processed, in order of first
// appearance until append_states sorts them; shiftset runs parallel.
static symbol_number *shift_symbol = nullptr;
static int nshifts = 0;
static state **shiftset = nullptr;

static rule **redset = nullptr;

// A bit per symbol, all clear between two states: append_states sorts a
// large set of shift symbols through it.
static uint64_t *shift_mark = nullptr;
static size_t shift_mark_words = 0;

// Most kernels hold a single item, which alone identifies the state: they
// are found by item number, without hashing (every state is still in the
// state table).  Indexed by item, up to the end of ritem.
static state **single_item_state = nullptr;

static state *
state_list_append (symbol_number sym, size_t core_size,
                   const item_number *core)
{
  state *s = state_new (sym, core_size, core);
  if (trace_flag & trace_automaton)
    fprintf (stderr, "state_list_append (state = %d, symbol = %d (%s))\n",
             s->number, sym, symbols[sym]->tag);
  if (size_t (s->number) == queue_alloc)
    queue = static_cast<state **> (x2nrealloc (queue, &queue_alloc,
                                               sizeof *queue));
  queue[s->number] = s;
  return s;
}

static void
allocate_storage (void)
{
  // A successor kernel on X holds one item per occurrence of X after a dot,
  // at most one per occurrence of X in the right-hand sides.
  size_t *symbol_count = static_cast<size_t *> (xcalloc (nsyms,
                                                         sizeof *symbol_count));
  size_t count = 0;
  for (rule_number r = 0; r < nrules; ++r)
    for (item_number *rhsp = rules[r].rhs; *rhsp >= 0; ++rhsp)
      {
        symbol_count[*rhsp]++;
        count++;
      }

  kernel_base = XNMALLOC (nsyms, item_number *);
  kernel_items = XNMALLOC (count ? count : 1, item_number);
  count = 0;
  for (symbol_number i = 0; i < nsyms; ++i)
    {
      kernel_base[i] = kernel_items + count;
      count += symbol_count[i];
    }
  free (symbol_count);

  kernel_size = static_cast<int *> (xcalloc (nsyms, sizeof *kernel_size));
  shift_symbol = XNMALLOC (nsyms, symbol_number);
  shiftset = XNMALLOC (nsyms, state *);
  shift_mark_words = (size_t (nsyms) + 63) / 64;
  shift_mark = XCALLOC (shift_mark_words, uint64_t);
  redset = XNMALLOC (nrules, rule *);

  // The items of useful rules may lie beyond nritems after the reduction.
  size_t nitem_positions = 0;
  for (rule_number r = 0; r < nrules; ++r)
    {
      size_t end = rules[r].rhs - ritem + rule_rhs_length (&rules[r]) + 1;
      if (nitem_positions < end)
        nitem_positions = end;
    }
  single_item_state = static_cast<state **> (
    xcalloc (nitem_positions, sizeof *single_item_state));
  state_hash_new ();
}

static void
free_storage (void)
{
  free (single_item_state);
  single_item_state = nullptr;
  free (redset);
  free (shiftset);
  free (shift_mark);
  shift_mark = nullptr;
  shift_mark_words = 0;
  free (shift_symbol);
  free (kernel_size);
  free (kernel_items);
  free (kernel_base);
  redset = nullptr;
  shiftset = nullptr;
  shift_symbol = nullptr;
  kernel_size = nullptr;
  kernel_items = nullptr;
  kernel_base = nullptr;
  state_hash_free ();
}

// The rules that itemset completes, in ascending number since items
// follow rule order.
static void
save_reductions (state *s)
{
  int count = 0;
  for (size_t i = 0; i < nitemset; ++i)
    {
      item_number item = ritem[itemset[i]];
      if (item_number_is_rule_number (item))
        {
          rule_number r = item_number_as_rule_number (item);
          redset[count++] = &rules[r];
          if (r == 0)
            {
              assert (!final_state);
              final_state = s;
            }
        }
    }
  state_reductions_set (s, count, redset);
}

// Gather, per symbol after a dot in itemset, the kernel of the successor:
// the items with the dot moved over that symbol, ascending.
static void
new_itemsets (state *s)
{
  if (trace_flag & trace_automaton)
    fprintf (stderr, "Entering new_itemsets, state = %d\n", s->number);

  nshifts = 0;
  for (size_t i = 0; i < nitemset; ++i)
    {
      item_number item = ritem[itemset[i]];
      if (item_number_is_symbol_number (item))
        {
          symbol_number sym = item_number_as_symbol_number (item);
          if (!kernel_size[sym])
            shift_symbol[nshifts++] = sym;
          kernel_base[sym][kernel_size[sym]++] = itemset[i] + 1;
        }
    }
}

// The state with the kernel gathered for SYM, made when it is new.
static state *
get_state (symbol_number sym, size_t core_size, const item_number *core)
{
  if (trace_flag & trace_automaton)
    fprintf (stderr, "Entering get_state, symbol = %d (%s)\n", sym,
             symbols[sym]->tag);

  state *s = core_size == 1 ? single_item_state[core[0]]
                            : state_hash_lookup (core_size, core);
  if (!s)
    {
      s = state_list_append (sym, core_size, core);
      if (core_size == 1)
        single_item_state[core[0]] = s;
    }

  if (trace_flag & trace_automaton)
    fprintf (stderr, "Exiting get_state => %d\n", s->number);
  return s;
}

// The successors in ascending accessing symbol, so that new ones are
// numbered in that order and token shifts precede gotos.
static void
append_states (state *s)
{
  if (trace_flag & trace_automaton)
    fprintf (stderr, "Entering append_states, state = %d\n", s->number);

  // Insertion sort for the usual few symbols, mostly in order already.  A
  // state of a dense grammar can have thousands: when they fill the
  // symbols densely enough, marking them in a bit map and reading it back
  // in order beats comparison sorting.
  if (nshifts > 32 && size_t (nshifts) * 8 >= shift_mark_words)
    {
      for (int i = 0; i < nshifts; ++i)
        shift_mark[shift_symbol[i] / 64] |= uint64_t (1)
                                            << (shift_symbol[i] % 64);
      int k = 0;
      for (size_t w = 0; w < shift_mark_words; ++w)
        for (uint64_t word = shift_mark[w]; word; word &= word - 1)
          shift_symbol[k++] = symbol_number (w * 64 + __builtin_ctzll (word));
      for (int i = 0; i < nshifts; ++i)
        shift_mark[shift_symbol[i] / 64] = 0;
    }
  else if (nshifts > 32)
    std::sort (shift_symbol, shift_symbol + nshifts);
  else
    for (int i = 1; i < nshifts; ++i)
      {
        symbol_number sym = shift_symbol[i];
        int j = i;
        for (; 0 < j && sym < shift_symbol[j - 1]; --j)
          shift_symbol[j] = shift_symbol[j - 1];
        shift_symbol[j] = sym;
      }
  for (int i = 0; i < nshifts; ++i)
    {
      symbol_number sym = shift_symbol[i];
      shiftset[i] = get_state (sym, kernel_size[sym], kernel_base[sym]);
    }
}

static void
set_states (void)
{
  states = static_cast<state **> (xcalloc (nstates, sizeof *states));
  for (state_number i = 0; i < nstates; ++i)
    {
      state *s = queue[i];
      if (!s->transitions)
        state_transitions_set (s, 0, nullptr);
      if (!s->reductions)
        state_reductions_set (s, 0, nullptr);
      states[s->number] = s;
    }
  free (queue);
  queue = nullptr;
  queue_alloc = 0;
}

void
generate_states (void)
{
  assert (nstates == 0 && !final_state);
  allocate_storage ();
  new_closure (nritems);

  item_number initial_core = 0;
  state_list_append (0, 1, &initial_core);

  for (state_number i = 0; i < nstates; ++i)
    {
      state *s = queue[i];
      if (trace_flag & trace_automaton)
        fprintf (stderr, "Processing state %d (reached by %s)\n", s->number,
                 symbols[s->accessing_symbol]->tag);
      closure (s->items, s->nitems);
      save_reductions (s);
      new_itemsets (s);
      append_states (s);
      state_transitions_set (s, nshifts, shiftset);
      for (int j = 0; j < nshifts; ++j)
        kernel_size[shift_symbol[j]] = 0;
    }

  free_closure ();
  free_storage ();
  set_states ();
}
