// IELR(1) annotations: finding and annotating the conflicts of the LR(0)
// states, carrying the annotations back to the predecessor states, and
// answering the splitting's questions (dominant contribution, filter).
#include "AnnotationList.hh"

#include "gram.hh"
#include "ielr.hh"
#include "lalr.hh"
#include "system.hh"

// Call F on each kernel item of ITEMS, a set of NITEMS bits, ascending,
// until it returns false; whether it never did.  Each set bit is found by
// counting zeros: the annotations walk millions of these sets.
template <typename F>
static bool
sbitset_for_each (Sbitset items, size_t nitems, F f)
{
  size_t const nbytes = Sbitset__nbytes (nitems);
  for (size_t b = 0; b < nbytes; ++b)
    for (unsigned byte = items[b]; byte;)
      {
        // Bit 0x80 of a byte is its lowest item.
        unsigned const bit
          = __builtin_clz (byte) - (sizeof (unsigned) - 1) * 8;
        byte &= ~(0x80u >> bit);
        if (!f (8 * b + bit))
          return false;
      }
  return true;
}

InadequacyList **AnnotationList__inadequacyTable = nullptr;
static size_t annotation_table_alloc = 0;

void
AnnotationList__setInadequacyNode (AnnotationList *self, InadequacyList *node)
{
  if (node->id > UINT32_MAX)
    xalloc_die ();
  if (annotation_table_alloc <= node->id)
    {
      annotation_table_alloc = 2 * node->id + 1024;
      AnnotationList__inadequacyTable = static_cast<InadequacyList **> (
        xnrealloc (AnnotationList__inadequacyTable, annotation_table_alloc,
                   sizeof *AnnotationList__inadequacyTable));
    }
  AnnotationList__inadequacyTable[node->id] = node;
  self->inadequacyId = uint32_t (node->id);
}

bool
AnnotationList__setContributions (AnnotationList *self, Sbitset *contributions)
{
  ptrdiff_t const offset = reinterpret_cast<char *> (contributions)
                           - reinterpret_cast<char *> (self);
  if (offset < INT32_MIN || INT32_MAX < offset)
    return false;
  self->contributionsOffset = int32_t (offset);
  return true;
}

void
AnnotationList__tableFree (void)
{
  free (AnnotationList__inadequacyTable);
  AnnotationList__inadequacyTable = nullptr;
  annotation_table_alloc = 0;
}

// A new annotation with room for CONTRIBUTION_COUNT contributions, which
// the caller fills.
static AnnotationList *
AnnotationList__alloc_on_obstack (ContributionIndex contribution_count,
                                  struct obstack *annotations_obstackp)
{
  size_t bytes
    = sizeof (AnnotationList) + contribution_count * sizeof (Sbitset);
  AnnotationList *res
    = static_cast<AnnotationList *> (obstack_alloc (annotations_obstackp,
                                                    bytes));
  res->next = nullptr;
  res->inadequacyId = 0;
  AnnotationList__setContributions (res,
                                    reinterpret_cast<Sbitset *> (res + 1));
  return res;
}

static bool
AnnotationList__isContributionAlways (AnnotationList const *self,
                                      ContributionIndex ci)
{
  assert (0 <= ci
          && ci < AnnotationList__inadequacyNode (self)->contributionCount);
  return AnnotationList__contributions (self)[ci] == nullptr;
}

// Where an annotation of conflict NODE goes in the list at *LIST, kept in
// descending order of conflict serial numbers and then by contributions;
// null when an equal annotation is there already.  CMP (ci, other)
// compares contribution ci of the new annotation with that of the list's
// annotation OTHER: negative when the new one goes first.
template <typename Compare>
static AnnotationList **
AnnotationList__place (AnnotationList **list, InadequacyList const *node,
                       Compare cmp_contribution)
{
  AnnotationList **place;
  for (place = list; *place; place = &(*place)->next)
    {
      InadequacyListNodeCount const other = (*place)->inadequacyId;
      int cmp = 0;
      if (node->id < other)
        cmp = 1;
      else if (other < node->id)
        cmp = -1;
      else
        for (ContributionIndex ci = 0;
             cmp == 0 && ci < node->contributionCount; ++ci)
          cmp = cmp_contribution (ci, *place);
      if (cmp < 0)
        return place;
      if (cmp == 0)
        return nullptr;
    }
  return place;
}

// Compare two item sets of NBYTES bytes, an always-made contribution
// (null) first.  Item 0 is the top bit of byte 0 and the bits past the
// last item are clear, so the bytes compare as the item sets do: the set
// without the first item that differs goes first.
static int
AnnotationList__compare_items (Sbitset a, Sbitset b, size_t nbytes)
{
  if (!a || !b)
    return !a && b ? -1 : a && !b ? 1 : 0;
  // Item sets are a few bytes, too short for a call.
  for (size_t i = 0; i < nbytes; ++i)
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  return 0;
}

// Insert SELF in the list at *LIST, kept in descending order of conflict
// serial numbers and then by contributions, unless an equal annotation is
// there already: then nothing changes and the result is false.
static bool
AnnotationList__insertIntoList (AnnotationList *self, AnnotationList **list,
                                size_t nitems)
{
  size_t const nbytes = Sbitset__nbytes (nitems);
  AnnotationList **place = AnnotationList__place (
    list, AnnotationList__inadequacyNode (self),
    [&] (ContributionIndex ci, AnnotationList const *other) {
      return AnnotationList__compare_items (
        AnnotationList__contributions (self)[ci],
        AnnotationList__contributions (other)[ci], nbytes);
    });
  if (!place)
    return false;
  self->next = *place;
  *place = self;
  return true;
}

// The bytes of the lookahead filter of a state of NITEMS kernel items: at
// least one row, so that an empty kernel still gets a filter.
static size_t
filter_bytes (size_t nitems)
{
  return (nitems ? nitems : 1) * AnnotationFilter__nwords ()
         * sizeof (bitset_word);
}

// Make ROOM, of BYTES, the lookahead filter *FILTERP, all clear.
static void
filter_init (AnnotationFilter *filterp, void *room, size_t bytes)
{
  memset (room, 0, bytes);
  *filterp = static_cast<AnnotationFilter> (room);
}

// Make the lookahead filter *FILTERP of a state of NITEMS kernel items on
// OBSTACKP, unless it is there already.
static void
filter_make (size_t nitems, AnnotationFilter *filterp,
             struct obstack *obstackp)
{
  if (!*filterp)
    filter_init (filterp, obstack_alloc (obstackp, filter_bytes (nitems)),
                 filter_bytes (nitems));
}

// Add TOKEN to row ITEM of FILTER.
static inline void
filter_set (AnnotationFilter filter, size_t item, symbol_number token)
{
  filter[item * AnnotationFilter__nwords () + size_t (token) / BITSET_WORD_BITS]
    |= bitset_word (1) << (size_t (token) % BITSET_WORD_BITS);
}

// Add to *FILTERP (made on the first call) the conflict's token on the
// items of SELF's contributions: the tokens worth propagating to each
// kernel item of the state.  Made here while the annotation is at hand:
// the lists lie all over the annotations obstack, and walking them again
// for every state costs more than the splitting that reads the filter.
static void
AnnotationList__addToFilter (AnnotationList const *self, size_t nitems,
                             AnnotationFilter *filterp,
                             struct obstack *obstackp)
{
  filter_make (nitems, filterp, obstackp);
  symbol_number const token
    = AnnotationList__inadequacyNode (self)->tokenNumber;
  AnnotationFilter const filter = *filterp;
  for (ContributionIndex ci = 0;
       ci < AnnotationList__inadequacyNode (self)->contributionCount; ++ci)
    if (AnnotationList__contributions (self)[ci])
      sbitset_for_each (AnnotationList__contributions (self)[ci], nitems,
                        [&] (size_t item) {
                          filter_set (filter, item, token);
                          return true;
                        });
}

// Insert SELF in the list at *LIST, kept in descending order of conflict
// serial numbers and then by contributions, unless an equal annotation is
// there already: then nothing changes and the result is false.  SELF's
// tokens join the filter *FILTERP (made on OBSTACKP) when it is
// inserted.
static bool
AnnotationList__insertInto (AnnotationList *self, AnnotationList **list,
                            size_t nitems, AnnotationFilter *filterp,
                            struct obstack *obstackp)
{
  bool res = AnnotationList__insertIntoList (self, list, nitems);
  if (res)
    AnnotationList__addToFilter (self, nitems, filterp, obstackp);
  return res;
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
    if (ielr_item_has_lookahead (s, 0, item, conflicted_token,
                                 predecessors, item_lookahead_sets))
      Sbitset__set (*items, item);
  return false;
}

// The splitting asks this for every annotation on every transition.
static inline bool
AnnotationList__stateMakesContribution (AnnotationList const *self,
                                        size_t nitems, ContributionIndex ci,
                                        bitset *lookaheads)
{
  Sbitset const items = AnnotationList__contributions (self)[ci];
  if (!items)
    return true;
  if (!lookaheads)
    return false;
  // Every contribution of a conflict has the conflict's token.
  symbol_number const token
    = AnnotationList__inadequacyNode (self)->tokenNumber;
  return !sbitset_for_each (items, nitems, [&] (size_t item) {
    bitset const set = lookaheads[item];
    return !(set && bitset_test (set, token));
  });
}

/* The dominant contribution of a conflict in a lookahead context, on
   any form of the annotation.  C answers, for contribution CI:
   always (CI), whether it is made in every context; made (CI), whether it
   is made in this one; and rule_prec (CI), the precedence of its
   reduction's rule (0 for none), asked in ascending CI.

   Reduce/reduce: the lowest-numbered rule that is made wins.  Shift/
   reduce: a token without precedence makes the shift win; otherwise the
   first made reduction that beats the shift wins, and %nonassoc of equal
   precedence makes an error; with REQUIRE_SPLIT_STABLE, a winner that
   some context could change gives ContributionIndex__none.  */
template <typename Contributions>
static inline ContributionIndex
dominant_contribution (ContributionIndex ci_shift, ContributionIndex count,
                       int token_prec, assoc token_assoc,
                       bool require_split_stable, Contributions const &c)
{
  if (ci_shift == ContributionIndex__none)
    {
      for (ContributionIndex ci = 0; ci < count; ++ci)
        if (c.made (ci))
          {
            if (require_split_stable && !c.always (ci))
              return ContributionIndex__none;
            return ci;
          }
      return ContributionIndex__none;
    }

  if (token_prec == 0)
    return ci_shift;

  bool find_stable_domination_over_shift = false;
  ContributionIndex r_contribution = ContributionIndex__none;
  for (ContributionIndex this_ci = 0; this_ci < count; ++this_ci)
    {
      if (this_ci == ci_shift)
        continue;
      int const rule_prec = c.rule_prec (this_ci);
      // The shift beats this reduction.
      if (rule_prec
          && (rule_prec < token_prec
              || (rule_prec == token_prec && token_assoc == right_assoc)))
        continue;
      if (!c.made (this_ci))
        continue;
      if (rule_prec == token_prec && token_assoc == non_assoc)
        {
          if (find_stable_domination_over_shift)
            return ContributionIndex__none;
          if (!require_split_stable || c.always (this_ci))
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
          if (!c.always (r_contribution))
            return ContributionIndex__none;
          if (c.always (this_ci))
            return r_contribution;
          find_stable_domination_over_shift = true;
        }
    }
  return find_stable_domination_over_shift ? ContributionIndex__none
                                           : ci_shift;
}

// The contributions of an annotation list node.
struct list_contributions
{
  AnnotationList const *self;
  size_t nitems;
  bitset *lookaheads;

  bool
  always (ContributionIndex i) const
  {
    return AnnotationList__isContributionAlways (self, i);
  }

  bool
  made (ContributionIndex i) const
  {
    return AnnotationList__stateMakesContribution (self, nitems, i,
                                                   lookaheads);
  }

  int
  rule_prec (ContributionIndex i) const
  {
    return AnnotationList__inadequacyNode (self)->rulePrecs[i];
  }
};

// The dominant contribution of SELF, split stability required, in the
// context that holds the conflict's token on exactly the items that its
// contributions list, or in the all-ones context: either way a
// contribution is made when it is always made or lists an item.  Saves
// building the context for every annotation carried to a predecessor.
static ContributionIndex
AnnotationList__computeStableDominantContribution (AnnotationList const *self,
                                                   size_t nitems)
{
  struct own_items : list_contributions
  {
    bool
    made (ContributionIndex i) const
    {
      return always (i)
             || !Sbitset__isEmpty (AnnotationList__contributions (self)[i],
                                   nitems);
    }
  };
  InadequacyList const *node = AnnotationList__inadequacyNode (self);
  own_items c{{self, nitems, nullptr}};
  return dominant_contribution (
    InadequacyList__getShiftContributionIndex (node), node->contributionCount,
    node->tokenPrec, node->tokenAssoc, true, c);
}

// An annotation carried to a predecessor is built here first: most turn
// out to depend on nothing there, or to be decided alike in every context,
// and those never reach the annotations obstack.  Per contribution, its
// item set (NBYTES bytes from ITEMS + ci * STRIDE, STRIDE a whole number
// of words so that clearing and testing a set go by the word), whether it
// is always made, and whether it lists an item.
struct carried_annotation
{
  unsigned char *items;
  size_t items_alloc;
  bool *always;
  bool *listed;
  // An item set of the annotation that a new one goes in front of, equal
  // to the new one's, per contribution; null for none.
  Sbitset *shared;
  size_t flags_alloc;
  size_t nbytes;
  size_t stride;
  // Per contribution, the items it lists, in the order found, from
  // LIST + ci * NITEMS, and how many: the copy's filter takes them.
  uint32_t *list;
  size_t *nlisted;
  size_t list_alloc;
  size_t nitems;
  // The conditions under which another token gets the same carried
  // annotation as the one built: per condition, the token is in SET
  // exactly when EXPECT.
  struct check
  {
    bitset set;
    bool expect;
  } *checks;
  size_t nchecks;
  size_t checks_alloc;
  // Per annotation of a bundle, whether it meets the conditions.
  bool *agrees;
  size_t agrees_alloc;
  // Per annotation of a group that starts a bundle, from TOKENS + i *
  // NWORDS, the tokens of the bundle, as the words of a set; and the
  // tokens that meet every condition.
  bitset_word *tokens;
  bitset_word *agree;
  size_t nwords;
  // The kept copies are carved from blocks of the annotations obstack:
  // an obstack_alloc each was a good part of their cost.
  char *block;
  size_t block_room;
  // The groups of annotations carried together, one after the other down
  // the recursion: a group is those of one state's conflicts that reach a
  // state, so that the predecessors' data is read once for all of them.
  AnnotationList **group;
  // Per annotation of a group that starts a bundle (below), where the
  // bundle ends; per annotation, its conflict, its token and its
  // contributions, at hand without reaching for the annotation, the
  // table of conflicts and the conflict, each a cache miss away.
  size_t *bundle_end;
  InadequacyList **group_node;
  symbol_number *group_token;
  Sbitset **group_contributions;
  size_t group_alloc;
  // The annotations obstack, where the kept copies and the lookahead
  // filters made on the way are carved.
  struct obstack *annotations_obstackp;
};

// The scratch of AnnotationList__compute_from_inadequacies, kept from
// state to state; released by AnnotationList__scratchFree.
static carried_annotation annotation_scratch = {};

// Append A, of conflict NODE, to the groups of SELF, which hold N
// annotations.
static void
carried_group_push (carried_annotation *self, size_t n, AnnotationList *a,
                    InadequacyList *node)
{
  if (self->group_alloc <= n)
    {
      self->group_alloc = 2 * n + 16;
      self->group = static_cast<AnnotationList **> (
        xnrealloc (self->group, self->group_alloc, sizeof *self->group));
      self->bundle_end = static_cast<size_t *> (xnrealloc (
        self->bundle_end, self->group_alloc, sizeof *self->bundle_end));
      self->group_node = static_cast<InadequacyList **> (xnrealloc (
        self->group_node, self->group_alloc, sizeof *self->group_node));
      self->group_token = static_cast<symbol_number *> (xnrealloc (
        self->group_token, self->group_alloc, sizeof *self->group_token));
      self->group_contributions = static_cast<Sbitset **> (
        xnrealloc (self->group_contributions, self->group_alloc,
                   sizeof *self->group_contributions));
      self->nwords = AnnotationFilter__nwords ();
      self->tokens = static_cast<bitset_word *> (
        xnrealloc (self->tokens, self->group_alloc * self->nwords,
                   sizeof *self->tokens));
      if (!self->agree)
        self->agree = XNMALLOC (self->nwords, bitset_word);
    }
  self->group[n] = a;
  self->group_node[n] = node;
  self->group_token[n] = node->tokenNumber;
  self->group_contributions[n] = AnnotationList__contributions (a);
}

// Room for COUNT contributions of item sets of NITEMS items.
static void
carried_reserve (carried_annotation *self, ContributionIndex count,
                 size_t nitems)
{
  size_t const nbytes = Sbitset__nbytes (nitems);
  self->nbytes = nbytes;
  self->stride = (nbytes + sizeof (uint64_t) - 1) & ~(sizeof (uint64_t) - 1);
  size_t const n = size_t (count) * self->stride;
  if (self->items_alloc < n)
    {
      self->items_alloc = 2 * n;
      free (self->items);
      self->items = static_cast<unsigned char *> (
        xmalloc (self->items_alloc));
    }
  self->nitems = nitems;
  if (self->list_alloc < size_t (count) * nitems)
    {
      self->list_alloc = 2 * size_t (count) * nitems;
      self->list = static_cast<uint32_t *> (
        xnrealloc (self->list, self->list_alloc, sizeof *self->list));
    }
  if (self->flags_alloc < size_t (count))
    {
      self->flags_alloc = 2 * size_t (count);
      self->nlisted = static_cast<size_t *> (
        xnrealloc (self->nlisted, self->flags_alloc, sizeof *self->nlisted));
      self->always = static_cast<bool *> (
        xrealloc (self->always, self->flags_alloc));
      self->listed = static_cast<bool *> (
        xrealloc (self->listed, self->flags_alloc));
      self->shared = static_cast<Sbitset *> (
        xnrealloc (self->shared, self->flags_alloc, sizeof *self->shared));
    }
}

static void
carried_free (carried_annotation *self)
{
  free (self->group);
  free (self->bundle_end);
  free (self->group_node);
  free (self->group_token);
  free (self->group_contributions);
  free (self->items);
  free (self->always);
  free (self->listed);
  free (self->shared);
  free (self->list);
  free (self->nlisted);
  free (self->checks);
  free (self->agrees);
  free (self->tokens);
  free (self->agree);
  *self = {};
}

void
AnnotationList__scratchFree (void)
{
  carried_free (&annotation_scratch);
}

// Make SELF->agree the tokens of the bundle at group index I that meet
// every condition, by the words of the sets; false when a set is not
// held as plain words (the counting wrapper of --trace=bitsets).
static bool
carried_agree (carried_annotation *self, size_t i)
{
  size_t const nwords = self->nwords;
  bitset_word const *tokens = self->tokens + i * nwords;
  for (size_t w = 0; w < nwords; ++w)
    self->agree[w] = tokens[w];
  for (size_t c = 0; c < self->nchecks; ++c)
    {
      bitset const set = self->checks[c].set;
      bitset_word const *words = bitset_words_at (set, nwords);
      if (!words)
        return false;
      if (self->checks[c].expect)
        for (size_t w = 0; w < nwords; ++w)
          self->agree[w] &= words[w];
      else
        for (size_t w = 0; w < nwords; ++w)
          self->agree[w] &= ~words[w];
    }
  return true;
}

// Add a condition: the token is in SET exactly when EXPECT.
static void
carried_check_push (carried_annotation *self, bitset set, bool expect)
{
  if (self->checks_alloc <= self->nchecks)
    {
      self->checks_alloc = 2 * self->nchecks + 16;
      self->checks = static_cast<carried_annotation::check *> (xnrealloc (
        self->checks, self->checks_alloc, sizeof *self->checks));
    }
  self->checks[self->nchecks++] = {set, expect};
}

// Whether TOKEN meets every condition of SELF.
static bool
carried_check_token (carried_annotation const *self, symbol_number token)
{
  for (size_t i = 0; i < self->nchecks; ++i)
    if (bitset_test (self->checks[i].set, token) != self->checks[i].expect)
      return false;
  return true;
}

// BYTES of room for a kept copy, pointer-aligned, for as long as the
// annotations obstack lives.
static void *
carried_alloc (carried_annotation *self, size_t bytes,
               struct obstack *annotations_obstackp)
{
  bytes = (bytes + alignof (void *) - 1) & ~(alignof (void *) - 1);
  if (self->block_room < bytes)
    {
      size_t const size = bytes < 4096 ? 4096 : bytes;
      self->block = static_cast<char *> (
        obstack_alloc (annotations_obstackp, size));
      self->block_room = size;
    }
  void *res = self->block;
  self->block += bytes;
  self->block_room -= bytes;
  return res;
}

// filter_make for a filter made while annotations are carried: carved
// like the copies, so that returning the unused end of the last block to
// the obstack releases none.
static void
carried_filter_make (carried_annotation *self, size_t nitems,
                     AnnotationFilter *filterp)
{
  if (!*filterp)
    filter_init (filterp,
                 carried_alloc (self, filter_bytes (nitems),
                                self->annotations_obstackp),
                 filter_bytes (nitems));
}

static unsigned char *
carried_items (carried_annotation const *self, ContributionIndex ci)
{
  return self->items + size_t (ci) * self->stride;
}

// An item set of NEIGHBOR, an annotation of the same state, equal to
// contribution CI of SELF; null for none.
static Sbitset
carried_shared_items (carried_annotation const *self, ContributionIndex ci,
                      AnnotationList const *neighbor)
{
  if (neighbor)
    for (ContributionIndex i = 0;
         i < AnnotationList__inadequacyNode (neighbor)->contributionCount; ++i)
      if (!AnnotationList__compare_items (
            AnnotationList__contributions (neighbor)[i],
            carried_items (self, ci), self->nbytes))
        return AnnotationList__contributions (neighbor)[i];
  return nullptr;
}

// The carried annotation of conflict NODE, on the obstack, with its item
// sets right after it, or those of REUSE (made from the same scratch,
// null for none).  A set equal to one of NEIGHBOR (the annotation it
// goes in front of, made earlier: the conflicts of one state usually
// reach a predecessor on the same items) is shared: item sets never
// change once in a list, and a rejected annotation, freed with what
// follows it on the obstack, was never shared from.
static AnnotationList *
carried_copy (carried_annotation *self, InadequacyList *node,
              AnnotationList const *neighbor, AnnotationList const *reuse,
              struct obstack *annotations_obstackp)
{
  ContributionIndex const count = node->contributionCount;
  size_t const head
    = sizeof (AnnotationList) + size_t (count) * sizeof (Sbitset);
  if (reuse)
    {
      AnnotationList *res = static_cast<AnnotationList *> (
        carried_alloc (self, sizeof (AnnotationList), annotations_obstackp));
      res->next = nullptr;
      AnnotationList__setInadequacyNode (res, node);
      // The same contributions are always made there.
      if (AnnotationList__setContributions (
            res, AnnotationList__contributions (reuse)))
        return res;
      // Too far for the offset: a record with a copy of the array.
      res = static_cast<AnnotationList *> (
        carried_alloc (self, head, annotations_obstackp));
      res->next = nullptr;
      AnnotationList__setInadequacyNode (res, node);
      Sbitset *const own = reinterpret_cast<Sbitset *> (res + 1);
      for (ContributionIndex ci = 0; ci < count; ++ci)
        own[ci] = AnnotationList__contributions (reuse)[ci];
      AnnotationList__setContributions (res, own);
      return res;
    }
  size_t sets = 0;
  for (ContributionIndex ci = 0; ci < count; ++ci)
    if (!self->always[ci])
      {
        self->shared[ci] = carried_shared_items (self, ci, neighbor);
        if (!self->shared[ci])
          ++sets;
      }
  AnnotationList *res = static_cast<AnnotationList *> (carried_alloc (
    self, head + sets * self->nbytes, annotations_obstackp));
  res->next = nullptr;
  AnnotationList__setInadequacyNode (res, node);
  AnnotationList__setContributions (res,
                                    reinterpret_cast<Sbitset *> (res + 1));
  unsigned char *items = reinterpret_cast<unsigned char *> (res) + head;
  for (ContributionIndex ci = 0; ci < count; ++ci)
    if (self->always[ci])
      AnnotationList__contributions (res)[ci] = nullptr;
    else if (self->shared[ci])
      AnnotationList__contributions (res)[ci] = self->shared[ci];
    else
      {
        unsigned char const *from = carried_items (self, ci);
        for (size_t b = 0; b < self->nbytes; ++b)
          items[b] = from[b];
        AnnotationList__contributions (res)[ci] = items;
        items += self->nbytes;
      }
  return res;
}

// Build in CARRIED the annotation that SELF, on state S, gives to P, its
// predecessor whose kernel sources are SOURCES.  False when it has no
// potential contribution.
static bool
carried_build (carried_annotation *carried, AnnotationList const *self,
               state const *s, state *p,
               ielr_kernel_source const *sources, bitsetv always_follows,
               state ***predecessors, bitset **item_lookahead_sets)
{
  InadequacyList const *node = AnnotationList__inadequacyNode (self);
  // Every contribution of a conflict has the conflict's token.
  symbol_number const token = node->tokenNumber;
  bool potential_contribution = false;
  for (ContributionIndex ci = 0; ci < node->contributionCount; ++ci)
    {
      carried->listed[ci] = false;
      carried->always[ci] = AnnotationList__isContributionAlways (self, ci);
      if (carried->always[ci])
        continue;
      unsigned char *items = carried_items (carried, ci);
      uint64_t *words = reinterpret_cast<uint64_t *> (items);
      for (size_t w = 0; w < carried->stride / sizeof *words; ++w)
        words[w] = 0;
      uint32_t *list = carried->list + size_t (ci) * carried->nitems;
      size_t listed = 0;
      auto add = [&] (size_t item) {
        if (!Sbitset__test (items, item))
          {
            Sbitset__set (items, item);
            list[listed++] = uint32_t (item);
          }
      };
      // The items of an always-made contribution are never read: the
      // first always-made source stops the whole walk.
      carried->always[ci] = !sbitset_for_each (
        AnnotationList__contributions (self)[ci], s->nitems,
        [&] (size_t self_item) {
          ielr_kernel_source const &k = sources[self_item];
          // Kernel items of rule 0 carry no lookaheads, so no
          // contribution lists them.
          assert (k.n_goto != IELR_NO_GOTO || k.item != IELR_NO_ITEM);
          // The sources follow the order of the predecessor lists.
          assert (k.n_goto != IELR_NO_GOTO
                  || p->items[k.item] == s->items[self_item] - 1);
          if (k.n_goto != IELR_NO_GOTO)
            {
              // The dot is right after the first symbol: the lookahead
              // comes from the goto on the rule's left-hand side in P.
              if (bitset_test (always_follows[k.n_goto], token))
                return false;
              size_t const *end;
              for (size_t const *item = ielr_follow_items (k.n_goto, &end);
                   item != end; ++item)
                if (ielr_item_has_lookahead (p, 0, *item, token, predecessors,
                                             item_lookahead_sets))
                  add (*item);
            }
          else if (ielr_item_has_lookahead (p, 0, k.item, token, predecessors,
                                            item_lookahead_sets))
            add (k.item);
          return true;
        });
      carried->nlisted[ci] = listed;
      if (!carried->always[ci] && listed)
        {
          carried->listed[ci] = true;
          potential_contribution = true;
        }
    }
  return potential_contribution;
}

// Whether conflicts A and B, of the same contributions always made and
// listed, have the same stable dominant contribution: they weigh their
// contributions alike.
static bool
decided_alike (InadequacyList const *a, InadequacyList const *b)
{
  if (a->tokenPrec != b->tokenPrec || a->tokenAssoc != b->tokenAssoc
      || a->contributionCount != b->contributionCount
      || a->shiftContribution != b->shiftContribution)
    return false;
  for (ContributionIndex ci = 0; ci < a->contributionCount; ++ci)
    if (a->rulePrecs[ci] != b->rulePrecs[ci])
      return false;
  return true;
}

// Add TOKENS, a set of NWORDS words, to the filter *FILTERP of a state of
// NITEMS kernel items on every item that the annotation in CARRIED, of
// COUNT contributions, lists: carried_add_to_filter for all the tokens of
// a bundle kept at once.
static void
carried_add_tokens_to_filter (carried_annotation *carried,
                              ContributionIndex count,
                              bitset_word const *tokens, size_t nitems,
                              AnnotationFilter *filterp)
{
  carried_filter_make (carried, nitems, filterp);
  AnnotationFilter const filter = *filterp;
  size_t const nwords = carried->nwords;
  for (ContributionIndex ci = 0; ci < count; ++ci)
    if (!carried->always[ci])
      {
        uint32_t const *list = carried->list + size_t (ci) * carried->nitems;
        for (size_t i = 0; i < carried->nlisted[ci]; ++i)
          {
            bitset_word *row = filter + list[i] * nwords;
            for (size_t w = 0; w < nwords; ++w)
              row[w] |= tokens[w];
          }
      }
}

// The conditions under which another token gets from SELF's item sets, on
// S, the annotation that CARRIED holds, built by carried_build from SELF
// for SELF's token: the questions of that walk with that token's answers.
// Enough, not needed: a token that fails them is built on its own.
static void
carried_checks_build (carried_annotation *carried, AnnotationList const *self,
                      state const *s, state const *p,
                      ielr_kernel_source const *sources,
                      bitsetv always_follows, bitset **item_lookahead_sets)
{
  carried->nchecks = 0;
  InadequacyList const *node = AnnotationList__inadequacyNode (self);
  symbol_number const token = node->tokenNumber;
  // Made by the walk wherever it asked.
  bitset const *sets = item_lookahead_sets[p->number];
  for (ContributionIndex ci = 0; ci < node->contributionCount; ++ci)
    if (AnnotationList__contributions (self)[ci])
      {
        bool const always = carried->always[ci];
        unsigned char const *items = carried_items (carried, ci);
        sbitset_for_each (
          AnnotationList__contributions (self)[ci], s->nitems,
          [&] (size_t self_item) {
            ielr_kernel_source const &k = sources[self_item];
            if (k.n_goto != IELR_NO_GOTO)
              {
                bitset const follows = always_follows[k.n_goto];
                // Always made from here on: that goto decides.
                if (always)
                  {
                    if (!bitset_test (follows, token))
                      return true;
                    carried_check_push (carried, follows, true);
                    return false;
                  }
                carried_check_push (carried, follows, false);
                size_t const *end;
                for (size_t const *item = ielr_follow_items (k.n_goto, &end);
                     item != end; ++item)
                  carried_check_push (carried, sets[*item],
                                      Sbitset__test (items, *item));
              }
            else if (!always)
              carried_check_push (carried, sets[k.item],
                                  Sbitset__test (items, k.item));
            return true;
          });
      }
}

// Whether the annotations at group indices A and B of CARRIED, of a state
// of NITEMS kernel items, have the same contributions always made and the
// same item sets: then what they carry differs by their token only.
static bool
carried_same_shape (carried_annotation const *carried, size_t a, size_t b,
                    size_t nitems)
{
  ContributionIndex const count = carried->group_node[a]->contributionCount;
  if (count != carried->group_node[b]->contributionCount)
    return false;
  for (ContributionIndex ci = 0; ci < count; ++ci)
    {
      Sbitset const x = carried->group_contributions[a][ci];
      Sbitset const y = carried->group_contributions[b][ci];
      if (x != y
          && AnnotationList__compare_items (x, y, Sbitset__nbytes (nitems)))
        return false;
    }
  return true;
}

// AnnotationList__addToFilter for the copy of the annotation in CARRIED,
// of conflict NODE, from the items that its contributions list.
static inline void
carried_add_to_filter (carried_annotation *carried,
                       InadequacyList const *node, size_t nitems,
                       AnnotationFilter *filterp)
{
  carried_filter_make (carried, nitems, filterp);
  AnnotationFilter const filter = *filterp;
  symbol_number const token = node->tokenNumber;
  for (ContributionIndex ci = 0; ci < node->contributionCount; ++ci)
    if (!carried->always[ci])
      {
        uint32_t const *list = carried->list + size_t (ci) * carried->nitems;
        for (size_t i = 0; i < carried->nlisted[ci]; ++i)
          filter_set (filter, list[i], token);
      }
}

// The dominant contribution of the annotation in CARRIED, for conflict
// NODE, split stability required: as that of
// AnnotationList__computeStableDominantContribution.
static ContributionIndex
carried_stable_dominant_contribution (carried_annotation const *carried,
                                      InadequacyList const *node)
{
  struct carried_contributions
  {
    carried_annotation const *carried;
    InadequacyList const *node;

    bool
    always (ContributionIndex ci) const
    {
      return carried->always[ci];
    }

    bool
    made (ContributionIndex ci) const
    {
      return carried->always[ci] || carried->listed[ci];
    }

    int
    rule_prec (ContributionIndex ci) const
    {
      return node->rulePrecs[ci];
    }
  };
  carried_contributions c{carried, node};
  return dominant_contribution (
    InadequacyList__getShiftContributionIndex (node), node->contributionCount,
    node->tokenPrec, node->tokenAssoc, true, c);
}

// Carry the annotations GROUP to GROUP + COUNT of CARRIED's groups, all
// of state S, to the predecessors of S, and on from each one that is kept.
// The lists that result are those of carrying the annotations one by one:
// each list is kept sorted and free of duplicates, and what is carried
// from a kept annotation depends on nothing but the annotation and its
// state.
static void
AnnotationList__computePredecessorAnnotations (
  carried_annotation *carried, size_t group, size_t count, state *s,
  bitsetv always_follows, state ***predecessors,
  bitset **item_lookahead_sets, AnnotationList **annotation_lists,
  AnnotationIndex *annotation_counts, AnnotationFilter *lookahead_filters,
  struct obstack *annotations_obstackp)
{
  size_t const next = group + count;
  ContributionIndex max_count = 0;
  for (size_t i = group; i < next; ++i)
    if (max_count < carried->group_node[i]->contributionCount)
      max_count = carried->group_node[i]->contributionCount;
  for (size_t i = group; i < next;)
    {
      size_t j = i + 1;
      while (j < next
             && carried_same_shape (carried, i, j, s->nitems))
        ++j;
      carried->bundle_end[i] = j;
      bitset_word *tokens = carried->tokens + i * carried->nwords;
      for (size_t w = 0; w < carried->nwords; ++w)
        tokens[w] = 0;
      for (size_t q = i; q < j; ++q)
        {
          symbol_number const t = carried->group_token[q];
          tokens[t / BITSET_WORD_BITS]
            |= bitset_word (1) << (t % BITSET_WORD_BITS);
        }
      i = j;
    }
  for (state **predecessor = predecessors[s->number]; *predecessor;
       ++predecessor)
    {
      state *p = *predecessor;
      ielr_kernel_source const *sources
        = ielr_kernel_sources (s, predecessor - predecessors[s->number]);
      size_t kept = 0;
      carried_reserve (carried, max_count, p->nitems);
      // The conflict whose stable dominant contribution was last found
      // on the scratch as it is, and that contribution.
      InadequacyList const *stable_node = nullptr;
      ContributionIndex stable = ContributionIndex__none;
      // Keep the annotation that CARRIED holds for the one at group index
      // Q, unless it has no POTENTIAL contribution, is decided alike in
      // every context of P, or is there already; its copy, or null.
      // REUSE: as for carried_copy; FILTER: whether its tokens join P's
      // filter now.
      auto keep = [&] (size_t q, bool potential, AnnotationList const *reuse,
                       bool filter) -> AnnotationList * {
        InadequacyList *node = carried->group_node[q];
        // Nothing here depends on P's lookaheads: the annotation is
        // useless.
        if (!potential)
          return nullptr;
        // The conflict is decided alike in every context of P.  Tokens of
        // the same precedence between the same rules decide alike.
        if (!stable_node || stable_node->decisionClass != node->decisionClass)
          {
            stable_node = node;
            stable = carried_stable_dominant_contribution (carried, node);
          }
        if (stable != ContributionIndex__none)
          return nullptr;
        AnnotationList **place = AnnotationList__place (
          &annotation_lists[p->number], node,
          [carried] (ContributionIndex ci, AnnotationList const *other) {
            return AnnotationList__compare_items (
              carried->always[ci] ? nullptr : carried_items (carried, ci),
              AnnotationList__contributions (other)[ci], carried->nbytes);
          });
        // An equal annotation is there already.
        if (!place)
          return nullptr;
        AnnotationList *annotation_node = carried_copy (
          carried, node, *place, reuse, annotations_obstackp);
        annotation_node->next = *place;
        *place = annotation_node;
        if (filter)
          carried_add_to_filter (carried, node, p->nitems,
                                 &lookahead_filters[p->number]);
        ++annotation_counts[p->number];
        carried_group_push (carried, next + kept++, annotation_node, node);
        return annotation_node;
      };
      auto build = [&] (AnnotationList const *self) {
        stable_node = nullptr;
        return carried_build (carried, self, s, p, sources, always_follows,
                              predecessors, item_lookahead_sets);
      };
      // The annotations of the same item sets (the conflicts of a state
      // on several tokens, usually) form a bundle: one is built, and the
      // others that answer its walk's questions alike get the same.
      for (size_t i = group; i < next;)
        {
          size_t const j = carried->bundle_end[i];
          bool const potential = build (carried->group[i]);
          AnnotationList const *reuse = keep (i, potential, nullptr, true);
          if (j - i > 1)
            {
              carried_checks_build (carried, carried->group[i], s, p,
                                    sources, always_follows,
                                    item_lookahead_sets);
              if (carried->agrees_alloc < j - i)
                {
                  carried->agrees_alloc = 2 * (j - i);
                  carried->agrees = static_cast<bool *> (
                    xrealloc (carried->agrees, carried->agrees_alloc));
                }
              bool const by_words = carried_agree (carried, i);
              // The whole bundle has nothing to depend on here.
              if (by_words && !potential
                  && !memcmp (carried->agree,
                              carried->tokens + i * carried->nwords,
                              carried->nwords * sizeof *carried->agree))
                {
                  i = j;
                  continue;
                }
              // The tokens kept, whose filter bits go in together.
              bitset_word *const kept_tokens = carried->agree;
              bool any_kept = false;
              {
                // The first is in the filter already, if kept.
                symbol_number const t = carried->group_token[i];
                kept_tokens[t / BITSET_WORD_BITS]
                  &= ~(bitset_word (1) << (t % BITSET_WORD_BITS));
              }
              for (size_t q = i + 1; q < j; ++q)
                {
                  symbol_number const t = carried->group_token[q];
                  bitset_word const bit = bitset_word (1)
                                          << (t % BITSET_WORD_BITS);
                  carried->agrees[q - i]
                    = by_words ? (kept_tokens[t / BITSET_WORD_BITS] & bit) != 0
                               : carried_check_token (carried, t);
                  if (by_words)
                    kept_tokens[t / BITSET_WORD_BITS] &= ~bit;
                  if (carried->agrees[q - i] && potential)
                    if (AnnotationList const *copy
                        = keep (q, potential, reuse, !by_words))
                      {
                        reuse = copy;
                        kept_tokens[t / BITSET_WORD_BITS] |= bit;
                        any_kept = true;
                      }
                }
              if (by_words && any_kept)
                carried_add_tokens_to_filter (
                  carried,
                  carried->group_node[i]->contributionCount,
                  kept_tokens, p->nitems, &lookahead_filters[p->number]);
              for (size_t q = i + 1; q < j; ++q)
                if (!carried->agrees[q - i])
                  {
                    keep (q, build (carried->group[q]), nullptr, true);
                  }
            }
          i = j;
        }
      if (kept)
        AnnotationList__computePredecessorAnnotations (
          carried, next, kept, p, always_follows, predecessors,
          item_lookahead_sets, annotation_lists, annotation_counts,
          lookahead_filters, annotations_obstackp);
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
  AnnotationIndex *annotation_counts, AnnotationFilter *lookahead_filters,
  ContributionIndex *max_contributionsp,
  struct obstack *annotations_obstackp,
  InadequacyListNodeCount *inadequacy_list_node_count)
{
  if (s->consistent)
    return;

  bitset shift_tokens = AnnotationList__compute_shift_tokens (s->transitions);
  // The scratch of the last state, grown as large as any state needed:
  // thousands of states each growing and releasing it was a good part of
  // the allocator's work.
  carried_annotation &carried = annotation_scratch;
  carried.annotations_obstackp = annotations_obstackp;
  // The conflicts of S annotated, carried to the predecessors together.
  size_t count = 0;
  bitset conflicted_tokens
    = AnnotationList__compute_conflicted_tokens (shift_tokens, s->reductions);

  bitset_iterator biter_conflict;
  bitset_bindex conflicted_token;
  BITSET_FOR_EACH (biter_conflict, conflicted_tokens, conflicted_token, 0)
    {
      // First on the obstack: a conflict not kept goes back with all
      // that follows it.
      bitset actions = bitset_obstack_alloc (
        annotations_obstackp, s->reductions->num + 1,
        bitset_type_choose (s->reductions->num + 1, BITSET_ATTR_FIXED));
      ContributionIndex contribution_count = 0;
      for (int i = 0; i < s->reductions->num; ++i)
        if (bitset_test (s->reductions->lookahead_tokens[i],
                         conflicted_token))
          ++contribution_count;
      if (bitset_test (shift_tokens, conflicted_token))
        ++contribution_count;
      AnnotationList *annotation_node = AnnotationList__alloc_on_obstack (
        contribution_count, annotations_obstackp);
      Sbitset *const contributions
        = AnnotationList__contributions (annotation_node);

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
                contributions[ci]
                  = Sbitset__new_on_obstack (s->nitems, annotations_obstackp);
                item_number end = rule_end_position (the_rule);
                while (item_i < s->nitems && s->items[item_i] != end)
                  ++item_i;
                assert (item_i < s->nitems);
                Sbitset__set (contributions[ci], item_i);
              }
            else if (AnnotationList__compute_lhs_contributions (
                       s, the_rule, conflicted_token, follow_kernel_items,
                       always_follows, predecessors, item_lookahead_sets,
                       &contributions[ci],
                       annotations_obstackp))
              {
                contributions[ci++] = nullptr;
                continue;
              }
            assert (!Sbitset__isEmpty (contributions[ci], s->nitems));
            ++ci;
            potential_contribution = true;
          }
      }

      // Every reduction is made in every context: nothing to split on.
      if (!potential_contribution)
        {
          bitset_obstack_free (actions);
          obstack_free (annotations_obstackp, actions);
          continue;
        }

      if (bitset_test (shift_tokens, conflicted_token))
        {
          bitset_set (actions, s->reductions->num);
          contributions[contribution_count - 1] = nullptr;
        }

      InadequacyList *conflict_node = InadequacyList__new_conflict_on_obstack (
        s, symbols[conflicted_token], actions, inadequacy_list_node_count,
        annotations_obstackp);
      AnnotationList__setInadequacyNode (annotation_node, conflict_node);

      // Decided alike in every context, the all-ones one included.
      if (AnnotationList__computeStableDominantContribution (annotation_node,
                                                             s->nitems)
          != ContributionIndex__none)
        {
          bitset_obstack_free (actions);
          obstack_free (annotations_obstackp, actions);
        }
      else
        {
          for (InadequacyList const *other = inadequacy_lists[s->number];
               other; other = other->next)
            if (other->decisionClass == other->id
                && decided_alike (other, conflict_node))
              {
                conflict_node->decisionClass = other->decisionClass;
                break;
              }
          InadequacyList__prependTo (conflict_node,
                                     &inadequacy_lists[s->number]);
          {
            [[maybe_unused]] bool b = AnnotationList__insertInto (
              annotation_node, &annotation_lists[s->number], s->nitems,
              &lookahead_filters[s->number], annotations_obstackp);
            assert (b);
          }
          // A shifted token without precedence makes the shift win always.
          assert (!bitset_test (shift_tokens, conflicted_token)
                  || symbols[conflicted_token]->prec);
          ++annotation_counts[s->number];
          if (contribution_count > *max_contributionsp)
            *max_contributionsp = contribution_count;
          carried_group_push (&carried, count++, annotation_node,
                              conflict_node);
        }
    }

  if (count)
    AnnotationList__computePredecessorAnnotations (
      &carried, 0, count, s, always_follows, predecessors,
      item_lookahead_sets, annotation_lists, annotation_counts,
      lookahead_filters, annotations_obstackp);
  // The unused end of the last block goes back to the obstack: nothing
  // was made there after it.
  if (carried.block)
    obstack_free (annotations_obstackp, carried.block);
  carried.block = nullptr;
  carried.block_room = 0;
  bitset_free (shift_tokens);
  bitset_free (conflicted_tokens);
}

void
AnnotationList__debug (AnnotationList const *self, size_t nitems, int spaces)
{
  AnnotationIndex ai = 0;
  for (AnnotationList const *a = self; a; a = a->next, ++ai)
    {
      InadequacyList const *node = AnnotationList__inadequacyNode (a);
      fprintf (stderr, "%*sAnnotation %d (manifesting state %d):\n", spaces,
               "", ai, node->manifestingState->number);
      bitset actions = node->inadequacy.conflict.actions;
      bitset_bindex rulei = bitset_first (actions);
      for (ContributionIndex ci = 0; ci < node->contributionCount; ++ci)
        {
          symbol_number token
            = InadequacyList__getContributionToken (node, ci)->number;
          fprintf (stderr, "%*s", spaces + 2, "");
          if (ci == InadequacyList__getShiftContributionIndex (node))
            fprintf (stderr, "Contributes shift of token %d.\n", token);
          else
            {
              fprintf (stderr, "Contributes token %d", token);
              assert (rulei != BITSET_BINDEX_MAX);
              fprintf (stderr, " as lookahead, rule number %d",
                       node->manifestingState->reductions->rules[rulei]
                         ->number);
              rulei = bitset_next (actions, rulei + 1);
              if (AnnotationList__isContributionAlways (a, ci))
                fprintf (stderr, " always.");
              else
                {
                  fprintf (stderr, ", items: ");
                  Sbitset__fprint (AnnotationList__contributions (a)[ci],
                                   nitems, stderr);
                }
              fprintf (stderr, "\n");
            }
        }
    }
}

ContributionIndex
AnnotationList__computeDominantContribution (AnnotationList const *self,
                                             size_t nitems,
                                             bitset *lookaheads,
                                             bool require_split_stable)
{
  InadequacyList const *node = AnnotationList__inadequacyNode (self);
  symbol const *token = node->inadequacy.conflict.token;
  list_contributions c{self, nitems, lookaheads};
  return dominant_contribution (
    InadequacyList__getShiftContributionIndex (node), node->contributionCount,
    token->prec, token->assoc, require_split_stable, c);
}

/*--------------------------------------------------------------------.
| Flat lists.  The splitting asks for the dominant contributions of    |
| every annotation of a state on every transition into it; the list's |
| nodes, item sets and conflicts lie all over the heap, and reading    |
| them was most of its time.  A flat copy keeps what the question      |
| reads in three arrays.                                               |
`--------------------------------------------------------------------*/

// Eight bytes an annotation and a contribution: a flat copy of every
// annotation of the automaton can weigh more than the lists themselves.
// Its contributions run to those of the next annotation.
struct AnnotationFlat
{
  uint32_t token : 31;
  uint32_t shift : 1;             // whether the last contribution is one
  uint32_t contributions;         // its first in the list's contributions
};

// Its items run to those of the next contribution.
struct AnnotationFlatContribution
{
  uint32_t items : 31;            // its first item in the list's items
  uint32_t always : 1;
  int rule_prec;                  // of the reduction's rule; 0 for none
};

struct AnnotationFlatList
{
  AnnotationIndex count;
  // In order, plus one whose first contribution ends the contributions.
  AnnotationFlat *annotations;
  // Those of the annotations in order, plus one that ends the items.
  AnnotationFlatContribution *contributions;
  uint32_t *items;
};

// Make room in *ARRAY (of *ALLOC elements) for element N.
template <typename T>
static void
flat_reserve (T **array, size_t *alloc, size_t n)
{
  if (*alloc <= n)
    {
      *alloc = 2 * n + 16;
      *array = static_cast<T *> (xnrealloc (*array, *alloc, sizeof **array));
    }
}

// Where the copies are made before they get their own room: sized for the
// largest list so far, so that a copy grows nothing.
static AnnotationFlat *flat_scratch_annotations = nullptr;
static AnnotationFlatContribution *flat_scratch_contributions = nullptr;
static uint32_t *flat_scratch_items = nullptr;
static size_t flat_scratch_annotations_alloc = 0;
static size_t flat_scratch_contributions_alloc = 0;
static size_t flat_scratch_items_alloc = 0;
// The copies alive: the scratch goes with the last.
static size_t flat_lists_alive = 0;

AnnotationFlatList *
AnnotationFlatList__new (AnnotationList const *list, size_t nitems)
{
  // One walk: the nodes lie all over the annotations obstack, and
  // reading them is what this costs.
  AnnotationFlat *&annotations = flat_scratch_annotations;
  AnnotationFlatContribution *&contributions = flat_scratch_contributions;
  uint32_t *&items = flat_scratch_items;
  size_t count = 0;
  size_t ncontributions = 0;
  size_t nitems_total = 0;
  for (AnnotationList const *a = list; a; a = a->next)
    {
      InadequacyList const *node = AnnotationList__inadequacyNode (a);
      ContributionIndex const shift
        = InadequacyList__getShiftContributionIndex (node);
      flat_reserve (&annotations, &flat_scratch_annotations_alloc, count);
      AnnotationFlat *f = &annotations[count++];
      f->token = uint32_t (node->inadequacy.conflict.token->number);
      f->shift = shift != ContributionIndex__none;
      f->contributions = uint32_t (ncontributions);
      for (ContributionIndex ci = 0; ci < node->contributionCount; ++ci)
        {
          flat_reserve (&contributions, &flat_scratch_contributions_alloc,
                        ncontributions);
          AnnotationFlatContribution *fc = &contributions[ncontributions++];
          fc->items = uint32_t (nitems_total);
          Sbitset const set = AnnotationList__contributions (a)[ci];
          fc->always = !set;
          fc->rule_prec = node->rulePrecs[ci];
          if (set)
            sbitset_for_each (set, nitems, [&] (size_t i) {
              flat_reserve (&items, &flat_scratch_items_alloc, nitems_total);
              items[nitems_total++] = uint32_t (i);
              return true;
            });
        }
      // Items and contributions are numbered in 31 bits, tokens too.
      assert (nitems_total < INT32_MAX && ncontributions < INT32_MAX);
    }
  // The ends: an annotation after the last, a contribution after its last.
  flat_reserve (&annotations, &flat_scratch_annotations_alloc, count);
  flat_reserve (&contributions, &flat_scratch_contributions_alloc,
                ncontributions);
  AnnotationFlatContribution *fc = &contributions[ncontributions];
  fc->items = uint32_t (nitems_total);
  fc->always = true;
  fc->rule_prec = 0;
  AnnotationFlat *f = &annotations[count];
  f->token = 0;
  f->shift = false;
  f->contributions = uint32_t (ncontributions);

  // Every state of the automaton keeps its copy: no room to spare, and
  // one block for the list and its three arrays.
  size_t const annotations_bytes = (count + 1) * sizeof *annotations;
  size_t const contributions_bytes
    = (ncontributions + 1) * sizeof *contributions;
  size_t const items_bytes = nitems_total * sizeof *items;
  char *block = static_cast<char *> (
    xmalloc (sizeof (AnnotationFlatList) + annotations_bytes
             + contributions_bytes + items_bytes));
  AnnotationFlatList *res = reinterpret_cast<AnnotationFlatList *> (block);
  block += sizeof (AnnotationFlatList);
  res->count = AnnotationIndex (count);
  res->annotations = reinterpret_cast<AnnotationFlat *> (block);
  memcpy (res->annotations, annotations, annotations_bytes);
  block += annotations_bytes;
  res->contributions = reinterpret_cast<AnnotationFlatContribution *> (block);
  memcpy (res->contributions, contributions, contributions_bytes);
  block += contributions_bytes;
  res->items = reinterpret_cast<uint32_t *> (block);
  if (items_bytes)
    memcpy (res->items, items, items_bytes);
  ++flat_lists_alive;
  return res;
}

void
AnnotationFlatList__free (AnnotationFlatList *self)
{
  if (!self)
    return;
  free (self);
  if (!--flat_lists_alive)
    {
      free (flat_scratch_annotations);
      flat_scratch_annotations = nullptr;
      flat_scratch_annotations_alloc = 0;
      free (flat_scratch_contributions);
      flat_scratch_contributions = nullptr;
      flat_scratch_contributions_alloc = 0;
      free (flat_scratch_items);
      flat_scratch_items = nullptr;
      flat_scratch_items_alloc = 0;
    }
}

AnnotationIndex
AnnotationFlatList__count (AnnotationFlatList const *self)
{
  return self->count;
}

size_t
AnnotationFlatList__firstContribution (AnnotationFlatList const *self,
                                       AnnotationIndex ai)
{
  return self->annotations[ai].contributions;
}

// The contributions of a flat annotation.
struct flat_contributions
{
  AnnotationFlatContribution const *contributions;
  uint32_t const *items;
  symbol_number token;
  bitset *lookaheads;

  bool
  always (ContributionIndex ci) const
  {
    return contributions[ci].always;
  }

  bool
  made (ContributionIndex ci) const
  {
    if (contributions[ci].always)
      return true;
    if (lookaheads)
      for (uint32_t i = contributions[ci].items;
           i < contributions[ci + 1].items; ++i)
        {
          bitset const set = lookaheads[items[i]];
          if (set && bitset_test (set, token))
            return true;
        }
    return false;
  }

  int
  rule_prec (ContributionIndex ci) const
  {
    return contributions[ci].rule_prec;
  }
};

void
AnnotationFlatList__computeDominantContributions (
  AnnotationFlatList const *self, bitset *lookaheads,
  ContributionIndex result[])
{
  for (AnnotationIndex ai = 0; ai < self->count; ++ai)
    {
      AnnotationFlat const &f = self->annotations[ai];
      ContributionIndex const count
        = ContributionIndex (self->annotations[ai + 1].contributions
                             - f.contributions);
      symbol const *token = symbols[f.token];
      flat_contributions c{self->contributions + f.contributions, self->items,
                           symbol_number (f.token), lookaheads};
      result[ai] = dominant_contribution (
        f.shift ? count - 1 : ContributionIndex__none, count, token->prec,
        token->assoc, false, c);
    }
}
