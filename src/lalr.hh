// LALR(1) lookaheads of the LR(0) automaton: the goto map (every
// nonterminal transition), the Follow set of each goto, the lookahead rows
// of the inconsistent states, and their renumbering and release.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bitsetv.hh"
#include "relation.hh"
#include "state.hh"
#include "symtab.hh"

typedef uint64_t goto_number;
#define GOTO_NUMBER_MAXIMUM ((goto_number) -1)

// Index nonterminal - ntokens: the first goto on that nonterminal; the last
// of the nvars + 1 entries is ngotos.  Filled by set_goto_map, freed by
// tables_generate (or by the IELR pass before it rebuilds them).
extern goto_number *goto_map;
extern goto_number ngotos;
// Per goto, its source and target state; within one nonterminal's range,
// ascending source.  Same owners as goto_map.
extern state_number *from_state;
extern state_number *to_state;

// The Follow set of every goto once lalr returns, null before and after:
// equal sets are stored once, small ones as token lists.  Made by lalr,
// freed by its caller (ielr) with lalr_follows_free.
struct follow_sets;
extern follow_sets *goto_follows;

// DST (ntokens bits) |= the Follow set of goto G.
void lalr_follow_or (bitset dst, goto_number g);

// Release goto_follows; harmless when it is null.
void lalr_follows_free (void);

// The number of lookahead rows, at least 1; set by initialize_LA.
extern size_t nLA;

// The whole LALR(1) computation; requires the LR(0) automaton, derives and
// nullable.
void lalr (void);

// Mark the states that need no lookahead `consistent` and give every other
// state one lookahead row per reduction, from a newly allocated matrix.
void initialize_LA (void);

// Build goto_map, from_state, to_state and ngotos from the transitions.
void set_goto_map (void);

// What the gotos read, whatever comes after them: row g of ROWS (ntokens
// bits) receives the tokens shifted by the target of goto g, and entry g
// of EDGES, which holds EDGE_COUNTS[g] successors, gains after them the
// gotos from that target on nullable nonterminals, in transition order.
// Needs the goto map; for the IELR pass, which runs it after lalr.
void lalr_reads (bitsetv rows, relation edges, int const edge_counts[]);

// The goto on nonterminal SYM from state S0, which must exist.
goto_number map_goto (state_number s0, symbol_number sym);

// After state_remove_unreachable_states: drop the gotos from removed states
// and renumber the others.  OLD_TO_NEW maps to NSTATES_OLD for a removed
// state.
void lalr_update_state_numbers (state_number old_to_new[],
                                state_number nstates_old);

// Detach every state's lookahead rows and release them.
void lalr_free (void);
