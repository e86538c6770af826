// Grammar symbols and semantic type tags: creation on first use, the
// declaration setters with their redeclaration diagnostics, the
// definedness checks, packing into `symbols` and `token_translations`,
// and the tracking of which precedence declarations decided conflicts.
#pragma once

#include <climits>
#include <cstdio>

#include "assoc.hh"
#include "location.hh"
#include "scan-code.hh"
#include "uniqstr.hh"

enum symbol_class
{
  unknown_sym,
  token_sym,
  nterm_sym
};

typedef int symbol_number;
#define SYMBOL_NUMBER_MAXIMUM INT_MAX

// How far a symbol or type tag has been declared; the order matters.
enum status
{
  undeclared,   // only created
  used,         // named only in a %destructor or %printer list
  needed,       // occurs in a right-hand side
  declared      // declared as a token or nonterminal
};

// Index of the code slots of symbols and type tags.
enum code_props_type
{
  destructor = 0,
  printer = 1
};
enum { CODE_PROPS_SIZE = 2 };

#define NUMBER_UNDEFINED (-1)
// On the identifier half of an identifier/string-literal pair; the
// string half holds the user number.
#define USER_NUMBER_HAS_STRING_ALIAS (-9991)

struct symbol
{
  uniqstr tag;                 // as written: literals keep their quotes
  // Read and set at every occurrence in a rule: next to the tag, in the
  // record's first cache line.
  symbol_class class_;         // `class` is reserved in C++
  ::status status;
  ::location location;         // first use, never updated
  uniqstr type_name;           // null when none
  ::location type_location;
  code_props props[CODE_PROPS_SIZE];
  symbol_number number;        // NUMBER_UNDEFINED until classified
  ::location prec_location;
  int prec;                    // 0 for none
  ::assoc assoc;
  int user_token_number;       // -1 while none is given
  symbol *alias;               // other half of an identifier/string pair
};

struct semantic_type
{
  uniqstr tag;                 // "*" for <*>, "" for <>
  ::location location;         // first use; empty when made without one
  ::status status;             // only `declared` matters
  code_props props[CODE_PROPS_SIZE];
};

// The packed symbol table, indexed by symbol number; filled by
// symbols_pack, freed by symbols_free.
extern symbol **symbols;
extern int nsyms;
extern int ntokens;
extern int nvars;
// User token number -> symbol number; filled by symbols_pack, freed by
// grammar_free.
extern symbol_number *token_translations;
extern int max_user_token_number;

// The special symbols; set by the reader and the setters.
extern symbol *errtoken;
extern symbol *undeftoken;
extern symbol *endtoken;
extern symbol *accept;
extern symbol *startsymbol;
extern location startsymbol_location;

// Creation and lookup.
void symbols_new (void);
symbol *symbol_get (const char *key, location loc);
symbol *symbol_from_uniqstr (uniqstr key, location loc);
// LOC may be null: the empty location.
semantic_type *semantic_type_get (const char *key, const location *loc);
semantic_type *semantic_type_from_uniqstr (uniqstr key, const location *loc);
// A new mid-rule nonterminal "$@N".
symbol *dummy_symbol_get (location loc);
bool symbol_is_dummy (const symbol *sym);

// Setters; LOC is the location of the declaration being processed.
void symbol_type_set (symbol *sym, uniqstr type_name, location loc);
void symbol_code_props_set (symbol *sym, code_props_type kind,
                            const code_props *code);
void semantic_type_code_props_set (semantic_type *type, code_props_type kind,
                                   const code_props *code);
void symbol_precedence_set (symbol *sym, int prec, assoc a, location loc);
void symbol_class_set (symbol *sym, symbol_class c, location loc,
                       bool declaring);
void symbol_user_token_number_set (symbol *sym, int n, location loc);
void symbol_make_alias (symbol *sym, symbol *str, location loc);

// "%destructor" or "%printer".
const char *code_props_type_string (code_props_type kind);

// The %destructor or %printer in force for SYM: its own, its type's, or
// the <*>/<> default; `code_props_none` when there is none.
const code_props *symbol_code_props_get (symbol *sym, code_props_type kind);
// The identifier that names SYM's token in generated code, or null.
uniqstr symbol_id_get (const symbol *sym);
bool is_identifier (uniqstr s);

void symbols_check_defined (void);
void symbols_pack (void);
void symbols_free (void);

void symbol_print (const symbol *s, FILE *f);

// Precedence-use tracking, fed by conflict resolution.
typedef int graphid;

struct symgraphlink
{
  graphid id;
  symgraphlink *next;
};

struct symgraph
{
  graphid id;             // the symbol number
  symgraphlink *succ;     // symbols this one's precedence beat
  symgraphlink *pred;     // symbols whose precedence beat this one
};

// One flag per symbol number: took part in a decision by associativity.
// Made by the first register_assoc, freed by print_precedence_warnings.
extern bool *used_assoc;

void register_precedence (graphid first, graphid snd);
void register_assoc (graphid i, graphid j);
void print_precedence_warnings (void);
