// Binary relations over nodes numbered from 0 and the operations the
// lookahead computations run on them: closing a vector of bitsets over a
// relation (the digraph algorithm), transposition and a debug printout.
#pragma once

#include <cstdint>
#include <cstdio>

#include "bitsetv.hh"

typedef uint64_t relation_node;
// Ends every successor list; no node may take this number.
#define RELATION_NODE_END ((relation_node) -1)

// Per node, its successors ended by RELATION_NODE_END, or null for none.
// Each list is its own allocation, and so is the array.
typedef relation_node *relation_nodes;
typedef relation_nodes *relation;

// One line per node: the node, then its successors.
void relation_print (relation r, relation_node size, FILE *out);

// Make row i of *FUNCTION the union of its own bits and those of every row
// reachable from i in R; the members of a cycle end with equal rows.
void relation_digraph (relation r, relation_node size, bitsetv *function);

// Replace *R_ARG (of N nodes) by its transpose and release the old one.
void relation_transpose (relation *R_arg, relation_node n);
