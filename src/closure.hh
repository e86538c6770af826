// LR(0) closure of a kernel of items, through the precomputed set of rules
// each nonterminal brings into a closure (FDERIVES).
#pragma once

#include <cstddef>

#include "gram.hh"

// The result of the last closure call: ascending items.  Allocated by
// new_closure, released by free_closure.
extern item_number *itemset;
extern size_t nitemset;

// Room for N items in itemset, and FDERIVES; needs derives.
void new_closure (unsigned n);

// The closure of the ascending kernel CORE of N items, into itemset.
void closure (const item_number *core, size_t n);

void free_closure (void);
