// Shift/reduce conflict resolution by precedence and associativity, the
// resolution texts kept for the reports, the per-state conflict counts
// and their check against %expect and %expect-rr.
#pragma once

#include <cstdio>

#include "state.hh"

// Set by the grammar parser from %expect and %expect-rr; -1 when not given.
// Defined with the grammar parser's actions.
extern int expected_sr_conflicts;
extern int expected_rr_conflicts;

// Resolve every state's shift/reduce conflicts that precedence decides,
// then count the conflicts each state still has.  Gives every state an
// `errs` array and, with the "solved" report or the XML report, its
// resolution texts.
void conflicts_solve (void);

// Drop the states the start state cannot reach and renumber the rest,
// with their gotos and conflict counts, before anything reads them by
// state number again.
void conflicts_remove_unreachable_states (void);

// The report's summary: one line per state that has conflicts.
void conflicts_output (FILE *out);

// Shift/reduce conflicts plus, per token, reductions beyond the first:
// the room the conflict lists of a nondeterministic parser need.
int conflicts_total_count (void);

// The conflict diagnostics and the checks against %expect and %expect-rr.
void conflicts_print (void);

// Release the counts, the scratch sets and every resolution text.
void conflicts_free (void);
