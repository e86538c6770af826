// LALR(1) lookaheads by the relations method: the goto map of every
// nonterminal transition, its Read and Follow sets, the lookback edges
// from reductions to gotos, and the lookahead rows of inconsistent states.
#include "lalr.hh"

#include <algorithm>
#ifdef __GLIBC__
# include <malloc.h>
#endif

#include "derives.hh"
#include "getargs.hh"
#include "gram.hh"
#include "muscle-tab.hh"
#include "nullable.hh"
#include "relation.hh"
#include "system.hh"

goto_number *goto_map = nullptr;
goto_number ngotos = 0;
state_number *from_state = nullptr;
state_number *to_state = nullptr;
size_t nLA = 0;

// Every lookahead row; the reductions of inconsistent states point into it.
static bitsetv LA = nullptr;

/*------------------------------------------------------------------.
| Flat copies of the automaton.  The lookahead computation walks     |
| millions of transitions; reading each state record once into       |
| contiguous arrays of integers is cheaper than chasing the records  |
| on every walk.                                                     |
`------------------------------------------------------------------*/

// Slots, gotos and lookahead rows in 32 bits, so that the records the
// walks jump between are small: no automaton with 2^32 of them fits in
// memory anyway (its Follow sets alone would take hundreds of GB).
typedef uint32_t flat_index;
#define FLAT_NONE UINT32_MAX
#define FLAT_UNKNOWN (UINT32_MAX - 1)

// A relation over N nodes in two arrays: node i has the successors
// SUCC[START[i] .. START[i + 1]).  Half the size of the relation's lists
// of 64-bit nodes, and no pointer per node, for the walks that close it.
struct flat_relation
{
  flat_index *start;
  flat_index *succ;
};

static void
flat_relation_free (flat_relation *r)
{
  free (r->start);
  free (r->succ);
  r->start = r->succ = nullptr;
}

// The transitions of every state side by side: TRANS_START[s] ..
// TRANS_START[s + 1] are those of state s in its order, with their symbol
// (-1 for a disabled one) and their target.
static flat_index *trans_start;
static symbol_number *trans_symbol;
static state_number *trans_target;

// The goto numbers of the gotos of state s, in the order of its
// transitions (whose last ones they are): STATE_GOTOS[GOTO_START[s] ..
// GOTO_START[s + 1]).  Filled by set_goto_map while the transitions are
// flat.
static flat_index *goto_start;
static flat_index *state_gotos;

// One item of the kernel of one state (a slot); see the flat kernels
// below.
struct kernel_slot
{
  item_number item;
  flat_index size;  // the number of items of the state's kernel
  // For an item with a symbol X after the dot: the slot of the next item
  // in the state X leads to, and for a nonterminal X the goto number of
  // that transition.
  flat_index next;
  flat_index go;
  // The lookahead row of the reduction at the end of the path (FLAT_NONE
  // when that state is consistent), and the slot along the path at the
  // rule's includes_from position (the slot itself when at or past it).
  flat_index row;
  flat_index skip;
};

// The kernel of state s is the KERN[KERN_START[s]].size slots from
// KERN[KERN_START[s]].
static flat_index *kern_start;
static kernel_slot *kern;
// Per state, its first lookahead row, FLAT_NONE when it is consistent,
// and the numbers of its reductions' rules:
// RED_RULE[RED_START[s] .. RED_START[s + 1]), ascending.
static flat_index *la_first;
static flat_index *red_start;
static rule_number *red_rule;

// Room in *ARRAY, of *ALLOC entries, for USED + N entries, growing it to
// at least twice its size when they do not fit; whether it grew.
template <typename T>
static bool
room_make (T **array, size_t *alloc, size_t used, size_t n)
{
  if (*alloc - used >= n)
    return false;
  *alloc = used + n < 2 * *alloc ? 2 * *alloc : used + n;
  *array = static_cast<T *> (xnrealloc (*array, *alloc, sizeof **array));
  return true;
}

// *ARRAY, of *ALLOC entries, cut down to its USED ones.
template <typename T>
static void
room_fit (T **array, size_t *alloc, size_t used)
{
  *array = static_cast<T *> (xnrealloc (*array, used ? used : 1,
                                        sizeof **array));
  *alloc = used;
}

// Whether default reductions are only for accepting states.
static bool
default_reduction_only_for_accept (void)
{
  char *value = muscle_percent_define_get ("lr.default-reduction");
  bool res = STREQ (value, "accepting");
  free (value);
  return res;
}

// How many lookahead rows S needs: one per reduction when its action
// depends on the lookahead, none (and S becomes consistent) otherwise.
static int
state_lookahead_tokens_count (state *s, bool default_reduction_only_for_accept)
{
  const reductions *rp = s->reductions;
  const transitions *sp = s->transitions;

  assert (sp->num == 0 || !TRANSITION_IS_DISABLED (sp, 0));

  if (rp->num > 1
      || (rp->num == 1 && sp->num && TRANSITION_IS_SHIFT (sp, 0))
      || (rp->num == 1 && rp->rules[0]->number != 0
          && default_reduction_only_for_accept))
    return rp->num;
  s->consistent = 1;
  return 0;
}

// Copy the transitions into the flat arrays.  With ROWS, also the kernels
// and the reductions, and decide which states are consistent, ROWS[s]
// receiving the number of lookahead rows of state s: every record of a
// state is then read once, here.
static void
automaton_flatten (int *rows)
{
  bool accept_only = rows && default_reduction_only_for_accept ();
  // Exact sizes first: arrays grown by doubling, tens of MB on large
  // automata, left their old copies as holes in the heap and their slack
  // on top of the peak.
  size_t ntrans = 0, nkern = 0, nred = 0;
  for (state_number s = 0; s < nstates; ++s)
    {
      const state *st = states[s];
      ntrans += size_t (st->transitions->num);
      if (rows)
        {
          nkern += st->nitems;
          nred += size_t (st->reductions->num);
        }
    }
  if (FLAT_UNKNOWN <= ntrans || FLAT_UNKNOWN <= nkern || FLAT_UNKNOWN <= nred)
    xalloc_die ();
  trans_start = XNMALLOC (size_t (nstates) + 1, flat_index);
  trans_symbol = XNMALLOC (ntrans ? ntrans : 1, symbol_number);
  trans_target = XNMALLOC (ntrans ? ntrans : 1, state_number);
  if (rows)
    {
      kern_start = XNMALLOC (size_t (nstates) + 1, flat_index);
      red_start = XNMALLOC (size_t (nstates) + 1, flat_index);
      kern = XNMALLOC (nkern ? nkern : 1, kernel_slot);
      red_rule = XNMALLOC (nred ? nred : 1, rule_number);
    }
  ntrans = nkern = nred = 0;
  for (state_number s = 0; s < nstates; ++s)
    {
      state_prefetch_ahead (s);
      state *st = states[s];
      const transitions *sp = st->transitions;
      trans_start[s] = flat_index (ntrans);
      for (int j = 0; j < sp->num; ++j, ++ntrans)
        {
          const state *t = sp->states[j];
          trans_symbol[ntrans] = t ? t->accessing_symbol : -1;
          trans_target[ntrans] = t ? t->number : -1;
        }
      if (!rows)
        continue;

      kern_start[s] = flat_index (nkern);
      for (size_t k = 0; k < st->nitems; ++k, ++nkern)
        {
          kern[nkern].item = st->items[k];
          kern[nkern].size = flat_index (st->nitems);
        }
      const reductions *rp = st->reductions;
      red_start[s] = flat_index (nred);
      for (int k = 0; k < rp->num; ++k, ++nred)
        red_rule[nred] = rule_number (rp->rules[k] - rules);
      rows[s] = state_lookahead_tokens_count (st, accept_only);
    }
  trans_start[nstates] = flat_index (ntrans);
  if (rows)
    {
      kern_start[nstates] = flat_index (nkern);
      red_start[nstates] = flat_index (nred);
    }
  goto_start = XNMALLOC (size_t (nstates) + 1, flat_index);
  state_gotos = nullptr;
}

// The kernels and the reductions, which the Read sets do not need.
static void
automaton_flat_kernels_free (void)
{
  free (kern_start);
  free (kern);
  free (red_start);
  free (red_rule);
  kern_start = red_start = nullptr;
  kern = nullptr;
  red_rule = nullptr;
}

// What the Follow sets need of the flat automaton: all but the targets,
// which the states' transitions are attached again from.
static void
automaton_flat_symbols_free (void)
{
  automaton_flat_kernels_free ();
  free (trans_symbol);
  free (goto_start);
  free (state_gotos);
  goto_start = nullptr;
  trans_symbol = nullptr;
  state_gotos = nullptr;
}

static void
automaton_flat_free (void)
{
  automaton_flat_symbols_free ();
  free (trans_start);
  free (trans_target);
  trans_start = nullptr;
  trans_target = nullptr;
}

// Attach the states' transitions again, from the flat targets, and
// release the flat automaton.
static void
automaton_transitions_restore (void)
{
  for (state_number s = 0; s < nstates; ++s)
    state_transitions_set_numbers (states[s],
                                   int (trans_start[s + 1] - trans_start[s]),
                                   trans_target + trans_start[s]);
  automaton_flat_free ();
}

// The index in the flat arrays of state S's transition on SYM, which must
// exist.  Transitions are sorted by accessing symbol, so a halving search
// finds it.
static size_t
transition_find (state_number s, symbol_number sym)
{
  size_t low = std::lower_bound (trans_symbol + trans_start[s],
                                 trans_symbol + trans_start[s + 1], sym)
               - trans_symbol;
  assert (low < trans_start[s + 1] && trans_symbol[low] == sym);
  return low;
}

// The goto number of transition T of state S, which must be a goto.
static goto_number
transition_goto (state_number s, size_t t)
{
  size_t from_end = trans_start[s + 1] - t;
  assert (0 < from_end && from_end <= goto_start[s + 1] - goto_start[s]);
  return state_gotos[goto_start[s + 1] - from_end];
}

// Count in nLA the ROWS[s] lookahead rows of every state s, numbered in
// state order; with FIRST, note there each state's first row (FLAT_NONE
// for none).
static void
lookahead_rows_count (const int *rows, flat_index *first)
{
  nLA = 0;
  for (state_number i = 0; i < nstates; ++i)
    {
      if (first)
        first[i] = rows[i] ? flat_index (nLA) : FLAT_NONE;
      nLA += rows[i];
    }
  if (!nLA)
    nLA = 1;
}

// Create LA and give each state s the ROWS (s) rows it needs, in state
// order.
template <typename Rows>
static void
lookahead_rows_attach (Rows rows)
{
  LA = bitsetv_create (nLA, ntokens, BITSET_ATTR_FIXED);
  bitset *pLA = LA;
  for (state_number i = 0; i < nstates; ++i)
    if (int n = rows (i))
      {
        states[i]->reductions->lookahead_tokens = pLA;
        pLA += n;
      }
}

void
initialize_LA (void)
{
  bool accept_only = default_reduction_only_for_accept ();
  int *rows = XNMALLOC (nstates ? nstates : 1, int);
  for (state_number i = 0; i < nstates; ++i)
    rows[i] = state_lookahead_tokens_count (states[i], accept_only);
  lookahead_rows_count (rows, nullptr);
  lookahead_rows_attach ([rows] (state_number s) { return rows[s]; });
  free (rows);
}

// The goto map from the flat transitions.  The gotos trail each state's
// transitions, behind the token shifts; a disabled transition ends them.
static void
goto_map_build (void)
{
  goto_map = XCALLOC (nvars + 1, goto_number);
  ngotos = 0;
  for (state_number s = 0; s < nstates; ++s)
    {
      goto_start[s] = ngotos;
      for (size_t t = trans_start[s + 1];
           t > trans_start[s] && trans_symbol[t - 1] >= ntokens; --t)
        {
          ++ngotos;
          assert (ngotos != GOTO_NUMBER_MAXIMUM);
          ++goto_map[trans_symbol[t - 1] - ntokens];
        }
    }
  goto_start[nstates] = ngotos;

  // Counts become starting positions; temp_map tracks the next free one.
  goto_number *temp_map = XNMALLOC (nvars + 1, goto_number);
  {
    goto_number k = 0;
    for (int i = 0; i < nvars; ++i)
      {
        temp_map[i] = k;
        k += goto_map[i];
      }
    for (int i = 0; i < nvars; ++i)
      goto_map[i] = temp_map[i];
    goto_map[nvars] = ngotos;
    temp_map[nvars] = ngotos;
  }

  if (FLAT_UNKNOWN <= ngotos)
    xalloc_die ();
  from_state = XCALLOC (ngotos + 1, state_number);
  to_state = XCALLOC (ngotos + 1, state_number);
  state_gotos = XNMALLOC (ngotos ? ngotos : 1, flat_index);
  for (state_number s = 0; s < nstates; ++s)
    {
      size_t first = trans_start[s + 1] - (goto_start[s + 1] - goto_start[s]);
      for (size_t t = trans_start[s + 1]; t > first; --t)
        {
          goto_number k = temp_map[trans_symbol[t - 1] - ntokens]++;
          from_state[k] = s;
          to_state[k] = trans_target[t - 1];
          state_gotos[goto_start[s] + (t - 1 - first)] = flat_index (k);
        }
    }

  free (temp_map);
}

void
set_goto_map (void)
{
  bool flat = trans_start;
  if (!flat)
    automaton_flatten (nullptr);
  goto_map_build ();
  if (!flat)
    automaton_flat_free ();
}

goto_number
map_goto (state_number s0, symbol_number sym)
{
  // Signed bounds, so that an empty range cannot wrap around.
  long long low = goto_map[sym - ntokens];
  long long high = (long long) goto_map[sym - ntokens + 1] - 1;
  for (;;)
    {
      assert (low <= high);
      long long middle = low + (high - low) / 2;
      state_number s = from_state[middle];
      if (s == s0)
        return middle;
      if (s < s0)
        low = middle + 1;
      else
        high = middle - 1;
    }
}

/*------------------------------------------------------------------.
| Flat kernels.  The path of a rule A: X1 ... Xn from a state p      |
| crosses, after X1, states whose kernels hold the rule's items with |
| the dot moved on: the state after Xk holds A: X1 ... Xk . ...      |
| Each kernel item (a slot) knows the slot of the next item in the   |
| state its symbol leads to, so a path is a walk from slot to slot.  |
| What build_relations needs from a path depends only on its slot    |
| after X1 and is computed once per slot.                            |
`------------------------------------------------------------------*/

// TRANS_KERNEL[t] is the first slot of the target of transition t.
static flat_index *trans_kernel;

// The lookahead row of the reduction by rule R in state S, which must be
// inconsistent and reduce R.
static flat_index
reduction_row (state_number s, rule_number r)
{
  size_t low = std::lower_bound (red_rule + red_start[s],
                                 red_rule + red_start[s + 1], r)
               - red_rule;
  assert (la_first[s] != FLAT_NONE && low < red_start[s + 1]
          && red_rule[low] == r);
  return la_first[s] + flat_index (low - red_start[s]);
}

// Per rule number: the first position k such that the goto on the rule's
// left-hand side includes the goto on X(k+1) from the state before it:
// X(k+1) ... Xn are nonterminals, all nullable but maybe X(k+1).  The
// rule's length when there is none.
static flat_index *includes_from;

// The rules of each nonterminal in derives order with what their paths
// need, so that the paths of one goto read one stretch of memory:
// PATHS[PATHS_START[A - ntokens] .. PATHS_START[A - ntokens + 1]).
struct rule_path
{
  symbol_number first;       // X1, -1 for an empty rule
  item_number second;        // the item with the dot after X1; for an
                             // empty rule, the rule number
  flat_index length;
  flat_index includes_from;
};
static size_t *paths_start;
static rule_path *paths;

static void
rules_measure (void)
{
  includes_from = XNMALLOC (nrules ? nrules : 1, flat_index);
  flat_index *length = XNMALLOC (nrules ? nrules : 1, flat_index);
  for (rule_number r = 0; r < nrules; ++r)
    {
      const item_number *rhs = rules[r].rhs;
      flat_index n = 0;
      while (item_number_is_symbol_number (rhs[n]))
        ++n;
      flat_index k = n;
      while (k > 0 && rhs[k - 1] >= ntokens)
        {
          --k;
          if (!nullable[rhs[k] - ntokens])
            break;
        }
      length[r] = n;
      includes_from[r] = k;
    }

  paths_start = XNMALLOC (size_t (nvars) + 1, size_t);
  paths = XNMALLOC (nrules ? nrules : 1, rule_path);
  size_t k = 0;
  for (symbol_number a = 0; a < nvars; ++a)
    {
      paths_start[a] = k;
      for (rule **rp = derives[a]; *rp; ++rp, ++k)
        {
          const rule *r = *rp;
          rule_number n = r->number;
          if (length[n])
            paths[k] = { r->rhs[0], item_number (r->rhs - ritem + 1),
                         length[n], includes_from[n] };
          else
            paths[k] = { -1, n, 0, 0 };
        }
    }
  paths_start[nvars] = k;
  free (length);
}

// The slot of ITEM in the kernel that starts at slot FIRST, which holds it.
static flat_index
kernel_slot_find (flat_index first, item_number item)
{
  flat_index low = first;
  flat_index high = first + kern[first].size;
  while (low < high)
    {
      flat_index middle = low + (high - low) / 2;
      if (kern[middle].item < item)
        low = middle + 1;
      else
        high = middle;
    }
  assert (low < first + kern[first].size && kern[low].item == item);
  return low;
}

// kernel_slot_find, trying first the slot after *LAST when the last
// search was in the same kernel: the items that consecutive searches ask
// for are often next to each other there.
static inline flat_index
kernel_slot_find_after (flat_index first, item_number item,
                        flat_index *last_first, flat_index *last)
{
  flat_index res;
  if (*last_first == first && *last + 1 < first + kern[first].size
      && kern[*last + 1].item == item)
    res = *last + 1;
  else
    res = kernel_slot_find (first, item);
  *last_first = first;
  *last = res;
  return res;
}

// The rule whose right-hand side holds each item position, to find the
// rule and position of a slot.
static rule_number *
item_rules_new (void)
{
  size_t positions = 0;
  for (rule_number r = 0; r < nrules; ++r)
    {
      size_t end = rules[r].rhs - ritem + rule_rhs_length (&rules[r]) + 1;
      if (positions < end)
        positions = end;
    }
  rule_number *res = XNMALLOC (positions ? positions : 1, rule_number);
  for (rule_number r = 0; r < nrules; ++r)
    {
      size_t k = rules[r].rhs - ritem;
      do
        res[k] = r;
      while (item_number_is_symbol_number (ritem[k++]));
    }
  return res;
}

// Link the slots; needs the flat automaton, the goto map and the
// lookahead rows.
static void
kernels_link (void)
{
  size_t n = kern_start[nstates];
  if (FLAT_UNKNOWN <= n || FLAT_UNKNOWN <= ngotos || FLAT_UNKNOWN <= nLA)
    xalloc_die ();
  // The targets' first slots take the place of the targets, which the
  // walks need no more.
  static_assert (sizeof (state_number) == sizeof (flat_index));
  size_t ntrans = trans_start[nstates];
  trans_kernel = reinterpret_cast<flat_index *> (trans_target);
  trans_target = nullptr;
  for (size_t t = 0; t < ntrans; ++t)
    trans_kernel[t] = flat_index (kern_start[state_number (trans_kernel[t])]);

  flat_index last_first = FLAT_NONE;
  flat_index last = 0;
  for (state_number s = 0; s < nstates; ++s)
    for (size_t j = kern_start[s]; j < kern_start[s + 1]; ++j)
      {
        kernel_slot *k = &kern[j];
        item_number sym = ritem[k->item];
        k->go = 0;
        k->skip = flat_index (j);
        if (item_number_is_symbol_number (sym))
          {
            size_t t = transition_find (s, sym);
            k->next = kernel_slot_find_after (trans_kernel[t], k->item + 1,
                                              &last_first, &last);
            if (sym >= ntokens)
              k->go = flat_index (transition_goto (s, t));
            k->row = FLAT_UNKNOWN;
          }
        else
          {
            k->next = FLAT_NONE;
            k->row = la_first[s] == FLAT_NONE
                       ? FLAT_NONE
                       : reduction_row (s, item_number_as_rule_number (sym));
          }
      }

  // Each slot takes the row and the skip of its successor; the walk to a
  // slot already done is at most a right-hand side long.
  rule_number *item_rule = item_rules_new ();
  flat_index *stack = XNMALLOC (ritem_longest_rhs () + 1, flat_index);
  for (size_t j = 0; j < n; ++j)
    {
      size_t depth = 0;
      for (flat_index c = flat_index (j); kern[c].row == FLAT_UNKNOWN;
           c = kern[c].next)
        stack[depth++] = c;
      while (depth)
        {
          flat_index d = stack[--depth];
          kernel_slot *slot = &kern[d];
          const kernel_slot *next = &kern[slot->next];
          rule_number r = item_rule[slot->item];
          size_t pos = slot->item - (rules[r].rhs - ritem);
          slot->row = next->row;
          slot->skip = pos >= includes_from[r] ? d : next->skip;
        }
    }
  free (stack);
  free (item_rule);
}

// Once the paths are walked: the slots, and the targets' first slots
// turned back into the targets.
static void
kernels_flat_free (void)
{
  free (includes_from);
  free (paths_start);
  free (paths);
  includes_from = nullptr;
  paths_start = nullptr;
  paths = nullptr;
  free (kern);
  kern = nullptr;

  // A target's kernel is never empty: its first slot is its own.
  size_t nkern = kern_start[nstates];
  state_number *slot_state = XNMALLOC (nkern ? nkern : 1, state_number);
  for (state_number s = 0; s < nstates; ++s)
    for (flat_index k = kern_start[s]; k < kern_start[s + 1]; ++k)
      slot_state[k] = s;
  size_t ntrans = trans_start[nstates];
  for (size_t t = 0; t < ntrans; ++t)
    trans_kernel[t] = flat_index (slot_state[trans_kernel[t]]);
  free (slot_state);
  trans_target = reinterpret_cast<state_number *> (trans_kernel);
  trans_kernel = nullptr;
}

// The relation of N nodes whose node i has the successors
// EDGES[START[i] .. START[i + 1]): the rows point into one buffer, stored
// in *BUFFER, each nonempty one ended by RELATION_NODE_END; an empty row is
// null.  For the trace, which prints the relations in that form.
template <typename Index>
static relation
relation_from_edges (const Index *start, const flat_index *edges,
                     size_t n, relation_node **buffer)
{
  size_t nonempty = 0;
  for (size_t i = 0; i < n; ++i)
    nonempty += start[i] != start[i + 1];
  relation_node *nodes = XNMALLOC (start[n] + nonempty + 1, relation_node);
  relation r = XNMALLOC (n ? n : 1, relation_nodes);
  relation_node *p = nodes;
  for (size_t i = 0; i < n; ++i)
    if (start[i] == start[i + 1])
      r[i] = nullptr;
    else
      {
        r[i] = p;
        for (size_t k = start[i]; k < start[i + 1]; ++k)
          *p++ = edges[k];
        *p++ = RELATION_NODE_END;
      }
  *buffer = nodes;
  return r;
}

/*------------------------------------------------------------------.
| The Follow sets.  On large grammars a third of the gotos share a   |
| few sets of nearly every token and most others have a handful of   |
| tokens, so every distinct set is stored once, as a token list when |
| that is smaller than its words; each goto holds the number of its  |
| set.                                                               |
`------------------------------------------------------------------*/

// One distinct set: COUNT tokens, at OFFSET in the lists when COUNT is
// at most list_max, else in the words.  STAMP marks the set taken by the
// component being closed.
struct follow_set
{
  size_t offset;
  uint32_t count;
  uint32_t stamp;
};

// A token of a set's list: 16 bits are enough for nearly every grammar,
// and the lists hold millions of tokens.  Where there are more tokens,
// every set but the empty one is kept in words.
typedef uint16_t follow_token;

struct follow_slot
{
  flat_index set;
  uint32_t hash;
};

struct follow_sets
{
  size_t nwords;     // words of a set of ntokens bits
  uint32_t list_max; // the longest list cheaper than the words
  follow_set *sets;
  size_t nsets, sets_alloc;
  follow_token *lists;
  size_t lists_size, lists_alloc;
  uint64_t *words;
  size_t words_size, words_alloc;
  // Open addressing on the hashes, each slot with its set's hash so that
  // a probe reads a set only when the hash matches; FLAT_NONE is an empty
  // slot.
  follow_slot *table;
  size_t table_mask;
  // Per goto, its set.
  flat_index *of;
  // The set being built, ntokens bits.
  uint64_t *scratch;
  // The distinct sets taken by the component being closed, and the mark
  // of that component in their STAMP.
  flat_index *taken;
  size_t ntaken, taken_alloc;
  uint32_t round;
};

follow_sets *goto_follows = nullptr;

static follow_sets *
follow_sets_new (void)
{
  follow_sets *fs = XCALLOC (1, follow_sets);
  fs->nwords = (size_t (ntokens) + 63) / 64;
  fs->list_max = ntokens <= UINT16_MAX + 1 ? uint32_t (2 * fs->nwords) : 0;
  fs->table_mask = 1023;
  fs->table = XNMALLOC (fs->table_mask + 1, follow_slot);
  memset (fs->table, 0xff, (fs->table_mask + 1) * sizeof *fs->table);
  fs->of = XNMALLOC (ngotos ? ngotos : 1, flat_index);
  fs->scratch = XCALLOC (fs->nwords ? fs->nwords : 1, uint64_t);
  return fs;
}

void
lalr_follows_free (void)
{
  follow_sets *fs = goto_follows;
  if (!fs)
    return;
  free (fs->sets);
  free (fs->lists);
  free (fs->words);
  free (fs->table);
  free (fs->of);
  free (fs->scratch);
  free (fs->taken);
  free (fs);
  goto_follows = nullptr;
}

// SCRATCH |= set H; whether that added a token.
static bool
follow_set_or_scratch (follow_sets *fs, flat_index h)
{
  const follow_set *f = &fs->sets[h];
  uint64_t *dst = fs->scratch;
  uint64_t grew = 0;
  if (f->count <= fs->list_max)
    for (const follow_token *t = fs->lists + f->offset,
                            *end = t + f->count; t < end; ++t)
      {
        uint64_t bit = uint64_t (1) << (*t % 64);
        grew |= ~dst[*t / 64] & bit;
        dst[*t / 64] |= bit;
      }
  else
    for (size_t w = 0; w < fs->nwords; ++w)
      {
        uint64_t src = fs->words[f->offset + w];
        grew |= src & ~dst[w];
        dst[w] |= src;
      }
  return grew;
}

// Whether set H is the scratch set, of COUNT tokens.
static bool
follow_set_is_scratch (const follow_sets *fs, flat_index h, uint32_t count)
{
  const follow_set *f = &fs->sets[h];
  if (f->count != count)
    return false;
  if (count > fs->list_max)
    return !memcmp (fs->words + f->offset, fs->scratch,
                    fs->nwords * sizeof *fs->scratch);
  // As many tokens: all of them in the scratch set is equality.
  for (const follow_token *t = fs->lists + f->offset,
                          *end = t + count; t < end; ++t)
    if (!(fs->scratch[*t / 64] >> (*t % 64) & 1))
      return false;
  return true;
}

// The number of the set equal to the scratch set, stored if new; the
// scratch set is emptied.
static flat_index
follow_sets_intern (follow_sets *fs)
{
  uint32_t count = 0;
  uint64_t h = 0;
  for (size_t w = 0; w < fs->nwords; ++w)
    if (fs->scratch[w])
      {
        count += uint32_t (__builtin_popcountll (fs->scratch[w]));
        h = (h ^ fs->scratch[w] ^ uint64_t (w) << 56) * 0x9e3779b97f4a7c15ULL;
      }
  // Mixed again, so that every bit of the hash depends on every word.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  uint32_t hash = uint32_t (h);

  size_t i = hash & fs->table_mask;
  for (; fs->table[i].set != FLAT_NONE; i = (i + 1) & fs->table_mask)
    if (fs->table[i].hash == hash
        && follow_set_is_scratch (fs, fs->table[i].set, count))
      {
        memset (fs->scratch, 0, fs->nwords * sizeof *fs->scratch);
        return fs->table[i].set;
      }

  if (fs->nsets == fs->sets_alloc)
    fs->sets = static_cast<follow_set *> (
      x2nrealloc (fs->sets, &fs->sets_alloc, sizeof *fs->sets));
  assert (fs->nsets < FLAT_UNKNOWN);
  flat_index res = flat_index (fs->nsets++);
  follow_set *f = &fs->sets[res];
  f->count = count;
  f->stamp = 0;
  if (count <= fs->list_max)
    {
      room_make (&fs->lists, &fs->lists_alloc, fs->lists_size, count);
      f->offset = fs->lists_size;
      follow_token *out = fs->lists + fs->lists_size;
      for (size_t w = 0; w < fs->nwords; ++w)
        for (uint64_t b = fs->scratch[w]; b; b &= b - 1)
          *out++ = follow_token (w * 64 + __builtin_ctzll (b));
      fs->lists_size += count;
    }
  else
    {
      room_make (&fs->words, &fs->words_alloc, fs->words_size, fs->nwords);
      f->offset = fs->words_size;
      memcpy (fs->words + fs->words_size, fs->scratch,
              fs->nwords * sizeof *fs->scratch);
      fs->words_size += fs->nwords;
    }
  fs->table[i] = { res, hash };
  memset (fs->scratch, 0, fs->nwords * sizeof *fs->scratch);

  // At half full, twice the slots.
  if (2 * fs->nsets > fs->table_mask)
    {
      size_t mask = 2 * fs->table_mask + 1;
      follow_slot *table = XNMALLOC (mask + 1, follow_slot);
      memset (table, 0xff, (mask + 1) * sizeof *table);
      for (size_t k = 0; k <= fs->table_mask; ++k)
        if (fs->table[k].set != FLAT_NONE)
          {
            size_t j = fs->table[k].hash & mask;
            while (table[j].set != FLAT_NONE)
              j = (j + 1) & mask;
            table[j] = fs->table[k];
          }
      free (fs->table);
      fs->table = table;
      fs->table_mask = mask;
    }
  return res;
}

// Once every set is made: the sets are only read from now on, and what
// only the making needs, with the slack the arrays grew by, goes back to
// the heap for the states' transitions to take.
static void
follow_sets_fit (follow_sets *fs)
{
  free (fs->table);
  free (fs->taken);
  free (fs->scratch);
  fs->table = nullptr;
  fs->taken = nullptr;
  fs->scratch = nullptr;
  fs->table_mask = 0;
  fs->ntaken = fs->taken_alloc = 0;
  room_fit (&fs->sets, &fs->sets_alloc, fs->nsets);
  room_fit (&fs->lists, &fs->lists_alloc, fs->lists_size);
  room_fit (&fs->words, &fs->words_alloc, fs->words_size);
}

void
lalr_follow_or (bitset dst, goto_number g)
{
  const follow_sets *fs = goto_follows;
  const follow_set *f = &fs->sets[fs->of[g]];
  if (f->count <= fs->list_max)
    for (const follow_token *t = fs->lists + f->offset,
                            *end = t + f->count; t < end; ++t)
      bitset_set (dst, *t);
  else
    bitset_words_or (dst, fs->words + f->offset, fs->nwords);
}

// RESULT[i] := the union of OWN[j] over the nodes j that R (of N nodes)
// reaches from i, i included: DeRemer and Pennello's digraph closure.
// The components come out of Tarjan's walk after every component they
// reach, so each is closed once, from its members' own sets and the
// results of its edges out, and its members share the result.  An
// explicit stack of frames replaces the recursion, whose depth could
// reach the number of nodes.
static void
follow_sets_close (follow_sets *fs, flat_relation r, size_t n,
                   const flat_index *own, flat_index *result)
{
  // 0 unvisited, else the depth when entered, lowered to the lowest depth
  // reached; FLAT_NONE once in a closed component.
  flat_index *depth = XCALLOC (n ? n : 1, flat_index);
  flat_index *stack = XNMALLOC (n ? n : 1, flat_index);
  struct frame
  {
    flat_index node;
    flat_index height;
    flat_index succ;
  };
  frame *frames = XNMALLOC (n ? n : 1, frame);
  size_t top = 0;

  for (size_t start = 0; start < n; ++start)
    {
      if (depth[start])
        continue;
      if (r.start[start] == r.start[start + 1])
        {
          depth[start] = FLAT_NONE;
          result[start] = own[start];
          continue;
        }
      size_t nframes = 0;
      stack[top++] = flat_index (start);
      depth[start] = flat_index (top);
      frames[nframes++]
        = { flat_index (start), flat_index (top), r.start[start] };
      while (nframes)
        {
          frame *f = &frames[nframes - 1];
          flat_index i = f->node;
          flat_index low = depth[i];
          flat_index succ = f->succ;
          flat_index end = r.start[i + 1];
          bool descended = false;
          for (; succ < end; ++succ)
            {
              flat_index j = r.succ[succ];
              if (!depth[j])
                {
                  f->succ = succ + 1;
                  depth[i] = low;
                  stack[top++] = flat_index (j);
                  depth[j] = flat_index (top);
                  frames[nframes++]
                    = { j, flat_index (top), r.start[j] };
                  // Its successors' marks, far apart, fetched together
                  // rather than one by one as the walk reaches them.
                  for (flat_index e = r.start[j]; e < r.start[j + 1]; ++e)
                    {
                      __builtin_prefetch (&depth[r.succ[e]]);
                      __builtin_prefetch (&r.start[r.succ[e]]);
                    }
                  descended = true;
                  break;
                }
              if (depth[j] < low)
                low = depth[j];
            }
          if (descended)
            continue;
          --nframes;
          if (low != f->height)
            {
              depth[i] = low;
              // The parent takes the lowest depth of its child.
              if (nframes && low < depth[frames[nframes - 1].node])
                depth[frames[nframes - 1].node] = low;
              continue;
            }

          // I roots the component STACK[low - 1 .. top): its members'
          // own sets and the results of its edges out, each distinct set
          // once.  The union is often the largest of them, which then
          // needs no search among the sets.
          size_t base = low - 1;
          for (size_t k = base; k < top; ++k)
            depth[stack[k]] = FLAT_NONE;
          ++fs->round;
          fs->ntaken = 0;
          auto take = [fs] (flat_index h) {
            if (fs->sets[h].stamp == fs->round)
              return;
            fs->sets[h].stamp = fs->round;
            if (fs->ntaken == fs->taken_alloc)
              fs->taken = static_cast<flat_index *> (
                x2nrealloc (fs->taken, &fs->taken_alloc, sizeof *fs->taken));
            fs->taken[fs->ntaken++] = h;
          };
          for (size_t k = base; k < top; ++k)
            result[stack[k]] = FLAT_UNKNOWN;
          for (size_t k = base; k < top; ++k)
            {
              flat_index m = stack[k];
              take (own[m]);
              for (flat_index e = r.start[m]; e < r.start[m + 1]; ++e)
                if (result[r.succ[e]] != FLAT_UNKNOWN)
                  take (result[r.succ[e]]);
            }
          flat_index h = fs->taken[0];
          if (fs->ntaken > 1)
            {
              for (size_t k = 1; k < fs->ntaken; ++k)
                if (fs->sets[fs->taken[k]].count > fs->sets[h].count)
                  h = fs->taken[k];
              follow_set_or_scratch (fs, h);
              bool grew = false;
              for (size_t k = 0; k < fs->ntaken; ++k)
                if (fs->taken[k] != h)
                  grew |= follow_set_or_scratch (fs, fs->taken[k]);
              if (grew)
                h = follow_sets_intern (fs);
              else
                memset (fs->scratch, 0, fs->nwords * sizeof *fs->scratch);
            }
          for (size_t k = base; k < top; ++k)
            result[stack[k]] = h;
          top = base;
        }
    }
  free (depth);
  free (stack);
  free (frames);
}

// What every goto to state T reads, DeRemer and Pennello's direct reads
// and reads edges, which depend on T alone: TOKEN (symbol) for each token
// T shifts, then READ (goto) for each goto from T on a nullable
// nonterminal, in transition order.  Needs the flat transitions and the
// gotos of T.
template <typename Token, typename Read>
static void
state_reads (state_number t, Token token, Read read)
{
  size_t j = trans_start[t];
  for (; j < trans_start[t + 1] && trans_symbol[j] < ntokens; ++j)
    // A disabled shift reads nothing.
    if (trans_symbol[j] >= 0)
      token (trans_symbol[j]);
  for (; j < trans_start[t + 1]; ++j)
    if (nullable[trans_symbol[j] - ntokens])
      read (transition_goto (t, j));
}

void
lalr_reads (bitsetv rows, relation edges, int const edge_counts[])
{
  assert (!trans_start);
  automaton_flatten (nullptr);
  // The gotos of each state in transition order: within each
  // nonterminal's range the gotos stand in ascending source state, and a
  // state's gotos are sorted by nonterminal.
  for (state_number s = 0; s <= nstates; ++s)
    goto_start[s] = 0;
  for (goto_number g = 0; g < ngotos; ++g)
    ++goto_start[from_state[g] + 1];
  for (state_number s = 0; s < nstates; ++s)
    goto_start[s + 1] += goto_start[s];
  state_gotos = XNMALLOC (ngotos ? ngotos : 1, flat_index);
  {
    flat_index *place = XNMALLOC (nstates ? nstates : 1, flat_index);
    memcpy (place, goto_start, nstates * sizeof *place);
    for (goto_number g = 0; g < ngotos; ++g)
      state_gotos[place[from_state[g]]++] = flat_index (g);
    free (place);
  }

  goto_number *found = XNMALLOC (nvars ? nvars : 1, goto_number);
  for (goto_number g = 0; g < ngotos; ++g)
    {
      size_t n = 0;
      state_reads (
        to_state[g], [&] (symbol_number sym) { bitset_set (rows[g], sym); },
        [&] (goto_number h) { found[n++] = h; });
      if (n)
        {
          relation_nodes *e = &edges[g];
          *e = static_cast<relation_nodes> (
            xnrealloc (*e, edge_counts[g] + n + 1, sizeof **e));
          for (size_t k = 0; k < n; ++k)
            (*e)[edge_counts[g] + k] = found[k];
          (*e)[edge_counts[g] + n] = RELATION_NODE_END;
        }
    }
  free (found);
  automaton_flat_free ();
}

// Per goto, its Read set; from initialize_F to compute_FOLLOWS.
static flat_index *read_sets;

// Direct reads (the tokens shifted right after each goto) and the reads
// relation (through the nullable nonterminals after it), closed into the
// Read sets.
static void
initialize_F (void)
{
  if (FLAT_UNKNOWN <= ngotos)
    xalloc_die ();
  goto_follows = follow_sets_new ();
  follow_sets *fs = goto_follows;

  // What a goto reads depends on its target alone: per state that a goto
  // leads to, in state order, the tokens it shifts (interned) and the
  // gotos it reads through nullable nonterminals,
  // STATE_READS_OF[READS_START[t] .. READS_START[t + 1]); each goto then
  // takes those of its target.
  flat_index *shifts_of = XNMALLOC (nstates ? nstates : 1, flat_index);
  for (state_number s = 0; s < nstates; ++s)
    shifts_of[s] = FLAT_NONE;
  for (goto_number i = 0; i < ngotos; ++i)
    shifts_of[to_state[i]] = FLAT_UNKNOWN;
  flat_index *reads_start = XNMALLOC (size_t (nstates) + 1, flat_index);
  flat_index *state_reads_of = nullptr;
  size_t nreads = 0, reads_alloc = 0;
  for (state_number t = 0; t < nstates; ++t)
    {
      reads_start[t] = flat_index (nreads);
      if (shifts_of[t] == FLAT_NONE)
        continue;
      state_reads (
        t,
        [fs] (symbol_number sym) {
          fs->scratch[sym / 64] |= uint64_t (1) << (sym % 64);
        },
        [&] (goto_number h) {
          room_make (&state_reads_of, &reads_alloc, nreads, 1);
          state_reads_of[nreads++] = flat_index (h);
        });
      shifts_of[t] = follow_sets_intern (fs);
      if (FLAT_UNKNOWN <= nreads)
        xalloc_die ();
    }
  reads_start[nstates] = flat_index (nreads);

  flat_index *direct = XNMALLOC (ngotos ? ngotos : 1, flat_index);
  flat_relation reads;
  reads.start = XNMALLOC (ngotos + 1, flat_index);
  size_t nedges = 0;
  for (goto_number i = 0; i < ngotos; ++i)
    {
      state_number t = to_state[i];
      direct[i] = shifts_of[t];
      nedges += reads_start[t + 1] - reads_start[t];
      if (FLAT_UNKNOWN <= nedges)
        xalloc_die ();
    }
  reads.succ = XNMALLOC (nedges ? nedges : 1, flat_index);
  nedges = 0;
  for (goto_number i = 0; i < ngotos; ++i)
    {
      state_number t = to_state[i];
      reads.start[i] = flat_index (nedges);
      for (flat_index k = reads_start[t]; k < reads_start[t + 1]; ++k)
        reads.succ[nedges++] = state_reads_of[k];
    }
  reads.start[ngotos] = flat_index (nedges);
  free (shifts_of);
  free (reads_start);
  free (state_reads_of);

  read_sets = XNMALLOC (ngotos ? ngotos : 1, flat_index);
  follow_sets_close (fs, reads, ngotos, direct, read_sets);
  free (direct);
  flat_relation_free (&reads);
}

// The lookahead rows fed by each goto: rows LOOKBACK[LOOKBACK_START[i] ..
// LOOKBACK_START[i + 1]) take the Follow set of goto i once it is
// complete.  Back to back: most rules end in consistent states, so room
// for one row per rule of each goto would be more than twice the size.
// The walk stores them in its order, with LOOKBACK_COUNT; they are then
// put in goto order, the order in which they are read.  During lalr only.
static flat_index *lookback;
static flat_index *lookback_start;
static flat_index *lookback_count;

static void
lookback_sort (void)
{
  size_t n = 0;
  for (goto_number i = 0; i < ngotos; ++i)
    n += lookback_count[i];
  flat_index *sorted = XNMALLOC (n ? n : 1, flat_index);
  flat_index k = 0;
  for (goto_number i = 0; i < ngotos; ++i)
    {
      memcpy (sorted + k, lookback + lookback_start[i],
              lookback_count[i] * sizeof *sorted);
      lookback_start[i] = k;
      k += lookback_count[i];
    }
  lookback_start[ngotos] = k;
  free (lookback);
  free (lookback_count);
  lookback = sorted;
  lookback_count = nullptr;
}

// The includes relation, transposed (a goto points to the gotos whose
// Follow sets it receives).
static flat_relation includes;

// The transpose of the relation of N nodes whose node i has the
// successors EDGES[START[i] .. START[i + 1]), fewer than FLAT_UNKNOWN:
// each node's sources in ascending order.
static flat_relation
relation_transposed (const size_t *start, const flat_index *edges, size_t n)
{
  // The number of sources of each node, then where its next one goes.
  flat_relation r;
  r.start = XCALLOC (n + 1, flat_index);
  r.succ = XNMALLOC (start[n] ? start[n] : 1, flat_index);
  for (size_t k = 0; k < start[n]; ++k)
    ++r.start[edges[k] + 1];
  for (size_t i = 0; i < n; ++i)
    r.start[i + 1] += r.start[i];
  flat_index *place = XNMALLOC (n ? n : 1, flat_index);
  memcpy (place, r.start, n * sizeof *place);
  for (size_t i = 0; i < n; ++i)
    for (size_t k = start[i]; k < start[i + 1]; ++k)
      r.succ[place[edges[k]]++] = flat_index (i);
  free (place);
  return r;
}

// The flat automaton, freed, leaves holes that the Read and Follow sets,
// growing by doubling, need not fit: on a large automaton their pages go
// back to the system rather than count on top of the sets.
static void
lalr_trim (void)
{
#ifdef __GLIBC__
  if (ngotos >= 1 << 18)
    malloc_trim (0);
#endif
}

// For every goto i on A from p and every rule A: X1 ... Xn, follow the
// path p X1 ... Xn to q: the reduction by the rule in q looks back to i,
// and i is included in the goto on Xk from the state before it for each
// trailing nonterminal Xk whose successors Xk+1 ... Xn are all nullable.
// The gotos are taken state by state, so that the transition on X1 from
// p is found through a map of p's transitions by symbol; after X1 the
// slots give the end row and the path's trailing gotos.  How many
// includes edges a rule gives depends on the rule alone, so every goto's
// edges have their place, in goto order, before the walk: those of goto
// i are EDGES[START[i] .. START[i + 1]), in the order of the rules and,
// within a rule, from its end.  The flat kernels are released once
// walked, before the Read sets need their room, then the flat transitions,
// before the transposition needs its room.
static void
build_relations (void)
{
  rules_measure ();
  kernels_link ();

  // The places of the edges and the lookback rows of every goto.  The
  // gotos on one nonterminal have the same number of each, so the place
  // of goto i on A is A's base plus (i - goto_map[A]) times A's count.
  size_t *edges_base = XNMALLOC (size_t (nvars) + 1, size_t);
  size_t *edges_each = XNMALLOC (nvars ? nvars : 1, size_t);
  size_t nrows = 0;
  {
    size_t nedges = 0;
    for (symbol_number a = 0; a < nvars; ++a)
      {
        size_t edges_of_a = 0;
        for (size_t k = paths_start[a]; k < paths_start[a + 1]; ++k)
          edges_of_a += paths[k].length - paths[k].includes_from;
        edges_base[a] = nedges;
        edges_each[a] = edges_of_a;
        nedges += edges_of_a * (goto_map[a + 1] - goto_map[a]);
        nrows += (paths_start[a + 1] - paths_start[a])
                 * (goto_map[a + 1] - goto_map[a]);
      }
    edges_base[nvars] = nedges;
  }
  if (FLAT_UNKNOWN <= edges_base[nvars] || FLAT_UNKNOWN <= nrows)
    xalloc_die ();
  flat_index *edges = XNMALLOC (edges_base[nvars] ? edges_base[nvars] : 1,
                                flat_index);
  // At most one row per rule of each goto; the rest is given back once
  // the walk has counted them.
  lookback = XNMALLOC (nrows ? nrows : 1, flat_index);
  lookback_start = XNMALLOC (ngotos + 1, flat_index);
  lookback_count = XNMALLOC (ngotos ? ngotos : 1, flat_index);
  flat_index *rows = lookback;

  size_t *sym_trans = XNMALLOC (nsyms ? nsyms : 1, size_t);
  flat_index last_first = FLAT_NONE;
  flat_index last = 0;
  for (state_number p = 0; p < nstates; ++p)
    {
      if (goto_start[p] == goto_start[p + 1])
        continue;
      for (size_t t = trans_start[p]; t < trans_start[p + 1]; ++t)
        sym_trans[trans_symbol[t]] = t;
      // The paths of the next state's gotos enter the kernels of its
      // transitions' targets, in states of their own: fetched now, they
      // are there when its walk needs them.
      if (p + 1 < nstates)
        for (size_t t = trans_start[p + 1]; t < trans_start[p + 2]; ++t)
          __builtin_prefetch (&kern[trans_kernel[t]]);
      size_t first_goto
        = trans_start[p + 1] - (goto_start[p + 1] - goto_start[p]);
      for (size_t tg = first_goto; tg < trans_start[p + 1]; ++tg)
        {
          goto_number i = state_gotos[goto_start[p] + (tg - first_goto)];
          symbol_number lhs = trans_symbol[tg];
          symbol_number a = lhs - ntokens;
          flat_index *out
            = edges + edges_base[a] + (i - goto_map[a]) * edges_each[a];
          flat_index *rows_begin = rows;
          size_t paths_end = paths_start[a + 1];
          for (size_t k = paths_start[a]; k < paths_end; ++k)
            {
              // The kernel searched two rules on is in a state of its
              // own, far from this one: fetched now, it is there in time.
              if (k + 2 < paths_end && paths[k + 2].first >= 0)
                __builtin_prefetch (
                  &kern[trans_kernel[sym_trans[paths[k + 2].first]]]);
              const rule_path *rp = &paths[k];
              if (rp->first < 0)
                {
                  if (la_first[p] != FLAT_NONE)
                    *rows++ = reduction_row (p, rp->second);
                  continue;
                }

              size_t t = sym_trans[rp->first];
              assert (trans_start[p] <= t && t < trans_start[p + 1]
                      && trans_symbol[t] == rp->first);
              flat_index slot = kernel_slot_find_after (
                trans_kernel[t], rp->second, &last_first, &last);
              if (kern[slot].row != FLAT_NONE)
                *rows++ = kern[slot].row;

              // The edge of position pos goes to OUT[length - 1 - pos].
              flat_index from = rp->includes_from;
              flat_index length = rp->length;
              if (from == length)
                continue;
              if (from == 0)
                out[length - 1] = flat_index (transition_goto (p, t));
              else if (from > 1)
                slot = kern[slot].skip;
              for (flat_index pos = from ? from : 1; pos < length; ++pos)
                {
                  out[length - 1 - pos] = kern[slot].go;
                  slot = kern[slot].next;
                }
              out += length - from;
            }
          assert (out == edges + edges_base[a]
                           + (i + 1 - goto_map[a]) * edges_each[a]);
          lookback_start[i] = flat_index (rows_begin - lookback);
          lookback_count[i] = flat_index (rows - rows_begin);
        }
    }
  free (sym_trans);
  kernels_flat_free ();
  automaton_flat_kernels_free ();
  lookback_sort ();
  lalr_trim ();
  initialize_F ();
  automaton_flat_symbols_free ();

  // The places of the edges in goto order, for the transposition.
  size_t *start = XNMALLOC (ngotos + 1, size_t);
  for (symbol_number a = 0; a < nvars; ++a)
    for (goto_number i = goto_map[a]; i < goto_map[a + 1]; ++i)
      start[i] = edges_base[a] + (i - goto_map[a]) * edges_each[a];
  start[ngotos] = edges_base[nvars];
  free (edges_base);
  free (edges_each);

  // The tracing shows the relation before and after its transposition.
  if (trace_flag & trace_sets)
    {
      relation_node *nodes;
      relation r = relation_from_edges (start, edges, ngotos, &nodes);
      fputs ("relation_transpose: input\n", stderr);
      relation_print (r, ngotos, stderr);
      free (r);
      free (nodes);
    }

  includes = relation_transposed (start, edges, ngotos);
  free (start);
  free (edges);

  if (trace_flag & trace_sets)
    {
      relation_node *nodes;
      relation r
        = relation_from_edges (includes.start, includes.succ, ngotos, &nodes);
      fputs ("relation_transpose: output\n", stderr);
      relation_print (r, ngotos, stderr);
      free (r);
      free (nodes);
    }
}

// The includes relation, transposed, closes the Read sets into the
// Follow sets.
static void
compute_FOLLOWS (void)
{
  follow_sets_close (goto_follows, includes, ngotos, read_sets,
                     goto_follows->of);
  free (read_sets);
  read_sets = nullptr;
  flat_relation_free (&includes);
  follow_sets_fit (goto_follows);
}

// In goto order, so that the Follow sets, the larger table, are read in
// order; each set is found once for all the rows it feeds, and the rows
// and the set of the goto four on, all far apart, are fetched while this
// one is worked on.
static void
compute_lookahead_tokens (void)
{
  const follow_sets *fs = goto_follows;
  for (symbol_number a = 0; a < nvars; ++a)
    for (goto_number i = goto_map[a]; i < goto_map[a + 1]; ++i)
      {
        const flat_index *rows = lookback + lookback_start[i];
        const flat_index *rows_end = lookback + lookback_start[i + 1];
        if (i + 4 < goto_map[a + 1])
          {
            for (flat_index k = lookback_start[i + 4];
                 k < lookback_start[i + 5]; ++k)
              {
                const char *row
                  = reinterpret_cast<const char *> (LA[lookback[k]]);
                __builtin_prefetch (row);
                __builtin_prefetch (row + 64);
              }
            const follow_set *g = &fs->sets[fs->of[i + 4]];
            if (g->count <= fs->list_max)
              __builtin_prefetch (fs->lists + g->offset);
            else
              __builtin_prefetch (fs->words + g->offset);
          }
        if (i + 8 < goto_map[a + 1])
          __builtin_prefetch (&fs->sets[fs->of[i + 8]]);
        const follow_set *f = &fs->sets[fs->of[i]];
        if (f->count <= fs->list_max)
          {
            const follow_token *tokens = fs->lists + f->offset;
            for (; rows < rows_end; ++rows)
              {
                bitset row = LA[*rows];
                for (uint32_t k = 0; k < f->count; ++k)
                  bitset_set (row, tokens[k]);
              }
          }
        else
          for (; rows < rows_end; ++rows)
            bitset_words_or (LA[*rows], fs->words + f->offset, fs->nwords);
      }
  free (lookback);
  free (lookback_start);
  lookback = lookback_start = nullptr;
}

static void
lookahead_tokens_print (FILE *out)
{
  fputs ("Lookahead tokens: BEGIN\n", out);
  for (state_number i = 0; i < nstates; ++i)
    {
      const reductions *rp = states[i]->reductions;
      int n = rp->lookahead_tokens ? rp->num : 0;
      fprintf (out, "State %d: %d lookahead tokens\n", i, n);
      for (int j = 0; j < n; ++j)
        {
          bitset_iterator iter;
          bitset_bindex k;
          BITSET_FOR_EACH (iter, rp->lookahead_tokens[j], k, 0)
            fprintf (out, "   on %d (%s) -> rule %d\n", (int) k,
                     symbols[k]->tag, rp->rules[j]->number);
        }
    }
  fputs ("Lookahead tokens: END\n", out);
}

// DeRemer and Pennello, "Efficient Computation of LALR(1) Look-Ahead
// Sets" (1982): LA(q, A -> w) is the union of Follow(p, A) over the gotos
// (p, A) that lookback from the reduction; Follow is Read closed over
// includes, Read is the direct reads closed over reads.
void
lalr (void)
{
  int *rows = XNMALLOC (nstates ? nstates : 1, int);
  automaton_flatten (rows);
  // The flat copy stands for the transitions until the end: they would
  // take as much room again during the walks.
  states_transitions_free ();
  la_first = XNMALLOC (nstates ? nstates : 1, flat_index);
  lookahead_rows_count (rows, la_first);
  free (rows);
  set_goto_map ();
  lalr_trim ();
  build_relations ();
  lalr_trim ();
  compute_FOLLOWS ();
  // The rows are filled only now: made at the start, they were carried
  // through the walks.
  lookahead_rows_attach ([] (state_number s) {
    return la_first[s] == FLAT_NONE ? 0 : states[s]->reductions->num;
  });
  free (la_first);
  la_first = nullptr;
  compute_lookahead_tokens ();
  // The walks' freed arrays lie among the rows: untrimmed, the restored
  // transitions would be made above them (28 MiB more on 80,000 rules).
  lalr_trim ();
  automaton_transitions_restore ();

  if (trace_flag & trace_sets)
    lookahead_tokens_print (stderr);
}

void
lalr_update_state_numbers (state_number old_to_new[],
                           state_number nstates_old)
{
  assert (nsyms == nvars + ntokens);

  goto_number k = 0;
  int nonterminal = 0;
  for (goto_number i = 0; i < ngotos; ++i)
    {
      for (; goto_map[nonterminal] == i; ++nonterminal)
        goto_map[nonterminal] = k;

      state_number from = old_to_new[from_state[i]];
      if (from != nstates_old)
        {
          // A goto cannot be disabled, so its target stays reachable.
          assert (old_to_new[to_state[i]] != nstates_old);
          from_state[k] = from;
          to_state[k] = old_to_new[to_state[i]];
          ++k;
        }
    }
  for (; nonterminal <= nvars; ++nonterminal)
    {
      assert (ngotos == goto_map[nonterminal]);
      goto_map[nonterminal] = k;
    }
  ngotos = k;
}

void
lalr_free (void)
{
  // Once freed, the states' reductions may be gone too.
  if (!LA)
    return;
  for (state_number s = 0; s < nstates; ++s)
    states[s]->reductions->lookahead_tokens = nullptr;
  bitsetv_free (LA);
  LA = nullptr;
}
