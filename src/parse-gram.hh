// The grammar-file parser's interface: the token codes the scanner
// returns, the semantic value and location types they carry, and the
// entry point the reader calls once per run.
#pragma once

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

// Token codes; the comment is the name the parser shows in messages.
enum gram_tokentype
{
  GRAM_EOF = 0,                           // end of file
  GRAM_STRING = 258,                      // string
  GRAM_PERCENT_TOKEN = 259,               // %token
  GRAM_PERCENT_NTERM = 260,               // %nterm
  GRAM_PERCENT_TYPE = 261,                // %type
  GRAM_PERCENT_DESTRUCTOR = 262,          // %destructor
  GRAM_PERCENT_PRINTER = 263,             // %printer
  GRAM_PERCENT_LEFT = 264,                // %left
  GRAM_PERCENT_RIGHT = 265,               // %right
  GRAM_PERCENT_NONASSOC = 266,            // %nonassoc
  GRAM_PERCENT_PRECEDENCE = 267,          // %precedence
  GRAM_PERCENT_PREC = 268,                // %prec
  GRAM_PERCENT_DPREC = 269,               // %dprec
  GRAM_PERCENT_MERGE = 270,               // %merge
  GRAM_PERCENT_CODE = 271,                // %code
  GRAM_PERCENT_DEFAULT_PREC = 272,        // %default-prec
  GRAM_PERCENT_DEFINE = 273,              // %define
  GRAM_PERCENT_DEFINES = 274,             // %defines
  GRAM_PERCENT_ERROR_VERBOSE = 275,       // %error-verbose
  GRAM_PERCENT_EXPECT = 276,              // %expect
  GRAM_PERCENT_EXPECT_RR = 277,           // %expect-rr
  GRAM_PERCENT_FLAG = 278,                // %<flag>
  GRAM_PERCENT_FILE_PREFIX = 279,         // %file-prefix
  GRAM_PERCENT_GLR_PARSER = 280,          // %glr-parser
  GRAM_PERCENT_INITIAL_ACTION = 281,      // %initial-action
  GRAM_PERCENT_LANGUAGE = 282,            // %language
  GRAM_PERCENT_NAME_PREFIX = 283,         // %name-prefix
  GRAM_PERCENT_NO_DEFAULT_PREC = 284,     // %no-default-prec
  GRAM_PERCENT_NO_LINES = 285,            // %no-lines
  GRAM_PERCENT_NONDETERMINISTIC_PARSER = 286, // %nondeterministic-parser
  GRAM_PERCENT_OUTPUT = 287,              // %output
  GRAM_PERCENT_REQUIRE = 288,             // %require
  GRAM_PERCENT_SKELETON = 289,            // %skeleton
  GRAM_PERCENT_START = 290,               // %start
  GRAM_PERCENT_TOKEN_TABLE = 291,         // %token-table
  GRAM_PERCENT_VERBOSE = 292,             // %verbose
  GRAM_PERCENT_YACC = 293,                // %yacc
  GRAM_BRACED_CODE = 294,                 // {...}
  GRAM_BRACED_PREDICATE = 295,            // %?{...}
  GRAM_BRACKETED_ID = 296,                // [identifier]
  GRAM_CHAR = 297,                        // char
  GRAM_EPILOGUE = 298,                    // epilogue
  GRAM_EQUAL = 299,                       // =
  GRAM_ID = 300,                          // identifier
  GRAM_ID_COLON = 301,                    // identifier:
  GRAM_PERCENT_PERCENT = 302,             // %%
  GRAM_PIPE = 303,                        // |
  GRAM_PROLOGUE = 304,                    // %{...%}
  GRAM_SEMICOLON = 305,                   // ;
  GRAM_TAG = 306,                         // <tag>
  GRAM_TAG_ANY = 307,                     // <*>
  GRAM_TAG_NONE = 308,                    // <>
  GRAM_INT = 309,                         // integer
  GRAM_PERCENT_PARAM = 310,               // %param
  GRAM_PERCENT_UNION = 311,               // %union
  GRAM_PERCENT_EMPTY = 312                // %empty
};

// The value of a token or of a parser symbol.  The scanner fills only
// character, code (every text-valued token, "string" included), uniqstr,
// integer and param; the rest serve the parser's nonterminals.
union GRAM_STYPE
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
};

typedef location GRAM_LTYPE;

// When non-zero, the parser traces its work on stderr (trace key
// "parse"); set by the reader.
extern int gram_debug;

// Parse the whole grammar file from gram_in.  0 when accepted, 1 after a
// syntax error it did not recover from, 2 when its stack overflowed.
// Errors are known through complaint_status; the result is informative.
int gram_parse (void);

// Report a syntax error MSG at LOC.
void gram_error (const location *loc, const char *msg);

// The display name of token code TYPE ("$undefined" above 312).
const char *token_name (int type);
