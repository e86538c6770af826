// The conflicts the IELR(1) annotation phase finds in the LR(0) states
// under their LALR(1) lookaheads: one node per conflict, with the actions
// that take part in it, in a list per manifesting state.
#pragma once

#include <cstdint>

#include "bitset.hh"
#include "obstack.hh"
#include "state.hh"
#include "symtab.hh"

typedef uint64_t InadequacyListNodeCount;

// An index into the contributions of a conflict: the contributing
// reductions in reduction order, then the shift when there is one.
typedef int ContributionIndex;
inline constexpr ContributionIndex ContributionIndex__none = -1;
inline constexpr ContributionIndex ContributionIndex__error_action = -2;

struct Conflict
{
  symbol *token;
  // Bit r: reduction r of the manifesting state has the token in its
  // lookaheads; the last bit (index = reduction count): the token is
  // shifted.
  bitset actions;
};

struct InadequacyList
{
  InadequacyList *next;
  InadequacyListNodeCount id;
  state *manifestingState;
  ContributionIndex contributionCount;
  // The id of the first conflict of the manifesting state that weighs its
  // contributions as this one does (the same token precedence and
  // associativity, shift and rule precedences), its own by default: the
  // annotations carried compare these instead of all those fields.  Ids
  // of annotated conflicts fit in 32 bits.
  uint32_t decisionClass;
  union
  {
    Conflict conflict;
  } inadequacy;
  // Read from `actions` once: the splitting asks for them on every
  // transition, through annotations of thousands of states.
  ContributionIndex shiftContribution; // or ContributionIndex__none
  // The token's number, precedence and associativity, read once: the
  // annotations ask for them on every annotation carried.
  symbol_number tokenNumber;
  int tokenPrec;
  assoc tokenAssoc;
  // Per contribution, the precedence of its reduction's rule (0 for none,
  // and for the shift).
  int rulePrecs[];
};

// A new node that owns ACTIONS; its id is *NODE_COUNT, which advances.
InadequacyList *InadequacyList__new_conflict (
  state *manifesting_state, symbol *token, bitset actions,
  InadequacyListNodeCount *node_count);

// The same on *OBSTACKP, ACTIONS too (made by bitset_obstack_alloc there):
// the annotation stage makes tens of thousands, released all at once.
InadequacyList *InadequacyList__new_conflict_on_obstack (
  state *manifesting_state, symbol *token, bitset actions,
  InadequacyListNodeCount *node_count, struct obstack *obstackp);

// Release SELF and every node after it.
void InadequacyList__delete (InadequacyList *self);
// The same for nodes on an obstack, which the obstack then frees.
void InadequacyList__delete_on_obstack (InadequacyList *self);

// The index of the shift contribution, or ContributionIndex__none.  Inline:
// the IELR(1) splitting asks it for every annotation on every transition.
inline ContributionIndex
InadequacyList__getShiftContributionIndex (InadequacyList const *self)
{
  return self->shiftContribution;
}

symbol *InadequacyList__getContributionToken (InadequacyList const *self,
                                              ContributionIndex i);

void InadequacyList__prependTo (InadequacyList *self, InadequacyList **list);
