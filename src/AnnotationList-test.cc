// Unit tests of the dominant contribution of an annotation: its values in
// the cases that decide it (reduce/reduce, a shift without precedence,
// precedence and associativity, %nonassoc errors, split stability), and
// the flat copies that the IELR(1) splitting reads, which must answer like
// the lists in every lookahead context.
#include "AnnotationList.hh"

#include <cstddef>
#include <vector>

#include "automaton-test.hh"

namespace
{

class Annotations : public Automaton
{
protected:
  // After 'x', three empty rules reduce, in this order: r0 without
  // precedence, r1 with that of P1 (1), r3 with that of P3 (3); the tokens
  // follow them all.
  state *s = nullptr;
  std::vector<InadequacyList *> conflicts;
  std::vector<AnnotationList *> annotations;

  void
  SetUp () override
  {
    Automaton::SetUp ();
    token ("'x'");
    token ("P1", 1, left_assoc);
    token ("P3", 3, left_assoc);
    token ("'t'");
    token ("L2", 2, left_assoc);
    token ("R2", 2, right_assoc);
    token ("N2", 2, non_assoc);
    token ("N1", 1, non_assoc);
    for (const char *r : { "r0", "r1", "r3" })
      rule ("s", { "'x'", r, "z" });
    rule ("r0", { "%empty" });
    rule ("r1", { "%empty", "%prec", "P1" });
    rule ("r3", { "%empty", "%prec", "P3" });
    for (const char *t : { "'t'", "L2", "R2", "N2", "N1" })
      rule ("z", { t });
    build (false);
    for (state_number i = 0; i < nstates; ++i)
      if (states[i]->accessing_symbol == num ("'x'"))
        s = states[i];
    ASSERT_TRUE (s);
    ASSERT_EQ (s->nitems, 3u);
    ASSERT_EQ (s->reductions->num, 3);
  }

  void
  TearDown () override
  {
    for (AnnotationList *a : annotations)
      {
        for (ContributionIndex ci = 0;
             ci < AnnotationList__inadequacyNode (a)->contributionCount; ++ci)
          if (AnnotationList__contributions (a)[ci])
            Sbitset__delete (AnnotationList__contributions (a)[ci]);
        free (a);
      }
    for (InadequacyList *c : conflicts)
      InadequacyList__delete (c);
    Automaton::TearDown ();
  }

  // An annotation of a conflict on TOKEN between the reductions REDS (by
  // index in S), and the shift when SHIFT; ITEMS gives, per contribution
  // in order, the kernel items as bits (bit i: item i), or -1 for always
  // made.  The shift's contribution is always made.
  AnnotationList *
  annotate (const char *tok, std::vector<int> reds, bool shift,
            std::vector<int> items)
  {
    bitset actions = bitset_create (s->reductions->num + 1, BITSET_ATTR_FIXED);
    for (int r : reds)
      bitset_set (actions, r);
    if (shift)
      bitset_set (actions, s->reductions->num);
    static InadequacyListNodeCount count = 0;
    InadequacyList *c
      = InadequacyList__new_conflict (s, symbols[num (tok)], actions, &count);
    conflicts.push_back (c);
    EXPECT_EQ (size_t (c->contributionCount), items.size () + shift);
    AnnotationList *a = static_cast<AnnotationList *> (xmalloc (
      sizeof (AnnotationList) + c->contributionCount * sizeof (Sbitset)));
    a->next = nullptr;
    AnnotationList__setInadequacyNode (a, c);
    AnnotationList__setContributions (a, reinterpret_cast<Sbitset *> (a + 1));
    for (size_t ci = 0; ci < size_t (c->contributionCount); ++ci)
      if (ci == items.size () || items[ci] < 0)
        AnnotationList__contributions (a)[ci] = nullptr;
      else
        {
          AnnotationList__contributions (a)[ci] = Sbitset__new (s->nitems);
          for (size_t i = 0; i < s->nitems; ++i)
            if (items[ci] >> i & 1)
              Sbitset__set (AnnotationList__contributions (a)[ci], i);
        }
    if (!annotations.empty ())
      annotations.back ()->next = a;
    annotations.push_back (a);
    return a;
  }

  // The context where kernel item i holds TOK when bit i of MASK is set;
  // null rows elsewhere.  Released by release.
  bitset *
  context (const char *tok, unsigned mask)
  {
    bitset *res = static_cast<bitset *> (xcalloc (s->nitems, sizeof *res));
    for (size_t i = 0; i < s->nitems; ++i)
      if (mask >> i & 1)
        {
          res[i] = bitset_create (ntokens, BITSET_ATTR_FIXED);
          bitset_set (res[i], num (tok));
        }
    return res;
  }

  void
  release (bitset *lookaheads)
  {
    for (size_t i = 0; i < s->nitems; ++i)
      if (lookaheads[i])
        bitset_free (lookaheads[i]);
    free (lookaheads);
  }

  ContributionIndex
  dominant (AnnotationList *a, const char *tok, unsigned mask,
            bool stable = false)
  {
    bitset *la = context (tok, mask);
    ContributionIndex res
      = AnnotationList__computeDominantContribution (a, s->nitems, la, stable);
    release (la);
    return res;
  }
};

TEST_F (Annotations, DominantContribution)
{
  // Reduce/reduce: the first reduction made wins; none made, none.
  AnnotationList *rr = annotate ("'t'", { 0, 1, 2 }, false, { 1, 2, 4 });
  EXPECT_EQ (dominant (rr, "'t'", 0), ContributionIndex__none);
  EXPECT_EQ (dominant (rr, "'t'", 6), 1);
  EXPECT_EQ (dominant (rr, "'t'", 7), 0);
  // A winner that depends on the context is not split-stable; one made in
  // every context is.
  EXPECT_EQ (dominant (rr, "'t'", 7, true), ContributionIndex__none);
  AnnotationList *rr_always = annotate ("'t'", { 0, 1 }, false, { -1, 2 });
  EXPECT_EQ (dominant (rr_always, "'t'", 0, true), 0);

  // A shifted token without precedence: the shift, whatever is made.
  AnnotationList *sr = annotate ("'t'", { 0, 1 }, true, { 1, 2 });
  EXPECT_EQ (dominant (sr, "'t'", 3), 2);

  // L2 (2, left) against r0 (no precedence: in play, but never beats the
  // shift), r1 (1: the shift wins) and r3 (3: the reduction wins, and
  // the first reduction in play is the one reported).
  AnnotationList *left = annotate ("L2", { 0, 1, 2 }, true, { 1, 2, 4 });
  EXPECT_EQ (dominant (left, "L2", 7), 0);
  EXPECT_EQ (dominant (left, "L2", 4), 2);
  EXPECT_EQ (dominant (left, "L2", 3), 3);

  // R2 (2, right) against r3 (3): the reduction still wins when made.
  AnnotationList *right = annotate ("R2", { 2 }, true, { 4 });
  EXPECT_EQ (dominant (right, "R2", 4), 0);
  EXPECT_EQ (dominant (right, "R2", 0), 1);

  // N2 (2, nonassoc) against r1 (1): the shift wins.  N1 (1, nonassoc)
  // against r1 of equal precedence: an error, split-stable only when r1
  // is made in every context.
  AnnotationList *n2 = annotate ("N2", { 1 }, true, { 2 });
  EXPECT_EQ (dominant (n2, "N2", 2), 1);
  AnnotationList *n1 = annotate ("N1", { 1 }, true, { 2 });
  EXPECT_EQ (dominant (n1, "N1", 2), ContributionIndex__error_action);
  EXPECT_EQ (dominant (n1, "N1", 2, true), ContributionIndex__none);
  AnnotationList *n1_always = annotate ("N1", { 1 }, true, { -1 });
  EXPECT_EQ (dominant (n1_always, "N1", 0, true),
             ContributionIndex__error_action);
}

TEST_F (Annotations, FlatCopiesAnswerLikeTheLists)
{
  const char *toks[] = { "'t'", "L2", "R2", "N2", "N1" };
  // Every subset of the reductions, with and without the shift, with
  // contributions on one or two items or always made.
  for (const char *tok : toks)
    for (int reds = 1; reds < 8; ++reds)
      for (bool shift : { false, true })
        {
          std::vector<int> r, items;
          for (int i = 0; i < 3; ++i)
            if (reds >> i & 1)
              {
                r.push_back (i);
                items.push_back (i == 2 ? -1 : (1 << i) | (i ? 4 : 0));
              }
          annotate (tok, r, shift, items);
        }
  AnnotationFlatList *flat
    = AnnotationFlatList__new (annotations.front (), s->nitems);
  ASSERT_EQ (AnnotationFlatList__count (flat), annotations.size ());
  std::vector<ContributionIndex> got (annotations.size ());
  // Every context of every token, and no context at all.
  for (const char *tok : toks)
    for (unsigned mask = 0; mask <= 8; ++mask)
      {
        bitset *la = mask < 8 ? context (tok, mask) : nullptr;
        AnnotationFlatList__computeDominantContributions (flat, la,
                                                          got.data ());
        for (size_t ai = 0; ai < annotations.size (); ++ai)
          EXPECT_EQ (got[ai], AnnotationList__computeDominantContribution (
                                annotations[ai], s->nitems, la, false))
            << tok << " " << mask << " " << ai;
        if (la)
          release (la);
      }
  AnnotationFlatList__free (flat);
}

} // namespace
