// The actions of the grammar-file parser: what each recognised directive,
// declaration and rule piece does to the grammar model, the muscle table
// and the option globals.  Also the state the actions share.
#include "gram-actions.hh"

#include "system.hh"

#include <config.h>

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "muscle-tab.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "scan-code.hh"
#include "scan-gram.hh"

// Feeds the recognised pieces of a grammar file into the muscle table, the symbols and the rule
// builder. A code block is translated, appended to its muscle, and only then released with
// code_scanner_last_string_free, because the translated text lives in the scanner's store.
// Declarations work through the static variables below: one call sets the class, type, parameter
// kind or left-hand side, and later calls read it. Symbol lists passed to the declaring functions
// are freed by them.
int expected_sr_conflicts = -1;
int expected_rr_conflicts = -1;

// State kept between reductions.
static int current_prec = 0;                  // level of the last precedence declaration
static symbol_class current_class = unknown_sym;  // class given by %token / %nterm
static uniqstr current_type = NULL;           // type tag in force for declared symbols
static param_type current_param = param_none; // lists fed by a %param directive
// Kept across alternatives: `a: b | c` sets the left-hand side once, and gram_rule_begin reads it
// for both rules.
static symbol *current_lhs_symbol = NULL;
static location current_lhs_location;
static named_ref *current_lhs_named_ref = NULL;  // owned here

location
lloc_default (const location *rhs, int n)
{
  location res;
  int i = 1;
  // Empty symbols (start equal to end) do not start the span.
  while (i <= n && equal_boundaries (rhs[i].start, rhs[i].end))
    ++i;
  // With n = 3 and an empty first symbol the span is rhs[2].start to rhs[3].end. If every symbol
  // is empty, or n is 0, the result is the empty point rhs[n].end; for n = 0 that is where the
  // symbol below ends.
  if (i <= n)
    {
      res.start = rhs[i].start;
      res.end = rhs[n].end;
    }
  else
    res.start = res.end = rhs[n].end;
  return res;
}

void
version_check (const location *loc, const char *version)
{
  // strverscmp compares digit runs as numbers, so 3.10 counts as newer than 3.9. An equal version
  // passes.
  if (strverscmp (version, PACKAGE_VERSION) > 0)
    {
      complain (loc, complaint, "require gorsk %s, but have %s",
                version, PACKAGE_VERSION);
      exit (63);
    }
}

// Fixed comparisons keep the answer independent of the locale and accept a negative char. NUL is
// not a blank, which ends the forward scan in add_param.
static bool
is_space (char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'
         || c == '\r';
}

static bool
is_name_start (char c)
{
  return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || c == '_';
}

static bool
is_name_char (char c)
{
  return is_name_start (c) || ('0' <= c && c <= '9');
}

// Looks for the name before trimming. Trimming only writes a NUL and moves DECL forward, so
// name_start stays valid: `{int *p }` gives the declaration `int *p` and the name `p`.
void
add_param (param_type type, char *decl, location loc)
{
  // May be 0, hence the loop test i + 1 < len: len - 1 would wrap around.
  size_t len = strlen (decl);
  // Overwritten at each identifier start, so the last one wins. In `{int argv[10]}` that is argv,
  // since a digit cannot start a name. Stays null if there is none.
  const char *name_start = NULL;
  // The parameter's name is the last identifier in the text (the closing
  // brace is never part of it).
  for (size_t i = 0; i + 1 < len; ++i)
    if (is_name_start (decl[i]) && (i == 0 || !is_name_char (decl[i - 1])))
      name_start = decl + i;

  // Strip the braces and the blanks just inside them.
  char *end = decl + len;
  if (decl < end && end[-1] == '}')
    --end;
  while (decl < end && is_space (end[-1]))
    --end;
  *end = '\0';
  if (*decl == '{')
    ++decl;
  while (is_space (*decl))
    ++decl;

  if (!name_start)
    complain (&loc, complaint,
              _("missing identifier in parameter declaration"));
  else
    {
      size_t name_len = 0;
      while (is_name_char (name_start[name_len]))
        ++name_len;
      // Copied because other text, such as `[10]`, may follow the name in the declaration.
      char *name = xmemdup0 (name_start, name_len);
      // TYPE is a bit set: with both bits on, the parameter goes into both lists.
      if (type & param_lex)
        muscle_pair_list_grow ("lex_param", decl, name);
      if (type & param_parse)
        muscle_pair_list_grow ("parse_param", decl, name);
      free (name);
    }
  // Runs on the error path too, and last, because DECL and name_start point into this text.
  gram_scanner_last_string_free ();
}

const char *
translate_code (char *code, location loc, bool plain)
{
  code_props cp;
  if (plain)
    code_props_plain_init (&cp, code, loc);
  else
    code_props_symbol_action_init (&cp, code, loc);
  code_props_translate_code (&cp);
  gram_scanner_last_string_free ();
  return cp.code;
}

// The braces must go first, since translate_code releases the token text that strip_braces edits.
const char *
translate_code_braceless (char *code, location loc)
{
  return translate_code (strip_braces (code), loc, true);
}

// Works in place: `{ab}` becomes `ab` one byte further on. The result shares the caller's buffer
// and must not be freed on its own.
char *
strip_braces (char *code)
{
  size_t len = strlen (code);
  if (!len)
    return code;
  code[len - 1] = '\0';
  return code + 1;
}

const char *
char_name (char c)
{
  if (c == '\'')
    return "'\\''";
  // Not NUL-terminated, so the length is passed explicitly. The returned name sits in quotearg's
  // reusable storage and has to be consumed before the next quoting call.
  char buf[3] = { '\'', c, '\'' };
  return quotearg_style_mem (escape_quoting_style, buf, sizeof buf);
}

void
current_lhs (symbol *sym, location loc, named_ref *ref)
{
  current_lhs_symbol = sym;
  current_lhs_location = loc;
  // Setting the same reference again must not free it, or the stored pointer would dangle.
  if (ref != current_lhs_named_ref)
    named_ref_free (current_lhs_named_ref);
  current_lhs_named_ref = ref;
}

void
gram_prologue_grow (char *code, location loc)
{
  // The choice depends on order in the grammar file: gram_union_grow sets union_seen, so prologue
  // blocks after the first %union go to post_prologue.
  muscle_code_grow (union_seen ? "post_prologue" : "pre_prologue",
                    translate_code (code, loc, true), loc);
  code_scanner_last_string_free ();
}

void
gram_defines_file_set (const char *file)
{
  defines_flag = true;
  // A file given with -d is replaced, not leaked.
  free (spec_defines_file);
  spec_defines_file = xstrdup (file);
}

void
gram_initial_action_grow (char *code, location loc)
{
  muscle_code_grow ("initial_action", translate_code (code, loc, false), loc);
  code_scanner_last_string_free ();
}

void
gram_param_begin (param_type type)
{
  current_param = type;
}

void
gram_param_end (void)
{
  current_param = param_none;
}

void
gram_param_add (char *decl, location loc)
{
  add_param (current_param, decl, loc);
}

void
gram_skeleton_set (const char *name, location loc)
{
  // A name with a directory part is relative to the grammar file's
  // directory.
  if (strchr (name, '/'))
    {
      size_t dir_len = strlen (current_file);
      while (dir_len && current_file[dir_len - 1] != '/')
        --dir_len;
      // Drops the whole run of slashes, since the format below puts one back. For `src/g/calc.y`
      // the length goes from 6 to 5, and `./my.cc` becomes `src/g/./my.cc`.
      while (dir_len && current_file[dir_len - 1] == '/')
        --dir_len;
      // Zero when current_file has no slash; the name is then used as given.
      if (dir_len)
        name = uniqstr_vsprintf ("%.*s/%s", (int) dir_len, current_file, name);
    }
  skeleton_arg (name, grammar_prio, loc);
}

void
gram_code_props_declare (code_props_type kind, char *code, location code_loc,
                         symbol_list *syms)
{
  // Symbols and tags keep pointing at the translation: it stays in the
  // translator's store.
  code_props cp;
  // Done here rather than through translate_code, because the setter needs the whole code_props
  // and not just its text.
  code_props_symbol_action_init (&cp, code, code_loc);
  code_props_translate_code (&cp);
  for (symbol_list *l = syms; l; l = l->next)
    symbol_list_code_props_set (l, kind, &cp);
  symbol_list_free (syms);
}

void
gram_code_grow (char *code, location loc)
{
  muscle_code_grow ("percent_code()", translate_code_braceless (code, loc),
                    loc);
  code_scanner_last_string_free ();
}

void
gram_code_qualified_grow (uniqstr qualifier, location qualifier_loc,
                          char *code, location code_loc)
{
  muscle_percent_code_grow (qualifier, qualifier_loc,
                            translate_code_braceless (code, code_loc),
                            code_loc);
  code_scanner_last_string_free ();
}

void
gram_union_grow (char *code, location loc)
{
  union_seen = true;
  muscle_code_grow ("union_members", translate_code_braceless (code, loc),
                    loc);
  code_scanner_last_string_free ();
}

void
gram_symbol_declaration_begin (symbol_class c)
{
  current_class = c;
}

void
gram_symbol_declaration_end (void)
{
  current_class = unknown_sym;
  // Without this reset the tag would carry over to the next declaration.
  current_type = NULL;
}

void
gram_type_declare (uniqstr tag, location tag_loc, symbol_list *syms)
{
  tag_seen = true;
  for (symbol_list *l = syms; l; l = l->next)
    symbol_type_set (l->content.sym, tag, tag_loc);
  symbol_list_free (syms);
}

void
gram_precedence_declare (assoc a, location assoc_loc, location tag_loc,
                         symbol_list *syms)
{
  // One step per declaration, not per symbol: all symbols of one list share a level, and later
  // declarations get higher ones, starting from 1.
  ++current_prec;
  for (symbol_list *l = syms; l; l = l->next)
    {
      symbol_type_set (l->content.sym, current_type, tag_loc);
      symbol_precedence_set (l->content.sym, current_prec, a, assoc_loc);
    }
  symbol_list_free (syms);
  current_type = NULL;
}

void
gram_current_type_set (uniqstr tag)
{
  current_type = tag;
  // A null tag clears the current type but leaves tag_seen as it was.
  if (tag)
    tag_seen = true;
}

void
gram_symbol_def (symbol *id, location id_loc)
{
  symbol_class_set (id, current_class, id_loc, true);
  symbol_type_set (id, current_type, id_loc);
}

void
gram_rule_begin (void)
{
  grammar_current_rule_begin (current_lhs_symbol, current_lhs_location,
                              current_lhs_named_ref);
}

symbol *
gram_char_symbol (unsigned char c, location loc)
{
  symbol *sym = symbol_get (char_name (c), loc);
  symbol_class_set (sym, token_sym, loc, false);
  // C is unsigned, so the number stays within 0 to 255: byte 0xE9 gives 233 even where plain char
  // is signed.
  symbol_user_token_number_set (sym, c, loc);
  return sym;
}

symbol *
gram_string_symbol (const char *s, location loc)
{
  // The quoted spelling, double quotes included, is the symbol's key, so the string "if" and an
  // identifier if are different symbols.
  symbol *sym = symbol_get (quotearg_style (c_quoting_style, s), loc);
  symbol_class_set (sym, token_sym, loc, false);
  return sym;
}

void
gram_epilogue_grow (char *code, location loc)
{
  muscle_code_grow ("epilogue", translate_code (code, loc, true), loc);
  code_scanner_last_string_free ();
}
