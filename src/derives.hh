// Per nonterminal, the list of its rules, built once after the reduction.
#pragma once

#include "gram.hh"

// Index nonterminal - ntokens: a null-terminated list of its rules in
// ascending number.  Built by derives_compute, released by derives_free.
extern rule ***derives;

void derives_compute (void);
void derives_free (void);
