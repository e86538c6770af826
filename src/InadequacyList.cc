// Inadequacy nodes: creation with their serial numbers, release, and the
// queries on their contributions.
#include "InadequacyList.hh"

#include "system.hh"

const ContributionIndex ContributionIndex__none = -1;
const ContributionIndex ContributionIndex__error_action = -2;

InadequacyList *
InadequacyList__new_conflict (state *manifesting_state, symbol *token,
                              bitset actions,
                              InadequacyListNodeCount *node_count)
{
  InadequacyList *res = XMALLOC (InadequacyList);
  res->id = *node_count;
  ++*node_count;
  // Serial numbers order the annotation lists; a wrap would break it.
  assert (*node_count != 0);
  res->next = nullptr;
  res->manifestingState = manifesting_state;
  res->contributionCount = bitset_count (actions);
  res->inadequacy.conflict.token = token;
  res->inadequacy.conflict.actions = actions;
  return res;
}

void
InadequacyList__delete (InadequacyList *self)
{
  while (self)
    {
      InadequacyList *node = self;
      self = self->next;
      bitset_free (node->inadequacy.conflict.actions);
      free (node);
    }
}

ContributionIndex
InadequacyList__getShiftContributionIndex (InadequacyList const *self)
{
  bitset actions = self->inadequacy.conflict.actions;
  if (!bitset_test (actions, self->manifestingState->reductions->num))
    return ContributionIndex__none;
  return self->contributionCount - 1;
}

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
  self->next = head_old;
}
