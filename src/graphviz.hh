// DOT statements for the graph of the automaton: the header and footer,
// state nodes, transition edges and the diamonds of the reductions.
#pragma once

#include <cstdio>

struct state;
struct reductions;

// The header comment, "digraph" with the grammar file's name, and the
// default node and edge attributes.
void start_graph (FILE *fout);

// Node ID with LABEL, which must already be escaped for a DOT string.
void output_node (int id, char const *label, FILE *fout);

// An edge from SOURCE to DESTINATION in STYLE, labelled LABEL (quoted
// here) unless LABEL is null.
void output_edge (int source, int destination, char const *label,
                  char const *style, FILE *fout);

// The reduction edges and diamonds of state S, whose reductions are REDS.
void output_red (state const *s, reductions const *reds, FILE *fout);

void finish_graph (FILE *fout);

// S as the contents of a C string literal, without the quotes: text fit
// for a DOT label.  Lives in quoting slot 2 until that slot's next use.
char const *escape (char const *s);
