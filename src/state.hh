// Automaton states: the state record with its transitions, reductions and
// explicit errors, the process-wide table of states, the kernel hash table
// the LR(0) builder looks states up in, and the removal of unreachable states.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>

#include "bitset.hh"
#include "gram.hh"
#include "symtab.hh"

typedef int state_number;
#define STATE_NUMBER_MAXIMUM INT_MAX

inline int
state_number_as_int (state_number s)
{
  return s;
}

struct state;

// The outgoing transitions of a state, sorted by accessing symbol (token
// shifts before gotos).  A null entry is a shift that conflict resolution
// disabled; NUM keeps counting it.
struct transitions
{
  int num;
  state *states[];
};

// The symbol on which transition NUM of TRANSITIONS leaves (enabled only).
#define TRANSITION_SYMBOL(Transitions, Num) \
  ((Transitions)->states[Num]->accessing_symbol)

#define TRANSITION_IS_DISABLED(Transitions, Num) \
  (!(Transitions)->states[Num])

// On a token (a shift), not on a nonterminal (a goto).
#define TRANSITION_IS_SHIFT(Transitions, Num) \
  (TRANSITION_SYMBOL (Transitions, Num) < ntokens)

#define TRANSITION_IS_GOTO(Transitions, Num) \
  (!TRANSITION_IS_SHIFT (Transitions, Num))

// A shift on the "error" token.
#define TRANSITION_IS_ERROR(Transitions, Num) \
  (TRANSITION_SYMBOL (Transitions, Num) == errtoken->number)

#define TRANSITION_DISABLE(Transitions, Num) \
  ((Transitions)->states[Num] = nullptr)

// Walk the token shifts of TRANSITIONS that are still enabled.
#define FOR_EACH_SHIFT(Transitions, Iter)                             \
  for ((Iter) = 0;                                                    \
       (Iter) < (Transitions)->num                                    \
         && (TRANSITION_IS_DISABLED (Transitions, Iter)               \
             || TRANSITION_IS_SHIFT (Transitions, Iter));             \
       ++(Iter))                                                      \
    if (!TRANSITION_IS_DISABLED (Transitions, Iter))

transitions *transitions_new (int num, state **dst);

// The target of the first transition of SHIFTS on SYM, which must exist.
state *transitions_to (transitions *shifts, symbol_number sym);

// Tokens that %nonassoc made explicit errors.
struct errs
{
  int num;
  symbol *symbols[];
};

// With no tokens, the one shared empty record (which state_free keeps).
errs *errs_new (int num, symbol **tokens);

// The reductions of a state in ascending rule number, with one lookahead
// set of ntokens bits per reduction once lookaheads exist (else null).
struct reductions
{
  int num;
  bitset *lookahead_tokens;
  rule *rules[];
};

reductions *reductions_new (int num, rule **reds);

struct state_list; // the IELR splitting's per-state node

struct state
{
  state_number number;           // index in `states`
  symbol_number accessing_symbol; // 0 for state 0
  // Elaborated names: the fields are called like their types.
  struct transitions *transitions;
  struct reductions *reductions;
  struct errs *errs;
  struct state_list *state_list; // only while the IELR splitting runs
  char consistent;               // needs no lookahead to choose its action
  const char *solved_conflicts;     // owned by conflict resolution
  const char *solved_conflicts_xml; // likewise
  size_t nitems;
  item_number items[];           // the kernel, ascending
};

// Indexed by state number; filled by generate_states (enlarged by the IELR
// splitting), released by states_free.
extern state **states;
extern state_number nstates;
// The state that reduces by rule 0; set by generate_states.
extern state *final_state;

// For a walk over the states in order, before state S: the records lie
// wherever the automaton made them, and so do the targets of their
// transitions, whose symbols and numbers the walks read; each would stall
// the walk in turn.  Fetches the records of the states a little ahead,
// their transitions and reductions, and the targets of the next ones.
// Always inlined: as a call of its own, the optimizer finds that it
// changes nothing and drops it.
__attribute__ ((always_inline)) inline void
state_prefetch_ahead (state_number s)
{
  if (s + 8 < nstates)
    {
      // The fields the walks read can spill onto a second line.
      __builtin_prefetch (states[s + 8]);
      __builtin_prefetch (&states[s + 8]->consistent);
    }
  if (s + 4 < nstates)
    {
      __builtin_prefetch (states[s + 4]->transitions);
      __builtin_prefetch (states[s + 4]->reductions);
    }
  if (s + 2 < nstates)
    if (const transitions *ahead = states[s + 2]->transitions)
      for (int k = 0; k < ahead->num; ++k)
        __builtin_prefetch (ahead->states[k]);
}

state *state_new (symbol_number sym, size_t nitems, const item_number *core);
// A copy of S numbered nstates, with S's kernel, transitions and
// reductions (no lookaheads); never entered into the state table.
state *state_new_isocore (const state *s);
// Release the errors of S; its transitions, reductions and record are
// carved from chunks that go with every other state's in states_free.
void state_free (state *s);

void state_transitions_set (state *s, int num, state **dst);
// The same from the targets' numbers, -1 for a disabled shift.
void state_transitions_set_numbers (state *s, int num,
                                    const state_number *dst);
// Detach and release every state's transitions, for a stage that works
// on a copy of them and attaches them again when done.
void states_transitions_free (void);
// For a walk in state order that reads no state's transitions once past
// it: release the memory of those of the states numbered below S, as far
// as it holds no other state's.  Their pointers dangle from then on, so
// that only releasing every state's actions may follow.
void states_transitions_release_below (state_number s);
void state_reductions_set (state *s, int num, rule **reds);
void state_errs_set (state *s, int num, symbol **tokens);

// The index of R among S's reductions, or -1.
int state_reduction_find (const state *s, const rule *r);

// "  [tok1, tok2]" for R's lookaheads in S, nothing when there are none.
void state_rule_lookahead_tokens_print (const state *s, const rule *r,
                                        FILE *out);
void state_rule_lookahead_tokens_print_xml (const state *s, const rule *r,
                                            FILE *out, int level);

// The kernel table, alive only while the LR(0) automaton is built.
void state_hash_new (void);
void state_hash_free (void);
void state_hash_insert (state *s);
// The state whose kernel is exactly CORE, or null.
state *state_hash_lookup (size_t nitems, const item_number *core);
// Start loading where state_hash_lookup will look for CORE.
void state_hash_prefetch (size_t nitems, const item_number *core);

// The kernel table's index of the kernels of one item, by that item:
// visible so that the LR(0) builder can start a lookup there without a
// call, for every item it moves a dot over.
extern state **state_kernel_single;
extern size_t state_kernel_single_size;

inline void
state_hash_prefetch_single (item_number item)
{
  if (size_t (item) < state_kernel_single_size)
    __builtin_prefetch (&state_kernel_single[item]);
}

// Drop the states that no enabled transition reaches from state 0 and
// renumber the others in order.  OLD_TO_NEW (nstates entries) receives
// each new number, or the old nstates for a removed state.
void state_remove_unreachable_states (state_number old_to_new[]);

void states_free (void);
