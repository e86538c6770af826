// The text report (the ".output" file): the useless parts of the grammar,
// the states with conflicts, the grammar with its cross-references, and
// every state with its items and actions.
#pragma once

#include <cstddef>

#include "bitset.hh"
#include "gram.hh"

struct state;

// Write the whole report to spec_verbose_file.
void print_results (void);

// What the text and the XML reports share about a state's reductions.

// The state's default reduction (from yydefact), or null.
rule const *default_reduction_rule (state const *s);

// Fill SET with the tokens that S shifts (enabled shifts only) or makes
// explicit errors: a reduction on them is disabled.
void no_reduce_set_fill (state const *s, bitset set);

// One reduction of a state on one lookahead token, as both reports show
// it: enabled, or disabled (hidden by a shift, an explicit error or an
// earlier reduction).
struct reduction_line
{
  symbol_number token;
  rule const *r;
  bool enabled;
};

// The reduction lines of S in report order: tokens ascending, each one's
// reductions in order, a default reduction's line only where a later
// reduction on the token is disabled ("$default" covers the rest).  None
// when S has no lookahead sets.  The array lives until the next call or
// reduction_lines_free.
reduction_line const *reduction_lines (state const *s, bitset no_reduce,
                                       rule const *default_rule,
                                       size_t *nlines);
void reduction_lines_free (void);
