// Parse-table packing: turns the solved automaton into the default
// reductions, default gotos and the comb-packed base/table/check arrays
// (with the conflict lists of a nondeterministic parser) that the skeleton
// prints.  Owns every exported table from tables_generate to tables_free.
#pragma once

#include <climits>
#include <cstdint>

#include "gram.hh"
#include "state.hh"

// One entry of a state's action row: 0 none, v > 0 shift to state v,
// v < 0 reduce by rule -1 - v, ACTION_NUMBER_MINIMUM an explicit error.
typedef int32_t action_number;
#define ACTION_NUMBER_MINIMUM INT32_MIN

// Element of base, table and check.
typedef int32_t base_number;
#define BASE_MAXIMUM INT32_MAX
#define BASE_MINIMUM INT32_MIN

// A row (state) or column (nonterminal) to pack: state s is vector s,
// nonterminal n is vector nstates + n - ntokens.
typedef int vector_number;

// Number of vectors: nstates + nvars.  Set by tables_generate.
extern int nvectors;

// The exported tables; made by tables_generate, released by tables_free.
extern rule_number *yydefact;      // per state: default rule + 1, 0 none
extern state_number *yydefgoto;    // per nonterminal - ntokens; -1 none
extern base_number *base;          // per vector: offset into table
extern base_number base_ninf;      // base of a vector without entries
extern base_number *table;         // slots 0 to high
extern base_number *check;         // key owning each slot, -1 when free
extern base_number table_ninf;     // explicit error in table
extern unsigned *conflict_table;   // per slot: start in conflict_list
extern unsigned *conflict_list;    // runs of rule + 1, each ended by 0
extern int conflict_list_cnt;      // slots of conflict_list in use
extern int high;                   // highest slot of table in use

// Build every table above from states, the goto map and the
// lr.default-reduction variable; frees the goto map.  For a deterministic
// parser, also sets the `useful` flag of exactly the rules some action
// reduces.  RELEASE, when given, is called once the rows and columns are
// taken from the automaton, before the packing makes its arrays, for
// what only they read; RELEASE_BELOW, when given, with each state number
// S as the rows reach it, for what only the rows of the states below S
// read.
void tables_generate (void (*release) (void) = nullptr,
                      void (*release_below) (state_number) = nullptr);

void tables_free (void);

// How the packer looks for each vector's base.  Every method gives the
// same tables: best tests the widest blocks the processor can at once;
// plain tries one base after the other; the block widths fall back to
// narrower blocks the processor lacks.  For the tests.
enum tables_search_method
{
  tables_search_best,
  tables_search_plain,
  tables_search_64,
  tables_search_256,
  tables_search_512
};
extern tables_search_method tables_search;
