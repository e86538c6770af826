// IELR(1) annotations: finding and annotating the conflicts of the LR(0)
// states, carrying the annotations back to the predecessor states, and
// answering the splitting's questions (dominant contribution, filter).
#include "AnnotationList.hh"

#include "gram.hh"
#include "ielr.hh"
#include "lalr.hh"
#include "system.hh"

// A new annotation with room for CONTRIBUTION_COUNT contributions, which
// the caller fills.
static AnnotationList *
AnnotationList__alloc_on_obstack (ContributionIndex contribution_count,
                                  struct obstack *annotations_obstackp)
{
  size_t bytes = offsetof (AnnotationList, contributions)
                 + contribution_count * sizeof (Sbitset);
  AnnotationList *res
    = static_cast<AnnotationList *> (obstack_alloc (annotations_obstackp,
                                                    bytes));
  res->next = nullptr;
  res->inadequacyNode = nullptr;
  return res;
}

static bool
AnnotationList__isContributionAlways (AnnotationList const *self,
                                      ContributionIndex ci)
{
  assert (0 <= ci && ci < self->inadequacyNode->contributionCount);
  return self->contributions[ci] == nullptr;
}

// Insert SELF in the list at *LIST, kept in descending order of conflict
// serial numbers and then by contributions, unless an equal annotation is
// there already: then nothing changes and the result is false.
static bool
AnnotationList__insertInto (AnnotationList *self, AnnotationList **list,
                            size_t nitems)
{
  AnnotationList **node;
  for (node = list; *node; node = &(*node)->next)
    {
      int cmp = 0;
      if (self->inadequacyNode->id < (*node)->inadequacyNode->id)
        cmp = 1;
      else if ((*node)->inadequacyNode->id < self->inadequacyNode->id)
        cmp = -1;
      else
        for (ContributionIndex ci = 0;
             cmp == 0 && ci < self->inadequacyNode->contributionCount; ++ci)
          {
            if (AnnotationList__isContributionAlways (self, ci))
              {
                if (!AnnotationList__isContributionAlways (*node, ci))
                  cmp = -1;
              }
            else if (AnnotationList__isContributionAlways (*node, ci))
              cmp = 1;
            else
              for (size_t item = 0; cmp == 0 && item < nitems; ++item)
                {
                  bool in_self = Sbitset__test (self->contributions[ci], item);
                  bool in_node
                    = Sbitset__test ((*node)->contributions[ci], item);
                  if (!in_self && in_node)
                    cmp = -1;
                  else if (in_self && !in_node)
                    cmp = 1;
                }
          }
      if (cmp < 0)
        {
          self->next = *node;
          *node = self;
          return true;
        }
      if (cmp == 0)
        return false;
    }
  self->next = nullptr;
  *node = self;
  return true;
}

static bitset
AnnotationList__compute_shift_tokens (transitions *trans)
{
  bitset shift_tokens = bitset_create (ntokens, BITSET_ATTR_FIXED);
  int i;
  FOR_EACH_SHIFT (trans, i)
    bitset_set (shift_tokens, TRANSITION_SYMBOL (trans, i));
  return shift_tokens;
}

// The tokens that two reductions, or a reduction and a shift, claim.
static bitset
AnnotationList__compute_conflicted_tokens (bitset shift_tokens,
                                           reductions *reds)
{
  bitset conflicted_tokens = bitset_create (ntokens, BITSET_ATTR_FIXED);
  bitset conflicted_tokens_rule = bitset_create (ntokens, BITSET_ATTR_FIXED);
  bitset tokens = bitset_create (ntokens, BITSET_ATTR_FIXED);

  bitset_copy (tokens, shift_tokens);
  for (int i = 0; i < reds->num; ++i)
    {
      bitset_and (conflicted_tokens_rule, tokens, reds->lookahead_tokens[i]);
      bitset_or (conflicted_tokens, conflicted_tokens,
                 conflicted_tokens_rule);
      bitset_or (tokens, tokens, reds->lookahead_tokens[i]);
      // The contribution indices rely on this order.
      assert (i == 0 || reds->rules[i-1] < reds->rules[i]);
    }

  bitset_free (tokens);
  bitset_free (conflicted_tokens_rule);
  return conflicted_tokens;
}

// Whether CONFLICTED_TOKEN follows the left-hand side of THE_RULE from S
// in every context (true, nothing allocated); otherwise false, and *ITEMS
// becomes the kernel items of S whose lookaheads carry the token there.
static bool
AnnotationList__compute_lhs_contributions (
  state *s, const rule *the_rule, symbol_number conflicted_token,
  bitsetv follow_kernel_items, bitsetv always_follows,
  state ***predecessors, bitset **item_lookahead_sets, Sbitset *items,
  struct obstack *annotations_obstackp)
{
  goto_number lhs_goto = map_goto (s->number, the_rule->lhs->number);
  if (bitset_test (always_follows[lhs_goto], conflicted_token))
    return true;
  *items = Sbitset__new_on_obstack (s->nitems, annotations_obstackp);
  bitset_iterator biter;
  bitset_bindex item;
  BITSET_FOR_EACH (biter, follow_kernel_items[lhs_goto], item, 0)
    if (ielr_item_has_lookahead (s, 0, item, conflicted_token, predecessors,
                                 item_lookahead_sets))
      Sbitset__set (*items, item);
  return false;
}

// The rule whose right-hand side holds item position POS.
static rule *
item_rule (item_number pos)
{
  item_number const *p = ritem + pos;
  while (!item_number_is_rule_number (*p))
    ++p;
  return &rules[item_number_as_rule_number (*p)];
}

static bool
AnnotationList__stateMakesContribution (AnnotationList const *self,
                                        size_t nitems, ContributionIndex ci,
                                        bitset *lookaheads)
{
  if (AnnotationList__isContributionAlways (self, ci))
    return true;
  if (!lookaheads)
    return false;
  symbol_number token
    = InadequacyList__getContributionToken (self->inadequacyNode, ci)->number;
  Sbitset__Index item;
  Sbitset biter;
  SBITSET__FOR_EACH (self->contributions[ci], nitems, biter, item)
    if (lookaheads[item] && bitset_test (lookaheads[item], token))
      return true;
  return false;
}

static void
AnnotationList__computePredecessorAnnotations (
  AnnotationList *self, state *s, bitsetv follow_kernel_items,
  bitsetv always_follows, state ***predecessors,
  bitset **item_lookahead_sets, AnnotationList **annotation_lists,
  AnnotationIndex *annotation_counts, struct obstack *annotations_obstackp)
{
  for (state **predecessor = predecessors[s->number]; *predecessor;
       ++predecessor)
    {
      state *p = *predecessor;
      AnnotationList *annotation_node = AnnotationList__alloc_on_obstack (
        self->inadequacyNode->contributionCount, annotations_obstackp);
      annotation_node->inadequacyNode = self->inadequacyNode;
      bool potential_contribution = false;
      bitset *lookaheads = nullptr;

      for (ContributionIndex ci = 0;
           ci < self->inadequacyNode->contributionCount; ++ci)
        {
          symbol_number contribution_token
            = InadequacyList__getContributionToken (self->inadequacyNode, ci)
                ->number;
          if (AnnotationList__isContributionAlways (self, ci))
            {
              annotation_node->contributions[ci] = nullptr;
              continue;
            }
          annotation_node->contributions[ci]
            = Sbitset__new_on_obstack (p->nitems, annotations_obstackp);
          size_t predecessor_item = 0;
          Sbitset sbiter;
          Sbitset__Index self_item;
          SBITSET__FOR_EACH (self->contributions[ci], s->nitems, sbiter,
                             self_item)
            {
              // Kernel items of rule 0 carry no lookaheads, so no
              // contribution lists them.
              assert (s->items[self_item] > 1);
              if (item_number_is_rule_number (ritem[s->items[self_item] - 2]))
                {
                  // The dot is right after the first symbol: the lookahead
                  // comes from the goto on the rule's left-hand side in P.
                  Sbitset items;
                  if (AnnotationList__compute_lhs_contributions (
                        p, item_rule (s->items[self_item]),
                        contribution_token, follow_kernel_items,
                        always_follows, predecessors, item_lookahead_sets,
                        &items, annotations_obstackp))
                    {
                      obstack_free (annotations_obstackp,
                                    annotation_node->contributions[ci]);
                      annotation_node->contributions[ci] = nullptr;
                      break;
                    }
                  Sbitset__or (annotation_node->contributions[ci],
                               annotation_node->contributions[ci], items,
                               p->nitems);
                  obstack_free (annotations_obstackp, items);
                }
              else
                {
                  while (predecessor_item != p->nitems
                         && p->items[predecessor_item]
                              != s->items[self_item] - 1)
                    ++predecessor_item;
                  assert (predecessor_item != p->nitems);
                  if (ielr_item_has_lookahead (p, 0, predecessor_item,
                                               contribution_token,
                                               predecessors,
                                               item_lookahead_sets))
                    Sbitset__set (annotation_node->contributions[ci],
                                  predecessor_item);
                }
            }
          if (annotation_node->contributions[ci])
            {
              Sbitset__Index i;
              SBITSET__FOR_EACH (annotation_node->contributions[ci],
                                 p->nitems, sbiter, i)
                {
                  potential_contribution = true;
                  if (!lookaheads)
                    lookaheads = XCALLOC (p->nitems, bitset);
                  if (!lookaheads[i])
                    lookaheads[i] = bitset_create (ntokens, BITSET_ATTR_FIXED);
                  bitset_set (lookaheads[i], contribution_token);
                }
            }
        }

      // Nothing here depends on P's lookaheads: the annotation is useless.
      if (!potential_contribution)
        {
          obstack_free (annotations_obstackp, annotation_node);
          continue;
        }

      // The conflict is decided alike in every context of P.
      if (AnnotationList__computeDominantContribution (
            annotation_node, p->nitems, lookaheads, true)
          != ContributionIndex__none)
        {
          obstack_free (annotations_obstackp, annotation_node);
          annotation_node = nullptr;
        }
      for (size_t i = 0; i < p->nitems; ++i)
        if (lookaheads[i])
          bitset_free (lookaheads[i]);
      free (lookaheads);
      if (annotation_node)
        {
          if (AnnotationList__insertInto (annotation_node,
                                          &annotation_lists[p->number],
                                          p->nitems))
            {
              ++annotation_counts[p->number];
              AnnotationList__computePredecessorAnnotations (
                annotation_node, p, follow_kernel_items, always_follows,
                predecessors, item_lookahead_sets, annotation_lists,
                annotation_counts, annotations_obstackp);
            }
          else
            obstack_free (annotations_obstackp, annotation_node);
        }
    }
}

// The item position of the end item of THE_RULE.
static item_number
rule_end_position (const rule *the_rule)
{
  item_number const *p = the_rule->rhs;
  while (!item_number_is_rule_number (*p))
    ++p;
  return p - ritem;
}

void
AnnotationList__compute_from_inadequacies (
  state *s, bitsetv follow_kernel_items, bitsetv always_follows,
  state ***predecessors, bitset **item_lookahead_sets,
  InadequacyList **inadequacy_lists, AnnotationList **annotation_lists,
  AnnotationIndex *annotation_counts,
  ContributionIndex *max_contributionsp,
  struct obstack *annotations_obstackp,
  InadequacyListNodeCount *inadequacy_list_node_count)
{
  if (s->consistent)
    return;

  bitsetv all_lookaheads
    = bitsetv_create (s->nitems, ntokens, BITSET_ATTR_FIXED);
  bitsetv_ones (all_lookaheads);
  bitset shift_tokens = AnnotationList__compute_shift_tokens (s->transitions);
  bitset conflicted_tokens
    = AnnotationList__compute_conflicted_tokens (shift_tokens, s->reductions);

  bitset_iterator biter_conflict;
  bitset_bindex conflicted_token;
  BITSET_FOR_EACH (biter_conflict, conflicted_tokens, conflicted_token, 0)
    {
      bitset actions
        = bitset_create (s->reductions->num + 1, BITSET_ATTR_FIXED);
      ContributionIndex contribution_count = 0;
      for (int i = 0; i < s->reductions->num; ++i)
        if (bitset_test (s->reductions->lookahead_tokens[i],
                         conflicted_token))
          ++contribution_count;
      if (bitset_test (shift_tokens, conflicted_token))
        ++contribution_count;
      AnnotationList *annotation_node = AnnotationList__alloc_on_obstack (
        contribution_count, annotations_obstackp);

      bool potential_contribution = false;
      {
        ContributionIndex ci = 0;
        size_t item_i = 0;
        for (int i = 0; i < s->reductions->num; ++i)
          {
            rule *the_rule = s->reductions->rules[i];
            if (!bitset_test (s->reductions->lookahead_tokens[i],
                              conflicted_token))
              continue;
            bitset_set (actions, i);
            if (item_number_is_symbol_number (the_rule->rhs[0]))
              {
                // The reduce item is a kernel item.
                annotation_node->contributions[ci]
                  = Sbitset__new_on_obstack (s->nitems, annotations_obstackp);
                item_number end = rule_end_position (the_rule);
                while (item_i < s->nitems && s->items[item_i] != end)
                  ++item_i;
                assert (item_i < s->nitems);
                Sbitset__set (annotation_node->contributions[ci], item_i);
              }
            else if (AnnotationList__compute_lhs_contributions (
                       s, the_rule, conflicted_token, follow_kernel_items,
                       always_follows, predecessors, item_lookahead_sets,
                       &annotation_node->contributions[ci],
                       annotations_obstackp))
              {
                annotation_node->contributions[ci++] = nullptr;
                continue;
              }
            assert (!Sbitset__isEmpty (annotation_node->contributions[ci],
                                       s->nitems));
            ++ci;
            potential_contribution = true;
          }
      }

      // Every reduction is made in every context: nothing to split on.
      if (!potential_contribution)
        {
          bitset_free (actions);
          obstack_free (annotations_obstackp, annotation_node);
          continue;
        }

      if (bitset_test (shift_tokens, conflicted_token))
        {
          bitset_set (actions, s->reductions->num);
          annotation_node->contributions[contribution_count - 1] = nullptr;
        }

      InadequacyList *conflict_node = InadequacyList__new_conflict (
        s, symbols[conflicted_token], actions, inadequacy_list_node_count);
      annotation_node->inadequacyNode = conflict_node;

      if (AnnotationList__computeDominantContribution (
            annotation_node, s->nitems, all_lookaheads, true)
          != ContributionIndex__none)
        {
          obstack_free (annotations_obstackp, annotation_node);
          InadequacyList__delete (conflict_node);
        }
      else
        {
          InadequacyList__prependTo (conflict_node,
                                     &inadequacy_lists[s->number]);
          {
            [[maybe_unused]] bool b = AnnotationList__insertInto (
              annotation_node, &annotation_lists[s->number], s->nitems);
            assert (b);
          }
          // A shifted token without precedence makes the shift win always.
          assert (!bitset_test (shift_tokens, conflicted_token)
                  || symbols[conflicted_token]->prec);
          ++annotation_counts[s->number];
          if (contribution_count > *max_contributionsp)
            *max_contributionsp = contribution_count;
          AnnotationList__computePredecessorAnnotations (
            annotation_node, s, follow_kernel_items, always_follows,
            predecessors, item_lookahead_sets, annotation_lists,
            annotation_counts, annotations_obstackp);
        }
    }

  bitsetv_free (all_lookaheads);
  bitset_free (shift_tokens);
  bitset_free (conflicted_tokens);
}

void
AnnotationList__debug (AnnotationList const *self, size_t nitems, int spaces)
{
  AnnotationIndex ai = 0;
  for (AnnotationList const *a = self; a; a = a->next, ++ai)
    {
      fprintf (stderr, "%*sAnnotation %d (manifesting state %d):\n", spaces,
               "", ai, a->inadequacyNode->manifestingState->number);
      bitset actions = a->inadequacyNode->inadequacy.conflict.actions;
      bitset_bindex rulei = bitset_first (actions);
      for (ContributionIndex ci = 0;
           ci < a->inadequacyNode->contributionCount; ++ci)
        {
          symbol_number token
            = InadequacyList__getContributionToken (a->inadequacyNode, ci)
                ->number;
          fprintf (stderr, "%*s", spaces + 2, "");
          if (ci == InadequacyList__getShiftContributionIndex (
                      a->inadequacyNode))
            fprintf (stderr, "Contributes shift of token %d.\n", token);
          else
            {
              fprintf (stderr, "Contributes token %d", token);
              assert (rulei != BITSET_BINDEX_MAX);
              fprintf (stderr, " as lookahead, rule number %d",
                       a->inadequacyNode->manifestingState->reductions
                         ->rules[rulei]->number);
              rulei = bitset_next (actions, rulei + 1);
              if (AnnotationList__isContributionAlways (a, ci))
                fprintf (stderr, " always.");
              else
                {
                  fprintf (stderr, ", items: ");
                  Sbitset__fprint (a->contributions[ci], nitems, stderr);
                }
              fprintf (stderr, "\n");
            }
        }
    }
}

void
AnnotationList__computeLookaheadFilter (AnnotationList const *self,
                                        size_t nitems,
                                        bitsetv lookahead_filter)
{
  bitsetv_zero (lookahead_filter);
  for (; self; self = self->next)
    for (ContributionIndex ci = 0;
         ci < self->inadequacyNode->contributionCount; ++ci)
      if (!AnnotationList__isContributionAlways (self, ci))
        {
          symbol_number token
            = InadequacyList__getContributionToken (self->inadequacyNode, ci)
                ->number;
          Sbitset__Index item;
          Sbitset biter;
          SBITSET__FOR_EACH (self->contributions[ci], nitems, biter, item)
            bitset_set (lookahead_filter[item], token);
        }
}

ContributionIndex
AnnotationList__computeDominantContribution (AnnotationList const *self,
                                             size_t nitems,
                                             bitset *lookaheads,
                                             bool require_split_stable)
{
  ContributionIndex const ci_shift
    = InadequacyList__getShiftContributionIndex (self->inadequacyNode);
  symbol *token = self->inadequacyNode->inadequacy.conflict.token;

  // Reduce/reduce: the lowest-numbered rule that is made wins.
  if (ci_shift == ContributionIndex__none)
    {
      for (ContributionIndex ci = 0;
           ci < self->inadequacyNode->contributionCount; ++ci)
        if (AnnotationList__stateMakesContribution (self, nitems, ci,
                                                    lookaheads))
          {
            if (require_split_stable
                && !AnnotationList__isContributionAlways (self, ci))
              return ContributionIndex__none;
            return ci;
          }
      return ContributionIndex__none;
    }

  // Shift/reduce without precedence on the token: the shift wins.
  if (token->prec == 0)
    return ci_shift;

  bool find_stable_domination_over_shift = false;
  ContributionIndex r_contribution = ContributionIndex__none;
  bitset actions = self->inadequacyNode->inadequacy.conflict.actions;
  reductions *reds = self->inadequacyNode->manifestingState->reductions;
  bitset_iterator biter;
  bitset_bindex ruleno;
  ContributionIndex ci = 0;
  BITSET_FOR_EACH (biter, actions, ruleno, 0)
    {
      ContributionIndex this_ci = ci++;
      if (this_ci == ci_shift)
        continue;
      rule *the_rule = reds->rules[ruleno];
      int rule_prec = the_rule->prec ? the_rule->prec->prec : 0;
      // The shift beats this reduction.
      if (rule_prec
          && (rule_prec < token->prec
              || (rule_prec == token->prec && token->assoc == right_assoc)))
        continue;
      if (!AnnotationList__stateMakesContribution (self, nitems, this_ci,
                                                   lookaheads))
        continue;
      if (rule_prec == token->prec && token->assoc == non_assoc)
        {
          if (find_stable_domination_over_shift)
            return ContributionIndex__none;
          if (!require_split_stable
              || AnnotationList__isContributionAlways (self, this_ci))
            return ContributionIndex__error_action;
          return ContributionIndex__none;
        }
      if (r_contribution == ContributionIndex__none)
        r_contribution = this_ci;
      if (rule_prec)
        {
          // This reduction beats the shift.
          if (!require_split_stable)
            return r_contribution;
          if (!AnnotationList__isContributionAlways (self, r_contribution))
            return ContributionIndex__none;
          if (AnnotationList__isContributionAlways (self, this_ci))
            return r_contribution;
          find_stable_domination_over_shift = true;
        }
    }
  return find_stable_domination_over_shift ? ContributionIndex__none
                                           : ci_shift;
}
