/* The grammar of gorsk's grammar files, with its actions.  gorsk compiles
   it into src/parse-gram.cc and src/parse-gram.hh, which are committed so
   that a fresh tree builds without an earlier gorsk; `make regen` remakes
   them.  The bodies of the actions live in gram-actions.cc.  */

%define api.prefix {gram_}
%define api.header.include {"parse-gram.hh"}
%define api.token.prefix {GRAM_}
%define api.pure full
%define locations
%define api.location.type {location}
%define parse.error verbose
%define parse.lac full
%define parse.trace
%expect 0

%code top
{
// Generated file, do not edit.  `make regen` remakes it and parse-gram.hh
// from the source root with
//   build/gorsk -o src/parse-gram.cc --defines=src/parse-gram.hh src/parse-gram.y
}

%code requires
{
// Generated file, do not edit; `make regen` remakes it with parse-gram.cc.
#include "assoc.hh"
#include "location.hh"
#include "muscle-tab.hh"
#include "named-ref.hh"
#include "symlist.hh"
#include "symtab.hh"
#include "uniqstr.hh"

// Which parameter lists a %param family directive feeds (a bit set).
enum param_type
{
  param_none = 0,
  param_lex = 1 << 0,
  param_parse = 1 << 1,
  param_both = param_lex | param_parse
};
}

%code provides
{
// Report a syntax error MSG at LOC.
void gram_error (const location *loc, const char *msg);
// The display name of token code TYPE ("$undefined" above 312).
const char *token_name (int type);
}

%code
{
#include "system.hh"

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram-actions.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "scan-code.hh"
#include "scan-gram.hh"

// gorsk is always built with gettext, so its parser takes its messages
// from the runtime catalogue without waiting for YYENABLE_NLS.
#define YY_(Msgid) dgettext ("gorsk-runtime", Msgid)
#define YYLLOC_DEFAULT(Current, Rhs, N) (Current) = lloc_default (Rhs, N)
#define YY_LOCATION_PRINT(File, Loc) location_print (Loc, File)
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
}

%initial-action
{
  boundary_set (&@$.start, current_file, 1, 1);
  @$.end = @$.start;
}

%union
{
  unsigned char character;
  char *code;
  ::uniqstr uniqstr;
  int integer;
  ::symbol *symbol;
  ::assoc assoc;
  symbol_list *list;
  ::named_ref *named_ref;
  param_type param;
  ::code_props_type code_type;
  struct
  {
    const char *chars;
    muscle_kind kind;
  } value;
}

%token EOF 0 "end of file"
%token <code> STRING "string"
%token PERCENT_TOKEN "%token"
%token PERCENT_NTERM "%nterm"
%token PERCENT_TYPE "%type"
%token PERCENT_DESTRUCTOR "%destructor"
%token PERCENT_PRINTER "%printer"
%token PERCENT_LEFT "%left"
%token PERCENT_RIGHT "%right"
%token PERCENT_NONASSOC "%nonassoc"
%token PERCENT_PRECEDENCE "%precedence"
%token PERCENT_PREC "%prec"
%token PERCENT_DPREC "%dprec"
%token PERCENT_MERGE "%merge"
%token PERCENT_CODE "%code"
%token PERCENT_DEFAULT_PREC "%default-prec"
%token PERCENT_DEFINE "%define"
%token PERCENT_DEFINES "%defines"
%token PERCENT_ERROR_VERBOSE "%error-verbose"
%token PERCENT_EXPECT "%expect"
%token PERCENT_EXPECT_RR "%expect-rr"
%token <uniqstr> PERCENT_FLAG "%<flag>"
%token PERCENT_FILE_PREFIX "%file-prefix"
%token PERCENT_GLR_PARSER "%glr-parser"
%token PERCENT_INITIAL_ACTION "%initial-action"
%token PERCENT_LANGUAGE "%language"
%token PERCENT_NAME_PREFIX "%name-prefix"
%token PERCENT_NO_DEFAULT_PREC "%no-default-prec"
%token PERCENT_NO_LINES "%no-lines"
%token PERCENT_NONDETERMINISTIC_PARSER "%nondeterministic-parser"
%token PERCENT_OUTPUT "%output"
%token PERCENT_REQUIRE "%require"
%token PERCENT_SKELETON "%skeleton"
%token PERCENT_START "%start"
%token PERCENT_TOKEN_TABLE "%token-table"
%token PERCENT_VERBOSE "%verbose"
%token PERCENT_YACC "%yacc"
%token <code> BRACED_CODE "{...}"
%token <code> BRACED_PREDICATE "%?{...}"
%token <uniqstr> BRACKETED_ID "[identifier]"
%token <character> CHAR "char"
%token <code> EPILOGUE "epilogue"
%token EQUAL "="
%token <uniqstr> ID "identifier"
%token <uniqstr> ID_COLON "identifier:"
%token PERCENT_PERCENT "%%"
%token PIPE "|"
%token <code> PROLOGUE "%{...%}"
%token SEMICOLON ";"
%token <uniqstr> TAG "<tag>"
%token TAG_ANY "<*>"
%token TAG_NONE "<>"
%token <integer> INT "integer"
%token <param> PERCENT_PARAM "%param"
%token PERCENT_UNION "%union"
%token PERCENT_EMPTY "%empty"

%type <code_type> code_props_type
%type <assoc> precedence_declarator
%type <list> symbols.prec symbols.1 generic_symlist generic_symlist_item
%type <symbol> symbol.prec id id_colon symbol string_as_id
%type <uniqstr> tag variable
%type <named_ref> named_ref.opt
%type <value> value

%printer { fputs (quotearg_style (c_quoting_style, $$), yyo); } "string"
%printer { fprintf (yyo, "%%%s", $$); } "%<flag>"
%printer { fprintf (yyo, "{\n%s\n}", $$); }
  "{...}" "%?{...}" "%{...%}" "epilogue"
%printer { fprintf (yyo, "[%s]", $$); } "[identifier]"
%printer { fputs (char_name ($$), yyo); } "char"
%printer { fputs ($$, yyo); } "identifier" variable
%printer { fprintf (yyo, "%s:", $$); } "identifier:"
%printer { fprintf (yyo, "<%s>", $$); } "<tag>" tag
%printer { fprintf (yyo, "%d", $$); } "integer"
%printer
{
  fputs ($$ == param_lex ? "%lex-param"
         : $$ == param_parse ? "%parse-param" : "%param", yyo);
} "%param"
%printer
{
  fputs ($$ == destructor ? "%destructor" : "%printer", yyo);
} code_props_type
%printer { fputs ($$->tag, yyo); } symbol.prec id symbol string_as_id
%printer { fprintf (yyo, "%s:", $$->tag); } id_colon
%printer
{
  switch ($$.kind)
    {
    case muscle_code: fprintf (yyo, "{%s}", $$.chars); break;
    case muscle_keyword: fputs ($$.chars, yyo); break;
    case muscle_string: fprintf (yyo, "\"%s\"", $$.chars); break;
    }
} value

// Lists popped by error recovery are released; every other value is
// owned elsewhere (the scanner's store, the interned strings, the symbol
// table) or handed over at once.
%destructor { symbol_list_free ($$); } <list>

%%

input:
  prologue_declarations "%%" grammar epilogue.opt
;


// The declarations section, before the first "%%".

prologue_declarations:
  %empty
| prologue_declarations prologue_declaration
;

prologue_declaration:
  grammar_declaration
| "%{...%}"           { gram_prologue_grow ($1, @1); }
| "%<flag>"           { muscle_percent_define_ensure ($1, @1, true); }
| "%define" variable value
    {
      muscle_percent_define_insert ($2, @2, $3.kind, $3.chars,
                                    MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
    }
| "%defines"          { defines_flag = true; }
| "%defines" "string" { gram_defines_file_set ($2); }
| "%error-verbose"
    {
      muscle_percent_define_insert ("parse.error", @1, muscle_keyword,
                                    "verbose",
                                    MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
    }
| "%expect" "integer"     { expected_sr_conflicts = $2; }
| "%expect-rr" "integer"  { expected_rr_conflicts = $2; }
| "%file-prefix" "string" { spec_file_prefix = $2; }
| "%glr-parser"
    {
      nondeterministic_parser = true;
      glr_parser = true;
    }
| "%initial-action" "{...}" { gram_initial_action_grow ($2, @2); }
| "%language" "string"      { language_argmatch ($2, grammar_prio, @1); }
| "%name-prefix" "string"   { spec_name_prefix = $2; }
| "%no-lines"               { no_lines_flag = true; }
| "%nondeterministic-parser" { nondeterministic_parser = true; }
| "%output" "string"        { spec_outfile = $2; }
| "%param" { gram_param_begin ($1); } params { gram_param_end (); }
| "%require" "string"       { version_check (&@2, $2); }
| "%skeleton" "string"      { gram_skeleton_set ($2, @1); }
| "%token-table"            { token_table_flag = true; }
| "%verbose"                { report_flag |= report_states; }
| "%yacc"                   { yacc_flag = true; }
| ";"
;

params:
  params "{...}"  { gram_param_add ($2, @2); }
| "{...}"         { gram_param_add ($1, @1); }
;


// Declarations allowed in both sections.

grammar_declaration:
  precedence_declaration
| symbol_declaration
| "%start" symbol           { grammar_start_symbol_set ($2, @2); }
| code_props_type "{...}" generic_symlist
    { gram_code_props_declare ($1, $2, @2, $3); }
| "%default-prec"           { default_prec = true; }
| "%no-default-prec"        { default_prec = false; }
| "%code" "{...}"           { gram_code_grow ($2, @2); }
| "%code" "identifier" "{...}"
    { gram_code_qualified_grow ($2, @2, $3, @3); }
;

code_props_type:
  "%destructor"  { $$ = destructor; }
| "%printer"     { $$ = printer; }
;


union_name:
  %empty
| "identifier"  { muscle_code_grow ("union_name", $1, @1); }
;

grammar_declaration:
  "%union" union_name "{...}"  { gram_union_grow ($3, @3); }
;


symbol_declaration:
  "%nterm" { gram_symbol_declaration_begin (nterm_sym); } symbol_defs.1
    { gram_symbol_declaration_end (); }
| "%token" { gram_symbol_declaration_begin (token_sym); } symbol_defs.1
    { gram_symbol_declaration_end (); }
| "%type" "<tag>" symbols.1  { gram_type_declare ($2, @2, $3); }
;

precedence_declaration:
  precedence_declarator tag.opt symbols.prec
    { gram_precedence_declare ($1, @1, @2, $3); }
;

precedence_declarator:
  "%left"        { $$ = left_assoc; }
| "%right"       { $$ = right_assoc; }
| "%nonassoc"    { $$ = non_assoc; }
| "%precedence"  { $$ = precedence_assoc; }
;

tag.opt:
  %empty   { gram_current_type_set (NULL); }
| "<tag>"  { gram_current_type_set ($1); }
;

// The operands of a precedence declaration may carry token numbers.
symbols.prec:
  symbol.prec               { $$ = symbol_list_sym_new ($1, @1); }
| symbols.prec symbol.prec
    { $$ = symbol_list_append ($1, symbol_list_sym_new ($2, @2)); }
;

symbol.prec:
  symbol
    {
      $$ = $1;
      symbol_class_set ($1, token_sym, @1, false);
    }
| symbol "integer"
    {
      $$ = $1;
      symbol_user_token_number_set ($1, $2, @2);
      symbol_class_set ($1, token_sym, @1, false);
    }
;

symbols.1:
  symbol            { $$ = symbol_list_sym_new ($1, @1); }
| symbols.1 symbol  { $$ = symbol_list_append ($1, symbol_list_sym_new ($2, @2)); }
;

generic_symlist:
  generic_symlist_item                  { $$ = $1; }
| generic_symlist generic_symlist_item  { $$ = symbol_list_append ($1, $2); }
;

generic_symlist_item:
  symbol  { $$ = symbol_list_sym_new ($1, @1); }
| tag     { $$ = symbol_list_type_new ($1, @1); }
;

tag:
  "<tag>"
| "<*>"  { $$ = uniqstr_new ("*"); }
| "<>"   { $$ = uniqstr_new (""); }
;

// A declared symbol, or a tag that applies to the symbols after it.
symbol_def:
  "<tag>"  { gram_current_type_set ($1); }
| id       { gram_symbol_def ($1, @1); }
| id "integer"
    {
      gram_symbol_def ($1, @1);
      symbol_user_token_number_set ($1, $2, @2);
    }
| id string_as_id
    {
      gram_symbol_def ($1, @1);
      symbol_make_alias ($1, $2, @$);
    }
| id "integer" string_as_id
    {
      gram_symbol_def ($1, @1);
      symbol_user_token_number_set ($1, $2, @2);
      symbol_make_alias ($1, $3, @$);
    }
;

symbol_defs.1:
  symbol_def
| symbol_defs.1 symbol_def
;


// The rules section, between the two "%%".

grammar:
  rules_or_grammar_declaration
| grammar rules_or_grammar_declaration
;

// A declaration among the rules must end with ";"; after a syntax
// error, parsing resumes at the next ";".
rules_or_grammar_declaration:
  rules
| grammar_declaration ";"
| error ";"  { yyerrok; }
;

rules:
  id_colon named_ref.opt { current_lhs ($1, @1, $2); } rhses.1
    { current_lhs (NULL, @1, NULL); }
;

rhses.1:
  rhs                { grammar_current_rule_end (@1); }
| rhses.1 "|" rhs    { grammar_current_rule_end (@3); }
| rhses.1 ";"
;

rhs:
  %empty  { gram_rule_begin (); }
| rhs symbol named_ref.opt
    { grammar_current_rule_symbol_append ($2, @2, $3); }
| rhs "{...}" named_ref.opt
    { grammar_current_rule_action_append ($2, @2, $3, false); }
| rhs "%?{...}"
    { grammar_current_rule_action_append ($2, @2, NULL, true); }
| rhs "%empty"            { grammar_current_rule_empty_set (@2); }
| rhs "%prec" symbol      { grammar_current_rule_prec_set ($3, @3); }
| rhs "%dprec" "integer"  { grammar_current_rule_dprec_set ($3, @3); }
| rhs "%merge" "<tag>"    { grammar_current_rule_merge_set ($3, @3); }
;

named_ref.opt:
  %empty          { $$ = NULL; }
| "[identifier]"  { $$ = named_ref_new ($1, @1); }
;


// The name and value of a %define.

variable:
  "identifier"
| "string"  { $$ = uniqstr_new ($1); }
;

value:
  %empty        { $$.kind = muscle_keyword; $$.chars = ""; }
| "identifier"  { $$.kind = muscle_keyword; $$.chars = $1; }
| "string"      { $$.kind = muscle_string;  $$.chars = $1; }
| "{...}"       { $$.kind = muscle_code;    $$.chars = strip_braces ($1); }
;


// The scanner gives names as interned strings; these rules turn them
// into grammar symbols.

id:
  "identifier"  { $$ = symbol_from_uniqstr ($1, @1); }
| "char"        { $$ = gram_char_symbol ($1, @1); }
;

id_colon:
  "identifier:"  { $$ = symbol_from_uniqstr ($1, @1); }
;


symbol:
  id
| string_as_id
;

// A string literal names the symbol spelt with its double quotes.
string_as_id:
  "string"  { $$ = gram_string_symbol ($1, @1); }
;

epilogue.opt:
  %empty
| "%%" "epilogue"  { gram_epilogue_grow ($2, @2); }
;

%%

void
gram_error (const location *loc, const char *msg)
{
  complain (loc, complaint, "%s", msg);
}

const char *
token_name (int type)
{
  return yytname[YYTRANSLATE (type)];
}
