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

// The closure of a kernel of one item with a nonterminal A after its dot
// is that item and the rules that A brings in, whatever the item: all such
// states have the same reductions and the same transitions but the one on
// A, whose kernel also holds the item with its dot moved over A.  Per A
// (index A - ntokens), the first such state processed, the position of its
// transition on A, and the items its closure without the kernel item gives
// the kernel on A: ON_A_ITEMS[ON_A_START[A] .. ON_A_START[A] + ON_A_COUNT[A]).
// A later state with such a kernel copies the first one's results and looks
// up only its transition on A; the successors it shares with the first one
// exist already, so the states are numbered as if it were processed in
// full.  Not used while tracing, so that the traces show every step.  The
// first state's reductions and transitions are kept here rather than
// reached through its record, which is long out of the caches.
static reductions **one_item_reductions = nullptr;
static transitions **one_item_transitions = nullptr;
static int *one_item_goto = nullptr;
static size_t *on_a_start = nullptr;
static size_t *on_a_count = nullptr;
static item_number *on_a_items = nullptr;
static size_t on_a_size = 0;
static size_t on_a_alloc = 0;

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
  one_item_reductions = static_cast<reductions **> (
    xcalloc (nvars ? nvars : 1, sizeof *one_item_reductions));
  one_item_transitions = XNMALLOC (nvars ? nvars : 1, transitions *);
  one_item_goto = XNMALLOC (nvars ? nvars : 1, int);
  on_a_start = XNMALLOC (nvars ? nvars : 1, size_t);
  on_a_count = XNMALLOC (nvars ? nvars : 1, size_t);
  state_hash_new ();
}

static void
free_storage (void)
{
  free (one_item_reductions);
  free (one_item_transitions);
  free (one_item_goto);
  free (on_a_start);
  free (on_a_count);
  free (on_a_items);
  one_item_reductions = nullptr;
  one_item_transitions = nullptr;
  one_item_goto = nullptr;
  on_a_start = on_a_count = nullptr;
  on_a_items = nullptr;
  on_a_size = on_a_alloc = 0;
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

// One pass over itemset gives both the reductions and the successor
// kernels.  The reductions are the rules that itemset completes, in
// ascending number since items follow rule order.  The successor kernel on
// a symbol X after a dot gathers the items with the dot moved over X,
// ascending.  Most successor kernels hold one item: the lookups of their
// states are started here, well before get_state needs them.
static void
save_reductions_and_new_itemsets (state *s)
{
  if (trace_flag & trace_automaton)
    fprintf (stderr, "Entering new_itemsets, state = %d\n", s->number);

  int count = 0;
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
          state_hash_prefetch_single (itemset[i] + 1);
        }
      else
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

// The state with the kernel gathered for SYM, made when it is new.
static state *
get_state (symbol_number sym, size_t core_size, const item_number *core)
{
  if (trace_flag & trace_automaton)
    fprintf (stderr, "Entering get_state, symbol = %d (%s)\n", sym,
             symbols[sym]->tag);

  state *s = state_hash_lookup (core_size, core);
  if (!s)
    s = state_list_append (sym, core_size, core);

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
  // The lookups wait on the kernel table: start them all first (those
  // of the kernels of one item were started with the kernels).
  for (int i = 0; i < nshifts; ++i)
    {
      symbol_number sym = shift_symbol[i];
      if (kernel_size[sym] != 1)
        state_hash_prefetch (kernel_size[sym], kernel_base[sym]);
    }
  for (int i = 0; i < nshifts; ++i)
    {
      symbol_number sym = shift_symbol[i];
      shiftset[i] = get_state (sym, kernel_size[sym], kernel_base[sym]);
    }
}

// The queue becomes `states`: every state was processed, so each has its
// transitions and its reductions, and stands at the index of its number.
static void
set_states (void)
{
  states = static_cast<state **> (xnrealloc (queue, nstates ? nstates : 1,
                                             sizeof *queue));
  queue = nullptr;
  queue_alloc = 0;
}

// The nonterminal after the dot of S's only kernel item, or -1.
static symbol_number
one_item_nonterminal (const state *s)
{
  if (s->nitems != 1 || ritem[s->items[0]] < ntokens)
    return -1;
  return ritem[s->items[0]];
}

// S, just processed in full, has a kernel of one item with A after its
// dot: keep what later states with such kernels can copy.
static void
one_item_model_set (state *s, symbol_number a)
{
  symbol_number v = a - ntokens;
  int pos = 0;
  while (shift_symbol[pos] != a)
    ++pos;
  one_item_reductions[v] = s->reductions;
  one_item_transitions[v] = s->transitions;
  one_item_goto[v] = pos;
  // The kernel on A without the item of S's own kernel.
  item_number own = s->items[0] + 1;
  on_a_start[v] = on_a_size;
  on_a_count[v] = 0;
  for (int k = 0; k < kernel_size[a]; ++k)
    if (kernel_base[a][k] != own)
      {
        if (on_a_size == on_a_alloc)
          on_a_items = static_cast<item_number *> (
            x2nrealloc (on_a_items, &on_a_alloc, sizeof *on_a_items));
        on_a_items[on_a_size++] = kernel_base[a][k];
        ++on_a_count[v];
      }
}

// S has a kernel of one item with A after its dot, and a model: copy its
// reductions and transitions, and find the successor on A.
static void
one_item_copy (state *s, symbol_number a)
{
  symbol_number v = a - ntokens;
  reductions *reds = one_item_reductions[v];
  state_reductions_set (s, reds->num, reds->rules);

  // The kernel on A: S's item moved over A, merged with the model's others.
  item_number own = s->items[0] + 1;
  const item_number *others = on_a_items + on_a_start[v];
  size_t nothers = on_a_count[v];
  item_number *core = kernel_base[a];
  size_t n = 0;
  size_t k = 0;
  for (; k < nothers && others[k] < own; ++k)
    core[n++] = others[k];
  core[n++] = own;
  for (; k < nothers; ++k)
    core[n++] = others[k];

  const transitions *trans = one_item_transitions[v];
  for (int j = 0; j < trans->num; ++j)
    shiftset[j] = trans->states[j];
  shiftset[one_item_goto[v]] = get_state (a, n, core);
  state_transitions_set (s, trans->num, shiftset);
}

void
generate_states (void)
{
  assert (nstates == 0 && !final_state);
  allocate_storage ();
  new_closure (nritems);

  item_number initial_core = 0;
  state_list_append (0, 1, &initial_core);
  bool tracing = trace_flag & (trace_automaton | trace_sets);

  for (state_number i = 0; i < nstates; ++i)
    {
      state *s = queue[i];
      // The record of a state two places on was made long ago: start
      // loading it, and the line of its kernel, which its size shares.
      if (i + 2 < nstates)
        {
          __builtin_prefetch (queue[i + 2]);
          __builtin_prefetch (queue[i + 2]->items);
        }
      if (trace_flag & trace_automaton)
        fprintf (stderr, "Processing state %d (reached by %s)\n", s->number,
                 symbols[s->accessing_symbol]->tag);
      symbol_number a = tracing ? -1 : one_item_nonterminal (s);
      if (a >= 0 && one_item_reductions[a - ntokens])
        {
          one_item_copy (s, a);
          continue;
        }
      closure (s->items, s->nitems);
      save_reductions_and_new_itemsets (s);
      append_states (s);
      state_transitions_set (s, nshifts, shiftset);
      if (a >= 0)
        one_item_model_set (s, a);
      for (int j = 0; j < nshifts; ++j)
        kernel_size[shift_symbol[j]] = 0;
    }

  free_closure ();
  free_storage ();
  set_states ();
}
