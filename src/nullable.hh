// Which nonterminals derive the empty string, computed once after the
// reduction.
#pragma once

#include "gram.hh"

// Index nonterminal - ntokens.  Built by nullable_compute, released by
// nullable_free.
extern bool *nullable;

void nullable_compute (void);
void nullable_free (void);
