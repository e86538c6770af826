// Inadequacy nodes: creation with their serial numbers, release, and the
// queries on their contributions.
#include "InadequacyList.hh"

#include "gram.hh"
#include "system.hh"

// Fill RES, a node with room for the contributions of ACTIONS.
static InadequacyList *
InadequacyList__init_conflict (InadequacyList *res, state *manifesting_state,
                               symbol *token, bitset actions,
                               InadequacyListNodeCount *node_count)
{
  // Must match the count in InadequacyList__bytes, which sized the rulePrecs array filled below.
  ContributionIndex const count = bitset_count (actions);
  res->id = *node_count;
  // Each node starts as its own class; the cast keeps the low 32 bits of the id.
  res->decisionClass = uint32_t (res->id);
  ++*node_count;
  // Serial numbers order the annotation lists; a wrap would break it.
  assert (*node_count != 0);
  res->next = nullptr;
  res->manifestingState = manifesting_state;
  res->contributionCount = count;
  res->inadequacy.conflict.token = token;
  // Only the pointer is stored, so the caller must not free the bitset while the node lives; the
  // delete functions release it.
  res->inadequacy.conflict.actions = actions;
  res->tokenNumber = token->number;
  res->tokenPrec = token->prec;
  res->tokenAssoc = token->assoc;
  reductions const *reds = manifesting_state->reductions;
  // The shift's bit is the highest, so its contribution comes last. With 3 reductions and actions
  // {0, 2, 3}, count is 3 and the shift has index 2; without bit 3 there is none.
  res->shiftContribution = bitset_test (actions, reds->num)
                             ? count - 1
                             : ContributionIndex__none;
  bitset_iterator biter;
  bitset_bindex r;
  // Counts set bits, not bit numbers: for actions {0, 2, 3}, reduction 2 goes to rulePrecs[1].
  ContributionIndex ci = 0;
  BITSET_FOR_EACH (biter, actions, r, 0)
    {
      // The last bit stands for the shift.
      rule const *the_rule
        = r == bitset_bindex (reds->num) ? nullptr : reds->rules[r];
      res->rulePrecs[ci++]
        = the_rule && the_rule->prec ? the_rule->prec->prec : 0;
    }
  return res;
}

// The bytes of a node with the contributions of ACTIONS.
static size_t
InadequacyList__bytes (bitset actions)
{
  // The array is a flexible member, so its elements are added to its offset: three actions need
  // room for three ints.
  return offsetof (InadequacyList, rulePrecs)
         + bitset_count (actions) * sizeof (int);
}

InadequacyList *
InadequacyList__new_conflict (state *manifesting_state, symbol *token,
                              bitset actions,
                              InadequacyListNodeCount *node_count)
{
  return InadequacyList__init_conflict (
    static_cast<InadequacyList *> (xmalloc (InadequacyList__bytes (actions))),
    manifesting_state, token, actions, node_count);
}

InadequacyList *
InadequacyList__new_conflict_on_obstack (state *manifesting_state,
                                         symbol *token, bitset actions,
                                         InadequacyListNodeCount *node_count,
                                         struct obstack *obstackp)
{
  return InadequacyList__init_conflict (
    static_cast<InadequacyList *> (
      obstack_alloc (obstackp, InadequacyList__bytes (actions))),
    manifesting_state, token, actions, node_count);
}

// Only the first node's vtable is tested, so all bitsets in a list must be of one kind. A null
// list is accepted.
void
InadequacyList__delete_on_obstack (InadequacyList *self)
{
  // Only the counting wrapper of --trace=bitsets has something to release.
  if (self && self->inadequacy.conflict.actions->b.vtable->free)
    for (; self; self = self->next)
      bitset_obstack_free (self->inadequacy.conflict.actions);
}

void
InadequacyList__delete (InadequacyList *self)
{
  while (self)
    {
      InadequacyList *node = self;
      // Step on before the node is freed, since its link goes with it.
      self = self->next;
      bitset_free (node->inadequacy.conflict.actions);
      free (node);
    }
}

// All contributions of a conflict share one token, so the index is only checked.
symbol *
InadequacyList__getContributionToken (InadequacyList const *self,
                                      [[maybe_unused]] ContributionIndex i)
{
  assert (0 <= i && i < self->contributionCount);
  return self->inadequacy.conflict.token;
}

void
InadequacyList__prependTo (InadequacyList *self, InadequacyList **list)
{
  InadequacyList *head_old = *list;
  *list = self;
  // Any earlier successor of the node is overwritten, so prepend single nodes, not lists.
  self->next = head_old;
}
