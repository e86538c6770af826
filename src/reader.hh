// The rule builder that the grammar parser drives (rules, mid-rule
// actions, %prec/%empty/%dprec/%merge, %start, the %merge functions) and
// the reader: stage one of the run, from the grammar file to the packed
// grammar.
#pragma once

#include "location.hh"
#include "named-ref.hh"
#include "symlist.hh"
#include "symtab.hh"
#include "uniqstr.hh"

struct merger_list
{
  merger_list *next;
  uniqstr name;                       // the function named by %merge
  uniqstr type;                       // result type; "" untyped, null unknown
  location type_declaration_location; // the %merge that last set the type
};

// The %merge functions in order of first use, numbered from 1.
// Filled by the rule builder, freed by free_merger_functions.
extern merger_list *merge_functions;

// Rules without %prec take the precedence of their last token; set by
// the grammar parser (%default-prec, %no-default-prec), read by packgram.
extern bool default_prec;
// Set by the grammar parser; read by the code translator and the output.
extern bool union_seen;
extern bool tag_seen;

// Stage one: read grammar_file into the grammar model and the muscles.
void reader (void);

// The symbol tables holding the symbols every grammar has ($accept, error,
// $undefined), with the counts starting over; reader's first step.
void reader_builtin_symbols_new (void);

// Releases what a reading built (the grammar, the scanners, the muscles,
// the interned strings) and puts the counters back as they stand before
// the first reading, so that one process can read grammar after grammar.
void reader_free (void);

// Called by reader after parsing; exposed for tests.
void prepare_percent_define_front_end_variables (void);
void check_and_convert_grammar (void);

// The rule builder, called in source order by the grammar parser.
void grammar_start_symbol_set (symbol *sym, location loc);
void grammar_current_rule_begin (symbol *lhs, location loc,
                                 named_ref *lhs_name);
void grammar_current_rule_symbol_append (symbol *sym, location loc,
                                         named_ref *name);
void grammar_current_rule_action_append (const char *action, location loc,
                                         named_ref *name, bool is_predicate);
void grammar_current_rule_prec_set (symbol *precsym, location loc);
void grammar_current_rule_empty_set (location loc);
void grammar_current_rule_dprec_set (int dprec, location loc);
void grammar_current_rule_merge_set (uniqstr name, location loc);
void grammar_current_rule_end (location loc);

// Checks of one finished rule (R is its left-hand-side node); packgram
// runs it on every rule but rule 0.
void grammar_rule_check (const symbol_list *r);
void record_merge_function_type (int merger, uniqstr type,
                                 location declaration_loc);
void free_merger_functions (void);

// The rule chain, for packgram: the first node (rule 0 once the grammar
// is finished).
extern symbol_list *grammar;
