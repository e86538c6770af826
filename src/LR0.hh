// The LR(0) automaton of the reduced grammar: states numbered breadth
// first, with their transitions and reductions, and the final state.
#pragma once

#include "state.hh"

// Fills states, nstates and final_state; needs derives.
void generate_states (void);
