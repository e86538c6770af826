// Grammar reduction: finds the nonterminals that derive no sentence, the
// symbols unreachable from the start rule and the rules useless for either
// reason, reports them, and renumbers them behind the useful ones.
#pragma once

#include <cstdio>

#include "gram.hh"
#include "symtab.hh"

// Nonterminals and rules removed; they sit in `symbols` from nsyms on and in
// `rules` from nrules on.  Set by reduce_grammar.
extern symbol_number nuseless_nonterminals;
extern rule_number nuseless_productions;

void reduce_grammar (void);

// The "useless" sections of the text report.
void reduce_output (FILE *out);

// Token I is not reachable in the useful grammar, is not one of the
// special tokens and is no rule's %prec symbol.
bool reduce_token_unused_in_grammar (symbol_number i);
// Nonterminal I was moved behind the useful ones.
bool reduce_nonterminal_useless_in_grammar (symbol_number i);

void reduce_free (void);
