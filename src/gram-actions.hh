// The bodies of the grammar-file parser's actions, which parse-gram.y
// calls, together with the state the actions keep between reductions and
// the location rule.
#pragma once

#include "location.hh"
#include "named-ref.hh"
#include "parse-gram.hh"
#include "symlist.hh"
#include "symtab.hh"
#include "uniqstr.hh"

// The numbers given by %expect and %expect-rr, -1 when not given; set by
// the grammar parser, read by conflict counting.
extern int expected_sr_conflicts;
extern int expected_rr_conflicts;

// The location of a nonterminal from the locations RHS[1..N] of its
// right-hand side (RHS[0] is the symbol below it on the stack).
location lloc_default (const location *rhs, int n);

// %require: exit with status 63 when VERSION is newer than ours.
void version_check (const location *loc, const char *version);
// Split one braced %param-family declaration DECL into the parameter
// lists TYPE names; releases the token text.
void add_param (param_type type, char *decl, location loc);
// Translate CODE as plain code or as a symbol action; releases the raw
// token text.  The result lives until code_scanner_last_string_free.
const char *translate_code (char *code, location loc, bool plain);
const char *translate_code_braceless (char *code, location loc);
// Drop the last character of CODE and return the text after the first.
char *strip_braces (char *code);
// The symbol name of the character literal C ("'a'", "'\\n'", ...).
const char *char_name (char c);
// The left-hand side of the rules being read; releases the previous REF.
void current_lhs (symbol *sym, location loc, named_ref *ref);

// One function per rule whose action is more than a call or two; the
// comment names the rule's shape.

// prologue_declaration: "%{...%}"
void gram_prologue_grow (char *code, location loc);
// prologue_declaration: "%defines" "string"
void gram_defines_file_set (const char *file);
// prologue_declaration: "%initial-action" "{...}"
void gram_initial_action_grow (char *code, location loc);
// $@1 before params, and the end of "%param" $@1 params
void gram_param_begin (param_type type);
void gram_param_end (void);
// params: ... "{...}"
void gram_param_add (char *decl, location loc);
// prologue_declaration: "%skeleton" "string"
void gram_skeleton_set (const char *name, location loc);
// grammar_declaration: code_props_type "{...}" generic_symlist
void gram_code_props_declare (code_props_type kind, char *code,
                              location code_loc, symbol_list *syms);
// grammar_declaration: "%code" "{...}"
void gram_code_grow (char *code, location loc);
// grammar_declaration: "%code" "identifier" "{...}"
void gram_code_qualified_grow (uniqstr qualifier, location qualifier_loc,
                               char *code, location code_loc);
// grammar_declaration: "%union" union_name "{...}"
void gram_union_grow (char *code, location loc);
// $@2, $@3 before symbol_defs.1, and the end of those declarations
void gram_symbol_declaration_begin (symbol_class c);
void gram_symbol_declaration_end (void);
// symbol_declaration: "%type" "<tag>" symbols.1
void gram_type_declare (uniqstr tag, location tag_loc, symbol_list *syms);
// precedence_declaration: precedence_declarator tag.opt symbols.prec
void gram_precedence_declare (assoc a, location assoc_loc,
                              location tag_loc, symbol_list *syms);
// tag.opt (TAG null when empty) and symbol_def: "<tag>"
void gram_current_type_set (uniqstr tag);
// symbol_def: id ..., the part common to its four forms
void gram_symbol_def (symbol *id, location id_loc);
// rhs: empty -- every alternative starts its own rule
void gram_rule_begin (void);
// id: "char"
symbol *gram_char_symbol (unsigned char c, location loc);
// string_as_id: "string"
symbol *gram_string_symbol (const char *s, location loc);
// epilogue.opt: "%%" "epilogue"
void gram_epilogue_grow (char *code, location loc);
