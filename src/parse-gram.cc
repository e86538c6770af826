// Stand-in grammar-file parser, written by hand until gorsk can build its
// own parser from parse-gram.y.  It recognises exactly the language of
// parse-gram.y and performs the same reductions, in the same order, with
// the same values and locations, through the actions of gram-actions.
//
// It is a recursive-descent parser over a one-token lookahead that mimics
// the LALR(1) parser with lookahead correction: a token is read only where
// the LR parser would read it (a state with a shift or with more than one
// reduction), and before any reduction that depends on that token the
// token is checked against the set of tokens that can really follow the
// input read so far.  That set is what the LR parser's correction finds,
// so syntax errors are detected at the same token, before the same
// reductions, and name the same expected tokens.  Recovery follows the
// grammar's only error rule: in the rules section, skip to the next ";".
#include "parse-gram.hh"

#include "system.hh"

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram-actions.hh"
#include "muscle-tab.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "scan-gram.hh"

// Reads tokens one at a time from gram_lex and drives the semantic actions that fill the symbol
// table, the rules, the muscles and the option globals. gram_parse seeds the position and calls
// parse_input, which descends through the parse functions; each passes its result up in a slot and
// signals a syntax error by returning false. A semantic action sits between reduce_begin and
// reduce_end, so that the trace shows its result and the next empty reduction finds its location.
// The lookahead and the top symbol are file-level state shared by these functions, so parses
// cannot be nested. A failure in the declarations ends the parse, while parse_grammar recovers
// from one in the rules section.
int gram_debug = 0;

// Symbol numbers: tokens first (0 end of file, 1 error, 2 $undefined, then
// the token codes 258... in order), then the nonterminals.
enum
{
  S_EOF = 0,
  S_error = 1,
  S_undefined = 2,
  // GRAM_PERCENT_EMPTY has to stay the last token code: its symbol number plus one is the token
  // count, and the nonterminals are numbered on from there. A code of 258 gives 258 - 255 = 3,
  // just after the three fixed symbols.
  NTOKENS = GRAM_PERCENT_EMPTY - 255 + 1,
  N_accept = NTOKENS,
  N_input,
  N_prologue_declarations,
  N_prologue_declaration,
  N_at1,                        // $@1
  N_params,
  N_grammar_declaration,
  N_code_props_type,
  N_union_name,
  N_symbol_declaration,
  N_at2,                        // $@2
  N_at3,                        // $@3
  N_precedence_declaration,
  N_precedence_declarator,
  N_tag_opt,
  N_symbols_prec,
  N_symbol_prec,
  N_symbols_1,
  N_generic_symlist,
  N_generic_symlist_item,
  N_tag,
  N_symbol_def,
  N_symbol_defs_1,
  N_grammar,
  N_rules_or_grammar_declaration,
  N_rules,
  N_at4,                        // $@4
  N_rhses_1,
  N_rhs,
  N_named_ref_opt,
  N_variable,
  N_value,
  N_id,
  N_id_colon,
  N_symbol,
  N_string_as_id,
  N_epilogue_opt,
  NSYMS
};

// Indexed by symbol number, so the order must match the enum above and the token codes. The
// strings are user-visible too: syntax errors and token_name use them, not just the trace.
static const char *const symbol_names[NSYMS] = {
  "end of file", "error", "$undefined", "string", "%token", "%nterm",
  "%type", "%destructor", "%printer", "%left", "%right", "%nonassoc",
  "%precedence", "%prec", "%dprec", "%merge", "%code", "%default-prec",
  "%define", "%defines", "%error-verbose", "%expect", "%expect-rr",
  "%<flag>", "%file-prefix", "%glr-parser", "%initial-action", "%language",
  "%name-prefix", "%no-default-prec", "%no-lines",
  "%nondeterministic-parser", "%output", "%require", "%skeleton", "%start",
  "%token-table", "%verbose", "%yacc", "{...}", "%?{...}", "[identifier]",
  "char", "epilogue", "=", "identifier", "identifier:", "%%", "|",
  "%{...%}", ";", "<tag>", "<*>", "<>", "integer", "%param", "%union",
  "%empty",
  "$accept", "input", "prologue_declarations", "prologue_declaration",
  "$@1", "params", "grammar_declaration", "code_props_type", "union_name",
  "symbol_declaration", "$@2", "$@3", "precedence_declaration",
  "precedence_declarator", "tag.opt", "symbols.prec", "symbol.prec",
  "symbols.1", "generic_symlist", "generic_symlist_item", "tag",
  "symbol_def", "symbol_defs.1", "grammar", "rules_or_grammar_declaration",
  "rules", "$@4", "rhses.1", "rhs", "named_ref.opt", "variable", "value",
  "id", "id_colon", "symbol", "string_as_id", "epilogue.opt",
};

// The left-hand side of each rule, by rule number (rule 0 unused).
static const unsigned char rule_lhs[] = {
  0, N_accept, N_input, N_prologue_declarations, N_prologue_declarations,
  // 5-29
  N_prologue_declaration, N_prologue_declaration, N_prologue_declaration,
  N_prologue_declaration, N_prologue_declaration, N_prologue_declaration,
  N_prologue_declaration, N_prologue_declaration, N_prologue_declaration,
  N_prologue_declaration, N_prologue_declaration, N_prologue_declaration,
  N_prologue_declaration, N_prologue_declaration, N_prologue_declaration,
  N_prologue_declaration, N_prologue_declaration, N_at1,
  N_prologue_declaration, N_prologue_declaration, N_prologue_declaration,
  N_prologue_declaration, N_prologue_declaration, N_prologue_declaration,
  N_prologue_declaration,
  // 30-39
  N_params, N_params, N_grammar_declaration, N_grammar_declaration,
  N_grammar_declaration, N_grammar_declaration, N_grammar_declaration,
  N_grammar_declaration, N_grammar_declaration, N_grammar_declaration,
  // 40-49
  N_code_props_type, N_code_props_type, N_union_name, N_union_name,
  N_grammar_declaration, N_at2, N_symbol_declaration, N_at3,
  N_symbol_declaration, N_symbol_declaration,
  // 50-59
  N_precedence_declaration, N_precedence_declarator,
  N_precedence_declarator, N_precedence_declarator,
  N_precedence_declarator, N_tag_opt, N_tag_opt, N_symbols_prec,
  N_symbols_prec, N_symbol_prec,
  // 60-69
  N_symbol_prec, N_symbols_1, N_symbols_1, N_generic_symlist,
  N_generic_symlist, N_generic_symlist_item, N_generic_symlist_item, N_tag,
  N_tag, N_tag,
  // 70-79
  N_symbol_def, N_symbol_def, N_symbol_def, N_symbol_def, N_symbol_def,
  N_symbol_defs_1, N_symbol_defs_1, N_grammar, N_grammar,
  N_rules_or_grammar_declaration,
  // 80-89
  N_rules_or_grammar_declaration, N_rules_or_grammar_declaration, N_at4,
  N_rules, N_rhses_1, N_rhses_1, N_rhses_1, N_rhs, N_rhs, N_rhs,
  // 90-99
  N_rhs, N_rhs, N_rhs, N_rhs, N_rhs, N_named_ref_opt, N_named_ref_opt,
  N_variable, N_variable, N_value,
  // 100-110
  N_value, N_value, N_value, N_id, N_id, N_id_colon, N_symbol, N_symbol,
  N_string_as_id, N_epilogue_opt, N_epilogue_opt,
};

// One symbol of the (implicit) parse stack.
struct slot
{
  // A symbol number, not a scanner code. It decides which member of value is meaningful, as
  // value_print shows.
  int sym;
  GRAM_STYPE value;
  location loc;
};

// One bit per token symbol number. The name table holds 58 tokens before "$accept", so 64 bits are
// enough; growing past 64 tokens would need a wider type.
typedef uint64_t token_set;

// It is constexpr because the results serve as case labels. The argument must be GRAM_EOF or a
// real token code; la and token_name check the range before they call it.
static constexpr int
sym_of (int code)
{
  return code == GRAM_EOF ? S_EOF : code - 255;
}

static constexpr token_set
tk (int code)
{
  return token_set (1) << sym_of (code);
}

// These sets have two uses: they decide which branch a parse function takes, and through expect
// they supply the token names listed in a syntax error. A token missing from a set is therefore
// both rejected and left out of the message.
static const token_set ID_FIRST = tk (GRAM_ID) | tk (GRAM_CHAR);
static const token_set SYMBOL_FIRST = ID_FIRST | tk (GRAM_STRING);
static const token_set TAG_FIRST
  = tk (GRAM_TAG) | tk (GRAM_TAG_ANY) | tk (GRAM_TAG_NONE);
// The declarations allowed in both sections. This set has to agree with the cases of
// parse_grammar_declaration, which aborts on a token it does not handle.
static const token_set GDECL_FIRST
  = tk (GRAM_PERCENT_LEFT) | tk (GRAM_PERCENT_RIGHT)
    | tk (GRAM_PERCENT_NONASSOC) | tk (GRAM_PERCENT_PRECEDENCE)
    | tk (GRAM_PERCENT_NTERM) | tk (GRAM_PERCENT_TOKEN)
    | tk (GRAM_PERCENT_TYPE) | tk (GRAM_PERCENT_START)
    | tk (GRAM_PERCENT_DESTRUCTOR) | tk (GRAM_PERCENT_PRINTER)
    | tk (GRAM_PERCENT_DEFAULT_PREC) | tk (GRAM_PERCENT_NO_DEFAULT_PREC)
    | tk (GRAM_PERCENT_CODE) | tk (GRAM_PERCENT_UNION);
// Adds the directives that are valid in the first section only, and the stray ";". The switch in
// parse_prologue_declaration must have a case for each token added here.
static const token_set PDECL_FIRST
  = GDECL_FIRST | tk (GRAM_PROLOGUE) | tk (GRAM_PERCENT_FLAG)
    | tk (GRAM_PERCENT_DEFINE) | tk (GRAM_PERCENT_DEFINES)
    | tk (GRAM_PERCENT_ERROR_VERBOSE) | tk (GRAM_PERCENT_EXPECT)
    | tk (GRAM_PERCENT_EXPECT_RR) | tk (GRAM_PERCENT_FILE_PREFIX)
    | tk (GRAM_PERCENT_GLR_PARSER) | tk (GRAM_PERCENT_INITIAL_ACTION)
    | tk (GRAM_PERCENT_LANGUAGE) | tk (GRAM_PERCENT_NAME_PREFIX)
    | tk (GRAM_PERCENT_NO_LINES) | tk (GRAM_PERCENT_NONDETERMINISTIC_PARSER)
    | tk (GRAM_PERCENT_OUTPUT) | tk (GRAM_PERCENT_PARAM)
    | tk (GRAM_PERCENT_REQUIRE) | tk (GRAM_PERCENT_SKELETON)
    | tk (GRAM_PERCENT_TOKEN_TABLE) | tk (GRAM_PERCENT_VERBOSE)
    | tk (GRAM_PERCENT_YACC) | tk (GRAM_SEMICOLON);
// What may follow a declaration of the first section.
static const token_set PROLOGUE_FOLLOW
  = PDECL_FIRST | tk (GRAM_PERCENT_PERCENT);
// What may start a rules_or_grammar_declaration (the error token aside).
static const token_set RGD_FIRST = GDECL_FIRST | tk (GRAM_ID_COLON);
// What may follow a rules_or_grammar_declaration.
static const token_set GRAMMAR_FOLLOW
  = RGD_FIRST | tk (GRAM_PERCENT_PERCENT) | tk (GRAM_EOF);
// What may follow an rhs (and rhses.1, after which "|" and ";" continue).
static const token_set RHS_FOLLOW
  = GRAMMAR_FOLLOW | tk (GRAM_PIPE) | tk (GRAM_SEMICOLON);
// None of these tokens is in RHS_FOLLOW, so one token of lookahead tells parse_rhs whether the
// right-hand side goes on or ends.
static const token_set RHS_ITEM_FIRST
  = SYMBOL_FIRST | tk (GRAM_BRACED_CODE) | tk (GRAM_BRACED_PREDICATE)
    | tk (GRAM_PERCENT_EMPTY) | tk (GRAM_PERCENT_PREC)
    | tk (GRAM_PERCENT_DPREC) | tk (GRAM_PERCENT_MERGE);
// The follow of a declaration in the rules section.
static const token_set SEMI = tk (GRAM_SEMICOLON);

// The lookahead: its code (la_none when not read), value and location.
// la_loc also seeds the scanner's position on the first call.
static const int la_none = -2;
// Holds a raw scanner code, unlike slot.sym. After a shift this alone is reset; la_loc keeps its
// old contents because the scanner continues from there.
static int la_code = la_none;
static GRAM_STYPE la_value;
static location la_loc;

// The symbol on top of the stack: empty right-hand sides are located at
// its end.
static slot top;

// The bound on SYM comes first so that a nonterminal number, which may be 64 or more, is never
// used as a shift count. $undefined belongs to none of the sets in use, so an unknown token fails
// each check.
static bool
in_set (token_set set, int sym)
{
  return sym < NTOKENS && (set >> sym) & 1;
}

// Prints the member of the value that SYM selects. Symbols that carry no printable value, such as
// plain keywords, reach the default case and print nothing, so the trace shows just their
// location.
static void
value_print (FILE *out, int sym, const GRAM_STYPE *v)
{
  switch (sym)
    {
    case sym_of (GRAM_STRING):
      fputs (quotearg_style (c_quoting_style, v->code), out);
      break;
    case sym_of (GRAM_PERCENT_FLAG):
      fprintf (out, "%%%s", v->uniqstr);
      break;
    case sym_of (GRAM_BRACED_CODE):
    case sym_of (GRAM_BRACED_PREDICATE):
    case sym_of (GRAM_PROLOGUE):
    case sym_of (GRAM_EPILOGUE):
      fprintf (out, "{\n%s\n}", v->code);
      break;
    case sym_of (GRAM_BRACKETED_ID):
      fprintf (out, "[%s]", v->uniqstr);
      break;
    case sym_of (GRAM_CHAR):
      fputs (char_name (v->character), out);
      break;
    case sym_of (GRAM_ID):
    case N_variable:
      fputs (v->uniqstr, out);
      break;
    case sym_of (GRAM_ID_COLON):
      fprintf (out, "%s:", v->uniqstr);
      break;
    case sym_of (GRAM_TAG):
    case N_tag:
      fprintf (out, "<%s>", v->uniqstr);
      break;
    case sym_of (GRAM_INT):
      fprintf (out, "%d", v->integer);
      break;
    case sym_of (GRAM_PERCENT_PARAM):
      // The three spellings share one token, and its value tells which of them was read.
      fputs (v->param == param_lex ? "%lex-param"
             : v->param == param_parse ? "%parse-param" : "%param", out);
      break;
    case N_code_props_type:
      fputs (v->code_type == destructor ? "%destructor" : "%printer", out);
      break;
    case N_symbol_prec:
    case N_id:
    case N_symbol:
    case N_string_as_id:
      fputs (v->symbol->tag, out);
      break;
    case N_id_colon:
      fprintf (out, "%s:", v->symbol->tag);
      break;
    // A %define value is shown with the delimiters of its kind: braces for code, quotes for a
    // string and nothing for a keyword.
    case N_value:
      switch (v->value.kind)
        {
        case muscle_code: fprintf (out, "{%s}", v->value.chars); break;
        case muscle_keyword: fputs (v->value.chars, out); break;
        case muscle_string: fprintf (out, "\"%s\"", v->value.chars); break;
        }
      break;
    default:
      break;
    }
}

static void
symbol_print_trace (const char *prefix, const slot *s)
{
  fprintf (stderr, "%s%s %s (", prefix, s->sym < NTOKENS ? "token" : "nterm",
           symbol_names[s->sym]);
  location_print (s->loc, stderr);
  fputs (": ", stderr);
  value_print (stderr, s->sym, &s->value);
  fputs (")\n", stderr);
}

// The lookahead's symbol number, reading it when needed.
static int
la (void)
{
  if (la_code == la_none)
    {
      if (gram_debug)
        fputs ("Reading a token\n", stderr);
      // gram_lex receives the location of the previous token in la_loc and overwrites it, so
      // la_loc must not be changed between two reads.
      la_code = gram_lex (&la_value, &la_loc);
      if (gram_debug)
        {
          if (la_code == GRAM_EOF)
            fputs ("Now at end of input.\n", stderr);
          else
            {
              // This nested call does not read again: la_code is already set, so it goes straight
              // to the conversion below and returns the symbol number.
              slot s = { la (), la_value, la_loc };
              symbol_print_trace ("Next token is ", &s);
            }
        }
    }
  if (la_code == GRAM_EOF)
    return S_EOF;
  // Codes outside the known range become $undefined, which the caller's expect then reports as a
  // syntax error.
  if (GRAM_STRING <= la_code && la_code <= GRAM_PERCENT_EMPTY)
    return sym_of (la_code);
  return S_undefined;
}

// Shift the lookahead.
static slot
shift (void)
{
  // Elements of a braced initializer are evaluated from left to right, so la () fills la_value and
  // la_loc before they are copied. With the elements in another order, stale contents could be
  // stored.
  slot s = { la (), la_value, la_loc };
  if (gram_debug)
    symbol_print_trace ("Shifting ", &s);
  // Marks the token as consumed without reading the next one. The scanner runs again only when a
  // parser asks for la (), which keeps actions that must precede the next token in time.
  la_code = la_none;
  top = s;
  return s;
}

// Builds the message from the lookahead's name and the tokens in ACCEPTABLE, and reports it at the
// lookahead's location. It changes neither the lookahead nor the stack, so the caller is left to
// unwind.
static void
syntax_error (token_set acceptable)
{
  // At most four expected tokens are named, in token order.
  enum { ARGS_MAX = 5 };
  const char *args[ARGS_MAX];
  int count = 0;
  args[count++] = symbol_names[la ()];
  for (int t = 0; t < NTOKENS; ++t)
    if (t != S_error && in_set (acceptable, t))
      {
        // Entry 0 is the unexpected token, so four expected tokens fill the array. A fifth resets
        // the count to 1 and the message names no expected token at all: for SYMBOL_FIRST, with
        // three tokens, the count ends at 4 and three are listed, while a large set such as
        // PROLOGUE_FOLLOW lists none.
        if (count == ARGS_MAX)
          {
            count = 1;
            break;
          }
        args[count++] = symbol_names[t];
      }
  static const char *const formats[ARGS_MAX] = {
    N_("syntax error, unexpected %s"),
    N_("syntax error, unexpected %s, expecting %s"),
    N_("syntax error, unexpected %s, expecting %s or %s"),
    N_("syntax error, unexpected %s, expecting %s or %s or %s"),
    N_("syntax error, unexpected %s, expecting %s or %s or %s or %s"),
  };
  // The formats are only marked with N_ in the table; the translation is looked up here, with
  // count - 1 as the index because count includes the unexpected token.
  const char *format = dgettext ("gorsk-runtime", formats[count - 1]);
  // Room for the format and the names (none longer than 30 bytes).
  char msg[200 + ARGS_MAX * 32];
  // One call per count, so that the number of arguments matches the number of %s in the chosen
  // format.
  switch (count)
    {
    case 1: snprintf (msg, sizeof msg, format, args[0]); break;
    case 2: snprintf (msg, sizeof msg, format, args[0], args[1]); break;
    case 3:
      snprintf (msg, sizeof msg, format, args[0], args[1], args[2]);
      break;
    case 4:
      snprintf (msg, sizeof msg, format, args[0], args[1], args[2], args[3]);
      break;
    default:
      snprintf (msg, sizeof msg, format, args[0], args[1], args[2], args[3],
                args[4]);
      break;
    }
  gram_error (&la_loc, msg);
}

// Whether the lookahead can follow the input read so far, given the set
// of the tokens that can; reports the syntax error when not.
static bool
expect (token_set acceptable)
{
  // On success the token stays unread by the grammar: the caller can look at la () as often as it
  // likes before shifting.
  if (in_set (acceptable, la ()))
    return true;
  syntax_error (acceptable);
  return false;
}

// Start the reduction by RULE of the N symbols R: the default value and
// location of the left-hand side.  Finish it with reduce_end once the
// action has run.
static slot
reduce_begin (int rule, const slot *r, int n)
{
  // Entry 0 is the symbol before the right-hand side and entries 1 to N are the right-hand side
  // itself, so N may be at most 5. The longest one passed in this parser has four symbols.
  location locs[6];
  aver (n < 6);
  // With N equal to 0 there is no symbol of the rule's own to take a location from, so the
  // preceding symbol stands in. This is why shift and reduce_end must keep top up to date.
  locs[0] = top.loc;
  for (int i = 0; i < n; ++i)
    locs[i + 1] = r[i].loc;
  slot res;
  res.sym = rule_lhs[rule];
  // An empty right-hand side starts with a zeroed value instead of leftover stack contents.
  memset (&res.value, 0, sizeof res.value);
  // The default is the value of the first symbol, which rules without an action depend on: reduce
  // (67, r, 1) in parse_tag hands the tag's text on this way. Actions that produce another member
  // overwrite it between the two halves of the reduction.
  if (n)
    res.value = r[0].value;
  res.loc = lloc_default (locs, n);
  if (gram_debug)
    {
      fprintf (stderr, "Reducing stack by rule %d:\n", rule);
      for (int i = 0; i < n; ++i)
        {
          char prefix[32];
          snprintf (prefix, sizeof prefix, "   $%d = ", i + 1);
          symbol_print_trace (prefix, &r[i]);
        }
    }
  return res;
}

// Runs after the action so that the trace prints the final value. Forgetting this call would leave
// top at the last right-hand symbol and give a following empty reduction a different location.
static void
reduce_end (const slot *res)
{
  if (gram_debug)
    symbol_print_trace ("-> $$ = ", res);
  top = *res;
}

// A reduction without action.
static slot
reduce (int rule, const slot *r, int n)
{
  slot res = reduce_begin (rule, r, n);
  reduce_end (&res);
  return res;
}

// Each parser below starts at the lookahead, already checked to be one of
// the construct's first tokens, and stores its symbol into *OUT.  FOLLOW
// is the set of tokens that can come after the construct in its context.
// A false result means a syntax error, reported, with the construct's
// partial values released.

// id: "identifier" | "char"
static void
parse_id (slot *out)
{
  // There is no check here: the caller has already seen an identifier or a character, so anything
  // that is not GRAM_ID is treated as a character.
  slot r[1] = { shift () };
  if (r[0].sym == sym_of (GRAM_ID))
    {
      slot s = reduce_begin (103, r, 1);
      s.value.symbol = symbol_from_uniqstr (r[0].value.uniqstr, r[0].loc);
      reduce_end (&s);
      *out = s;
    }
  else
    {
      slot s = reduce_begin (104, r, 1);
      s.value.symbol = gram_char_symbol (r[0].value.character, r[0].loc);
      reduce_end (&s);
      *out = s;
    }
}

// string_as_id: "string"
static void
parse_string_as_id (slot *out)
{
  slot r[1] = { shift () };
  slot s = reduce_begin (108, r, 1);
  s.value.symbol = gram_string_symbol (r[0].value.code, r[0].loc);
  reduce_end (&s);
  *out = s;
}

// symbol: id | string_as_id
static void
parse_symbol (slot *out)
{
  slot r[1];
  // A string goes one way and anything else goes to parse_id, so the caller must first have
  // checked the lookahead against SYMBOL_FIRST.
  if (la () == sym_of (GRAM_STRING))
    {
      parse_string_as_id (&r[0]);
      *out = reduce (107, r, 1);
    }
  else
    {
      parse_id (&r[0]);
      *out = reduce (106, r, 1);
    }
}

// named_ref.opt: empty | "[identifier]"
static bool
parse_named_ref_opt (token_set follow, slot *out)
{
  // The empty form consumes nothing, so it can be chosen only once the next token is known to fit
  // the context. That is why FOLLOW is part of the check.
  if (!expect (tk (GRAM_BRACKETED_ID) | follow))
    return false;
  if (la () == sym_of (GRAM_BRACKETED_ID))
    {
      slot r[1] = { shift () };
      slot s = reduce_begin (96, r, 1);
      s.value.named_ref = named_ref_new (r[0].value.uniqstr, r[0].loc);
      reduce_end (&s);
      *out = s;
    }
  else
    {
      slot s = reduce_begin (95, NULL, 0);
      // A null reference tells the action that no bracketed name was given.
      s.value.named_ref = NULL;
      reduce_end (&s);
      *out = s;
    }
  return true;
}

// tag: "<tag>" | "<*>" | "<>"
static void
parse_tag (slot *out)
{
  slot r[1] = { shift () };
  if (r[0].sym == sym_of (GRAM_TAG))
    *out = reduce (67, r, 1);
  else
    {
      bool any = r[0].sym == sym_of (GRAM_TAG_ANY);
      slot s = reduce_begin (any ? 68 : 69, r, 1);
      // The two special tags have no text from the scanner to pass on, so a fixed string is
      // interned for each and the value has the same type as for an ordinary tag.
      s.value.uniqstr = uniqstr_new (any ? "*" : "");
      reduce_end (&s);
      *out = s;
    }
}

// symbol.prec: symbol | symbol "integer"
static bool
parse_symbol_prec (token_set follow, slot *out)
{
  slot r[2];
  parse_symbol (&r[0]);
  // An integer belongs to this symbol, another symbol starts the next list item, and a token from
  // FOLLOW ends the whole declaration.
  if (!expect (tk (GRAM_INT) | SYMBOL_FIRST | follow))
    return false;
  if (la () == sym_of (GRAM_INT))
    {
      r[1] = shift ();
      slot s = reduce_begin (60, r, 2);
      symbol_user_token_number_set (r[0].value.symbol, r[1].value.integer,
                                    r[1].loc);
      // Being named in a precedence declaration makes the symbol a token, whether or not a number
      // came with it.
      symbol_class_set (r[0].value.symbol, token_sym, r[0].loc, false);
      reduce_end (&s);
      *out = s;
    }
  else
    {
      slot s = reduce_begin (59, r, 1);
      symbol_class_set (r[0].value.symbol, token_sym, r[0].loc, false);
      reduce_end (&s);
      *out = s;
    }
  return true;
}

// precedence_declaration: precedence_declarator tag.opt symbols.prec
static bool
parse_precedence_declaration (token_set follow, slot *out)
{
  slot r[3];
  {
    // The keyword is reduced as soon as it is shifted, before the next token is read, since no
    // lookahead is needed to choose the rule. With "%left <t> '+' '-'" the rules run 51, 56, then
    // 57 for '+', 58 for '-', and finally 50 with a list of two.
    slot d[1] = { shift () };
    int rule = 0;
    assoc a = undef_assoc;
    switch (d[0].sym)
      {
      case sym_of (GRAM_PERCENT_LEFT): rule = 51; a = left_assoc; break;
      case sym_of (GRAM_PERCENT_RIGHT): rule = 52; a = right_assoc; break;
      case sym_of (GRAM_PERCENT_NONASSOC): rule = 53; a = non_assoc; break;
      default: rule = 54; a = precedence_assoc; break;
      }
    r[0] = reduce_begin (rule, d, 1);
    r[0].value.assoc = a;
    reduce_end (&r[0]);
  }

  if (!expect (tk (GRAM_TAG) | SYMBOL_FIRST))
    return false;
  if (la () == sym_of (GRAM_TAG))
    {
      slot t[1] = { shift () };
      r[1] = reduce_begin (56, t, 1);
      // The type has to be current before the symbols after it are handled.
      gram_current_type_set (t[0].value.uniqstr);
      reduce_end (&r[1]);
      if (!expect (SYMBOL_FIRST))
        return false;
    }
  else
    {
      r[1] = reduce_begin (55, NULL, 0);
      // Without a tag the current type is cleared, so one left by an earlier declaration does not
      // carry over.
      gram_current_type_set (NULL);
      reduce_end (&r[1]);
    }

  // symbols.prec, left-recursive.
  {
    slot p[2];
    // A failure here needs no cleanup, because the list is created only after the first symbol has
    // been read.
    if (!parse_symbol_prec (follow, &p[0]))
      return false;
    r[2] = reduce_begin (57, p, 1);
    r[2].value.list = symbol_list_sym_new (p[0].value.symbol, p[0].loc);
    reduce_end (&r[2]);
    for (;;)
      {
        if (!expect (SYMBOL_FIRST | follow))
          {
            symbol_list_free (r[2].value.list);
            return false;
          }
        if (!in_set (SYMBOL_FIRST, la ()))
          break;
        // p[0] and r[2] now refer to the same list. If the next symbol fails, it is released once,
        // through r[2], and p[0] is not used again.
        p[0] = r[2];
        if (!parse_symbol_prec (follow, &p[1]))
          {
            symbol_list_free (r[2].value.list);
            return false;
          }
        r[2] = reduce_begin (58, p, 2);
        r[2].value.list = symbol_list_append (
          p[0].value.list, symbol_list_sym_new (p[1].value.symbol, p[1].loc));
        reduce_end (&r[2]);
      }
  }

  slot s = reduce_begin (50, r, 3);
  // The finished list goes to the action; from here on this function no longer releases it.
  gram_precedence_declare (r[0].value.assoc, r[0].loc, r[1].loc,
                           r[2].value.list);
  reduce_end (&s);
  *out = s;
  return true;
}

// symbol_def: "<tag>" | id | id "integer" | id string_as_id
//   | id "integer" string_as_id
static bool
parse_symbol_def (token_set follow, slot *out)
{
  slot r[3];
  // A tag in the middle of a %token or %nterm list is an item of its own. It defines no symbol but
  // sets the type for the definitions that follow.
  if (la () == sym_of (GRAM_TAG))
    {
      r[0] = shift ();
      slot s = reduce_begin (70, r, 1);
      gram_current_type_set (r[0].value.uniqstr);
      reduce_end (&s);
      *out = s;
      return true;
    }
  parse_id (&r[0]);
  // What may follow a complete definition: another tag, another identifier or character, or the
  // end of the declaration. An integer or a string is accepted only while it can still belong to
  // this symbol.
  token_set more = tk (GRAM_TAG) | ID_FIRST | follow;
  if (!expect (tk (GRAM_INT) | tk (GRAM_STRING) | more))
    return false;
  int rule;
  // N counts the symbols collected in r. For NUM 300 "number" it reaches 3 and the rule is 74; for
  // NUM "number" it is 2 with rule 73, and for NUM alone 1 with rule 71.
  int n = 1;
  if (la () == sym_of (GRAM_INT))
    {
      r[n++] = shift ();
      // The integer is no longer acceptable here, so a second number after the first is a syntax
      // error.
      if (!expect (tk (GRAM_STRING) | more))
        return false;
      rule = 72;
    }
  else
    rule = 71;
  if (la () == sym_of (GRAM_STRING))
    {
      parse_string_as_id (&r[n++]);
      rule = rule == 72 ? 74 : 73;
    }
  slot s = reduce_begin (rule, r, n);
  // The symbol is defined first, then gets its number and its alias, so both later steps work on a
  // symbol whose class is already declared.
  gram_symbol_def (r[0].value.symbol, r[0].loc);
  if (rule == 72 || rule == 74)
    symbol_user_token_number_set (r[0].value.symbol, r[1].value.integer,
                                  r[1].loc);
  // The string is the last symbol collected: r[1] without an integer and r[2] with one, which r[n
  // - 1] covers in both cases.
  if (rule == 73 || rule == 74)
    symbol_make_alias (r[0].value.symbol, r[n - 1].value.symbol, s.loc);
  reduce_end (&s);
  *out = s;
  return true;
}

// symbol_declaration: "%nterm" $@2 symbol_defs.1 | "%token" $@3 symbol_defs.1
//   | "%type" "<tag>" symbols.1
static bool
parse_symbol_declaration (token_set follow, slot *out)
{
  slot r[3];
  r[0] = shift ();
  if (r[0].sym == sym_of (GRAM_PERCENT_TYPE))
    {
      // For %type the tag is required, unlike in a precedence declaration, and it applies to the
      // whole list through a single call at the end.
      if (!expect (tk (GRAM_TAG)))
        return false;
      r[1] = shift ();
      if (!expect (SYMBOL_FIRST))
        return false;
      slot p[2];
      parse_symbol (&p[0]);
      r[2] = reduce_begin (61, p, 1);
      r[2].value.list = symbol_list_sym_new (p[0].value.symbol, p[0].loc);
      reduce_end (&r[2]);
      for (;;)
        {
          if (!expect (SYMBOL_FIRST | follow))
            {
              // The list built so far belongs to this function until gram_type_declare receives
              // it, so a failure inside the loop has to release it.
              symbol_list_free (r[2].value.list);
              return false;
            }
          if (!in_set (SYMBOL_FIRST, la ()))
            break;
          p[0] = r[2];
          parse_symbol (&p[1]);
          r[2] = reduce_begin (62, p, 2);
          r[2].value.list = symbol_list_append (
            p[0].value.list,
            symbol_list_sym_new (p[1].value.symbol, p[1].loc));
          reduce_end (&r[2]);
        }
      slot s = reduce_begin (49, r, 3);
      gram_type_declare (r[1].value.uniqstr, r[1].loc, r[2].value.list);
      reduce_end (&s);
      *out = s;
      return true;
    }

  bool nterm = r[0].sym == sym_of (GRAM_PERCENT_NTERM);
  // This empty reduction comes before the next token is even checked. It records whether terminals
  // or nonterminals are being declared, which gram_symbol_def relies on when the first definition
  // is reduced.
  r[1] = reduce_begin (nterm ? 45 : 47, NULL, 0);
  gram_symbol_declaration_begin (nterm ? nterm_sym : token_sym);
  reduce_end (&r[1]);

  if (!expect (tk (GRAM_TAG) | ID_FIRST))
    return false;
  slot p[2];
  if (!parse_symbol_def (follow, &p[0]))
    return false;
  // The definitions take effect one by one inside parse_symbol_def. No list is built up, so the
  // failure paths of this loop have nothing to release.
  r[2] = reduce (75, p, 1);
  for (;;)
    {
      if (!expect (tk (GRAM_TAG) | ID_FIRST | follow))
        return false;
      if (!in_set (tk (GRAM_TAG) | ID_FIRST, la ()))
        break;
      p[0] = r[2];
      if (!parse_symbol_def (follow, &p[1]))
        return false;
      r[2] = reduce (76, p, 2);
    }
  slot s = reduce_begin (nterm ? 46 : 48, r, 3);
  // Closes what gram_symbol_declaration_begin opened, once the last definition has been reduced.
  gram_symbol_declaration_end ();
  reduce_end (&s);
  *out = s;
  return true;
}

// generic_symlist_item: symbol | tag
static void
parse_generic_symlist_item (slot *out)
{
  slot r[1];
  // Both branches yield a list of exactly one element, so the caller can append symbols and tags
  // in the same way.
  if (in_set (SYMBOL_FIRST, la ()))
    {
      parse_symbol (&r[0]);
      slot s = reduce_begin (65, r, 1);
      s.value.list = symbol_list_sym_new (r[0].value.symbol, r[0].loc);
      reduce_end (&s);
      *out = s;
    }
  else
    {
      parse_tag (&r[0]);
      slot s = reduce_begin (66, r, 1);
      s.value.list = symbol_list_type_new (r[0].value.uniqstr, r[0].loc);
      reduce_end (&s);
      *out = s;
    }
}

// grammar_declaration, the forms that are not precedence or symbol
// declarations included.
static bool
parse_grammar_declaration (token_set follow, slot *out)
{
  slot r[3];
  // Kept in a local because the shift below consumes the lookahead, while the default-prec case
  // still needs to know which of the two directives it was.
  int sym = la ();
  switch (sym)
    {
    case sym_of (GRAM_PERCENT_LEFT):
    case sym_of (GRAM_PERCENT_RIGHT):
    case sym_of (GRAM_PERCENT_NONASSOC):
    case sym_of (GRAM_PERCENT_PRECEDENCE):
      if (!parse_precedence_declaration (follow, &r[0]))
        return false;
      *out = reduce (32, r, 1);
      return true;

    case sym_of (GRAM_PERCENT_NTERM):
    case sym_of (GRAM_PERCENT_TOKEN):
    case sym_of (GRAM_PERCENT_TYPE):
      if (!parse_symbol_declaration (follow, &r[0]))
        return false;
      *out = reduce (33, r, 1);
      return true;

    case sym_of (GRAM_PERCENT_START):
      {
        r[0] = shift ();
        if (!expect (SYMBOL_FIRST))
          return false;
        parse_symbol (&r[1]);
        slot s = reduce_begin (34, r, 2);
        grammar_start_symbol_set (r[1].value.symbol, r[1].loc);
        reduce_end (&s);
        *out = s;
        return true;
      }

    case sym_of (GRAM_PERCENT_DESTRUCTOR):
    case sym_of (GRAM_PERCENT_PRINTER):
      {
        slot d[1] = { shift () };
        bool destr = d[0].sym == sym_of (GRAM_PERCENT_DESTRUCTOR);
        r[0] = reduce_begin (destr ? 40 : 41, d, 1);
        // The kind is stored in the value now and read again when the declaration is reduced,
        // after the code block and the list.
        r[0].value.code_type = destr ? destructor : printer;
        reduce_end (&r[0]);
        if (!expect (tk (GRAM_BRACED_CODE)))
          return false;
        r[1] = shift ();
        // The code block must be followed by at least one symbol or tag; an empty list is a syntax
        // error, not a declaration for nothing.
        if (!expect (SYMBOL_FIRST | TAG_FIRST))
          return false;
        slot p[2];
        parse_generic_symlist_item (&p[0]);
        r[2] = reduce (63, p, 1);
        for (;;)
          {
            if (!expect (SYMBOL_FIRST | TAG_FIRST | follow))
              {
                symbol_list_free (r[2].value.list);
                return false;
              }
            if (!in_set (SYMBOL_FIRST | TAG_FIRST, la ()))
              break;
            p[0] = r[2];
            parse_generic_symlist_item (&p[1]);
            r[2] = reduce_begin (64, p, 2);
            // The new item is itself a one-element list, so two lists are joined here. Parsing an
            // item cannot fail after this check, which leaves the expect above as the single place
            // that must free the list.
            r[2].value.list = symbol_list_append (p[0].value.list,
                                                  p[1].value.list);
            reduce_end (&r[2]);
          }
        slot s = reduce_begin (35, r, 3);
        gram_code_props_declare (r[0].value.code_type, r[1].value.code,
                                 r[1].loc, r[2].value.list);
        reduce_end (&s);
        *out = s;
        return true;
      }

    case sym_of (GRAM_PERCENT_DEFAULT_PREC):
    case sym_of (GRAM_PERCENT_NO_DEFAULT_PREC):
      {
        r[0] = shift ();
        bool on = sym == sym_of (GRAM_PERCENT_DEFAULT_PREC);
        slot s = reduce_begin (on ? 36 : 37, r, 1);
        // A plain global: the setting stays in force until the opposite directive is reduced.
        default_prec = on;
        reduce_end (&s);
        *out = s;
        return true;
      }

    case sym_of (GRAM_PERCENT_CODE):
      {
        r[0] = shift ();
        if (!expect (tk (GRAM_BRACED_CODE) | tk (GRAM_ID)))
          return false;
        // The token after %code decides the form: a brace means unqualified code, an identifier is
        // a qualifier that must itself be followed by a brace.
        if (la () == sym_of (GRAM_BRACED_CODE))
          {
            r[1] = shift ();
            slot s = reduce_begin (38, r, 2);
            gram_code_grow (r[1].value.code, r[1].loc);
            reduce_end (&s);
            *out = s;
            return true;
          }
        r[1] = shift ();
        if (!expect (tk (GRAM_BRACED_CODE)))
          return false;
        r[2] = shift ();
        slot s = reduce_begin (39, r, 3);
        gram_code_qualified_grow (r[1].value.uniqstr, r[1].loc,
                                  r[2].value.code, r[2].loc);
        reduce_end (&s);
        *out = s;
        return true;
      }

    case sym_of (GRAM_PERCENT_UNION):
      {
        r[0] = shift ();
        if (!expect (tk (GRAM_BRACED_CODE) | tk (GRAM_ID)))
          return false;
        if (la () == sym_of (GRAM_ID))
          {
            slot u[1] = { shift () };
            r[1] = reduce_begin (43, u, 1);
            // The name becomes a muscle as soon as it is reduced, before the braces are checked,
            // so it is recorded even when the body turns out to be missing.
            muscle_code_grow ("union_name", u[0].value.uniqstr, u[0].loc);
            reduce_end (&r[1]);
            if (!expect (tk (GRAM_BRACED_CODE)))
              return false;
          }
        else
          r[1] = reduce (42, NULL, 0);
        r[2] = shift ();
        slot s = reduce_begin (44, r, 3);
        gram_union_grow (r[2].value.code, r[2].loc);
        reduce_end (&s);
        *out = s;
        return true;
      }

    // Reached only if GDECL_FIRST holds a token without a case above, since the callers test that
    // set before calling.
    default:
      abort ();
    }
}

// A directive with one argument token of kind ARG: checks and shifts it
// into R[1], after the directive in R[0].
static bool
shift_argument (int arg_code, slot *r)
{
  // On failure r[1] is left unset, so the caller has to return without reading it. There is no
  // follow set because the argument is mandatory.
  r[0] = shift ();
  if (!expect (tk (arg_code)))
    return false;
  r[1] = shift ();
  return true;
}

// prologue_declaration
static bool
parse_prologue_declaration (slot *out)
{
  const token_set follow = PROLOGUE_FOLLOW;
  slot r[3];
  int sym = la ();
  // The shared declarations are delegated with the follow set of this section, where no ";" is
  // required between declarations. In the rules section the same function is called with SEMI
  // instead.
  if (in_set (GDECL_FIRST, sym))
    {
      if (!parse_grammar_declaration (follow, &r[0]))
        return false;
      *out = reduce (5, r, 1);
      return true;
    }

  // Each case below starts the reduction in s and runs its action; the single reduce_end after the
  // switch completes it. A case that leaves by break must therefore have called reduce_begin.
  slot s;
  switch (sym)
    {
    case sym_of (GRAM_PROLOGUE):
      r[0] = shift ();
      s = reduce_begin (6, r, 1);
      gram_prologue_grow (r[0].value.code, r[0].loc);
      break;

    case sym_of (GRAM_PERCENT_FLAG):
      r[0] = shift ();
      s = reduce_begin (7, r, 1);
      // One token serves a family of flag directives. The token's value is the name of the
      // variable to set, so a new flag of this kind needs no case here.
      muscle_percent_define_ensure (r[0].value.uniqstr, r[0].loc, true);
      break;

    case sym_of (GRAM_PERCENT_DEFINE):
      {
        r[0] = shift ();
        if (!expect (tk (GRAM_ID) | tk (GRAM_STRING)))
          return false;
        slot v[1] = { shift () };
        if (v[0].sym == sym_of (GRAM_ID))
          r[1] = reduce (97, v, 1);
        else
          {
            r[1] = reduce_begin (98, v, 1);
            // A variable name written as a string is interned, so the action receives a uniqstr
            // whichever spelling was used.
            r[1].value.uniqstr = uniqstr_new (v[0].value.code);
            reduce_end (&r[1]);
          }
        token_set values
          = tk (GRAM_ID) | tk (GRAM_STRING) | tk (GRAM_BRACED_CODE);
        // The value is optional. The three tokens that can start one are not in the section's
        // follow set, so the next token settles whether there is a value.
        if (!expect (values | follow))
          return false;
        if (in_set (values, la ()))
          {
            v[0] = shift ();
            if (v[0].sym == sym_of (GRAM_ID))
              {
                r[2] = reduce_begin (100, v, 1);
                // The kind remembers how the value was written (bare word, string or braces) and
                // is stored with it.
                r[2].value.value.kind = muscle_keyword;
                r[2].value.value.chars = v[0].value.uniqstr;
              }
            else if (v[0].sym == sym_of (GRAM_STRING))
              {
                r[2] = reduce_begin (101, v, 1);
                r[2].value.value.kind = muscle_string;
                r[2].value.value.chars = v[0].value.code;
              }
            else
              {
                r[2] = reduce_begin (102, v, 1);
                r[2].value.value.kind = muscle_code;
                // The token's text includes its braces; the muscle gets just what is between them.
                r[2].value.value.chars = strip_braces (v[0].value.code);
              }
          }
        else
          {
            // With no value given, rule 99 consumes no token and the value is stored with the
            // keyword kind.
            r[2] = reduce_begin (99, NULL, 0);
            r[2].value.value.kind = muscle_keyword;
            r[2].value.value.chars = "";
          }
        // Completes whichever of the rules 99 to 102 was begun above, before rule 8 takes the
        // three parts.
        reduce_end (&r[2]);
        s = reduce_begin (8, r, 3);
        muscle_percent_define_insert (r[1].value.uniqstr, r[1].loc,
                                      r[2].value.value.kind,
                                      r[2].value.value.chars,
                                      MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
        break;
      }

    case sym_of (GRAM_PERCENT_DEFINES):
      r[0] = shift ();
      if (!expect (tk (GRAM_STRING) | follow))
        return false;
      if (la () == sym_of (GRAM_STRING))
        {
          r[1] = shift ();
          s = reduce_begin (10, r, 2);
          gram_defines_file_set (r[1].value.code);
        }
      else
        {
          s = reduce_begin (9, r, 1);
          // Without a file name the directive just switches the header on; with one,
          // gram_defines_file_set receives the name.
          defines_flag = true;
        }
      break;

    case sym_of (GRAM_PERCENT_ERROR_VERBOSE):
      r[0] = shift ();
      s = reduce_begin (11, r, 1);
      // Has the effect of "%define parse.error verbose", located at the directive so that a
      // conflict with another definition can point there.
      muscle_percent_define_insert ("parse.error", r[0].loc, muscle_keyword,
                                    "verbose",
                                    MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
      break;

    case sym_of (GRAM_PERCENT_EXPECT):
    case sym_of (GRAM_PERCENT_EXPECT_RR):
      if (!shift_argument (GRAM_INT, r))
        return false;
      if (sym == sym_of (GRAM_PERCENT_EXPECT))
        {
          s = reduce_begin (12, r, 2);
          expected_sr_conflicts = r[1].value.integer;
        }
      else
        {
          s = reduce_begin (13, r, 2);
          expected_rr_conflicts = r[1].value.integer;
        }
      break;

    case sym_of (GRAM_PERCENT_FILE_PREFIX):
      if (!shift_argument (GRAM_STRING, r))
        return false;
      s = reduce_begin (14, r, 2);
      // The global takes the token's pointer itself, without a copy, so the scanned text has to
      // live as long as the option is read. The name prefix and the output file below work the
      // same way.
      spec_file_prefix = r[1].value.code;
      break;

    case sym_of (GRAM_PERCENT_GLR_PARSER):
      r[0] = shift ();
      s = reduce_begin (15, r, 1);
      // A GLR parser is also nondeterministic, so both flags are set; %nondeterministic-parser
      // sets the first one alone.
      nondeterministic_parser = true;
      glr_parser = true;
      break;

    case sym_of (GRAM_PERCENT_INITIAL_ACTION):
      if (!shift_argument (GRAM_BRACED_CODE, r))
        return false;
      s = reduce_begin (16, r, 2);
      gram_initial_action_grow (r[1].value.code, r[1].loc);
      break;

    case sym_of (GRAM_PERCENT_LANGUAGE):
      if (!shift_argument (GRAM_STRING, r))
        return false;
      s = reduce_begin (17, r, 2);
      language_argmatch (r[1].value.code, grammar_prio, r[0].loc);
      break;

    case sym_of (GRAM_PERCENT_NAME_PREFIX):
      if (!shift_argument (GRAM_STRING, r))
        return false;
      s = reduce_begin (18, r, 2);
      spec_name_prefix = r[1].value.code;
      break;

    case sym_of (GRAM_PERCENT_NO_LINES):
      r[0] = shift ();
      s = reduce_begin (19, r, 1);
      no_lines_flag = true;
      break;

    case sym_of (GRAM_PERCENT_NONDETERMINISTIC_PARSER):
      r[0] = shift ();
      s = reduce_begin (20, r, 1);
      nondeterministic_parser = true;
      break;

    case sym_of (GRAM_PERCENT_OUTPUT):
      if (!shift_argument (GRAM_STRING, r))
        return false;
      s = reduce_begin (21, r, 2);
      spec_outfile = r[1].value.code;
      break;

    case sym_of (GRAM_PERCENT_PARAM):
      {
        r[0] = shift ();
        // The kind of parameter has to be known before the first braced argument is added, so this
        // empty reduction runs ahead of the check for the brace.
        r[1] = reduce_begin (22, NULL, 0);
        gram_param_begin (r[0].value.param);
        reduce_end (&r[1]);
        if (!expect (tk (GRAM_BRACED_CODE)))
          return false;
        slot p[2];
        p[0] = shift ();
        r[2] = reduce_begin (31, p, 1);
        gram_param_add (p[0].value.code, p[0].loc);
        reduce_end (&r[2]);
        // One directive may carry several arguments: "%param {int a} {int b}" reduces by 31 for
        // the first and 30 for the second, and the directive ends at the first token that is not
        // braced code.
        for (;;)
          {
            if (!expect (tk (GRAM_BRACED_CODE) | follow))
              return false;
            if (la () != sym_of (GRAM_BRACED_CODE))
              break;
            p[0] = r[2];
            p[1] = shift ();
            r[2] = reduce_begin (30, p, 2);
            gram_param_add (p[1].value.code, p[1].loc);
            reduce_end (&r[2]);
          }
        s = reduce_begin (23, r, 3);
        gram_param_end ();
        break;
      }

    case sym_of (GRAM_PERCENT_REQUIRE):
      if (!shift_argument (GRAM_STRING, r))
        return false;
      s = reduce_begin (24, r, 2);
      // A failed requirement is located at the version string, whereas the skeleton and language
      // actions get the location of the directive.
      version_check (&r[1].loc, r[1].value.code);
      break;

    case sym_of (GRAM_PERCENT_SKELETON):
      if (!shift_argument (GRAM_STRING, r))
        return false;
      s = reduce_begin (25, r, 2);
      gram_skeleton_set (r[1].value.code, r[0].loc);
      break;

    case sym_of (GRAM_PERCENT_TOKEN_TABLE):
      r[0] = shift ();
      s = reduce_begin (26, r, 1);
      token_table_flag = true;
      break;

    case sym_of (GRAM_PERCENT_VERBOSE):
      r[0] = shift ();
      s = reduce_begin (27, r, 1);
      // The bit is added to the others, so report kinds requested elsewhere stay in force.
      report_flag |= report_states;
      break;

    case sym_of (GRAM_PERCENT_YACC):
      r[0] = shift ();
      s = reduce_begin (28, r, 1);
      yacc_flag = true;
      break;

    case sym_of (GRAM_SEMICOLON):
      r[0] = shift ();
      s = reduce_begin (29, r, 1);
      break;

    // Reached only if PROLOGUE_FOLLOW, tested by parse_input, holds a token that has no case here;
    // "%%" is dealt with before the call.
    default:
      abort ();
    }
  reduce_end (&s);
  *out = s;
  return true;
}

// rhs: empty | rhs symbol named_ref.opt | rhs "{...}" named_ref.opt
//   | rhs "%?{...}" | rhs "%empty" | rhs "%prec" symbol
//   | rhs "%dprec" "integer" | rhs "%merge" "<tag>"
static bool
parse_rhs (slot *out)
{
  const token_set follow = RHS_FOLLOW;
  // A right-hand side starts as the empty one, reduced without looking at the next token, and
  // grows by one item per turn of the loop. For "b '+' c %prec T" the rules run 87, 88 three
  // times, then 92.
  slot rhs = reduce_begin (87, NULL, 0);
  gram_rule_begin ();
  reduce_end (&rhs);
  for (;;)
    {
      if (!expect (RHS_ITEM_FIRST | follow))
        return false;
      int sym = la ();
      // The token that ends the right-hand side stays unread; parse_rules uses it to tell another
      // alternative from the end of the group.
      if (!in_set (RHS_ITEM_FIRST, sym))
        break;
      slot r[3];
      r[0] = rhs;
      if (in_set (SYMBOL_FIRST, sym))
        {
          parse_symbol (&r[1]);
          // After a symbol or an action the next token may be a bracketed name, a further item or
          // the end of the rule, so the set passed on covers the last two.
          if (!parse_named_ref_opt (RHS_ITEM_FIRST | follow, &r[2]))
            return false;
          rhs = reduce_begin (88, r, 3);
          grammar_current_rule_symbol_append (r[1].value.symbol, r[1].loc,
                                              r[2].value.named_ref);
        }
      else if (sym == sym_of (GRAM_BRACED_CODE))
        {
          r[1] = shift ();
          if (!parse_named_ref_opt (RHS_ITEM_FIRST | follow, &r[2]))
            return false;
          rhs = reduce_begin (89, r, 3);
          // The last argument tells an ordinary action from a predicate. A predicate takes no
          // bracketed name, which is why the branch below passes NULL.
          grammar_current_rule_action_append (r[1].value.code, r[1].loc,
                                              r[2].value.named_ref, false);
        }
      else if (sym == sym_of (GRAM_BRACED_PREDICATE))
        {
          r[1] = shift ();
          rhs = reduce_begin (90, r, 2);
          grammar_current_rule_action_append (r[1].value.code, r[1].loc,
                                              NULL, true);
        }
      else if (sym == sym_of (GRAM_PERCENT_EMPTY))
        {
          r[1] = shift ();
          rhs = reduce_begin (91, r, 2);
          grammar_current_rule_empty_set (r[1].loc);
        }
      else if (sym == sym_of (GRAM_PERCENT_PREC))
        {
          r[1] = shift ();
          if (!expect (SYMBOL_FIRST))
            return false;
          parse_symbol (&r[2]);
          rhs = reduce_begin (92, r, 3);
          grammar_current_rule_prec_set (r[2].value.symbol, r[2].loc);
        }
      else if (sym == sym_of (GRAM_PERCENT_DPREC))
        {
          r[1] = shift ();
          if (!expect (tk (GRAM_INT)))
            return false;
          r[2] = shift ();
          rhs = reduce_begin (93, r, 3);
          grammar_current_rule_dprec_set (r[2].value.integer, r[2].loc);
        }
      else
        {
          // By elimination this is %merge, the one token of RHS_ITEM_FIRST not handled above. A
          // token added to that set needs its own branch before this one.
          r[1] = shift ();
          if (!expect (tk (GRAM_TAG)))
            return false;
          r[2] = shift ();
          rhs = reduce_begin (94, r, 3);
          grammar_current_rule_merge_set (r[2].value.uniqstr, r[2].loc);
        }
      // Completes the reduction begun in whichever branch ran, so none of them may finish it on
      // its own.
      reduce_end (&rhs);
    }
  *out = rhs;
  return true;
}

// rules: id_colon named_ref.opt $@4 rhses.1
static bool
parse_rules (slot *out)
{
  slot r[4];
  {
    slot c[1] = { shift () };
    // Reduced at once, without reading ahead, since the colon is part of the token and no other
    // rule applies.
    r[0] = reduce_begin (105, c, 1);
    r[0].value.symbol = symbol_from_uniqstr (c[0].value.uniqstr, c[0].loc);
    reduce_end (&r[0]);
  }
  if (!parse_named_ref_opt (RHS_ITEM_FIRST | RHS_FOLLOW, &r[1]))
    return false;
  r[2] = reduce_begin (82, NULL, 0);
  // Sets the left-hand side before the first right-hand side is parsed, because the rules created
  // there belong to it.
  current_lhs (r[0].value.symbol, r[0].loc, r[1].value.named_ref);
  reduce_end (&r[2]);

  // rhses.1, left-recursive.
  slot p[3];
  if (!parse_rhs (&p[0]))
    return false;
  r[3] = reduce_begin (84, p, 1);
  // Ends the rule that gram_rule_begin opened in parse_rhs; each alternative has its own pair of
  // calls.
  grammar_current_rule_end (p[0].loc);
  reduce_end (&r[3]);
  for (;;)
    {
      if (!expect (RHS_FOLLOW))
        return false;
      int sym = la ();
      if (sym == sym_of (GRAM_PIPE))
        {
          p[0] = r[3];
          p[1] = shift ();
          if (!parse_rhs (&p[2]))
            return false;
          r[3] = reduce_begin (85, p, 3);
          grammar_current_rule_end (p[2].loc);
          reduce_end (&r[3]);
        }
      else if (sym == sym_of (GRAM_SEMICOLON))
        {
          // A ";" does not close the group. After it another ";" or even a "|" is accepted, and
          // the latter adds an alternative to the same left-hand side. "a: b | c ;" reduces by 84,
          // 85, 86 and, on the next token, 83.
          p[0] = r[3];
          p[1] = shift ();
          r[3] = reduce (86, p, 2);
        }
      else
        break;
    }
  slot s = reduce_begin (83, r, 4);
  // A null symbol marks that no left-hand side is open any more.
  current_lhs (NULL, r[0].loc, NULL);
  reduce_end (&s);
  *out = s;
  return true;
}

// rules_or_grammar_declaration: rules | grammar_declaration ";"
static bool
parse_rules_or_grammar_declaration (slot *out)
{
  slot r[2];
  if (la () == sym_of (GRAM_ID_COLON))
    {
      if (!parse_rules (&r[0]))
        return false;
      *out = reduce (79, r, 1);
      return true;
    }
  // In this section a declaration can be followed by nothing but ";", so SEMI is the follow set
  // passed down, and the ";" itself is consumed below.
  if (!parse_grammar_declaration (SEMI, &r[0]))
    return false;
  if (!expect (SEMI))
    return false;
  r[1] = shift ();
  *out = reduce (80, r, 2);
  return true;
}

// grammar: rules_or_grammar_declaration | grammar rules_or_grammar_declaration
// After a syntax error, the error rule "error ;" takes the place of a
// rules_or_grammar_declaration.  False when parsing is abandoned.
static bool
parse_grammar (slot *out)
{
  bool first = true;
  slot g;
  for (;;)
    {
      slot r[2];
      slot item;
      // At the start "%%" and the end of file are not acceptable, so a rules section needs at
      // least one item; after the first they end it.
      bool ok = expect (first ? RGD_FIRST : RGD_FIRST | GRAMMAR_FOLLOW);
      // A token that is acceptable but starts no item is "%%" or the end of file. It stays in the
      // lookahead for parse_input.
      if (ok && !in_set (RGD_FIRST, la ()))
        break;
      if (ok)
        ok = parse_rules_or_grammar_declaration (&item);
      // Entered both when the next token cannot start an item and when an item failed part way;
      // the error has been reported in either case, so nothing more is said here.
      if (!ok)
        {
          // The partial constructs are popped; the error token is shifted
          // and the tokens up to the next ";" are discarded.
          slot e[2];
          e[0].sym = S_error;
          memset (&e[0].value, 0, sizeof e[0].value);
          e[0].loc = la_loc;
          if (gram_debug)
            symbol_print_trace ("Shifting ", &e[0]);
          // The error symbol is set as the top directly because it does not come from the scanner,
          // and shift would consume a real token.
          top = e[0];
          // The offending token is still the lookahead. If it is the ";" itself nothing is
          // skipped, and the statement after it is parsed normally.
          while (la () != sym_of (GRAM_SEMICOLON))
            {
              slot d = { la (), la_value, la_loc };
              // With no ";" left there is nothing to resume from, so the whole parse fails.
              if (d.sym == S_EOF)
                return false;
              if (gram_debug)
                symbol_print_trace ("Error: discarding ", &d);
              // Drops the token without making it the top symbol, since a discarded token is not
              // part of the stack.
              la_code = la_none;
            }
          e[1] = shift ();
          item = reduce (81, e, 2);
        }
      if (first)
        {
          r[0] = item;
          // The first item starts the list by rule 77 and later ones extend it by rule 78; a
          // recovered error counts as an item, so it can also be the first.
          g = reduce (77, r, 1);
        }
      else
        {
          r[0] = g;
          r[1] = item;
          g = reduce (78, r, 2);
        }
      first = false;
    }
  *out = g;
  return true;
}

// input: prologue_declarations "%%" grammar epilogue.opt, then the end.
static bool
parse_input (void)
{
  slot r[4];
  // The section starts as the empty list, before any token is read, and takes its location from
  // what gram_parse stored in top.
  r[0] = reduce (3, NULL, 0);
  for (;;)
    {
      if (!expect (PROLOGUE_FOLLOW))
        return false;
      if (la () == sym_of (GRAM_PERCENT_PERCENT))
        break;
      slot p[2];
      p[0] = r[0];
      if (!parse_prologue_declaration (&p[1]))
        return false;
      r[0] = reduce (4, p, 2);
    }
  r[1] = shift ();
  if (!parse_grammar (&r[2]))
    return false;
  // parse_grammar succeeds only with "%%" or the end of file as the lookahead, so the other branch
  // needs no check before it reduces the empty epilogue.
  if (la () == sym_of (GRAM_PERCENT_PERCENT))
    {
      slot e[2];
      e[0] = shift ();
      if (!expect (tk (GRAM_EPILOGUE)))
        return false;
      e[1] = shift ();
      r[3] = reduce_begin (110, e, 2);
      gram_epilogue_grow (e[1].value.code, e[1].loc);
      reduce_end (&r[3]);
    }
  else
    r[3] = reduce (109, NULL, 0);
  // The result is not needed; the call updates the top symbol and writes the trace.
  reduce (2, r, 4);
  // After an epilogue this reads one more token and insists on the end of file; without one the
  // end has already been seen.
  return expect (tk (GRAM_EOF));
}

// Returns 0 when the end of the input was reached and 1 when parsing was abandoned. Errors that
// parse_grammar recovered from still give 0, so a caller has to look at the complaint status as
// well. current_file must be set and the scanner initialized beforehand.
int
gram_parse (void)
{
  if (gram_debug)
    fputs ("Starting parse\n", stderr);
  boundary_set (&la_loc.start, current_file, 1, 1);
  la_loc.end = la_loc.start;
  // Forgets a lookahead that an earlier, abandoned run may have left behind.
  la_code = la_none;
  memset (&top, 0, sizeof top);
  top.loc = la_loc;

  int res = parse_input () ? 0 : 1;
  if (gram_debug)
    {
      if (res == 0)
        fputs ("Accepted\n", stderr);
      else if (la_code != la_none)
        {
          // The lookahead is set at this point, so la () just converts it and reads nothing
          // further.
          slot d = { la (), la_value, la_loc };
          symbol_print_trace ("Cleanup: discarding lookahead ", &d);
        }
    }
  // An abandoned parse may leave a rule group open.
  current_lhs (NULL, empty_location, NULL);
  return res;
}

// The text is passed as an argument, not as the format, because the token names in it contain
// percent signs, as in "%token".
void
gram_error (const location *loc, const char *msg)
{
  complain (loc, complaint, "%s", msg);
}

// Takes a scanner code, not a symbol number, and gives "$undefined" for a code it does not know,
// so the result is never null.
const char *
token_name (int type)
{
  if (type == GRAM_EOF)
    return symbol_names[S_EOF];
  // The error token's code lies below GRAM_STRING, so the range test that follows would miss it.
  if (type == 256)
    return symbol_names[S_error];
  if (GRAM_STRING <= type && type <= GRAM_PERCENT_EMPTY)
    return symbol_names[sym_of (type)];
  return symbol_names[S_undefined];
}
