// The lookahead stage of the automaton: reads lr.type and computes the
// lookahead sets and goto tables of the final automaton.
#pragma once

// LALR(1) for "lalr"; IELR(1) and canonical LR(1) are not supported yet.
void ielr (void);
