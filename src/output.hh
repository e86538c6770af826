// The parser output stage: turns the grammar, the tables and the settings
// into muscles, runs m4 over the definitions and the skeleton, and lets the
// skeleton scanner write the generated files.
#pragma once

// Write the parser; called once by main after the reports.  RELEASE is
// called once the definitions are written, before m4's output is read:
// nothing of the grammar or the automaton may be needed after that.
void output (void (*release) (void));

// Keep what the output reads of the states (their accessing symbols and the
// final state's number), so that the state records can be freed before the
// tables are packed.
void output_states_keep (void);
