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

// One goto whose Follow set flows into a lookahead row.
struct goto_list
{
  goto_list *next;
  goto_number value;
};

// Per lookahead row, the gotos that feed it; during lalr only.
static goto_list **lookback;

// The includes relation over gotos; during lalr only.
static relation includes;

// The target of S's transition on SYM, which must exist.  Transitions are
// sorted by accessing symbol, so a halving search finds it: the paths of
// long right-hand sides cross states with many transitions.
static state *
transition_target (const state *s, symbol_number sym)
{
  const transitions *sp = s->transitions;
  int low = 0;
  int high = sp->num - 1;
  for (;;)
    {
      assert (low <= high);
      int middle = low + (high - low) / 2;
      state *t = sp->states[middle];
      // A null entry is a disabled shift; gotos are never disabled and
      // lookaheads are computed before any shift is.
      assert (t);
      if (t->accessing_symbol == sym)
        return t;
      if (t->accessing_symbol < sym)
        low = middle + 1;
      else
        high = middle - 1;
    }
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

// A successor list holding the N edges of EDGE, or null when N is 0.
static relation_nodes
relation_nodes_new (const goto_number *edge, size_t n)
{
  if (!n)
    return nullptr;
  relation_nodes res = XNMALLOC (n + 1, relation_node);
  for (size_t i = 0; i < n; ++i)
    res[i] = edge[i];
  res[n] = RELATION_NODE_END;
  return res;
}

static void
relation_free (relation r, relation_node n)
{
  for (relation_node i = 0; i < n; ++i)
    free (r[i]);
  free (r);
}

// Direct reads (the tokens shifted right after each goto) and the reads
// relation (through the nullable nonterminals after it), closed into the
// Read sets.
static void
initialize_F (void)
{
  goto_follows = bitsetv_create (ngotos, ntokens, BITSET_ATTR_FIXED);

  relation reads = XNMALLOC (ngotos, relation_nodes);
  goto_number *edge = XNMALLOC (nvars + 1, goto_number);

  for (goto_number i = 0; i < ngotos; ++i)
    {
      const state *t = states[to_state[i]];
      const transitions *sp = t->transitions;
      int j = 0;
      for (; j < sp->num
             && (TRANSITION_IS_DISABLED (sp, j)
                 || TRANSITION_IS_SHIFT (sp, j));
           ++j)
        if (!TRANSITION_IS_DISABLED (sp, j))
          bitset_set (goto_follows[i], TRANSITION_SYMBOL (sp, j));

      size_t nedges = 0;
      for (; j < sp->num; ++j)
        {
          symbol_number sym = TRANSITION_SYMBOL (sp, j);
          if (nullable[sym - ntokens])
            edge[nedges++] = map_goto (t->number, sym);
        }
      reads[i] = relation_nodes_new (edge, nedges);
    }

  relation_digraph (reads, ngotos, &goto_follows);
  relation_free (reads, ngotos);
  free (edge);
}

// Row of reduction by R in state S receives the Follow set of goto G.
static void
add_lookback_edge (const state *s, const rule *r, goto_number g)
{
  size_t row = (s->reductions->lookahead_tokens - LA) + reduction_index (s, r);
  goto_list *sp = XMALLOC (goto_list);
  sp->next = lookback[row];
  sp->value = g;
  lookback[row] = sp;
}

// For every goto i on A from p and every rule A: X1 ... Xn, follow the
// path p X1 ... Xn to q: the reduction by the rule in q looks back to i,
// and i is included in the goto on Xk from the state before it for each
// trailing nonterminal Xk whose successors Xk+1 ... Xn are all nullable.
static void
build_relations (void)
{
  includes = XNMALLOC (ngotos, relation_nodes);
  state_number *path = XNMALLOC (ritem_longest_rhs () + 1, state_number);
  size_t edge_size = nvars + 1;
  goto_number *edge = XNMALLOC (edge_size, goto_number);

  for (goto_number i = 0; i < ngotos; ++i)
    {
      size_t nedges = 0;
      symbol_number lhs = states[to_state[i]]->accessing_symbol;

      for (rule **rulep = derives[lhs - ntokens]; *rulep; ++rulep)
        {
          const rule *r = *rulep;
          const state *s = states[from_state[i]];
          int length = 0;
          path[length++] = s->number;
          for (const item_number *rp = r->rhs;
               item_number_is_symbol_number (*rp); ++rp)
            {
              s = transition_target (s, item_number_as_symbol_number (*rp));
              path[length++] = s->number;
            }

          if (!s->consistent)
            add_lookback_edge (s, r, i);

          // path[k] is the state before the k-th symbol of the rule.
          for (int k = length - 2; k >= 0; --k)
            {
              symbol_number sym = item_number_as_symbol_number (r->rhs[k]);
              if (sym < ntokens)
                break;
              if (nedges == edge_size)
                edge = static_cast<goto_number *> (
                  x2nrealloc (edge, &edge_size, sizeof *edge));
              edge[nedges++] = map_goto (path[k], sym);
              if (!nullable[sym - ntokens])
                break;
            }
        }

      includes[i] = relation_nodes_new (edge, nedges);
    }

  free (edge);
  free (path);

  relation_transpose (&includes, ngotos);
}

// The includes relation, transposed, closes the Read sets into the
// Follow sets.
static void
compute_FOLLOWS (void)
{
  relation_digraph (includes, ngotos, &goto_follows);
  relation_free (includes, ngotos);
  includes = nullptr;
}

static void
compute_lookahead_tokens (void)
{
  for (size_t i = 0; i < nLA; ++i)
    for (goto_list *sp = lookback[i]; sp; sp = sp->next)
      bitset_or (LA[i], LA[i], goto_follows[sp->value]);

  for (size_t i = 0; i < nLA; ++i)
    for (goto_list *sp = lookback[i]; sp;)
      {
        goto_list *next = sp->next;
        free (sp);
        sp = next;
      }
  free (lookback);
  lookback = nullptr;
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
  initialize_F ();
  lookback = XCALLOC (nLA, goto_list *);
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
