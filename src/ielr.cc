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

#include <sys/mman.h>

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
  size_t ringSlot;             // IELR(1): its slot in the ring of lr0Isocore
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
  lalr_reads (*always_followsp, *edgesp, edge_counts);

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
  // One block for all the arrays, state 0's first: thousands of small
  // allocations otherwise.
  size_t total = 0;
  for (state_number i = 0; i < nstates; ++i)
    total += predecessor_counts[i] + 1;
  state **block = XNMALLOC (total ? total : 1, state *);
  for (state_number i = 0; i < nstates; ++i)
    {
      res[i] = block;
      block += predecessor_counts[i] + 1;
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

// The lookahead sets of the annotation and the splitting stages, many
// thousands of small sets that live as long as their stage: one obstack
// instead of as many allocations and releases.
static struct obstack lookahead_sets_obstack;

// The annotations and the lookahead sets fill obstacks of many megabytes,
// each page written once: past the first chunk, chunks of whole huge
// pages, aligned and marked for the kernel to back with one page each, so
// that a chunk costs one page fault instead of 512.  The first chunk is
// small and plain, as a small grammar needs no more.
enum { IELR_HUGE_CHUNK = 2 * 1024 * 1024 };

static void *
ielr_chunk_alloc (size_t size)
{
  if (size < IELR_HUGE_CHUNK)
    return malloc (size);
  size = (size + IELR_HUGE_CHUNK - 1) & ~size_t (IELR_HUGE_CHUNK - 1);
  void *res = aligned_alloc (IELR_HUGE_CHUNK, size);
#ifdef MADV_HUGEPAGE
  // Only a hint: without it the chunk is made of small pages.
  if (res)
    madvise (res, size, MADV_HUGEPAGE);
#endif
  return res;
}

// Begin the obstack O of the annotation or splitting stage, whose
// objects are aligned on ALIGNMENT (0: the obstacks' default).
static void
ielr_obstack_begin (struct obstack *o, size_t alignment)
{
  obstack_specify_allocation (o, 64 * 1024, alignment, ielr_chunk_alloc,
                              free);
  obstack_chunk_size (o) = IELR_HUGE_CHUNK;
}

// The lookahead sets are plain arrays unless the counting wrapper of
// --trace=bitsets (bitset_stats_enabled) wraps each: only plain sets are
// stored once when equal, and only wrapped ones need a release each, a
// visit that hundreds of thousands of plain sets would cost for nothing.
static void
lookahead_sets_begin (void)
{
  ielr_obstack_begin (&lookahead_sets_obstack, 0);
}

// Each set follows a word that tells whether it is a stored one, shared
// by every holder of its value, which must copy it to make it grow.
static bitset
lookahead_set_new (bool shared)
{
  bitset_type const type = bitset_type_choose (ntokens, BITSET_ATTR_FIXED);
  size_t const bytes = bitset_bytes (type, ntokens);
  bitset_word *const head = static_cast<bitset_word *> (
    obstack_alloc (&lookahead_sets_obstack, sizeof *head + bytes));
  *head = shared;
  bitset const res = reinterpret_cast<bitset> (head + 1);
  memset (res, 0, bytes);
  return bitset_init (res, ntokens, type);
}

static bool
lookahead_set_shared (bitset set)
{
  return reinterpret_cast<bitset_word const *> (set)[-1];
}

// Make *SLOTS, an open-addressing table of *MASK + 1 slots (none when
// null), twice as large (FIRST slots when none), every slot in use (as
// FILLED tells) moved to the first free one from its hash.
template <typename Slot, typename Filled>
static void
hash_table_grow (Slot **slots, size_t *mask, size_t first, Filled filled)
{
  size_t const old_size = *slots ? *mask + 1 : 0;
  Slot *const old = *slots;
  size_t const size = old_size ? 2 * old_size : first;
  *slots = XCALLOC (size, Slot);
  *mask = size - 1;
  for (size_t i = 0; i < old_size; ++i)
    if (filled (old[i]))
      {
        size_t j = old[i].hash & *mask;
        while (filled ((*slots)[j]))
          j = (j + 1) & *mask;
        (*slots)[j] = old[i];
      }
  free (old);
}

// Equal kernel item lookahead sets are stored once: tens of thousands
// are made, a few thousand differ, and each is a fresh 64 bytes.  Open
// addressing on a hash of the words, the hashes in the slots.  Only for
// plain sets: the counting wrapper of --trace=bitsets releases each set.
struct lookahead_intern_slot
{
  size_t hash;
  bitset set;   // null for a free slot
};
static lookahead_intern_slot *lookahead_intern_slots = nullptr;
static size_t lookahead_intern_mask = 0;
static size_t lookahead_intern_count = 0;
static bitset lookahead_intern_scratch = nullptr;
// How many sets were asked for and how many found stored: where few are,
// the table costs more room than it saves.
static size_t lookahead_intern_asked = 0;
static size_t lookahead_intern_found = 0;

static size_t
lookahead_words_hash (bitset_word const *words, size_t nwords)
{
  size_t h = 0x9e3779b97f4a7c15u;
  for (size_t w = 0; w < nwords; ++w)
    h = (h ^ words[w]) * 0x100000001b3u;
  return h ^ (h >> 29);
}

// The set equal to SET, a plain set, made on its first appearance.
static bitset
lookahead_set_intern (bitset set)
{
  size_t const nwords = AnnotationFilter__nwords ();
  bitset_word const *const words = set->b.cdata;
  // At most half full, so that probes stay short.
  if (2 * (lookahead_intern_count + 1) > lookahead_intern_mask + 1)
    hash_table_grow (&lookahead_intern_slots, &lookahead_intern_mask, 1024,
                     [] (lookahead_intern_slot const &slot) {
                       return slot.set != nullptr;
                     });
  size_t const hash = lookahead_words_hash (words, nwords);
  size_t i = hash & lookahead_intern_mask;
  ++lookahead_intern_asked;
  for (; lookahead_intern_slots[i].set; i = (i + 1) & lookahead_intern_mask)
    if (lookahead_intern_slots[i].hash == hash
        && !memcmp (lookahead_intern_slots[i].set->b.cdata, words,
                    nwords * sizeof *words))
      {
        ++lookahead_intern_found;
        return lookahead_intern_slots[i].set;
      }
  bitset const res = lookahead_set_new (true);
  memcpy (res->b.cdata, words, nwords * sizeof *words);
  lookahead_intern_slots[i] = {hash, res};
  ++lookahead_intern_count;
  return res;
}

// Release the lookahead sets and the table of the stored ones.
static void
lookahead_sets_end (void)
{
  obstack_free (&lookahead_sets_obstack, nullptr);
  free (lookahead_intern_slots);
  lookahead_intern_slots = nullptr;
  lookahead_intern_mask = 0;
  lookahead_intern_count = 0;
  lookahead_intern_asked = 0;
  lookahead_intern_found = 0;
  if (lookahead_intern_scratch)
    bitset_free (lookahead_intern_scratch);
  lookahead_intern_scratch = nullptr;
}

// SET (null for an empty one) with the tokens of ADD.  For plain sets, a
// new set is the stored one of its value, since equal sets are stored
// once in the splitting too: on a grammar that splits little, most
// isocores take the sets of others and keep them.  A stored set that
// grows becomes one of its own, which then grows in place: the sets of a
// grammar that splits much grow again and again.
static bitset
lookahead_set_grown (bitset set, bitset add)
{
  if (!set)
    {
      // Unless a few thousand sets show that few are found stored.
      if (!bitset_stats_enabled
          && (lookahead_intern_asked < 4096
              || lookahead_intern_asked < 4 * lookahead_intern_found))
        return lookahead_set_intern (add);
      bitset const res = lookahead_set_new (false);
      bitset_copy (res, add);
      return res;
    }
  bitset const res = lookahead_set_shared (set) ? lookahead_set_new (false)
                                                : set;
  bitset_or (res, set, add);
  return res;
}

bool
ielr_item_has_lookahead_uncached (state *s, size_t item,
                                  symbol_number lookahead,
                                  state ***predecessors,
                                  bitset **item_lookahead_sets)
{
  if (!item_lookahead_sets[s->number])
    item_lookahead_sets[s->number] = XCALLOC (s->nitems, bitset);
  bitset *setp = &item_lookahead_sets[s->number][item];
  if (!*setp)
    {
      // The items of rule 0 before its end see no lookahead.  Each
      // predecessor's share is where the kernel sources say: the goto on
      // the left-hand side when the dot is right after the first symbol,
      // else the item with the dot one symbol back, whose set is made
      // first.
      bool const intern = !bitset_stats_enabled;
      if (intern && !lookahead_intern_scratch)
        lookahead_intern_scratch = bitset_create (ntokens, BITSET_ATTR_FIXED);
      if (1 < s->items[item])
        for (state **predecessor = predecessors[s->number]; *predecessor;
             ++predecessor)
          {
            ielr_kernel_source const &k = ielr_kernel_sources (
              s, predecessor - predecessors[s->number])[item];
            if (k.n_goto == IELR_NO_GOTO)
              {
                assert ((*predecessor)->items[k.item] == s->items[item] - 1);
                ielr_item_has_lookahead (*predecessor, 0, k.item, lookahead,
                                         predecessors, item_lookahead_sets);
              }
          }
      bitset const set = intern ? lookahead_intern_scratch
                                : lookahead_set_new (false);
      if (intern)
        bitset_zero (set);
      if (1 < s->items[item])
        for (state **predecessor = predecessors[s->number]; *predecessor;
             ++predecessor)
          {
            ielr_kernel_source const &k = ielr_kernel_sources (
              s, predecessor - predecessors[s->number])[item];
            if (k.n_goto != IELR_NO_GOTO)
              lalr_follow_or (set, k.n_goto);
            else
              bitset_or (set, set,
                         item_lookahead_sets[(*predecessor)->number][k.item]);
          }
      *setp = intern ? lookahead_set_intern (set) : set;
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
                               AnnotationFilter **lookahead_filtersp,
                               struct obstack *annotations_obstackp)
{
  bitset **item_lookahead_sets = XCALLOC (nstates, bitset *);
  lookahead_sets_begin ();
  AnnotationIndex *annotation_counts = XCALLOC (nstates, AnnotationIndex);
  ContributionIndex max_contributions = 0;
  unsigned total_annotations = 0;
  InadequacyListNodeCount inadequacy_list_node_count = 0;

  *inadequacy_listsp = XCALLOC (nstates, InadequacyList *);
  *annotation_listsp = XCALLOC (nstates, AnnotationList *);
  *lookahead_filtersp = XCALLOC (nstates, AnnotationFilter);
  for (state_number i = 0; i < nstates; ++i)
    AnnotationList__compute_from_inadequacies (
      states[i], follow_kernel_items, always_follows, predecessors,
      item_lookahead_sets, *inadequacy_listsp, *annotation_listsp,
      annotation_counts, *lookahead_filtersp, &max_contributions,
      annotations_obstackp, &inadequacy_list_node_count);
  AnnotationList__scratchFree ();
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
        if (bitset_stats_enabled)
          for (size_t j = 0; j < states[i]->nitems; ++j)
            if (item_lookahead_sets[i][j])
              bitset_obstack_free (item_lookahead_sets[i][j]);
        free (item_lookahead_sets[i]);
      }
  free (item_lookahead_sets);
  lookahead_sets_end ();
  free (annotation_counts);
}

/*------------.
| Splitting.  |
`------------*/


// Per LR(0) state, the index in `kernel_transitions` of its first
// transition; per transition, the index in `kernel_sources` of the
// target's first kernel item.  32 bits each: the tables have an entry per
// transition, read all over.
static uint32_t *kernel_first_transition = nullptr;
static uint32_t *kernel_transitions = nullptr;
// Per LR(0) state, the index in `kernel_predecessors` of its first
// predecessor; per predecessor, in the order of the predecessor lists,
// the index in `kernel_sources` of the state's first kernel item.
static uint32_t *kernel_first_predecessor = nullptr;
static uint32_t *kernel_predecessors = nullptr;
static ielr_kernel_source *kernel_sources = nullptr;
// Per goto, the index in `follow_items` of the first of the source kernel
// items whose lookaheads its Follow set takes: the rows of
// follow_kernel_items as lists.
static size_t *follow_items_first = nullptr;
static size_t *follow_items = nullptr;

static void
kernel_sources_new (bitsetv follow_kernel_items)
{
  size_t ntransitions = 0;
  size_t nsources = 0;
  kernel_first_transition = XNMALLOC (nstates + 1, uint32_t);
  for (state_number s = 0; s < nstates; ++s)
    {
      kernel_first_transition[s] = uint32_t (ntransitions);
      transitions const *trans = states[s]->transitions;
      ntransitions += trans->num;
      for (int i = 0; i < trans->num; ++i)
        nsources += trans->states[i]->nitems;
    }
  kernel_first_transition[nstates] = uint32_t (ntransitions);
  // Transitions and kernel sources are numbered in 32 bits.
  if (nsources >= UINT32_MAX)
    xalloc_die ();
  kernel_transitions = XNMALLOC (ntransitions + 1, uint32_t);
  // The predecessor lists hold the sources of the transitions in
  // ascending order, as the walk below meets them.
  kernel_first_predecessor = XCALLOC (nstates + 1, uint32_t);
  for (state_number s = 0; s < nstates; ++s)
    for (int i = 0; i < states[s]->transitions->num; ++i)
      ++kernel_first_predecessor[states[s]->transitions->states[i]->number
                                 + 1];
  for (state_number s = 0; s < nstates; ++s)
    kernel_first_predecessor[s + 1] += kernel_first_predecessor[s];
  kernel_predecessors = XNMALLOC (ntransitions + 1, uint32_t);
  uint32_t *next_predecessor = XNMALLOC (nstates + 1, uint32_t);
  memcpy (next_predecessor, kernel_first_predecessor,
          nstates * sizeof *next_predecessor);
  kernel_sources = XNMALLOC (nsources + 1, ielr_kernel_source);
  // Gotos and kernel items are numbered in 32 bits there.
  assert (ngotos < IELR_NO_GOTO);
  nsources = 0;
  for (state_number s = 0; s < nstates; ++s)
    {
      state const *src = states[s];
      // The goto of the last left-hand side met in S.
      symbol_number last_lhs = -1;
      uint32_t last_goto = 0;
      for (int i = 0; i < src->transitions->num; ++i)
        {
          state const *t = src->transitions->states[i];
          kernel_transitions[kernel_first_transition[s] + i]
            = uint32_t (nsources);
          kernel_predecessors[next_predecessor[t->number]++]
            = uint32_t (nsources);
          size_t s_item = 0;
          for (size_t t_item = 0; t_item < t->nitems; ++t_item)
            {
              ielr_kernel_source *k = &kernel_sources[nsources++];
              k->n_goto = IELR_NO_GOTO;
              k->item = IELR_NO_ITEM;
              // Position 0 starts rule 0, which only state 0 has in its
              // kernel.
              assert (t->items[t_item] != 0);
              // Position 1 follows it: rule 0's items carry no lookahead.
              if (t->items[t_item] <= 1)
                continue;
              if (item_number_is_rule_number (ritem[t->items[t_item] - 2]))
                {
                  symbol_number lhs
                    = rules[item_number_as_rule_number (
                              *item_rule_end (t->items[t_item]))]
                        .lhs->number;
                  // The kernel is ascending, so the rules of one left-hand
                  // side come together: their goto is searched once.
                  if (lhs != last_lhs)
                    {
                      last_lhs = lhs;
                      last_goto = uint32_t (map_goto (s, lhs));
                    }
                  k->n_goto = last_goto;
                }
              else
                {
                  // Both kernels are ascending: the search goes on from
                  // the last match.
                  while (s_item != src->nitems
                         && src->items[s_item] != t->items[t_item] - 1)
                    ++s_item;
                  assert (s_item != src->nitems);
                  k->item = uint32_t (s_item);
                }
            }
        }
    }

  free (next_predecessor);

  follow_items_first = XNMALLOC (ngotos + 1, size_t);
  size_t nfollow = 0;
  for (goto_number g = 0; g < ngotos; ++g)
    nfollow += bitset_count (follow_kernel_items[g]);
  follow_items = XNMALLOC (nfollow + 1, size_t);
  nfollow = 0;
  for (goto_number g = 0; g < ngotos; ++g)
    {
      follow_items_first[g] = nfollow;
      bitset_iterator biter;
      bitset_bindex item;
      BITSET_FOR_EACH (biter, follow_kernel_items[g], item, 0)
        follow_items[nfollow++] = item;
    }
  follow_items_first[ngotos] = nfollow;
}

static void
kernel_sources_free (void)
{
  free (kernel_first_transition);
  kernel_first_transition = nullptr;
  free (kernel_transitions);
  kernel_transitions = nullptr;
  free (kernel_first_predecessor);
  kernel_first_predecessor = nullptr;
  free (kernel_predecessors);
  kernel_predecessors = nullptr;
  free (kernel_sources);
  kernel_sources = nullptr;
  free (follow_items_first);
  follow_items_first = nullptr;
  free (follow_items);
  follow_items = nullptr;
}

ielr_kernel_source const *
ielr_kernel_sources (state const *s, size_t n)
{
  return kernel_sources
         + kernel_predecessors[kernel_first_predecessor[s->number] + n];
}

size_t const *
ielr_follow_items (goto_number n_goto, size_t const **end)
{
  *end = follow_items + follow_items_first[n_goto + 1];
  return follow_items + follow_items_first[n_goto];
}

// The sources of the kernel items of the target of transition I of S.
static ielr_kernel_source const *
kernel_sources_of (state_list const *s, int i)
{
  return kernel_sources
         + kernel_transitions[kernel_first_transition[s->lr0Isocore->state
                                                        ->number]
                              + i];
}

// RESULT = the Follow set of goto N_GOTO from the LR(0) isocore of S,
// under S's accumulated kernel lookaheads.
static void
ielr_compute_goto_follow_set (bitsetv always_follows, state_list const *s,
                              goto_number n_goto, bitset result)
{
  bitset_copy (result, always_follows[n_goto]);
  if (s->lookaheads)
    {
      size_t const *end;
      for (size_t const *item = ielr_follow_items (n_goto, &end);
           item != end; ++item)
        if (s->lookaheads[*item])
          bitset_or (result, result, s->lookaheads[*item]);
    }
}

// Whether the NWORDS words of ROW are all clear.
static bool
filter_row_empty (bitset_word const *row, size_t nwords)
{
  for (size_t w = 0; w < nwords; ++w)
    if (row[w])
      return false;
  return true;
}

// WORDS |= SET, NWORDS words of ntokens bits: by the words for an array
// set, bit by bit for any other (the counting wrapper of --trace=bitsets).
static inline void
words_or_set (bitset_word *words, bitset set, size_t nwords)
{
  if (bitset_word const *own = bitset_words_at (set, nwords))
    for (size_t w = 0; w < nwords; ++w)
      words[w] |= own[w];
  else
    {
      bitset_iterator iter;
      bitset_bindex i;
      BITSET_FOR_EACH (iter, set, i, 0)
        words[i / BITSET_WORD_BITS]
          |= bitset_word (1) << (i % BITSET_WORD_BITS);
    }
}

// SET = WORDS, as words_or_set.
static inline void
set_from_words (bitset set, bitset_word const *words, size_t nwords)
{
  if (bitset_word *own = bitset_words_at (set, nwords))
    memcpy (own, words, nwords * sizeof *words);
  else
    {
      bitset_zero (set);
      bitset_words_or (set, words, nwords);
    }
}

// Scratch for one row of ielr_compute_lookaheads, while the splitting runs.
static bitset_word *split_words = nullptr;

// The first T->nitems rows of LOOKAHEADS = the kernel lookaheads of T when
// reached from S through the transition whose kernel sources are SOURCES,
// restricted to LOOKAHEAD_FILTER (null: every token, as canonical LR(1)
// wants).  Each row is made in words and stored once: the splitting makes
// rows for every transition, and a call per set operation was most of it.
// Always inlined: each caller knows whether there is a filter, and as a
// call of its own it ran a tenth more instructions.
__attribute__ ((always_inline)) static inline void
ielr_compute_lookaheads (bitsetv always_follows, state_list const *s,
                         state const *t, ielr_kernel_source const *sources,
                         AnnotationFilter lookahead_filter,
                         bitsetv lookaheads)
{
  size_t const nwords = AnnotationFilter__nwords ();
  bitset_word *const words = split_words;
  for (size_t t_item = 0; t_item < t->nitems; ++t_item)
    {
      memset (words, 0, nwords * sizeof *words);
      ielr_kernel_source const &k = sources[t_item];
      bitset_word const *const row
        = lookahead_filter ? lookahead_filter + t_item * nwords : nullptr;
      if ((k.n_goto != IELR_NO_GOTO || k.item != IELR_NO_ITEM)
          && !(row && filter_row_empty (row, nwords)))
        {
          // The goto's Follow set under S's lookaheads, or the lookaheads
          // of S's item.
          if (k.n_goto != IELR_NO_GOTO)
            {
              words_or_set (words, always_follows[k.n_goto], nwords);
              if (s->lookaheads)
                {
                  size_t const *end;
                  for (size_t const *item = ielr_follow_items (k.n_goto, &end);
                       item != end; ++item)
                    if (s->lookaheads[*item])
                      words_or_set (words, s->lookaheads[*item], nwords);
                }
            }
          else if (s->lookaheads && s->lookaheads[k.item])
            words_or_set (words, s->lookaheads[k.item], nwords);
          if (row)
            for (size_t w = 0; w < nwords; ++w)
              words[w] &= row[w];
        }
      set_from_words (lookaheads[t_item], words, nwords);
    }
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

// Open addressing, eight bytes a slot: 32 bits of the hash and the offset
// of the key.  The table outgrows the caches on large automata, and every
// lookup is a random probe: small slots miss less.  Each key, in one
// array, is the node's state then its LR(0) state and kernel lookaheads
// as words, so that a lookup that finds a node reads nothing else.
struct isocore_table_entry
{
  uint32_t hash;  // the low bits of the key's hash
  uint32_t key;   // one past the key's offset in isocore_table_keys; 0: free
};
static isocore_table_entry *isocore_table_entries = nullptr;
static size_t isocore_table_mask = 0; // the slot count minus one, 2^k - 1
static size_t isocore_table_count = 0;
// The keys one after the other: the node's state, the LR(0) state number,
// then the kernel lookaheads as isocore_table_row_words words per item.
static bitset_word *isocore_table_keys = nullptr;
static size_t isocore_table_keys_used = 0;
static size_t isocore_table_keys_alloc = 0;
static size_t isocore_table_row_words = 0;
// The key of the lookaheads being looked up, without its state: one of
// the batch's, one per transition of a state, isocore_table_stride words
// apart.
static bitset_word *isocore_table_query = nullptr;
static size_t isocore_table_query_words = 0;
static bitset_word *isocore_table_batch = nullptr;
static size_t isocore_table_stride = 0;

// Make the query key of the kernel lookaheads LOOKAHEADS (NITEMS rows) of
// an isocore of LR0, and return its hash.
static size_t
isocore_table_key (state_number lr0, size_t nitems, bitsetv lookaheads)
{
  isocore_table_query_words = 1 + nitems * isocore_table_row_words;
  isocore_table_query[0] = bitset_word (lr0);
  for (size_t i = 0; i < nitems; ++i)
    bitset_words_get (lookaheads[i],
                      isocore_table_query + 1 + i * isocore_table_row_words,
                      isocore_table_row_words);
  uint64_t h = 0;
  for (size_t w = 0; w < isocore_table_query_words; ++w)
    {
      h = (h ^ isocore_table_query[w]) * 0x9e3779b97f4a7c15ULL;
      h ^= h >> 32;
    }
  // The slot is taken from the low bits: mix the high ones down.
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}

static void
isocore_table_new (size_t size_hint, size_t max_nitems,
                   size_t max_transitions)
{
  size_t n = 64;
  while (n < 2 * size_hint)
    n *= 2;
  isocore_table_entries = XCALLOC (n, isocore_table_entry);
  isocore_table_mask = n - 1;
  isocore_table_count = 0;
  isocore_table_row_words = AnnotationFilter__nwords ();
  isocore_table_stride = 1 + max_nitems * isocore_table_row_words;
  isocore_table_batch = isocore_table_query = XNMALLOC (
    (max_transitions ? max_transitions : 1) * isocore_table_stride,
    bitset_word);
  isocore_table_keys = nullptr;
  isocore_table_keys_used = 0;
  isocore_table_keys_alloc = 0;
}

static void
isocore_table_free (void)
{
  free (isocore_table_entries);
  isocore_table_entries = nullptr;
  isocore_table_mask = 0;
  isocore_table_count = 0;
  free (isocore_table_keys);
  isocore_table_keys = nullptr;
  free (isocore_table_batch);
  isocore_table_batch = isocore_table_query = nullptr;
}

// Make the query key of batch entry I, as isocore_table_key, and start
// fetching its first slot: the table outgrows the caches, and the
// lookups of a state's transitions then wait on memory one after the
// other unless their slots are asked for together.
static size_t
isocore_table_key_ahead (size_t i, state_number lr0, size_t nitems,
                         bitsetv lookaheads)
{
  isocore_table_query = isocore_table_batch + i * isocore_table_stride;
  size_t const hash = isocore_table_key (lr0, nitems, lookaheads);
  __builtin_prefetch (&isocore_table_entries[hash & isocore_table_mask]);
  return hash;
}

// Make the key of batch entry I, of an isocore of NITEMS kernel items, the
// query key again.
static void
isocore_table_requery (size_t i, size_t nitems)
{
  isocore_table_query = isocore_table_batch + i * isocore_table_stride;
  isocore_table_query_words = 1 + nitems * isocore_table_row_words;
}

// The first NITEMS rows of LOOKAHEADS = the kernel lookaheads of the query
// key: the rows of the batch entry it points at, whose lookaheads the
// batch's later entries overwrote in LOOKAHEADS.
static void
isocore_table_query_lookaheads (size_t nitems, bitsetv lookaheads)
{
  for (size_t i = 0; i < nitems; ++i)
    set_from_words (lookaheads[i],
                    isocore_table_query + 1 + i * isocore_table_row_words,
                    isocore_table_row_words);
}

// The state of the isocore whose key, of hash HASH, is the query key, or
// null.
static state *
isocore_table_lookup (size_t hash)
{
  size_t const bytes = isocore_table_query_words * sizeof (bitset_word);
  uint32_t const tag = uint32_t (hash);
  for (size_t i = hash & isocore_table_mask; isocore_table_entries[i].key;
       i = (i + 1) & isocore_table_mask)
    if (isocore_table_entries[i].hash == tag)
      {
        bitset_word const *const key
          = isocore_table_keys + isocore_table_entries[i].key - 1;
        if (memcmp (key + 1, isocore_table_query, bytes) == 0)
          return reinterpret_cast<state *> (uintptr_t (key[0]));
      }
  return nullptr;
}

// Enter NODE under the query key, of hash HASH.
static void
isocore_table_insert (state_list *node, size_t hash)
{
  // At most half full, so that probes stay short.  The slots keep only
  // the low 32 bits of the hashes, which the slot index never exceeds.
  if (2 * (isocore_table_count + 1) > isocore_table_mask + 1)
    hash_table_grow (&isocore_table_entries, &isocore_table_mask, 0,
                     [] (isocore_table_entry const &entry) {
                       return entry.key != 0;
                     });
  size_t const words = 1 + isocore_table_query_words;
  if (isocore_table_keys_alloc < isocore_table_keys_used + words)
    {
      isocore_table_keys_alloc = 2 * (isocore_table_keys_used + words);
      isocore_table_keys = static_cast<bitset_word *> (
        xnrealloc (isocore_table_keys, isocore_table_keys_alloc,
                   sizeof *isocore_table_keys));
    }
  // Past 2^32 words of keys (32 GiB) the offsets would not fit.
  if (isocore_table_keys_used + 1 > UINT32_MAX
      || isocore_table_mask >= UINT32_MAX)
    xalloc_die ();
  bitset_word *const key = isocore_table_keys + isocore_table_keys_used;
  key[0] = bitset_word (reinterpret_cast<uintptr_t> (node->state));
  memcpy (key + 1, isocore_table_query,
          isocore_table_query_words * sizeof *isocore_table_keys);
  size_t i = hash & isocore_table_mask;
  while (isocore_table_entries[i].key)
    i = (i + 1) & isocore_table_mask;
  isocore_table_entries[i].hash = uint32_t (hash);
  isocore_table_entries[i].key = uint32_t (isocore_table_keys_used + 1);
  isocore_table_keys_used += words;
  ++isocore_table_count;
}

/*-------------------------------------------------------------------.
| The isocore rings of IELR(1).  A successor goes to the first        |
| isocore, in ring order from its current target, whose dominant      |
| contributions agree with those of the propagated lookaheads         |
| wherever both have one; a new isocore enters the ring right before  |
| that target.  Rings grow to thousands of isocores, and walking one  |
| on every transition into it, comparing hundreds of annotations per  |
| isocore, was most of the time of the splitting.  So a ring files    |
| its isocores by annotation and contribution instead: for a block of |
| 64 isocores, one word per annotation and possible dominant          |
| contribution tells which of them have another one.  A search ands   |
| the complements of the words that the propagated contributions      |
| select, block by block (most blocks are empty after a few words),   |
| and takes, of the isocores left, the one nearest in ring order, as  |
| the walk would.                                                     |
`-------------------------------------------------------------------*/

struct isocore_slot
{
  state_list *node;
  size_t position;   // its index in the ring's `order`
  bool stale;        // its lookaheads grew since it was filed
};

struct isocore_ring
{
  AnnotationFlatList *annotations;  // of the LR(0) state
  AnnotationIndex nannotations;
  // Per block, per annotation, one word for ContributionIndex__error_action
  // then one per contribution.
  size_t nwords;
  size_t count;                 // isocores in the ring, 0 until searched
  size_t capacity;              // slots allocated
  size_t *order;                // the slots in ring order
  isocore_slot *slots;          // in order of entry into the ring
  // Per block of 64 slots, nwords words: bit s of the word of annotation
  // A and contribution C is set when slot s has a dominant contribution
  // for A other than C.  Made for the second isocore: most rings keep
  // their LR(0) node alone, and `alone` holds its contributions then.
  bitset_word *clashes;
  ContributionIndex *alone;
  size_t *stale;                // the stale slots
  size_t nstale;
};

// Per LR(0) state; alive only while IELR(1) splits, with scratch room for
// the annotations of the largest list.
static isocore_ring *isocore_rings = nullptr;
static ContributionIndex *isocore_dominants = nullptr;
static size_t *isocore_select = nullptr;
// The lookahead filters of the annotation stage, per LR(0) state, and
// the empty one of the states without annotations.
static AnnotationFilter *isocore_filters = nullptr;
static AnnotationFilter isocore_no_filter = nullptr;

// The word of contribution CI, or of ContributionIndex__error_action,
// among those of an annotation.
static size_t
isocore_word_of (ContributionIndex ci)
{
  return ci == ContributionIndex__error_action ? 0 : size_t (ci) + 1;
}

// The first word of annotation AI in a block.
static size_t
isocore_ring_word (isocore_ring const *ring, AnnotationIndex ai)
{
  return ai + AnnotationFlatList__firstContribution (ring->annotations, ai);
}

// File the isocore in SLOT under the dominant contributions DOMINANTS.
static void
isocore_ring_file (isocore_ring *ring, size_t slot,
                   ContributionIndex const dominants[])
{
  ring->slots[slot].stale = false;
  if (!ring->clashes)
    {
      if (!ring->alone)
        ring->alone
          = XNMALLOC (ring->nannotations ? ring->nannotations : 1,
                      ContributionIndex);
      memcpy (ring->alone, dominants, ring->nannotations * sizeof *dominants);
      return;
    }
  bitset_word *block = ring->clashes + slot / BITSET_WORD_BITS * ring->nwords;
  bitset_word const bit = bitset_word (1) << slot % BITSET_WORD_BITS;
  for (AnnotationIndex ai = 0; ai < ring->nannotations; ++ai)
    {
      size_t const first = isocore_ring_word (ring, ai);
      size_t const end = isocore_ring_word (ring, ai + 1);
      size_t const own = dominants[ai] == ContributionIndex__none
                           ? end
                           : first + isocore_word_of (dominants[ai]);
      for (size_t w = first; w < end; ++w)
        if (w == own || dominants[ai] == ContributionIndex__none)
          block[w] &= ~bit;
        else
          block[w] |= bit;
    }
}

// The lookaheads of the isocore in SLOT grew: file it again before the
// next search.
static void
isocore_ring_touch (isocore_ring *ring, size_t slot)
{
  if (!ring->slots[slot].stale)
    {
      ring->slots[slot].stale = true;
      ring->stale[ring->nstale++] = slot;
    }
}

static void
isocore_ring_grow (isocore_ring *ring)
{
  size_t const old = ring->capacity;
  ring->capacity = old ? 2 * old : 1;
  ring->order = static_cast<size_t *> (
    xnrealloc (ring->order, ring->capacity, sizeof *ring->order));
  ring->slots = static_cast<isocore_slot *> (
    xnrealloc (ring->slots, ring->capacity, sizeof *ring->slots));
  ring->stale = static_cast<size_t *> (
    xnrealloc (ring->stale, ring->capacity, sizeof *ring->stale));
  size_t const nblocks
    = (ring->capacity + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
  size_t const old_nblocks
    = old < 2 ? 0 : (old + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
  if (ring->capacity < 2 || nblocks == old_nblocks)
    return;
  ring->clashes = static_cast<bitset_word *> (xnrealloc (
    ring->clashes, nblocks * (ring->nwords ? ring->nwords : 1),
    sizeof *ring->clashes));
  memset (ring->clashes + old_nblocks * ring->nwords, 0,
          (nblocks - old_nblocks) * ring->nwords * sizeof *ring->clashes);
  if (ring->alone)
    {
      // The LR(0) node moves to the blocks, unless it is to be filed anew.
      if (!ring->slots[0].stale)
        isocore_ring_file (ring, 0, ring->alone);
      free (ring->alone);
      ring->alone = nullptr;
    }
}

// Enter NODE into RING at index POS of its order, filed under DOMINANTS,
// or stale when null.
static void
isocore_ring_add (isocore_ring *ring, size_t pos, state_list *node,
                  ContributionIndex const dominants[])
{
  if (ring->count == ring->capacity)
    isocore_ring_grow (ring);
  size_t const slot = ring->count++;
  node->ringSlot = slot;
  ring->slots[slot].node = node;
  ring->slots[slot].stale = false;
  if (dominants)
    isocore_ring_file (ring, slot, dominants);
  else
    isocore_ring_touch (ring, slot);
  for (size_t k = ring->count - 1; pos < k; --k)
    {
      ring->order[k] = ring->order[k - 1];
      ring->slots[ring->order[k]].position = k;
    }
  ring->order[pos] = slot;
  ring->slots[slot].position = pos;
}

static void
isocore_rings_new (AnnotationIndex max_annotations,
                   AnnotationFilter *filters, size_t max_nitems)
{
  isocore_filters = filters;
  isocore_no_filter = XCALLOC ((max_nitems ? max_nitems : 1)
                                 * AnnotationFilter__nwords (),
                               bitset_word);
  isocore_rings = XCALLOC (nstates, isocore_ring);
  isocore_dominants = XNMALLOC (max_annotations + 1, ContributionIndex);
  isocore_select = XNMALLOC (max_annotations + 1, size_t);
}

// The ring of the LR(0) node LR0, which has ANNOTATIONS, set up on the
// first search in it: until then LR0 is alone in it.
static isocore_ring *
isocore_ring_get (state_list *lr0, AnnotationList *annotations)
{
  isocore_ring *ring = &isocore_rings[lr0->state->number];
  if (!ring->annotations)
    {
      ring->annotations
        = AnnotationFlatList__new (annotations, lr0->state->nitems);
      ring->nannotations = AnnotationFlatList__count (ring->annotations);
      ring->nwords = isocore_ring_word (ring, ring->nannotations);
    }
  return ring;
}

// The lookahead filter of the annotations of LR0_STATE: the tokens worth
// propagating to each kernel item; none for a state without annotations.
static AnnotationFilter
ielr_lookahead_filter (state const *lr0_state)
{
  AnnotationFilter res = isocore_filters[lr0_state->number];
  return res ? res : isocore_no_filter;
}

// Resolve a transition to T when T's LR(0) state has no annotations, and
// say so.  Its filter passes nothing: it takes no lookaheads and is never
// split, so resolving it only marks it reached; in a grammar that splits
// little, most transitions lead to such states.
static bool
ielr_resolve_unfiltered (state *t)
{
  state_list *lr0 = t->state_list->lr0Isocore;
  if (isocore_filters[lr0->state->number])
    return false;
  assert (t->state_list == lr0);
  lr0->recomputedAsSuccessor = true;
  return true;
}

static void
isocore_rings_free (state_number nstates_lr0)
{
  for (state_number i = 0; i < nstates_lr0; ++i)
    {
      isocore_ring *ring = &isocore_rings[i];
      AnnotationFlatList__free (ring->annotations);
      free (ring->order);
      free (ring->slots);
      free (ring->clashes);
      free (ring->alone);
      free (ring->stale);
    }
  free (isocore_rings);
  isocore_rings = nullptr;
  free (isocore_dominants);
  isocore_dominants = nullptr;
  free (isocore_select);
  isocore_select = nullptr;
  // The filters are on the annotations obstack.
  free (isocore_filters);
  isocore_filters = nullptr;
  free (isocore_no_filter);
  isocore_no_filter = nullptr;
}

// Whether no annotation has a dominant contribution in both DOMINANTS and
// WORK that differ.
static bool
ielr_dominants_agree (ContributionIndex const *dominants,
                      ContributionIndex const *work, AnnotationIndex n)
{
  ContributionIndex const none = ContributionIndex__none;
  // Blocks without a branch inside, so that they run on whole vectors.
  enum { block = 16 };
  AnnotationIndex ai = 0;
  for (; ai + block <= n; ai += block)
    {
      int clash = 0;
      for (AnnotationIndex i = ai; i < ai + block; ++i)
        clash |= (work[i] != none) & (dominants[i] != none)
                 & (dominants[i] != work[i]);
      if (clash)
        return false;
    }
  int clash = 0;
  for (; ai < n; ++ai)
    clash |= (work[ai] != none) & (dominants[ai] != none)
             & (dominants[ai] != work[ai]);
  return !clash;
}

// The first isocore of RING (that of LR0), in ring order from the one in
// slot FROM on, whose dominant contributions agree with WORK, or null.
static state_list *
isocore_ring_find (isocore_ring *ring, state_list *lr0, size_t from,
                   ContributionIndex const work[])
{
  if (!ring->count)
    isocore_ring_add (ring, 0, lr0, nullptr);
  ContributionIndex *dominants = isocore_dominants;
  for (size_t i = 0; i < ring->nstale; ++i)
    {
      AnnotationFlatList__computeDominantContributions (
        ring->annotations, ring->slots[ring->stale[i]].node->lookaheads,
        dominants);
      isocore_ring_file (ring, ring->stale[i], dominants);
    }
  ring->nstale = 0;

  if (!ring->clashes)
    return ielr_dominants_agree (ring->alone, work, ring->nannotations)
             ? ring->slots[0].node
             : nullptr;

  // The words the propagated contributions select.
  size_t *select = isocore_select;
  size_t nselect = 0;
  for (AnnotationIndex ai = 0; ai < ring->nannotations; ++ai)
    if (work[ai] != ContributionIndex__none)
      select[nselect++]
        = isocore_ring_word (ring, ai) + isocore_word_of (work[ai]);

  size_t const start = ring->slots[from].position;
  size_t best = ring->count;
  size_t best_distance = ring->count;
  size_t const nblocks
    = (ring->count + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
  for (size_t b = 0; b < nblocks; ++b)
    {
      bitset_word const *block = ring->clashes + b * ring->nwords;
      size_t const rest = ring->count - b * BITSET_WORD_BITS;
      bitset_word agree = rest < BITSET_WORD_BITS
                            ? (bitset_word (1) << rest) - 1
                            : ~bitset_word (0);
      for (size_t i = 0; agree && i < nselect; ++i)
        agree &= ~block[select[i]];
      for (; agree; agree &= agree - 1)
        {
          size_t const slot
            = b * BITSET_WORD_BITS + size_t (__builtin_ctzll (agree));
          size_t const pos = ring->slots[slot].position;
          size_t const distance
            = pos < start ? pos + ring->count - start : pos - start;
          if (distance < best_distance)
            {
              best = slot;
              best_distance = distance;
            }
        }
    }
  return best == ring->count ? nullptr : ring->slots[best].node;
}

// Whether the kernel lookaheads of NODE are LOOKAHEADS.
static bool
ielr_lookaheads_equal (state_list const *node, bitsetv lookaheads)
{
  for (size_t i = 0; i < node->state->nitems; ++i)
    if (node->lookaheads && node->lookaheads[i]
          ? !bitset_equal_p (node->lookaheads[i], lookaheads[i])
          : !bitset_empty_p (lookaheads[i]))
      return false;
  return true;
}

// Make *STATEP (a transition slot currently leading to T, an isocore of
// LR0_ISOCORE) lead to the isocore of T that may take LOOKAHEADS, creating
// it when none may.  In canonical LR(1) the caller has looked LOOKAHEADS
// up in the table, under the query key of hash HASH, and found nothing.
static void
ielr_compute_state (bitsetv always_follows, AnnotationList **annotation_lists,
                    state *t, state_list *lr0_isocore, bitsetv lookaheads,
                    size_t hash, state_list **last_statep,
                    ContributionIndex work[], state **statep)
{
  size_t const nitems = lr0_isocore->state->nitems;

  // The ring of isocores grows only once its LR(0) node has been resolved
  // to: before, the LR(0) node is the only one, and it takes any
  // lookaheads.  In canonical LR(1), none takes them after that.
  state_list *chosen = nullptr;
  if (!lr0_isocore->recomputedAsSuccessor)
    {
      assert (t->state_list == lr0_isocore);
      chosen = lr0_isocore;
    }
  else if (annotation_lists)
    {
      if (isocore_rings[lr0_isocore->state->number].count <= 1
          && ielr_lookaheads_equal (lr0_isocore, lookaheads))
        {
          // Alone in its ring, the LR(0) node is the one a search would
          // find for its own lookaheads, and they gain nothing: most
          // transitions of a grammar that splits little end here, without
          // a search.
          *statep = lr0_isocore->state;
          return;
        }
      isocore_ring *ring = isocore_ring_get (
        lr0_isocore, annotation_lists[lr0_isocore->state->number]);
      AnnotationFlatList__computeDominantContributions (ring->annotations,
                                                        lookaheads, work);
      chosen = isocore_ring_find (ring, lr0_isocore, t->state_list->ringSlot,
                                  work);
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
                if (chosen->lookaheads[i])
                  bitset_andn (lookaheads[i], lookaheads[i],
                               chosen->lookaheads[i]);
                if (!bitset_empty_p (lookaheads[i]))
                  {
                    new_lookaheads = true;
                    chosen->lookaheads[i] = lookahead_set_grown (
                      chosen->lookaheads[i], lookaheads[i]);
                  }
              }
          // A ring not searched yet files its LR(0) node when it is.
          if (new_lookaheads && annotation_lists
              && isocore_rings[lr0_isocore->state->number].count)
            isocore_ring_touch (&isocore_rings[lr0_isocore->state->number],
                                chosen->ringSlot);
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
              if (ielr_resolve_unfiltered (t2))
                continue;
              ielr_compute_lookaheads (
                always_follows, chosen, t2, kernel_sources_of (chosen, i),
                ielr_lookahead_filter (t2->state_list->lr0Isocore->state),
                lookaheads);
              ielr_compute_state (always_follows, annotation_lists, t2,
                                  t2->state_list->lr0Isocore, lookaheads, 0,
                                  last_statep, work,
                                  &(*statep)->transitions->states[i]);
            }
        }
    }
  else
    {
      // A new isocore, last in the processing list.
      state_list *node = XMALLOC (state_list);
      (*last_statep)->next = node;
      *last_statep = node;
      node->state = *statep = state_new_isocore (t);
      node->state->state_list = node;
      node->recomputedAsSuccessor = true;
      node->next = nullptr;
      node->lookaheads = nullptr;
      if (has_lookaheads)
        {
          node->lookaheads = XNMALLOC (nitems, bitset);
          for (size_t i = 0; i < nitems; ++i)
            if (bitset_empty_p (lookaheads[i]))
              node->lookaheads[i] = nullptr;
            else
              node->lookaheads[i]
                = lookahead_set_grown (nullptr, lookaheads[i]);
        }
      node->lr0Isocore = lr0_isocore;
      node->ringSlot = 0;
      if (!annotation_lists)
        isocore_table_insert (node, hash);
      else
        {
          // Right before T's node: at the end when T's node opens the
          // order.
          isocore_ring *ring = &isocore_rings[lr0_isocore->state->number];
          size_t pos = ring->slots[t->state_list->ringSlot].position;
          // The propagated lookaheads are its own.
          isocore_ring_add (ring, pos ? pos : ring->count, node, work);
        }
    }
}

// Per LR(0) transition, as numbered in `kernel_transitions`, the node of
// its LR(0) target: the same for every isocore of its source.
static state_list **split_lr0_targets = nullptr;

// LOOKAHEAD_FILTERS, those of the annotation stage, are freed here.
static void
ielr_split_states (bitsetv always_follows, AnnotationList **annotation_lists,
                   AnnotationFilter *lookahead_filters,
                   AnnotationIndex max_annotations)
{
  state_list *first_state;
  state_list *last_state = nullptr;
  bitsetv lookaheads;
  size_t const max_nitems = max_kernel_size ();

  {
    state_list **nodep = &first_state;
    for (state_number i = 0; i < nstates; ++i)
      {
        state_list *node = XMALLOC (state_list);
        *nodep = states[i]->state_list = last_state = node;
        node->state = states[i];
        node->recomputedAsSuccessor = false;
        node->lookaheads = nullptr;
        node->lr0Isocore = node;
        node->ringSlot = 0;
        nodep = &node->next;
      }
    *nodep = nullptr;
    lookaheads = bitsetv_create (max_nitems, ntokens, BITSET_ATTR_FIXED);
    // Before the walk redirects the transitions to isocores.
    split_lr0_targets
      = XNMALLOC (kernel_first_transition[nstates] + 1, state_list *);
    for (state_number i = 0; i < nstates; ++i)
      for (int j = 0; j < states[i]->transitions->num; ++j)
        split_lr0_targets[kernel_first_transition[i] + j]
          = states[i]->transitions->states[j]->state_list;
  }

  state_number const nstates_lr0 = nstates;
  lookahead_sets_begin ();
  split_words = XNMALLOC (AnnotationFilter__nwords (), bitset_word);
  size_t *split_hashes = nullptr;
  if (annotation_lists)
    isocore_rings_new (max_annotations, lookahead_filters, max_nitems);
  else
    {
      size_t max_transitions = 0;
      for (state_number i = 0; i < nstates_lr0; ++i)
        if (size_t (states[i]->transitions->num) > max_transitions)
          max_transitions = size_t (states[i]->transitions->num);
      isocore_table_new (nstates_lr0, max_nitems, max_transitions);
      split_hashes = XNMALLOC (max_transitions + 1, size_t);
    }
  {
    ContributionIndex *work
      = XNMALLOC (max_annotations ? max_annotations : 1, ContributionIndex);
    for (state_list *this_state = first_state; this_state;
         this_state = this_state->next)
      {
        state *s = this_state->state;
        state_list *const *const lr0_targets
          = split_lr0_targets
            + kernel_first_transition[this_state->lr0Isocore->state->number];
        // Canonical LR(1): the keys of all the transitions first, their
        // slots fetched together, then the lookups in order; a transition
        // whose isocore is new takes its lookaheads back from its key.
        // Not for an LR(0) node not yet reached as a successor: one of its
        // own transitions may give it lookaheads, and the later ones' keys
        // would change.
        bool const batch
          = !annotation_lists && this_state->recomputedAsSuccessor;
        if (batch)
          for (int i = 0; i < s->transitions->num; ++i)
            {
              state const *const lr0_target = lr0_targets[i]->state;
              ielr_compute_lookaheads (always_follows, this_state, lr0_target,
                                       kernel_sources_of (this_state, i),
                                       nullptr, lookaheads);
              split_hashes[i] = isocore_table_key_ahead (
                size_t (i), lr0_target->number, lr0_target->nitems,
                lookaheads);
            }
        for (int i = 0; i < s->transitions->num; ++i)
          {
            state *t = s->transitions->states[i];
            state_list *const lr0_target = lr0_targets[i];
            // Canonical LR(1): the hash of the query key.
            size_t hash = 0;
            if (annotation_lists)
              {
                if (ielr_resolve_unfiltered (t))
                  continue;
                ielr_compute_lookaheads (
                  always_follows, this_state, lr0_target->state,
                  kernel_sources_of (this_state, i),
                  ielr_lookahead_filter (lr0_target->state), lookaheads);
              }
            else
              {
                if (batch)
                  {
                    isocore_table_requery (size_t (i),
                                           lr0_target->state->nitems);
                    hash = split_hashes[i];
                  }
                else
                  {
                    ielr_compute_lookaheads (
                      always_follows, this_state, lr0_target->state,
                      kernel_sources_of (this_state, i), nullptr, lookaheads);
                    hash = isocore_table_key_ahead (
                      size_t (i), lr0_target->state->number,
                      lr0_target->state->nitems, lookaheads);
                  }
                // Only equal lookaheads are reused: nothing to add,
                // nothing to propagate.
                if (state *found = isocore_table_lookup (hash))
                  {
                    s->transitions->states[i] = found;
                    continue;
                  }
                if (batch)
                  isocore_table_query_lookaheads (lr0_target->state->nitems,
                                                  lookaheads);
              }
            ielr_compute_state (always_follows, annotation_lists, t,
                                lr0_target, lookaheads, hash, &last_state,
                                work, &s->transitions->states[i]);
          }
      }
    free (work);
  }

  if (annotation_lists)
    isocore_rings_free (nstates_lr0);
  isocore_table_free ();
  free (split_hashes);
  free (split_lr0_targets);
  split_lr0_targets = nullptr;
  bitsetv_free (lookaheads);
  free (split_words);
  split_words = nullptr;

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
                  ielr_compute_goto_follow_set (
                    always_follows, node,
                    map_goto (node->lr0Isocore->state->number,
                              this_rule->lhs->number),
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
  kernel_sources_free ();

  while (first_state)
    {
      state_list *node = first_state;
      if (node->lookaheads)
        {
          if (bitset_stats_enabled)
            for (size_t i = 0; i < node->state->nitems; ++i)
              if (node->lookaheads[i])
                bitset_obstack_free (node->lookaheads[i]);
          free (node->lookaheads);
        }
      node->state->state_list = nullptr;
      first_state = node->next;
      free (node);
    }
  lookahead_sets_end ();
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
      lalr_follows_free ();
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
  kernel_sources_new (follow_kernel_items);
  timevar_pop (TV_IELR_PHASE1);

  AnnotationIndex max_annotations = 0;
  AnnotationList **annotation_lists = nullptr;
  AnnotationFilter *lookahead_filters = nullptr;
  InadequacyList **inadequacy_lists = nullptr;
  struct obstack annotations_obstack;
  timevar_push (TV_IELR_PHASE2);
  if (lr_type == LR_TYPE__IELR)
    {
      // Hundreds of thousands of small records, pointers at most: large
      // chunks and no room lost to a wider alignment.
      ielr_obstack_begin (&annotations_obstack, alignof (void *));
      ielr_compute_annotation_lists (follow_kernel_items, always_follows,
                                     predecessors, &max_annotations,
                                     &inadequacy_lists, &annotation_lists,
                                     &lookahead_filters,
                                     &annotations_obstack);
      // The arrays are one block, from state 0's.
      if (nstates)
        free (predecessors[0]);
      free (predecessors);
      lalr_follows_free ();
      lalr_free ();
    }
  timevar_pop (TV_IELR_PHASE2);

  timevar_push (TV_IELR_PHASE3);
  {
    state_number nstates_lr0 = nstates;
    ielr_split_states (always_follows, annotation_lists, lookahead_filters,
                       max_annotations);
    if (inadequacy_lists)
      for (state_number i = 0; i < nstates_lr0; ++i)
        InadequacyList__delete_on_obstack (inadequacy_lists[i]);
  }
  free (inadequacy_lists);
  if (annotation_lists)
    {
      obstack_free (&annotations_obstack, nullptr);
      AnnotationList__tableFree ();
    }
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
      lalr_follows_free ();
    }
  timevar_pop (TV_IELR_PHASE4);
}
