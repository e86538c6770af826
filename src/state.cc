// Automaton states: constructors of states and of their transitions,
// reductions and explicit errors; the kernel hash table; the removal of
// unreachable states.  Owns `states` and every state until states_free.
#include "state.hh"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "print-xml.hh"
#include "system.hh"
#include "xalloc.hh"

state **states = nullptr;
state_number nstates = 0;
state *final_state = nullptr;

/*-------------------------------------------.
| Transitions, reductions, explicit errors.  |
`-------------------------------------------*/

transitions *
transitions_new (int num, state **dst)
{
  size_t bytes = offsetof (transitions, states) + num * sizeof *dst;
  transitions *res = static_cast<transitions *> (xmalloc (bytes));
  res->num = num;
  if (num)
    memcpy (res->states, dst, num * sizeof *dst);
  return res;
}

state *
transitions_to (transitions *shifts, symbol_number sym)
{
  for (int j = 0;; j++)
    {
      assert (j < shifts->num);
      if (TRANSITION_SYMBOL (shifts, j) == sym)
        return shifts->states[j];
    }
}

errs *
errs_new (int num, symbol **tokens)
{
  size_t bytes = offsetof (errs, symbols) + num * sizeof *tokens;
  errs *res = static_cast<errs *> (xmalloc (bytes));
  res->num = num;
  if (num)
    memcpy (res->symbols, tokens, num * sizeof *tokens);
  return res;
}

reductions *
reductions_new (int num, rule **reds)
{
  size_t bytes = offsetof (reductions, rules) + num * sizeof *reds;
  reductions *res = static_cast<reductions *> (xmalloc (bytes));
  res->num = num;
  if (num)
    memcpy (res->rules, reds, num * sizeof *reds);
  res->lookahead_tokens = nullptr;
  return res;
}

/*---------.
| States.  |
`---------*/

static state *
state_alloc (symbol_number sym, size_t nitems, const item_number *core)
{
  assert (nstates < STATE_NUMBER_MAXIMUM);
  size_t bytes = offsetof (state, items) + nitems * sizeof *core;
  state *res = static_cast<state *> (xmalloc (bytes));
  res->number = nstates++;
  res->accessing_symbol = sym;
  res->transitions = nullptr;
  res->reductions = nullptr;
  res->errs = nullptr;
  res->state_list = nullptr;
  res->consistent = false;
  res->solved_conflicts = nullptr;
  res->solved_conflicts_xml = nullptr;
  res->nitems = nitems;
  if (nitems)
    memcpy (res->items, core, nitems * sizeof *core);
  return res;
}

state *
state_new (symbol_number sym, size_t nitems, const item_number *core)
{
  state *res = state_alloc (sym, nitems, core);
  state_hash_insert (res);
  return res;
}

state *
state_new_isocore (const state *s)
{
  state *res = state_alloc (s->accessing_symbol, s->nitems, s->items);
  res->consistent = s->consistent;
  if (s->transitions)
    state_transitions_set (res, s->transitions->num, s->transitions->states);
  if (s->reductions)
    state_reductions_set (res, s->reductions->num, s->reductions->rules);
  return res;
}

void
state_free (state *s)
{
  free (s->transitions);
  free (s->reductions);
  free (s->errs);
  free (s);
}

void
state_transitions_set (state *s, int num, state **dst)
{
  assert (!s->transitions);
  s->transitions = transitions_new (num, dst);
}

void
state_reductions_set (state *s, int num, rule **reds)
{
  assert (!s->reductions);
  s->reductions = reductions_new (num, reds);
}

void
state_errs_set (state *s, int num, symbol **tokens)
{
  assert (!s->errs);
  s->errs = errs_new (num, tokens);
}

int
state_reduction_find (const state *s, const rule *r)
{
  const reductions *reds = s->reductions;
  for (int i = 0; i < reds->num; ++i)
    if (reds->rules[i] == r)
      return i;
  return -1;
}

/*-------------------------.
| Lookahead-set printers.  |
`-------------------------*/

// R's lookahead set in S, or null when S has none or does not reduce R.
static bitset
state_rule_lookahead_tokens (const state *s, const rule *r)
{
  const reductions *reds = s->reductions;
  if (!reds || !reds->lookahead_tokens)
    return nullptr;
  int red = state_reduction_find (s, r);
  return red == -1 ? nullptr : reds->lookahead_tokens[red];
}

void
state_rule_lookahead_tokens_print (const state *s, const rule *r, FILE *out)
{
  bitset la = state_rule_lookahead_tokens (s, r);
  if (!la)
    return;
  const char *sep = "";
  bitset_iterator biter;
  bitset_bindex k;
  fputs ("  [", out);
  BITSET_FOR_EACH (biter, la, k, 0)
    {
      fprintf (out, "%s%s", sep, symbols[k]->tag);
      sep = ", ";
    }
  fputc (']', out);
}

void
state_rule_lookahead_tokens_print_xml (const state *s, const rule *r,
                                       FILE *out, int level)
{
  bitset la = state_rule_lookahead_tokens (s, r);
  if (!la)
    return;
  bitset_iterator biter;
  bitset_bindex k;
  xml_puts (out, level, "<lookaheads>");
  BITSET_FOR_EACH (biter, la, k, 0)
    xml_printf (out, level + 1, "<symbol>%s</symbol>",
                xml_escape (symbols[k]->tag));
  xml_puts (out, level, "</lookaheads>");
}

/*---------------------------------------------------------------.
| The kernel table.  Equal kernels (same items, same order) are   |
| one state.  It is only looked up, never walked: its hash order  |
| shows nowhere.  Open addressing over slots that keep each       |
| kernel's hash, size and a copy of its items, so that a lookup   |
| compares kernels without loading the state records.             |
`---------------------------------------------------------------*/

struct kernel_entry
{
  uint64_t hash;
  size_t items;   // position of the copy in kernel_copies
  size_t size;
  state *s;       // null for a free slot
};
static kernel_entry *kernel_table = nullptr;
static size_t kernel_table_size = 0;  // a power of two
static size_t kernel_table_used = 0;
static item_number *kernel_copies = nullptr;
static size_t kernel_copies_used = 0;
static size_t kernel_copies_alloc = 0;

// A multiplicative mix of the kernel's items: a plain sum sends kernels
// like {i, j + 1} and {i + 1, j}, frequent in large grammars, to one
// slot.
static uint64_t
kernel_hash (size_t n, const item_number *core)
{
  uint64_t h = n;
  for (size_t i = 0; i < n; ++i)
    h = (h ^ uint64_t (uint32_t (core[i]))) * 0x9e3779b97f4a7c15ULL;
  return h ^ (h >> 29);
}

// The slot of the kernel CORE of N items and hash H: its entry, or the
// free slot where it belongs.
static kernel_entry *
kernel_slot (uint64_t h, size_t n, const item_number *core)
{
  size_t mask = kernel_table_size - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask)
    {
      kernel_entry *e = &kernel_table[i];
      if (!e->s
          || (e->hash == h && e->size == n
              && (!n
                  || !memcmp (kernel_copies + e->items, core,
                              n * sizeof *core))))
        return e;
    }
}

static void
kernel_table_grow (void)
{
  kernel_entry *old = kernel_table;
  size_t old_size = kernel_table_size;
  kernel_table_size = old_size ? 2 * old_size : 1024;
  kernel_table = static_cast<kernel_entry *> (
    xcalloc (kernel_table_size, sizeof *kernel_table));
  for (size_t i = 0; i < old_size; ++i)
    if (old[i].s)
      *kernel_slot (old[i].hash, old[i].size, kernel_copies + old[i].items)
        = old[i];
  free (old);
}

void
state_hash_new (void)
{
  kernel_table_grow ();
}

void
state_hash_free (void)
{
  free (kernel_table);
  kernel_table = nullptr;
  kernel_table_size = kernel_table_used = 0;
  free (kernel_copies);
  kernel_copies = nullptr;
  kernel_copies_used = kernel_copies_alloc = 0;
}

void
state_hash_insert (state *s)
{
  uint64_t h = kernel_hash (s->nitems, s->items);
  kernel_entry *e = kernel_slot (h, s->nitems, s->items);
  // A kernel already there keeps its state.
  if (e->s)
    return;
  while (kernel_copies_alloc - kernel_copies_used < s->nitems)
    kernel_copies = static_cast<item_number *> (x2nrealloc (
      kernel_copies, &kernel_copies_alloc, sizeof *kernel_copies));
  if (s->nitems)
    memcpy (kernel_copies + kernel_copies_used, s->items,
            s->nitems * sizeof *s->items);
  *e = { h, kernel_copies_used, s->nitems, s };
  kernel_copies_used += s->nitems;
  if (2 * ++kernel_table_used > kernel_table_size)
    kernel_table_grow ();
}

state *
state_hash_lookup (size_t nitems, const item_number *core)
{
  return kernel_slot (kernel_hash (nitems, core), nitems, core)->s;
}

/*----------------------------------------------------------------.
| Removal of the states that no enabled transition reaches.  The  |
| search keeps its own stack: its depth can reach nstates.        |
`----------------------------------------------------------------*/

// Mark T, reached by an enabled transition; a state the walk in state
// order has already passed goes on STACK instead.
static inline void
state_reach (bitset reachable, state *t, state_number passed,
             state **stack, size_t *height)
{
  if (t && !bitset_test (reachable, t->number))
    {
      bitset_set (reachable, t->number);
      if (t->number < passed)
        stack[(*height)++] = t;
    }
}

// States are numbered in the order they were found, nearly always after
// the state that found them, so one walk in state order marks almost all
// of them, with the targets fetched ahead; a target marked behind the walk
// is finished by a search from it.
static void
state_record_reachable_states (bitset reachable)
{
  state **stack = XNMALLOC (nstates ? nstates : 1, state *);
  size_t height = 0;
  bitset_set (reachable, 0);
  for (state_number i = 0; i < nstates; ++i)
    {
      state_prefetch_ahead (i);
      if (!bitset_test (reachable, i))
        continue;
      if (const transitions *trans = states[i]->transitions)
        for (int k = 0; k < trans->num; ++k)
          state_reach (reachable, trans->states[k], i, stack, &height);
    }
  while (height)
    {
      const transitions *trans = stack[--height]->transitions;
      if (trans)
        for (int k = 0; k < trans->num; ++k)
          state_reach (reachable, trans->states[k], nstates, stack, &height);
    }
  free (stack);
}

void
state_remove_unreachable_states (state_number old_to_new[])
{
  state_number nstates_reachable = 0;
  bitset reachable = bitset_create (nstates, BITSET_ATTR_FIXED);
  if (nstates)
    state_record_reachable_states (reachable);
  for (state_number i = 0; i < nstates; ++i)
    {
      if (bitset_test (reachable, i))
        {
          states[nstates_reachable] = states[i];
          states[nstates_reachable]->number = nstates_reachable;
          old_to_new[i] = nstates_reachable++;
        }
      else
        {
          state_free (states[i]);
          old_to_new[i] = nstates;
        }
    }
  nstates = nstates_reachable;
  bitset_free (reachable);
}

void
states_free (void)
{
  for (state_number i = 0; i < nstates; ++i)
    state_free (states[i]);
  free (states);
  states = nullptr;
  nstates = 0;
  final_state = nullptr;
}
