// Action-code translator: makes user code safe for m4 and, in actions,
// rewrites value and location references into g4_ macro calls, resolving
// named references.  Also owns the code_props record and its constructors.
#pragma once

#include "location.hh"

struct symbol_list;
struct named_ref;

enum code_props_kind
{
  CODE_PROPS_NONE = 0,
  CODE_PROPS_PLAIN = 1,          // prologue, epilogue, %code, %union, ...
  CODE_PROPS_SYMBOL_ACTION = 2,  // %destructor, %printer, %initial-action
  CODE_PROPS_RULE_ACTION = 3     // a rule action or predicate
};

// One piece of user code with its location and what the translator found.
// The "::" on field types keeps a field from changing the meaning of the
// type name it shares inside the struct.
struct code_props
{
  code_props_kind kind;
  const char *code;        // raw text, replaced by its translation; not owned
  ::location location;    // where the code starts
  bool is_value_used;      // action uses $$ / this rhs symbol's value is used
  bool is_predicate;
  bool is_used;            // some symbol has this %destructor/%printer in force
  symbol_list *rule;       // rule action: the rule's left-hand-side node
  ::named_ref *named_ref;  // rule action: its bracketed name
};

// Every field zero or null.
extern const code_props code_props_none;

void code_props_none_init (code_props *self);
void code_props_plain_init (code_props *self, const char *code,
                            location code_loc);
void code_props_symbol_action_init (code_props *self, const char *code,
                                    location code_loc);
void code_props_rule_action_init (code_props *self, const char *code,
                                  location code_loc, symbol_list *rule,
                                  named_ref *name, bool is_predicate);

// Replace SELF->code by its translation (nothing for CODE_PROPS_NONE).
void code_props_translate_code (code_props *self);

// Release the last translation (and anything after it) from the store.
void code_scanner_last_string_free (void);

// Release the translator's store and tables; once, at the end of the run.
void code_scanner_free (void);

// Largest 1 - N over every $N of rule actions; filled by the translator,
// read by the output stage.
extern int max_left_semantic_context;
