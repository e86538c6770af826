// The lookahead stage: reads lr.type and gives the final automaton its
// lookahead sets and goto tables.  IELR(1) annotates the LALR(1) conflicts
// and splits the LR(0) states into isocores where merging lookahead
// contexts would change a conflict's winner; canonical LR(1) splits
// wherever the kernel items' lookaheads differ at all.
#include "ielr.hh"

#include "AnnotationList.hh"
#include "derives.hh"
#include "getargs.hh"
#include "gram.hh"
#include "lalr.hh"
#include "muscle-tab.hh"
#include "nullable.hh"
#include "relation.hh"
#include "system.hh"
#include "timevar.hh"

enum LrType
{
  LR_TYPE__LALR,
  LR_TYPE__IELR,
  LR_TYPE__CANONICAL_LR
};

// The splitting's node of one state.
struct state_list
{
  state_list *next;            // processing order
  struct state *state;
  bool recomputedAsSuccessor;  // some transition was resolved to it
  // Per kernel item, the lookaheads accumulated so far; a null array or a
  // null entry is empty.
  bitset *lookaheads;
  state_list *lr0Isocore;      // the node of the LR(0) state split from
  state_list *nextIsocore;     // ring of the isocores of one LR(0) state
  // Per annotation of the LR(0) state, the dominant contribution under
  // `lookaheads`, or null until asked for again since they last grew.
  ContributionIndex *dominantContributions;
};

/*-------------------.
| Auxiliary tables.  |
`-------------------*/

// The position of the end item of the rule whose right-hand side holds
// item position POS.
static item_number const *
item_rule_end (item_number pos)
{
  item_number const *p = ritem + pos;
  while (!item_number_is_rule_number (*p))
    ++p;
  return p;
}

static bool
item_is_nonterminal (item_number i)
{
  return item_number_is_symbol_number (i) && ntokens <= i;
}

// The positions whose symbol is a nonterminal followed only by nullable
// nonterminals up to the rule's end: the rule's lookahead reaches the
// goto on that nonterminal.
static bitset
ielr_compute_ritem_sees_lookahead_set (void)
{
  // Useless rules keep their items in ritem, so the last useful end item
  // bounds the positions, not nritems.
  item_number size = 0;
  for (rule_number r = 0; r < nrules; ++r)
    {
      item_number end = item_rule_end (rules[r].rhs - ritem) - ritem;
      if (size < end + 1)
        size = end + 1;
    }
  bitset result = bitset_create (size, BITSET_ATTR_FIXED);
  for (rule_number r = 0; r < nrules; ++r)
    {
      item_number start = rules[r].rhs - ritem;
      item_number i = item_rule_end (start) - ritem - 1;
      while (start <= i && item_is_nonterminal (ritem[i])
             && nullable[ritem[i] - ntokens])
        bitset_set (result, i--);
      if (start <= i && item_is_nonterminal (ritem[i]))
        bitset_set (result, i);
    }
  if (trace_flag & trace_ielr)
    {
      fprintf (stderr, "ritem_sees_lookahead_set:\n");
      debug_bitset (result);
      fprintf (stderr, "\n");
    }
  return result;
}

// Goto h gets an edge to goto g when g = (p, A), A: B beta with beta
// nullable and h = (p, B): the Follow set of h includes that of g.
static void
ielr_compute_internal_follow_edges (bitset ritem_sees_lookahead_set,
                                    relation *edgesp, int **edge_countsp)
{
  relation edges = XNMALLOC (ngotos, relation_nodes);
  int *edge_counts = XNMALLOC (ngotos, int);
  for (goto_number i = 0; i < ngotos; ++i)
    edge_counts[i] = 0;
  {
    bitset sources = bitset_create (ngotos, BITSET_ATTR_FIXED);
    goto_number *edge = XNMALLOC (ngotos ? ngotos : 1, goto_number);
    for (goto_number g = 0; g < ngotos; ++g)
      {
        size_t nsources = 0;
        symbol_number lhs = states[to_state[g]]->accessing_symbol;
        for (rule **rulep = derives[lhs - ntokens]; *rulep; ++rulep)
          if (bitset_test (ritem_sees_lookahead_set, (*rulep)->rhs - ritem))
            {
              goto_number h = map_goto (from_state[g], (*rulep)->rhs[0]);
              if (h != g && !bitset_test (sources, h))
                {
                  bitset_set (sources, h);
                  ++edge_counts[h];
                  ++nsources;
                }
            }
        if (!nsources)
          edges[g] = nullptr;
        else
          {
            bitset_iterator biter;
            bitset_bindex h;
            size_t n = 0;
            BITSET_FOR_EACH (biter, sources, h, 0)
              edge[n++] = h;
            edges[g] = XNMALLOC (n + 1, relation_node);
            for (size_t j = 0; j < n; ++j)
              edges[g][j] = edge[j];
            edges[g][n] = RELATION_NODE_END;
            bitset_zero (sources);
          }
      }
    free (edge);
    bitset_free (sources);
  }

  relation_transpose (&edges, ngotos);

  if (trace_flag & trace_ielr)
    {
      fprintf (stderr, "internal_follow_edges:\n");
      relation_print (edges, ngotos, stderr);
    }
  *edgesp = edges;
  *edge_countsp = edge_counts;
}

static size_t
max_kernel_size (void)
{
  size_t res = 0;
  for (state_number i = 0; i < nstates; ++i)
    if (res < states[i]->nitems)
      res = states[i]->nitems;
  return res;
}

static void
ielr_compute_follow_kernel_items (bitset ritem_sees_lookahead_set,
                                  relation edges,
                                  bitsetv *follow_kernel_itemsp)
{
  *follow_kernel_itemsp
    = bitsetv_create (ngotos, max_kernel_size (), BITSET_ATTR_FIXED);
  for (goto_number g = 0; g < ngotos; ++g)
    {
      state const *p = states[from_state[g]];
      symbol_number sym = states[to_state[g]]->accessing_symbol;
      for (size_t j = 0; j < p->nitems; ++j)
        if (item_number_is_symbol_number (ritem[p->items[j]])
            && ritem[p->items[j]] == sym
            && bitset_test (ritem_sees_lookahead_set, p->items[j]))
          bitset_set ((*follow_kernel_itemsp)[g], j);
    }
  relation_digraph (edges, ngotos, follow_kernel_itemsp);

  if (trace_flag & trace_ielr)
    {
      fprintf (stderr, "follow_kernel_items:\n");
      debug_bitsetv (*follow_kernel_itemsp);
    }
}

// The tokens that follow each goto whatever the lookaheads of its source
// state's kernel: those shifted after it, through nullable gotos too.
static void
ielr_compute_always_follows (relation *edgesp, int const edge_counts[],
                             bitsetv *always_followsp)
{
  *always_followsp = bitsetv_create (ngotos, ntokens, BITSET_ATTR_FIXED);
  goto_number *edge_array = XNMALLOC (ngotos ? ngotos : 1, goto_number);
  for (goto_number g = 0; g < ngotos; ++g)
    {
      size_t nedges = 0;
      transitions *trans = states[to_state[g]]->transitions;
      int i;
      FOR_EACH_SHIFT (trans, i)
        bitset_set ((*always_followsp)[g], TRANSITION_SYMBOL (trans, i));
      for (; i < trans->num; ++i)
        {
          symbol_number sym = TRANSITION_SYMBOL (trans, i);
          if (nullable[sym - ntokens])
            edge_array[nedges++] = map_goto (to_state[g], sym);
        }
      if (nedges)
        {
          relation_nodes *e = &(*edgesp)[g];
          *e = static_cast<relation_nodes> (
            xnrealloc (*e, edge_counts[g] + nedges + 1, sizeof **e));
          for (size_t j = 0; j < nedges; ++j)
            (*e)[edge_counts[g] + j] = edge_array[j];
          (*e)[edge_counts[g] + nedges] = RELATION_NODE_END;
        }
    }
  free (edge_array);

  relation_digraph (*edgesp, ngotos, always_followsp);

  if (trace_flag & trace_ielr)
    {
      fprintf (stderr, "always follow edges:\n");
      relation_print (*edgesp, ngotos, stderr);
      fprintf (stderr, "always_follows:\n");
      debug_bitsetv (*always_followsp);
    }
}

// Per state, the states with a transition to it, ascending, null-ended.
static state ***
ielr_compute_predecessors (void)
{
  int *predecessor_counts = XCALLOC (nstates, int);
  state ***res = XNMALLOC (nstates, state **);
  for (state_number i = 0; i < nstates; ++i)
    for (int j = 0; j < states[i]->transitions->num; ++j)
      ++predecessor_counts[states[i]->transitions->states[j]->number];
  for (state_number i = 0; i < nstates; ++i)
    {
      res[i] = XNMALLOC (predecessor_counts[i] + 1, state *);
      res[i][predecessor_counts[i]] = nullptr;
      predecessor_counts[i] = 0;
    }
  for (state_number i = 0; i < nstates; ++i)
    for (int j = 0; j < states[i]->transitions->num; ++j)
      {
        state_number k = states[i]->transitions->states[j]->number;
        res[k][predecessor_counts[k]++] = states[i];
      }
  free (predecessor_counts);
  return res;
}

static void
ielr_compute_auxiliary_tables (bitsetv *follow_kernel_itemsp,
                               bitsetv *always_followsp,
                               state ****predecessorsp)
{
  relation edges;
  int *edge_counts;
  {
    bitset ritem_sees_lookahead_set = ielr_compute_ritem_sees_lookahead_set ();
    ielr_compute_internal_follow_edges (ritem_sees_lookahead_set, &edges,
                                        &edge_counts);
    ielr_compute_follow_kernel_items (ritem_sees_lookahead_set, edges,
                                      follow_kernel_itemsp);
    bitset_free (ritem_sees_lookahead_set);
  }
  ielr_compute_always_follows (&edges, edge_counts, always_followsp);
  for (goto_number i = 0; i < ngotos; ++i)
    free (edges[i]);
  free (edges);
  free (edge_counts);
  if (predecessorsp)
    *predecessorsp = ielr_compute_predecessors ();
}

bool
ielr_item_has_lookahead (state *s, symbol_number lhs, size_t item,
                         symbol_number lookahead, state ***predecessors,
                         bitset **item_lookahead_sets)
{
  if (!item_lookahead_sets[s->number])
    item_lookahead_sets[s->number] = XCALLOC (s->nitems, bitset);
  bitset *setp = &item_lookahead_sets[s->number][item];
  if (!*setp)
    {
      *setp = bitset_create (ntokens, BITSET_ATTR_FIXED);
      // The items of rule 0 before its end see no lookahead.
      if (1 < s->items[item])
        {
          if (!lhs)
            lhs = rules[item_number_as_rule_number (
                          *item_rule_end (s->items[item]))]
                    .lhs->number;
          if (item_number_is_rule_number (ritem[s->items[item] - 2]))
            {
              // The dot is right after the first symbol: the lookaheads
              // are the Follow sets of the gotos on the left-hand side.
              assert (lhs != accept->number);
              for (state **predecessor = predecessors[s->number];
                   *predecessor; ++predecessor)
                bitset_or (*setp, *setp,
                           goto_follows[map_goto ((*predecessor)->number,
                                                  lhs)]);
            }
          else
            for (state **predecessor = predecessors[s->number]; *predecessor;
                 ++predecessor)
              {
                size_t predecessor_item = 0;
                while (predecessor_item != (*predecessor)->nitems
                       && (*predecessor)->items[predecessor_item]
                            != s->items[item] - 1)
                  ++predecessor_item;
                assert (predecessor_item != (*predecessor)->nitems);
                ielr_item_has_lookahead (*predecessor, lhs, predecessor_item,
                                         lookahead, predecessors,
                                         item_lookahead_sets);
                bitset_or (*setp, *setp,
                           item_lookahead_sets[(*predecessor)->number]
                                              [predecessor_item]);
              }
        }
    }
  return bitset_test (*setp, lookahead);
}

/*-------------.
| Annotation.  |
`-------------*/

static void
ielr_compute_annotation_lists (bitsetv follow_kernel_items,
                               bitsetv always_follows, state ***predecessors,
                               AnnotationIndex *max_annotationsp,
                               InadequacyList ***inadequacy_listsp,
                               AnnotationList ***annotation_listsp,
                               struct obstack *annotations_obstackp)
{
  bitset **item_lookahead_sets = XCALLOC (nstates, bitset *);
  AnnotationIndex *annotation_counts = XCALLOC (nstates, AnnotationIndex);
  ContributionIndex max_contributions = 0;
  unsigned total_annotations = 0;
  InadequacyListNodeCount inadequacy_list_node_count = 0;

  *inadequacy_listsp = XCALLOC (nstates, InadequacyList *);
  *annotation_listsp = XCALLOC (nstates, AnnotationList *);
  for (state_number i = 0; i < nstates; ++i)
    AnnotationList__compute_from_inadequacies (
      states[i], follow_kernel_items, always_follows, predecessors,
      item_lookahead_sets, *inadequacy_listsp, *annotation_listsp,
      annotation_counts, &max_contributions, annotations_obstackp,
      &inadequacy_list_node_count);
  *max_annotationsp = 0;
  for (state_number i = 0; i < nstates; ++i)
    {
      if (annotation_counts[i] > *max_annotationsp)
        *max_annotationsp = annotation_counts[i];
      total_annotations += annotation_counts[i];
    }
  if (trace_flag & trace_ielr)
    {
      for (state_number i = 0; i < nstates; ++i)
        {
          fprintf (stderr, "Inadequacy annotations for state %d:\n", i);
          AnnotationList__debug ((*annotation_listsp)[i], states[i]->nitems,
                                 2);
        }
      fprintf (stderr, "Number of LR(0)/LALR(1) states: %d\n", nstates);
      fprintf (stderr, "Average number of annotations per state: %f\n",
               (double) ((float) total_annotations / (float) nstates));
      fprintf (stderr, "Max number of annotations per state: %d\n",
               (int) *max_annotationsp);
      fprintf (stderr, "Max number of contributions per annotation: %d\n",
               (int) max_contributions);
    }
  for (state_number i = 0; i < nstates; ++i)
    if (item_lookahead_sets[i])
      {
        for (size_t j = 0; j < states[i]->nitems; ++j)
          if (item_lookahead_sets[i][j])
            bitset_free (item_lookahead_sets[i][j]);
        free (item_lookahead_sets[i]);
      }
  free (item_lookahead_sets);
  free (annotation_counts);
}

/*------------.
| Splitting.  |
`------------*/

// RESULT = the Follow set of the goto on N from the LR(0) isocore of S,
// under S's accumulated kernel lookaheads.
static void
ielr_compute_goto_follow_set (bitsetv follow_kernel_items,
                              bitsetv always_follows, state_list *s,
                              symbol_number n, bitset result)
{
  goto_number n_goto = map_goto (s->lr0Isocore->state->number, n);
  bitset_copy (result, always_follows[n_goto]);
  if (s->lookaheads)
    {
      bitset_iterator biter;
      bitset_bindex s_item;
      BITSET_FOR_EACH (biter, follow_kernel_items[n_goto], s_item, 0)
        if (s->lookaheads[s_item])
          bitset_or (result, result, s->lookaheads[s_item]);
    }
}

// The first T->nitems rows of LOOKAHEADS = the kernel lookaheads of T when
// reached from S, restricted to LOOKAHEAD_FILTER (null: every token, as
// canonical LR(1) wants).
static void
ielr_compute_lookaheads (bitsetv follow_kernel_items, bitsetv always_follows,
                         state_list *s, state *t, bitsetv lookahead_filter,
                         bitsetv lookaheads)
{
  size_t s_item = 0;
  for (size_t t_item = 0; t_item < t->nitems; ++t_item)
    {
      bitset_zero (lookaheads[t_item]);
      // Position 0 starts rule 0, which only state 0 has in its kernel.
      assert (t->items[t_item] != 0);
      // Position 1 follows it: rule 0's items carry no lookahead.
      if (t->items[t_item] <= 1
          || (lookahead_filter && bitset_empty_p (lookahead_filter[t_item])))
        continue;
      if (item_number_is_rule_number (ritem[t->items[t_item] - 2]))
        ielr_compute_goto_follow_set (
          follow_kernel_items, always_follows, s,
          rules[item_number_as_rule_number (*item_rule_end (t->items[t_item]))]
            .lhs->number,
          lookaheads[t_item]);
      else if (s->lookaheads)
        {
          // Both kernels are ascending: the search goes on from the last
          // match.
          while (s_item != s->state->nitems
                 && s->state->items[s_item] != t->items[t_item] - 1)
            ++s_item;
          assert (s_item != s->state->nitems);
          if (s->lookaheads[s_item])
            bitset_copy (lookaheads[t_item], s->lookaheads[s_item]);
        }
      if (lookahead_filter)
        bitset_and (lookaheads[t_item], lookaheads[t_item],
                    lookahead_filter[t_item]);
    }
}

// Per LR(0) state, the lookahead filter of its annotations, made on first
// use: it depends on the LR(0) state alone, and the splitting asks for it
// once per transition.  Alive only while the splitting runs.
static bitsetv *lookahead_filters = nullptr;

static bitsetv
ielr_lookahead_filter (AnnotationList **annotation_lists,
                       state const *lr0_state)
{
  bitsetv *filterp = &lookahead_filters[lr0_state->number];
  if (!*filterp)
    {
      // At least one row, so that an empty kernel still gets a vector.
      *filterp = bitsetv_create (lr0_state->nitems ? lr0_state->nitems : 1,
                                 ntokens, BITSET_ATTR_FIXED);
      AnnotationList__computeLookaheadFilter (
        annotation_lists[lr0_state->number], lr0_state->nitems, *filterp);
    }
  return *filterp;
}

/*-------------------------------------------------------------------.
| The isocore table of canonical LR(1).  There a node is reused only  |
| when its kernel lookaheads equal the propagated ones, and a node's  |
| lookaheads never change after its first resolution: the isocores of |
| one LR(0) state all differ, at most one matches, and a table keyed  |
| on the LR(0) state and the kernel lookaheads finds it without       |
| walking the ring, which grows to thousands of nodes.  Only looked   |
| up, never walked: its order shows nowhere.                          |
`-------------------------------------------------------------------*/

// Open addressing with the hashes in the slots, so that a probe reads a
// node only when its hash matches: the nodes are spread over the heap, and
// a lookup that reads every node of a chain waits on memory.
struct isocore_slot
{
  size_t hash;       // of the node's LR(0) state and kernel lookaheads
  state_list *node;  // null for a free slot
};
static isocore_slot *isocore_slots = nullptr;
static size_t isocore_slots_mask = 0; // the slot count minus one, 2^k - 1
static size_t isocore_count = 0;

// The hash of the kernel lookaheads LOOKAHEADS (NITEMS rows; a null array
// or a null row is empty) of an isocore of LR0.
static size_t
ielr_lookaheads_hash (state_number lr0, size_t nitems,
                      bitset const *lookaheads)
{
  uint64_t h = uint64_t (lr0) * 0x9e3779b97f4a7c15ULL;
  if (lookaheads)
    for (size_t i = 0; i < nitems; ++i)
      if (lookaheads[i])
        {
          bitset_iterator biter;
          bitset_bindex token;
          BITSET_FOR_EACH (biter, lookaheads[i], token, 0)
            h = (h ^ (uint64_t (i) << 32 ^ token)) * 0x9e3779b97f4a7c15ULL;
        }
  return h ^ (h >> 29);
}

// Whether two lookahead sets are equal, a null one being empty.
static bool
ielr_lookahead_sets_equal (bitset a, bitset b)
{
  if (!a)
    return !b || bitset_empty_p (b);
  if (!b)
    return bitset_empty_p (a);
  return bitset_equal_p (a, b);
}

static void
isocore_table_new (size_t size_hint)
{
  size_t n = 64;
  while (n < 2 * size_hint)
    n *= 2;
  isocore_slots = XCALLOC (n, isocore_slot);
  isocore_slots_mask = n - 1;
  isocore_count = 0;
}

static void
isocore_table_free (void)
{
  free (isocore_slots);
  isocore_slots = nullptr;
  isocore_slots_mask = 0;
  isocore_count = 0;
}

// The isocore of the LR(0) node LR0 whose kernel lookaheads, of hash
// HASH, equal LOOKAHEADS, or null.
static state_list *
isocore_table_lookup (state_list const *lr0, size_t hash, bitsetv lookaheads)
{
  size_t const nitems = lr0->state->nitems;
  for (size_t i = hash & isocore_slots_mask; isocore_slots[i].node;
       i = (i + 1) & isocore_slots_mask)
    if (isocore_slots[i].hash == hash)
      {
        state_list *node = isocore_slots[i].node;
        if (node->lr0Isocore != lr0)
          continue;
        size_t j = 0;
        while (j < nitems
               && ielr_lookahead_sets_equal (
                 node->lookaheads ? node->lookaheads[j] : nullptr,
                 lookaheads[j]))
          ++j;
        if (j == nitems)
          return node;
      }
  return nullptr;
}

static void
isocore_table_insert (state_list *node, size_t hash)
{
  // At most half full, so that probes stay short.
  if (2 * (isocore_count + 1) > isocore_slots_mask + 1)
    {
      isocore_slot *old = isocore_slots;
      size_t const old_size = isocore_slots_mask + 1;
      isocore_slots = XCALLOC (2 * old_size, isocore_slot);
      isocore_slots_mask = 2 * old_size - 1;
      for (size_t i = 0; i < old_size; ++i)
        if (old[i].node)
          {
            size_t j = old[i].hash & isocore_slots_mask;
            while (isocore_slots[j].node)
              j = (j + 1) & isocore_slots_mask;
            isocore_slots[j] = old[i];
          }
      free (old);
    }
  size_t i = hash & isocore_slots_mask;
  while (isocore_slots[i].node)
    i = (i + 1) & isocore_slots_mask;
  isocore_slots[i].hash = hash;
  isocore_slots[i].node = node;
  ++isocore_count;
}

// Make *STATEP (a transition slot currently leading to T) lead to the
// isocore of T that may take LOOKAHEADS, creating it when none may.
static void
ielr_compute_state (bitsetv follow_kernel_items, bitsetv always_follows,
                    AnnotationList **annotation_lists, state *t,
                    bitsetv lookaheads, state_list **last_statep,
                    ContributionIndex work[], state **statep)
{
  state_list *lr0_isocore = t->state_list->lr0Isocore;
  size_t const nitems = lr0_isocore->state->nitems;

  if (annotation_lists)
    {
      AnnotationIndex ai = 0;
      for (AnnotationList *a = annotation_lists[lr0_isocore->state->number];
           a; ++ai, a = a->next)
        work[ai] = AnnotationList__computeDominantContribution (
          a, nitems, lookaheads, false);
    }

  // Walk the ring from T's node; THIS_ISOCOREP is the link to the node
  // under consideration.  Canonical LR(1) looks the node up instead.
  state_list **this_isocorep = &t->state_list;
  state_list *chosen = nullptr;
  size_t hash = 0;
  if (!annotation_lists)
    {
      hash = ielr_lookaheads_hash (lr0_isocore->state->number, nitems,
                                   lookaheads);
      // The ring grows only once its LR(0) node has been resolved to.
      if (!lr0_isocore->recomputedAsSuccessor)
        {
          assert (t->state_list == lr0_isocore);
          chosen = lr0_isocore;
        }
      else
        chosen = isocore_table_lookup (lr0_isocore, hash, lookaheads);
    }
  else
    for (;
         this_isocorep == &t->state_list || *this_isocorep != t->state_list;
         this_isocorep = &(*this_isocorep)->nextIsocore)
      {
        state_list *node = *this_isocorep;
        if (!node->recomputedAsSuccessor)
          {
            chosen = node;
            break;
          }
        AnnotationList *const annotations
          = annotation_lists[lr0_isocore->state->number];
        // A node's lookaheads change far less often than the walk passes
        // it: keep its dominant contributions.
        if (!node->dominantContributions && annotations)
          {
            AnnotationIndex count = 0;
            for (AnnotationList *a = annotations; a; a = a->next)
              ++count;
            node->dominantContributions = XNMALLOC (count, ContributionIndex);
            count = 0;
            for (AnnotationList *a = annotations; a; a = a->next)
              node->dominantContributions[count++]
                = AnnotationList__computeDominantContribution (
                  a, nitems, node->lookaheads, false);
          }
        AnnotationIndex ai = 0;
        AnnotationList *a;
        for (a = annotations; a; ++ai, a = a->next)
          if (work[ai] != ContributionIndex__none)
            {
              ContributionIndex ci = node->dominantContributions[ai];
              if (ci != ContributionIndex__none && work[ai] != ci)
                break;
            }
        if (!a)
          {
            chosen = node;
            break;
          }
      }

  bool has_lookaheads = false;
  for (size_t i = 0; i < nitems; ++i)
    if (!bitset_empty_p (lookaheads[i]))
      {
        has_lookaheads = true;
        break;
      }

  if (chosen)
    {
      bool new_lookaheads = false;
      *statep = chosen->state;
      if (has_lookaheads)
        {
          if (!chosen->lookaheads)
            chosen->lookaheads = XCALLOC (nitems, bitset);
          for (size_t i = 0; i < nitems; ++i)
            if (!bitset_empty_p (lookaheads[i]))
              {
                if (!chosen->lookaheads[i])
                  chosen->lookaheads[i]
                    = bitset_create (ntokens, BITSET_ATTR_FIXED);
                bitset_andn (lookaheads[i], lookaheads[i],
                             chosen->lookaheads[i]);
                bitset_or (chosen->lookaheads[i], lookaheads[i],
                           chosen->lookaheads[i]);
                if (!bitset_empty_p (lookaheads[i]))
                  new_lookaheads = true;
              }
          if (new_lookaheads)
            {
              free (chosen->dominantContributions);
              chosen->dominantContributions = nullptr;
            }
        }

      if (!chosen->recomputedAsSuccessor)
        {
          // Its successors are computed when the main walk reaches it.
          chosen->recomputedAsSuccessor = true;
          if (!annotation_lists)
            isocore_table_insert (chosen, hash);
        }
      else if (new_lookaheads)
        {
          // Only equal sets are reused without annotations.
          assert (annotation_lists);
          // Read through the slot every time: a deeper resolution may
          // have redirected it.
          for (int i = 0; i < (*statep)->transitions->num; ++i)
            {
              state *t2 = (*statep)->transitions->states[i];
              // The successors of a node the main walk has not reached
              // yet are computed then, with all its lookaheads.
              if (!t2->state_list->recomputedAsSuccessor)
                break;
              ielr_compute_lookaheads (
                follow_kernel_items, always_follows, chosen, t2,
                ielr_lookahead_filter (annotation_lists,
                                       t2->state_list->lr0Isocore->state),
                lookaheads);
              ielr_compute_state (follow_kernel_items, always_follows,
                                  annotation_lists, t2, lookaheads,
                                  last_statep, work,
                                  &(*statep)->transitions->states[i]);
            }
        }
    }
  else
    {
      // A new isocore, in the ring right before T's node and last in the
      // processing list.  Canonical LR(1) never walks the ring: any place
      // in it will do.
      if (!annotation_lists)
        this_isocorep = &lr0_isocore->nextIsocore;
      state_list *old_isocore = *this_isocorep;
      state_list *node = XMALLOC (state_list);
      *this_isocorep = node;
      (*last_statep)->next = node;
      *last_statep = node;
      node->state = *statep = state_new_isocore (t);
      node->state->state_list = node;
      node->recomputedAsSuccessor = true;
      node->next = nullptr;
      node->lookaheads = nullptr;
      node->dominantContributions = nullptr;
      if (has_lookaheads)
        {
          node->lookaheads = XNMALLOC (nitems, bitset);
          for (size_t i = 0; i < nitems; ++i)
            if (bitset_empty_p (lookaheads[i]))
              node->lookaheads[i] = nullptr;
            else
              {
                node->lookaheads[i]
                  = bitset_create (ntokens, BITSET_ATTR_FIXED);
                bitset_copy (node->lookaheads[i], lookaheads[i]);
              }
        }
      node->lr0Isocore = lr0_isocore;
      node->nextIsocore = old_isocore;
      if (!annotation_lists)
        isocore_table_insert (node, hash);
    }
}

static void
ielr_split_states (bitsetv follow_kernel_items, bitsetv always_follows,
                   AnnotationList **annotation_lists,
                   AnnotationIndex max_annotations)
{
  state_list *first_state;
  state_list *last_state = nullptr;
  bitsetv lookaheads;

  {
    size_t max_nitems = 0;
    state_list **nodep = &first_state;
    for (state_number i = 0; i < nstates; ++i)
      {
        state_list *node = XMALLOC (state_list);
        *nodep = states[i]->state_list = last_state = node;
        node->state = states[i];
        node->recomputedAsSuccessor = false;
        node->lookaheads = nullptr;
        node->dominantContributions = nullptr;
        node->lr0Isocore = node;
        node->nextIsocore = node;
        nodep = &node->next;
        if (states[i]->nitems > max_nitems)
          max_nitems = states[i]->nitems;
      }
    *nodep = nullptr;
    lookaheads = bitsetv_create (max_nitems, ntokens, BITSET_ATTR_FIXED);
  }

  state_number const nstates_lr0 = nstates;
  if (annotation_lists)
    lookahead_filters = XCALLOC (nstates_lr0, bitsetv);
  else
    isocore_table_new (nstates_lr0);
  {
    ContributionIndex *work
      = XNMALLOC (max_annotations ? max_annotations : 1, ContributionIndex);
    for (state_list *this_state = first_state; this_state;
         this_state = this_state->next)
      {
        state *s = this_state->state;
        for (int i = 0; i < s->transitions->num; ++i)
          {
            state *t = s->transitions->states[i];
            ielr_compute_lookaheads (
              follow_kernel_items, always_follows, this_state, t,
              annotation_lists
                ? ielr_lookahead_filter (annotation_lists,
                                         t->state_list->lr0Isocore->state)
                : nullptr,
              lookaheads);
            ielr_compute_state (follow_kernel_items, always_follows,
                                annotation_lists, t, lookaheads, &last_state,
                                work, &s->transitions->states[i]);
          }
      }
    free (work);
  }

  if (lookahead_filters)
    {
      for (state_number i = 0; i < nstates_lr0; ++i)
        if (lookahead_filters[i])
          bitsetv_free (lookahead_filters[i]);
      free (lookahead_filters);
      lookahead_filters = nullptr;
    }
  isocore_table_free ();
  bitsetv_free (lookaheads);

  states = static_cast<state **> (xnrealloc (states, nstates, sizeof *states));
  for (state_list *node = first_state; node; node = node->next)
    states[node->state->number] = node->state;

  // Canonical LR(1): the reductions' lookaheads are the propagated kernel
  // lookaheads themselves.
  if (!annotation_lists)
    {
      timevar_push (TV_IELR_PHASE4);
      initialize_LA ();
      for (state_list *node = first_state; node; node = node->next)
        if (!node->state->consistent)
          {
            size_t i = 0;
            item_number *itemset = node->state->items;
            for (int r = 0; r < node->state->reductions->num; ++r)
              {
                rule *this_rule = node->state->reductions->rules[r];
                bitset lookahead_set
                  = node->state->reductions->lookahead_tokens[r];
                if (item_number_is_rule_number (*this_rule->rhs))
                  ielr_compute_goto_follow_set (follow_kernel_items,
                                                always_follows, node,
                                                this_rule->lhs->number,
                                                lookahead_set);
                else if (node->lookaheads)
                  {
                    // Reductions and the kernel's reduce items are both in
                    // ascending rule order.
                    while (!item_number_is_rule_number (ritem[itemset[i]])
                           || item_number_as_rule_number (ritem[itemset[i]])
                                != this_rule->number)
                      {
                        ++i;
                        assert (i < node->state->nitems);
                      }
                    if (node->lookaheads[i])
                      bitset_copy (lookahead_set, node->lookaheads[i]);
                  }
              }
          }
      timevar_pop (TV_IELR_PHASE4);
    }

  while (first_state)
    {
      state_list *node = first_state;
      if (node->lookaheads)
        {
          for (size_t i = 0; i < node->state->nitems; ++i)
            if (node->lookaheads[i])
              bitset_free (node->lookaheads[i]);
          free (node->lookaheads);
        }
      free (node->dominantContributions);
      node->state->state_list = nullptr;
      first_state = node->next;
      free (node);
    }
}

/*--------.
| Entry.  |
`--------*/

static LrType
lr_type_get (void)
{
  char *type = muscle_percent_define_get ("lr.type");
  LrType res = LR_TYPE__LALR;
  if (STREQ (type, "lalr"))
    res = LR_TYPE__LALR;
  else if (STREQ (type, "ielr"))
    res = LR_TYPE__IELR;
  else if (STREQ (type, "canonical-lr"))
    res = LR_TYPE__CANONICAL_LR;
  else
    // The reader checked the value against these three.
    assert (false);
  free (type);
  return res;
}

void
ielr (void)
{
  LrType lr_type = lr_type_get ();

  // Canonical LR(1) needs only the goto tables of the LR(0) automaton.
  timevar_push (TV_LALR);
  if (lr_type == LR_TYPE__CANONICAL_LR)
    set_goto_map ();
  else
    lalr ();
  if (lr_type == LR_TYPE__LALR)
    {
      bitsetv_free (goto_follows);
      goto_follows = nullptr;
      timevar_pop (TV_LALR);
      return;
    }
  timevar_pop (TV_LALR);

  bitsetv follow_kernel_items;
  bitsetv always_follows;
  state ***predecessors = nullptr;
  timevar_push (TV_IELR_PHASE1);
  ielr_compute_auxiliary_tables (
    &follow_kernel_items, &always_follows,
    lr_type == LR_TYPE__CANONICAL_LR ? nullptr : &predecessors);
  timevar_pop (TV_IELR_PHASE1);

  AnnotationIndex max_annotations = 0;
  AnnotationList **annotation_lists = nullptr;
  InadequacyList **inadequacy_lists = nullptr;
  struct obstack annotations_obstack;
  timevar_push (TV_IELR_PHASE2);
  if (lr_type == LR_TYPE__IELR)
    {
      obstack_init (&annotations_obstack);
      ielr_compute_annotation_lists (follow_kernel_items, always_follows,
                                     predecessors, &max_annotations,
                                     &inadequacy_lists, &annotation_lists,
                                     &annotations_obstack);
      for (state_number i = 0; i < nstates; ++i)
        free (predecessors[i]);
      free (predecessors);
      bitsetv_free (goto_follows);
      goto_follows = nullptr;
      lalr_free ();
    }
  timevar_pop (TV_IELR_PHASE2);

  timevar_push (TV_IELR_PHASE3);
  {
    state_number nstates_lr0 = nstates;
    ielr_split_states (follow_kernel_items, always_follows, annotation_lists,
                       max_annotations);
    if (inadequacy_lists)
      for (state_number i = 0; i < nstates_lr0; ++i)
        InadequacyList__delete (inadequacy_lists[i]);
  }
  free (inadequacy_lists);
  if (annotation_lists)
    obstack_free (&annotations_obstack, nullptr);
  free (annotation_lists);
  bitsetv_free (follow_kernel_items);
  bitsetv_free (always_follows);
  timevar_pop (TV_IELR_PHASE3);

  timevar_push (TV_IELR_PHASE4);
  free (goto_map);
  goto_map = nullptr;
  free (from_state);
  from_state = nullptr;
  free (to_state);
  to_state = nullptr;
  if (lr_type == LR_TYPE__CANONICAL_LR)
    set_goto_map ();
  else
    {
      lalr ();
      bitsetv_free (goto_follows);
      goto_follows = nullptr;
    }
  timevar_pop (TV_IELR_PHASE4);
}
