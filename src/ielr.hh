// The lookahead stage of the automaton: reads lr.type and gives the final
// automaton its lookahead sets and goto tables (LALR(1), IELR(1) or
// canonical LR(1)).
#pragma once

#include "bitset.hh"
#include "lalr.hh"
#include "state.hh"
#include "symtab.hh"

// The one entry point, after the LR(0) automaton and before conflict
// resolution.  IELR(1) and canonical LR(1) split states into isocores
// numbered after the LR(0) states.
void ielr (void);

// Whether LOOKAHEAD is in the LALR(1) lookahead set of kernel item ITEM of
// S (LHS: its rule's left-hand side, or 0; the kernel sources name the
// gotos, so it is not needed).  The set is computed once and cached in
// ITEM_LOOKAHEAD_SETS; needs goto_follows and the kernel sources (below).
bool ielr_item_has_lookahead_uncached (state *s, size_t item,
                                       symbol_number lookahead,
                                       state ***predecessors,
                                       bitset **item_lookahead_sets);
// Inline for the sets already cached: the annotations ask for millions.
inline bool
ielr_item_has_lookahead (state *s, [[maybe_unused]] symbol_number lhs,
                         size_t item, symbol_number lookahead,
                         state ***predecessors, bitset **item_lookahead_sets)
{
  bitset const *sets = item_lookahead_sets[s->number];
  if (sets && sets[item])
    return bitset_test (sets[item], lookahead);
  return ielr_item_has_lookahead_uncached (s, item, lookahead, predecessors,
                                           item_lookahead_sets);
}

// Where each kernel item of a successor takes its lookaheads from, the
// same for every isocore of the source and of the target: the annotation
// and splitting stages ask on every transition, and finding the goto and
// the source item again each time was a good part of their time.
struct ielr_kernel_source
{
  // The goto on the rule's left-hand side when the dot follows the first
  // symbol, else IELR_NO_GOTO and the source's kernel item that reaches
  // it; both IELR_NO_GOTO and IELR_NO_ITEM for the items of rule 0, which
  // carry no lookahead.  32 bits each: the table has an entry per kernel
  // item of every transition, and is read all over.
  uint32_t n_goto;
  uint32_t item;
};
inline constexpr uint32_t IELR_NO_GOTO = UINT32_MAX;
inline constexpr uint32_t IELR_NO_ITEM = UINT32_MAX;

// The sources of the kernel items of the LR(0) state S, reached from its
// predecessor number N (in its list of predecessors, which holds them in
// ascending order); only while IELR(1) annotates and splits.
ielr_kernel_source const *ielr_kernel_sources (state const *s, size_t n);

// The kernel items of the source of goto N_GOTO whose lookaheads its
// Follow set takes (its row of follow_kernel_items), ascending, to
// *END; only while IELR(1) annotates and splits.
size_t const *ielr_follow_items (goto_number n_goto, size_t const **end);
