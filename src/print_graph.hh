// The DOT graph of the automaton: walks the states and builds each state's
// label from its items; src/graphviz writes the DOT statements.
#pragma once

// Write the whole graph to spec_graph_file.
void print_graph (void);
