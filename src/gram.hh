// The packed grammar: `rules` and `ritem` built by packgram from the rule
// chain, item-number conversions, usefulness predicates, the rule
// printers (text and XML), the trace dumps and the release of the grammar.
#pragma once

#include <climits>
#include <cstdio>

#include "location.hh"
#include "symtab.hh"

// An element of ritem: a symbol number, or -1 - rule number ending a rule.
typedef int item_number;
#define ITEM_NUMBER_MAX INT_MAX
typedef int rule_number;
#define RULE_NUMBER_MAX INT_MAX

// Every right-hand side back to back, each followed by its end item;
// ritem[-1] is 0.  Filled by packgram, freed by grammar_free.
extern item_number *ritem;
extern unsigned int nritems;

inline item_number
symbol_number_as_item_number (symbol_number s)
{
  return s;
}

inline symbol_number
item_number_as_symbol_number (item_number i)
{
  return i;
}

inline bool
item_number_is_symbol_number (item_number i)
{
  return i >= 0;
}

inline item_number
rule_number_as_item_number (rule_number r)
{
  return -1 - r;
}

inline rule_number
item_number_as_rule_number (item_number i)
{
  return -1 - i;
}

inline bool
item_number_is_rule_number (item_number i)
{
  return i < 0;
}

struct rule
{
  rule_number user_number;     // number as packed, never changed
  rule_number number;          // current number (the reduction renumbers)
  symbol *lhs;
  item_number *rhs;            // first item of the right-hand side in ritem
  symbol *prec;                // gives precedence and associativity; or null
  int dprec;
  int merger;
  symbol *precsym;             // named by %prec, or null
  ::location location;
  bool useful;
  bool is_predicate;
  const char *action;          // translated; null when none
  ::location action_location;
};

// Indexed by rule number; filled by packgram, freed by grammar_free.
extern rule *rules;
extern rule_number nrules;

typedef bool (*rule_filter) (const rule *);

void packgram (void);

bool rule_useful_in_grammar_p (const rule *r);
bool rule_useless_in_grammar_p (const rule *r);
bool rule_useless_in_parser_p (const rule *r);
size_t rule_rhs_length (const rule *r);
size_t ritem_longest_rhs (void);

void rule_lhs_print (const rule *r, const symbol *previous_lhs, FILE *out);
void rule_rhs_print (const rule *r, FILE *out);
void grammar_rules_partial_print (FILE *out, const char *title,
                                  rule_filter filter);
void grammar_rules_print (FILE *out);

void rule_lhs_print_xml (const rule *r, FILE *out, int level);
void rule_rhs_print_xml (const rule *r, FILE *out, int level);
void grammar_rules_print_xml (FILE *out, int level);

void ritem_print (FILE *out);
void grammar_dump (FILE *out, const char *title);

// MESSAGE is already translated.
void grammar_rules_useless_report (const char *message);

void grammar_free (void);
