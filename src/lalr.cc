// LALR(1) lookaheads by the relations method: the goto map of every
// nonterminal transition, its Read and Follow sets, the lookback edges
// from reductions to gotos, and the lookahead rows of inconsistent states.
#include "lalr.hh"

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
bitsetv goto_follows = nullptr;
size_t nLA = 0;

// Every lookahead row; the reductions of inconsistent states point into it.
static bitsetv LA = nullptr;

// A goto in the working buffers: half the room of a relation node, which
// counts for the millions of edges of a large grammar.
typedef uint32_t goto_index;

// A growable array of gotos, for edge lists whose length is known only
// once they are built.
struct node_buffer
{
  goto_index *nodes;
  size_t size;
  size_t alloc;
};

static void
node_buffer_push (node_buffer *b, goto_number n)
{
  if (b->size == b->alloc)
    b->nodes = static_cast<goto_index *> (
      x2nrealloc (b->nodes, &b->alloc, sizeof *b->nodes));
  b->nodes[b->size++] = goto_index (n);
}

// The transitions of every state side by side: TRANS_START[s] ..
// TRANS_START[s + 1] are those of state s in its order, with their symbol
// and their target.  The path walks of build_relations search these flat
// arrays (eight bytes per transition) instead of chasing each candidate
// target state for its symbol.  During lalr only.
static size_t *trans_start;
static symbol_number *trans_symbol;
static state_number *trans_target;

static void
transitions_flatten (void)
{
  trans_start = XNMALLOC (size_t (nstates) + 1, size_t);
  size_t n = 0;
  for (state_number s = 0; s < nstates; ++s)
    {
      trans_start[s] = n;
      n += states[s]->transitions->num;
    }
  trans_start[nstates] = n;
  trans_symbol = XNMALLOC (n ? n : 1, symbol_number);
  trans_target = XNMALLOC (n ? n : 1, state_number);
  for (state_number s = 0; s < nstates; ++s)
    {
      const transitions *sp = states[s]->transitions;
      for (int j = 0; j < sp->num; ++j)
        {
          const state *t = sp->states[j];
          // Lookaheads are computed before any shift is disabled.
          assert (t);
          size_t k = trans_start[s] + j;
          trans_symbol[k] = t->accessing_symbol;
          trans_target[k] = t->number;
        }
    }
}

static void
transitions_flat_free (void)
{
  free (trans_start);
  free (trans_symbol);
  free (trans_target);
  trans_start = nullptr;
  trans_symbol = nullptr;
  trans_target = nullptr;
}

// The index in the flat arrays of state S's transition on SYM, which must
// exist.  Transitions are sorted by accessing symbol, so a halving search
// finds it: the paths of long right-hand sides cross states with many
// transitions.
static size_t
transition_find (state_number s, symbol_number sym)
{
  size_t low = trans_start[s];
  size_t high = trans_start[s + 1];
  while (low < high)
    {
      size_t middle = low + (high - low) / 2;
      if (trans_symbol[middle] < sym)
        low = middle + 1;
      else
        high = middle;
    }
  assert (low < trans_start[s + 1] && trans_symbol[low] == sym);
  return low;
}

// The index of rule R among the reductions of S, which hold it; they are
// in ascending rule number.
static int
reduction_index (const state *s, const rule *r)
{
  const reductions *rp = s->reductions;
  int low = 0;
  int high = rp->num - 1;
  for (;;)
    {
      assert (low <= high);
      int middle = low + (high - low) / 2;
      rule_number n = rp->rules[middle]->number;
      if (n == r->number)
        return middle;
      if (n < r->number)
        low = middle + 1;
      else
        high = middle - 1;
    }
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

void
initialize_LA (void)
{
  bool default_reduction_only_for_accept;
  {
    char *value = muscle_percent_define_get ("lr.default-reduction");
    default_reduction_only_for_accept = STREQ (value, "accepting");
    free (value);
  }

  nLA = 0;
  for (state_number i = 0; i < nstates; ++i)
    nLA += state_lookahead_tokens_count (states[i],
                                         default_reduction_only_for_accept);
  if (!nLA)
    nLA = 1;

  LA = bitsetv_create (nLA, ntokens, BITSET_ATTR_FIXED);
  bitset *pLA = LA;
  for (state_number i = 0; i < nstates; ++i)
    {
      int count = state_lookahead_tokens_count (
        states[i], default_reduction_only_for_accept);
      if (count)
        {
          states[i]->reductions->lookahead_tokens = pLA;
          pLA += count;
        }
    }
}

void
set_goto_map (void)
{
  // Count the gotos of each nonterminal; they trail each state's
  // transitions, behind the token shifts.
  goto_map = XCALLOC (nvars + 1, goto_number);
  ngotos = 0;
  for (state_number s = 0; s < nstates; ++s)
    {
      const transitions *sp = states[s]->transitions;
      for (int i = sp->num - 1;
           i >= 0 && !TRANSITION_IS_DISABLED (sp, i)
             && TRANSITION_IS_GOTO (sp, i);
           --i)
        {
          ++ngotos;
          assert (ngotos != GOTO_NUMBER_MAXIMUM);
          ++goto_map[TRANSITION_SYMBOL (sp, i) - ntokens];
        }
    }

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

  from_state = XCALLOC (ngotos + 1, state_number);
  to_state = XCALLOC (ngotos + 1, state_number);
  for (state_number s = 0; s < nstates; ++s)
    {
      const transitions *sp = states[s]->transitions;
      for (int i = sp->num - 1;
           i >= 0 && !TRANSITION_IS_DISABLED (sp, i)
             && TRANSITION_IS_GOTO (sp, i);
           --i)
        {
          goto_number k = temp_map[TRANSITION_SYMBOL (sp, i) - ntokens]++;
          from_state[k] = s;
          to_state[k] = sp->states[i]->number;
        }
    }

  free (temp_map);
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

// The relation of N nodes whose node i has the successors
// EDGES[START[i] .. START[i + 1]): the rows point into one buffer, stored
// in *BUFFER, each nonempty one ended by RELATION_NODE_END; an empty row is
// null.  One allocation for all rows instead of one per node.
static relation
relation_from_edges (const size_t *start, const goto_index *edges,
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

// Direct reads (the tokens shifted right after each goto) and the reads
// relation (through the nullable nonterminals after it), closed into the
// Read sets.
static void
initialize_F (void)
{
  // Goto numbers fit the working buffers.
  assert (ngotos <= UINT32_MAX);
  goto_follows = bitsetv_create (ngotos, ntokens, BITSET_ATTR_FIXED);

  size_t *start = XNMALLOC (ngotos + 1, size_t);
  node_buffer edges = { nullptr, 0, 0 };
  for (goto_number i = 0; i < ngotos; ++i)
    {
      start[i] = edges.size;
      state_number t = to_state[i];
      size_t j = trans_start[t];
      for (; j < trans_start[t + 1] && trans_symbol[j] < ntokens; ++j)
        bitset_set (goto_follows[i], trans_symbol[j]);
      for (; j < trans_start[t + 1]; ++j)
        if (nullable[trans_symbol[j] - ntokens])
          node_buffer_push (&edges, map_goto (t, trans_symbol[j]));
    }
  start[ngotos] = edges.size;

  relation_node *nodes;
  relation reads = relation_from_edges (start, edges.nodes, ngotos, &nodes);
  free (edges.nodes);
  free (start);
  relation_digraph (reads, ngotos, &goto_follows);
  free (reads);
  free (nodes);
}

// The reductions fed by the gotos, as (lookahead row, goto) pairs: the row
// takes the goto's Follow set once it is complete.  During lalr only.
struct lookback_edge
{
  uint32_t row;
  goto_index value;
};
static lookback_edge *lookback = nullptr;
static size_t nlookback = 0;
static size_t lookback_alloc = 0;

// Row of reduction by R in state S receives the Follow set of goto G.
static void
add_lookback_edge (const state *s, const rule *r, goto_number g)
{
  size_t row = (s->reductions->lookahead_tokens - LA) + reduction_index (s, r);
  assert (row <= UINT32_MAX);
  if (nlookback == lookback_alloc)
    lookback = static_cast<lookback_edge *> (
      x2nrealloc (lookback, &lookback_alloc, sizeof *lookback));
  lookback[nlookback++] = { uint32_t (row), goto_index (g) };
}

// The includes relation, transposed (a goto points to the gotos whose
// Follow sets it receives), built flat; its buffer is INCLUDES_NODES.
static relation includes;
static relation_node *includes_nodes;

// The transpose of the relation of N nodes given by START and EDGES, laid
// out as relation_from_edges does, each node's list in ascending order of
// its sources; the buffer is stored in *BUFFER.
static relation
relation_transposed_from_edges (const size_t *start, const goto_index *edges,
                                size_t n, relation_node **buffer)
{
  // Per node, its number of sources, then where its list goes.
  size_t *next = XCALLOC (n ? n : 1, size_t);
  for (size_t k = 0; k < start[n]; ++k)
    ++next[edges[k]];
  size_t nonempty = 0;
  for (size_t i = 0; i < n; ++i)
    nonempty += next[i] != 0;
  relation_node *nodes = XNMALLOC (start[n] + nonempty + 1, relation_node);
  relation r = XNMALLOC (n ? n : 1, relation_nodes);
  relation_node *p = nodes;
  for (size_t i = 0; i < n; ++i)
    if (!next[i])
      r[i] = nullptr;
    else
      {
        r[i] = p;
        p += next[i];
        *p++ = RELATION_NODE_END;
        next[i] = r[i] - nodes;
      }
  for (size_t i = 0; i < n; ++i)
    for (size_t k = start[i]; k < start[i + 1]; ++k)
      nodes[next[edges[k]]++] = i;
  free (next);
  *buffer = nodes;
  return r;
}

// For every goto i on A from p and every rule A: X1 ... Xn, follow the
// path p X1 ... Xn to q: the reduction by the rule in q looks back to i,
// and i is included in the goto on Xk from the state before it for each
// trailing nonterminal Xk whose successors Xk+1 ... Xn are all nullable.
static void
build_relations (void)
{
  // PATH[k] is the state before the k-th symbol of the rule.
  state_number *path = XNMALLOC (ritem_longest_rhs () + 1, state_number);
  size_t *start = XNMALLOC (ngotos + 1, size_t);
  node_buffer edges = { nullptr, 0, 0 };

  for (goto_number i = 0; i < ngotos; ++i)
    {
      start[i] = edges.size;
      symbol_number lhs = states[to_state[i]]->accessing_symbol;

      for (rule **rulep = derives[lhs - ntokens]; *rulep; ++rulep)
        {
          const rule *r = *rulep;
          state_number s = from_state[i];
          int length = 0;
          for (const item_number *rp = r->rhs;
               item_number_is_symbol_number (*rp); ++rp)
            {
              path[length++] = s;
              s = trans_target[transition_find (
                s, item_number_as_symbol_number (*rp))];
            }

          if (!states[s]->consistent)
            add_lookback_edge (states[s], r, i);

          for (int k = length - 1; k >= 0; --k)
            {
              symbol_number sym = item_number_as_symbol_number (r->rhs[k]);
              if (sym < ntokens)
                break;
              node_buffer_push (&edges, map_goto (path[k], sym));
              if (!nullable[sym - ntokens])
                break;
            }
        }
    }
  start[ngotos] = edges.size;
  free (path);
  // The walks are over; what follows is the largest allocation of the
  // stage, so the flat transitions go first.
  transitions_flat_free ();

  // The tracing shows the relation before and after its transposition.
  if (trace_flag & trace_sets)
    {
      relation_node *nodes;
      relation r = relation_from_edges (start, edges.nodes, ngotos, &nodes);
      fputs ("relation_transpose: input\n", stderr);
      relation_print (r, ngotos, stderr);
      free (r);
      free (nodes);
    }

  includes = relation_transposed_from_edges (start, edges.nodes, ngotos,
                                             &includes_nodes);
  free (start);
  free (edges.nodes);

  if (trace_flag & trace_sets)
    {
      fputs ("relation_transpose: output\n", stderr);
      relation_print (includes, ngotos, stderr);
    }
}

// The includes relation, transposed, closes the Read sets into the
// Follow sets.
static void
compute_FOLLOWS (void)
{
  relation_digraph (includes, ngotos, &goto_follows);
  free (includes);
  free (includes_nodes);
  includes = nullptr;
  includes_nodes = nullptr;
}

static void
compute_lookahead_tokens (void)
{
  for (size_t i = 0; i < nlookback; ++i)
    bitset_or (LA[lookback[i].row], LA[lookback[i].row],
               goto_follows[lookback[i].value]);
  free (lookback);
  lookback = nullptr;
  nlookback = 0;
  lookback_alloc = 0;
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
  initialize_LA ();
  set_goto_map ();
  transitions_flatten ();
  initialize_F ();
  build_relations ();
  compute_FOLLOWS ();
  compute_lookahead_tokens ();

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
  for (state_number s = 0; s < nstates; ++s)
    states[s]->reductions->lookahead_tokens = nullptr;
  if (LA)
    bitsetv_free (LA);
  LA = nullptr;
}
