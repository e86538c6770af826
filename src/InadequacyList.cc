// Inadequacy nodes: creation with their serial numbers, release, and the
// queries on their contributions.
#include "InadequacyList.hh"

#include "system.hh"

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
