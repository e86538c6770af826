// Automaton states: constructors of states and of their transitions,
// reductions and explicit errors; the kernel hash table; the removal of
// unreachable states.  Owns `states` and every state until states_free.
#include "state.hh"

#include <algorithm>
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

/*---------------------------------------------------------------.
| Chunks that records are carved from in the order they are made  |
| and released together: hundreds of thousands of small blocks     |
| each cost an allocator's header and rounding, and a free.         |
`---------------------------------------------------------------*/

struct chunk_pool
{
  char **chunks;
  size_t nchunks;
  size_t used;
  size_t size;
  // Per chunk, the highest number of a state whose record it holds, kept
  // by the pool of transitions; chunks before RELEASED are freed already.
  state_number *high;
  size_t released;
};

// The transitions of every state, and their reductions, released by
// states_free; the transitions apart, so that the
// lookahead computation can release them while it works on a copy, and
// the action rows as they pass them.
static chunk_pool transitions_pool;
static chunk_pool reductions_pool;

static void *
chunk_pool_alloc (chunk_pool *p, size_t bytes, size_t align)
{
  bytes = (bytes + align - 1) / align * align;
  if (!p->nchunks || p->size - p->used < bytes)
    {
      p->size = bytes < 262144 ? 262144 : bytes;
      p->chunks = static_cast<char **> (
        xnrealloc (p->chunks, p->nchunks + 1, sizeof *p->chunks));
      p->chunks[p->nchunks++] = static_cast<char *> (xmalloc (p->size));
      p->used = 0;
      p->high = static_cast<state_number *> (
        xnrealloc (p->high, p->nchunks, sizeof *p->high));
      p->high[p->nchunks - 1] = -1;
    }
  void *res = p->chunks[p->nchunks - 1] + p->used;
  p->used += bytes;
  return res;
}

static void
chunk_pool_free (chunk_pool *p)
{
  for (size_t i = p->released; i < p->nchunks; ++i)
    free (p->chunks[i]);
  free (p->chunks);
  free (p->high);
  *p = chunk_pool{};
}

/*-------------------------------------------.
| Transitions, reductions, explicit errors.  |
`-------------------------------------------*/


// The transitions of the state numbered OWNER.
static transitions *
transitions_alloc (int num, state_number owner)
{
  size_t bytes = offsetof (transitions, states) + num * sizeof (state *);
  transitions *res = static_cast<transitions *> (
    chunk_pool_alloc (&transitions_pool, bytes, alignof (transitions)));
  state_number *high = &transitions_pool.high[transitions_pool.nchunks - 1];
  if (*high < owner)
    *high = owner;
  res->num = num;
  return res;
}

// The transitions DST of the state numbered OWNER.
static transitions *
transitions_copy (int num, state **dst, state_number owner)
{
  transitions *res = transitions_alloc (num, owner);
  if (num)
    memcpy (res->states, dst, num * sizeof *dst);
  return res;
}

transitions *
transitions_new (int num, state **dst)
{
  // No state known: never released before the others.
  return transitions_copy (num, dst, STATE_NUMBER_MAXIMUM);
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

// The explicit errors of every state that has none, most of them: one
// record, never freed, rather than an allocation per state.
static errs errs_none;

errs *
errs_new (int num, symbol **tokens)
{
  if (!num)
    return &errs_none;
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
  reductions *res = static_cast<reductions *> (
    chunk_pool_alloc (&reductions_pool, bytes, alignof (reductions)));
  res->num = num;
  if (num)
    memcpy (res->rules, reds, num * sizeof *reds);
  res->lookahead_tokens = nullptr;
  return res;
}

/*---------.
| States.  |
`---------*/

// The state records, released together by states_free: every walk over
// the states in number order reads them one after the other.
static chunk_pool records_pool;

static state *
state_alloc (symbol_number sym, size_t nitems, const item_number *core)
{
  assert (nstates < STATE_NUMBER_MAXIMUM);
  size_t bytes = offsetof (state, items) + nitems * sizeof *core;
  state *res = static_cast<state *> (
    chunk_pool_alloc (&records_pool, bytes, alignof (state)));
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
  if (s->errs != &errs_none)
    free (s->errs);
  s->errs = nullptr;
}

void
state_transitions_set (state *s, int num, state **dst)
{
  assert (!s->transitions);
  s->transitions = transitions_copy (num, dst, s->number);
}

void
state_transitions_set_numbers (state *s, int num, const state_number *dst)
{
  assert (!s->transitions);
  transitions *res = transitions_alloc (num, s->number);
  for (int k = 0; k < num; ++k)
    res->states[k] = dst[k] < 0 ? nullptr : states[dst[k]];
  s->transitions = res;
}

void
states_transitions_release_below (state_number s)
{
  chunk_pool *p = &transitions_pool;
  // The chunk being filled is never released: it may take more.
  while (p->released + 1 < p->nchunks && p->high[p->released] < s)
    {
      free (p->chunks[p->released]);
      p->chunks[p->released++] = nullptr;
    }
}

void
states_transitions_free (void)
{
  for (state_number i = 0; i < nstates; ++i)
    states[i]->transitions = nullptr;
  chunk_pool_free (&transitions_pool);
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
| one state.  It is only looked up, never walked: its order shows  |
| nowhere.  Most kernels hold one item, which alone identifies     |
| them: those are indexed by that item.  The others are copied,    |
| in the order they come, into records of their state, their size  |
| and their items, found through open addressing over slots of     |
| eight bytes (half of the kernel's hash and the record's place):  |
| the slots of tens of thousands of kernels stay in the nearer     |
| caches, and a lookup reads a record only when the hashes agree.  |
`---------------------------------------------------------------*/

// By item, the state whose kernel is that item alone;
// STATE_KERNEL_SINGLE_SIZE entries.
state **state_kernel_single = nullptr;
size_t state_kernel_single_size = 0;

// Per slot, the high half of a kernel's hash above the place + 1 of its
// record in kernel_records (0 for a free slot).  A record is the state's
// address, the number of items, then the items, in 64-bit words.
static uint64_t *kernel_table = nullptr;
static size_t kernel_table_size = 0;  // a power of two
static size_t kernel_table_used = 0;
static uint64_t *kernel_records = nullptr;
static size_t kernel_records_used = 0;
static size_t kernel_records_alloc = 0;

static state *
kernel_record_state (size_t place)
{
  state *res;
  memcpy (&res, &kernel_records[place], sizeof res);
  return res;
}

static const item_number *
kernel_record_items (size_t place)
{
  return reinterpret_cast<const item_number *> (&kernel_records[place + 2]);
}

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

// The slot of the kernel CORE of N items (two or more) and hash H: its
// entry, or the free slot where it belongs.
static uint64_t *
kernel_slot (uint64_t h, size_t n, const item_number *core)
{
  size_t mask = kernel_table_size - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask)
    {
      uint64_t *e = &kernel_table[i];
      if (!*e)
        return e;
      size_t place = (*e & UINT32_MAX) - 1;
      if (*e >> 32 == h >> 32 && kernel_records[place + 1] == n
          && !memcmp (kernel_record_items (place), core, n * sizeof *core))
        return e;
    }
}

// Double the slots, entering the records again in the order they were
// made: they are read in turn rather than at random.
static void
kernel_table_grow (void)
{
  free (kernel_table);
  kernel_table_size = kernel_table_size ? 2 * kernel_table_size : 1024;
  kernel_table = XCALLOC (kernel_table_size, uint64_t);
  for (size_t place = 0; place < kernel_records_used;)
    {
      size_t n = kernel_records[place + 1];
      const item_number *items = kernel_record_items (place);
      uint64_t h = kernel_hash (n, items);
      *kernel_slot (h, n, items) = (h >> 32 << 32) | (place + 1);
      place += 2 + (n + 1) / 2;
    }
}

void
state_hash_new (void)
{
  kernel_table_grow ();
}

void
state_hash_free (void)
{
  free (state_kernel_single);
  state_kernel_single = nullptr;
  state_kernel_single_size = 0;
  free (kernel_table);
  kernel_table = nullptr;
  kernel_table_size = kernel_table_used = 0;
  free (kernel_records);
  kernel_records = nullptr;
  kernel_records_used = kernel_records_alloc = 0;
}

// Make room in state_kernel_single for ITEM.
static void
kernel_single_reserve (item_number item)
{
  size_t old = state_kernel_single_size;
  if (size_t (item) < old)
    return;
  state_kernel_single_size = old ? old : 1024;
  while (state_kernel_single_size <= size_t (item))
    state_kernel_single_size *= 2;
  state_kernel_single = static_cast<state **> (
    xnrealloc (state_kernel_single, state_kernel_single_size,
               sizeof *state_kernel_single));
  std::fill (state_kernel_single + old,
             state_kernel_single + state_kernel_single_size, nullptr);
}

void
state_hash_insert (state *s)
{
  size_t n = s->nitems;
  if (n == 1)
    {
      kernel_single_reserve (s->items[0]);
      // A kernel already there keeps its state.
      if (!state_kernel_single[s->items[0]])
        state_kernel_single[s->items[0]] = s;
      return;
    }
  uint64_t h = kernel_hash (n, s->items);
  uint64_t *e = kernel_slot (h, n, s->items);
  if (*e)
    return;
  size_t words = 2 + (n + 1) / 2;
  while (kernel_records_alloc - kernel_records_used < words)
    kernel_records = static_cast<uint64_t *> (x2nrealloc (
      kernel_records, &kernel_records_alloc, sizeof *kernel_records));
  size_t place = kernel_records_used;
  // Places count from 1 in the 32 bits of a slot.
  aver (place < UINT32_MAX);
  uint64_t *rec = &kernel_records[place];
  memcpy (rec, &s, sizeof s);
  rec[1] = n;
  rec[words - 1] = 0;
  if (n)
    memcpy (rec + 2, s->items, n * sizeof *s->items);
  kernel_records_used += words;
  *e = (h >> 32 << 32) | (place + 1);
  if (2 * ++kernel_table_used > kernel_table_size)
    kernel_table_grow ();
}

state *
state_hash_lookup (size_t nitems, const item_number *core)
{
  if (nitems == 1)
    return size_t (core[0]) < state_kernel_single_size
      ? state_kernel_single[core[0]]
      : nullptr;
  uint64_t e = *kernel_slot (kernel_hash (nitems, core), nitems, core);
  return e ? kernel_record_state ((e & UINT32_MAX) - 1) : nullptr;
}

void
state_hash_prefetch (size_t nitems, const item_number *core)
{
  if (nitems == 1)
    state_hash_prefetch_single (core[0]);
  else
    __builtin_prefetch (
      &kernel_table[kernel_hash (nitems, core) & (kernel_table_size - 1)]);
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
  chunk_pool_free (&transitions_pool);
  chunk_pool_free (&reductions_pool);
  chunk_pool_free (&records_pool);
}
