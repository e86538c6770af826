// IELR(1) annotations: for each conflict of an LR(0) state and of the
// states leading to it, the kernel items whose lookaheads decide which
// action is in play; and the questions the state splitting asks of them.
#pragma once

#include <cstdint>

#include "InadequacyList.hh"
#include "Sbitset.hh"
#include "bitsetv.hh"
#include "obstack.hh"
#include "state.hh"

typedef unsigned int AnnotationIndex;

// Sixteen bytes: the annotations of a large grammar number hundreds of
// thousands, and the pages they fill are a good part of the stage's time.
struct AnnotationList
{
  AnnotationList *next;
  // The conflict's serial number, which indexes the table of conflicts.
  uint32_t inadequacyId;
  // From this record to the array, per contribution, of the kernel items
  // (of the annotated state) whose lookahead set must hold the token; null
  // for one made in every context.  The array follows the record, or is
  // that of an annotation of the same state made alike: most are.
  // Neither the array nor the sets change once in a list.
  int32_t contributionsOffset;
};

// The table of conflicts by serial number, filled by
// AnnotationList__setInadequacyNode; released by AnnotationList__tableFree.
extern InadequacyList **AnnotationList__inadequacyTable;
void AnnotationList__tableFree (void);

inline InadequacyList *
AnnotationList__inadequacyNode (AnnotationList const *self)
{
  return AnnotationList__inadequacyTable[self->inadequacyId];
}

inline Sbitset *
AnnotationList__contributions (AnnotationList const *self)
{
  return reinterpret_cast<Sbitset *> (
    const_cast<char *> (reinterpret_cast<char const *> (self))
    + self->contributionsOffset);
}

void AnnotationList__setInadequacyNode (AnnotationList *self,
                                        InadequacyList *node);
// Make CONTRIBUTIONS the array of SELF, unless it lies too far from it:
// then false and nothing changes.
bool AnnotationList__setContributions (AnnotationList *self,
                                       Sbitset *contributions);

// The lookahead filter of a state holds, per kernel item, the tokens that
// some annotation of the state looks at: those of the contributions that
// are not always made.  Plain words, AnnotationFilter__nwords () a row
// and the rows one after the other: a state has one per kernel item, the
// states thousands, and bitset headers were most of their room.
typedef bitset_word *AnnotationFilter;

inline size_t
AnnotationFilter__nwords (void)
{
  return (size_t (ntokens) + BITSET_WORD_BITS - 1) / BITSET_WORD_BITS;
}

// Scan the conflicts of S and annotate them, carrying the annotations to
// the predecessors.  The tables are those of the auxiliary stage.  The
// lookahead filters (LOOKAHEAD_FILTERS, per state, null until its first
// annotation) are made on ANNOTATIONS_OBSTACKP with the annotations.
void AnnotationList__compute_from_inadequacies (
  state *s, bitsetv follow_kernel_items, bitsetv always_follows,
  state ***predecessors, bitset **item_lookahead_sets,
  InadequacyList **inadequacy_lists, AnnotationList **annotation_lists,
  AnnotationIndex *annotation_counts, AnnotationFilter *lookahead_filters,
  ContributionIndex *max_contributionsp,
  struct obstack *annotations_obstackp,
  InadequacyListNodeCount *inadequacy_list_node_count);

// Release the scratch that AnnotationList__compute_from_inadequacies
// keeps from one state to the next, once every state is annotated.
void AnnotationList__scratchFree (void);

// The trace printout of the list SELF of a state with NITEMS kernel items.
void AnnotationList__debug (AnnotationList const *self, size_t nitems,
                            int spaces);

// The contribution of SELF that wins its conflict in the lookahead
// context LOOKAHEADS (null for none), ContributionIndex__error_action, or
// ContributionIndex__none (none made, or, with REQUIRE_SPLIT_STABLE, the
// winner depends on the context).
ContributionIndex AnnotationList__computeDominantContribution (
  AnnotationList const *self, size_t nitems, bitset *lookaheads,
  bool require_split_stable);

// A flat copy of the annotation list of a state with NITEMS kernel items,
// for the questions that the splitting asks on every transition.
struct AnnotationFlatList;
AnnotationFlatList *AnnotationFlatList__new (AnnotationList const *list,
                                             size_t nitems);
void AnnotationFlatList__free (AnnotationFlatList *self);
AnnotationIndex AnnotationFlatList__count (AnnotationFlatList const *self);
// The number of contributions of the annotations before AI (up to the
// count of annotations).
size_t AnnotationFlatList__firstContribution (AnnotationFlatList const *self,
                                              AnnotationIndex ai);

// RESULT[ai] = AnnotationList__computeDominantContribution of annotation
// ai in LOOKAHEADS, split stability not required.
void AnnotationFlatList__computeDominantContributions (
  AnnotationFlatList const *self, bitset *lookaheads,
  ContributionIndex result[]);
