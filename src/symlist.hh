// Linked lists of symbol and type-tag nodes: the operand lists of
// declarations, and the chain of rules that the rule builder assembles
// (left-hand side, right-hand-side nodes, a null-symbol end marker).
#pragma once

#include <cstdio>

#include "location.hh"
#include "named-ref.hh"
#include "scan-code.hh"
#include "symtab.hh"

enum symbol_list_content
{
  SYMLIST_SYMBOL = 0,
  SYMLIST_TYPE = 1
};

// A rule's %prec, %empty, %dprec and %merge, made by the first of them
// that the rule has: most rules have none.
struct rule_directives
{
  symbol *ruleprec;            // the %prec symbol
  ::location ruleprec_location;  // where that %prec named it
  ::location percent_empty_loc;  // null file when no %empty
  int dprec;
  ::location dprec_location;
  int merger;                  // 1-based %merge function, 0 for none
  ::location merger_declaration_location;
};

// Every field empty: the directives of a rule that has none.
extern const rule_directives rule_directives_none;

// What belongs to a whole rule: only a rule's left-hand-side node has
// one, so that the far more numerous other nodes stay small.
struct rule_attributes
{
  ::location sym_loc;          // where the left-hand side was written

  // On the left-hand-side node of a mid-rule rule: the parent's
  // left-hand-side node, the 1-based position of the mid-rule symbol in
  // the parent's right-hand side, and the parent's node at that position,
  // reached without a walk along the parent's right-hand side.
  symbol_list *midrule_parent_rule;
  int midrule_parent_rhs_index;
  symbol_list *midrule_parent_node;

  code_props action_props;     // its named_ref is owned by the node
  rule_directives *directives; // owned; null when the rule has none
};

struct symbol_list
{
  symbol_list_content content_type;
  // On a right-hand-side node: the action uses this symbol's value.
  bool is_value_used;
  union
  {
    symbol *sym;               // null in a rule end marker
    semantic_type *sem_type;   // private record owned by the node
  } content;
  // Where the symbol was written; for a rule's left-hand-side node, the
  // whole rule once it is ended (the symbol's own place is then
  // symbol_list_sym_loc's).
  ::location location;
  ::named_ref *named_ref;      // owned by the node; null when none

  // On the node of a mid-rule symbol in its parent rule: the mid-rule
  // rule's left-hand-side node.
  symbol_list *midrule;

  // On a rule's left-hand-side node, owned by it; null on other nodes.
  rule_attributes *attrs;

  symbol_list *next;
};

symbol_list *symbol_list_sym_new (symbol *sym, location loc);
// A symbol node that heads a rule: its rule attributes all empty.
symbol_list *symbol_list_rule_new (symbol *lhs, location loc);
// Where the symbol of NODE was written.
location symbol_list_sym_loc (const symbol_list *node);
// The directives of the rule headed by NODE (rule_directives_none when it
// has none), and the same made writable.
const rule_directives *symbol_list_directives (const symbol_list *node);
rule_directives *symbol_list_directives_get (symbol_list *node);
symbol_list *symbol_list_type_new (uniqstr type_name, location loc);
// Append NODE to LIST; returns the head.
symbol_list *symbol_list_append (symbol_list *list, symbol_list *node);
symbol_list *symbol_list_prepend (symbol_list *list, symbol_list *node);
// Frees the nodes, their named references and private type records.
void symbol_list_free (symbol_list *list);
// Nodes from L up to the first end marker.
int symbol_list_length (const symbol_list *l);
// Node N of the rule whose left-hand-side node is L (0 is L itself).
symbol_list *symbol_list_n_get (symbol_list *l, int n);
// The type name of the symbol of node N; "invalid $ value" when absent.
uniqstr symbol_list_n_type_name_get (symbol_list *l, location loc, int n);
bool symbol_list_null (const symbol_list *node);
void symbol_list_code_props_set (symbol_list *node, code_props_type kind,
                                 const code_props *code);
void symbol_list_syms_print (const symbol_list *l, FILE *f);
