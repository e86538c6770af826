// The lookahead stage of the automaton: reads lr.type and gives the final
// automaton its lookahead sets and goto tables (LALR(1), IELR(1) or
// canonical LR(1)).
#pragma once

#include "bitset.hh"
#include "state.hh"
#include "symtab.hh"

// The one entry point, after the LR(0) automaton and before conflict
// resolution.  IELR(1) and canonical LR(1) split states into isocores
// numbered after the LR(0) states.
void ielr (void);

// Whether TOKEN is in the LALR(1) lookahead set of kernel item ITEM of S
// (LHS: its rule's left-hand side, or 0 to look it up).  The set is
// computed once and cached in ITEM_LOOKAHEAD_SETS; needs goto_follows.
bool ielr_item_has_lookahead (state *s, symbol_number lhs, size_t item,
                              symbol_number lookahead, state ***predecessors,
                              bitset **item_lookahead_sets);
