// Unit tests of the symbol table: redeclaration diagnostics, the sorted
// walks, numbering and packing with token_translations, the inherited
// %destructor/%printer, and the precedence-use warnings.
#include "symtab.hh"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "complain.hh"
#include "getargs.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "uniqstr.hh"

namespace
{

// Gives a range on one line of g.y. The end column is exclusive when printed, so the default
// columns 1 and 4 of loc (2) show up in diagnostics as "g.y:2.1-3".
location
loc (int line, int c1 = 1, int c2 = 4)
{
  location res;
  boundary_set (&res.start, uniqstr_new ("g.y"), line, c1);
  boundary_set (&res.end, uniqstr_new ("g.y"), line, c2);
  return res;
}

// The location stored here is the one that a %destructor or %printer redeclaration reports, since
// those setters take no location of their own.
code_props
code (const char *text, location l)
{
  code_props res;
  code_props_symbol_action_init (&res, text, l);
  return res;
}

// Gives each test a new symbol table and a captured standard error stream, so that diagnostics can
// be compared as exact text. The tables and counters are globals, hence the strict set-up and
// release order below.
class Symtab : public testing::Test
{
protected:
  void
  SetUp () override
  {
    // Interned strings come first: symbols are reached through the user pointer of their interned
    // name, and loc interns its file name too.
    uniqstrs_new ();
    complain_init ();
    // The status is a global that errors raise; clearing it lets a test check what its own errors
    // did.
    complaint_status = status_none;
    feature_flag = feature_none;
    set_custom_quoting (&quote_quoting_options, "'", "'");

    // The expected numbers below count from what this leaves behind: error and the undefined token
    // hold token numbers 1 and 2, so a test's first token gets 3, and accept holds nonterminal
    // number 0.
    reader_builtin_symbols_new ();

    // Only one capture of the stream may be open at a time, so each one opened here must be closed
    // by TearDown or stop_capture.
    testing::internal::CaptureStderr ();
  }

  void
  TearDown () override
  {
    // Closing the capture also throws away diagnostics that the test did not read.
    if (capturing)
      testing::internal::GetCapturedStderr ();
    // symbols_free leaves this array alone. It is null in tests that never pack, which free
    // accepts.
    free (token_translations);
    token_translations = nullptr;
    // Must precede uniqstrs_free: releasing the symbols clears the user pointer inside each of
    // their interned names, so the strings have to be alive still.
    symbols_free ();
    uniqstrs_free ();
  }

  // True while a capture is open, so that TearDown does not try to close one that stop_capture has
  // ended.
  bool capturing = true;

  // Death tests capture the standard error stream themselves.
  void
  stop_capture ()
  {
    // Drops the text captured so far. A test must not call err after this, as no capture is left
    // to read.
    testing::internal::GetCapturedStderr ();
    capturing = false;
  }

  // The diagnostics so far; capturing goes on.
  std::string
  err ()
  {
    // Reading ends the capture, so a new one is opened at once. Each call therefore returns only
    // what was printed since the call before.
    std::string res = testing::internal::GetCapturedStderr ();
    testing::internal::CaptureStderr ();
    return res;
  }

  // Declares NAME as a token, numbered in order of first use. A second call for the same name
  // would itself warn about a redeclaration. The default -1 is the value that means "no user
  // number yet" in a symbol.
  symbol *
  token (const char *name, int line, int user_number = -1)
  {
    symbol *s = symbol_get (name, loc (line));
    symbol_class_set (s, token_sym, loc (line), true);
    // Comes after the class is set, because user number 0 gives back the token number that
    // symbol_class_set has just handed out.
    if (user_number != -1)
      symbol_user_token_number_set (s, user_number, loc (line));
    return s;
  }

  // Nonterminals count separately from tokens, from 0 up; symbols_pack later adds ntokens to place
  // them after the tokens.
  symbol *
  nterm (const char *name, int line)
  {
    symbol *s = symbol_get (name, loc (line));
    symbol_class_set (s, nterm_sym, loc (line), true);
    return s;
  }

  // What the reader does once the grammar is read, START being the start
  // symbol.
  void
  finish (symbol *start)
  {
    // Token number 0 is reserved from the start, so $end takes it without raising ntokens. It has
    // to be created before symbols_check_defined, whose sorted walk closes the table to new
    // symbols.
    if (!endtoken)
      {
        endtoken = symbol_get ("$end", empty_location);
        endtoken->class_ = token_sym;
        endtoken->number = 0;
        endtoken->user_token_number = 0;
      }
    // Gives symbols of unknown class a nonterminal number. Packing asserts that each symbol has a
    // number, and the count below only adds up afterwards.
    symbols_check_defined ();
    // Set before packing, which ends by checking the class of the start symbol and reports a wrong
    // one at this location.
    startsymbol = start;
    startsymbol_location = start->location;
    // Each symbol must have been counted exactly once, as a token or as a nonterminal; packing
    // uses the numbers as indexes into an array of nsyms slots.
    ASSERT_EQ (nsyms, ntokens + nvars);
    symbols_pack ();
  }

  // Every slot filled by the symbol of that number: the numbering is
  // consistent.
  void
  expect_packed ()
  {
    // Still true after packing, since each gap closed for a string alias lowers nsyms and ntokens
    // together.
    ASSERT_EQ (nsyms, ntokens + nvars);
    for (int i = 0; i < nsyms; ++i)
      {
        // Stops here on an empty slot because the next checks dereference it. For an alias pair,
        // the slot holds the string half.
        ASSERT_NE (symbols[i], nullptr) << i;
        EXPECT_EQ (symbols[i]->number, i) << symbols[i]->tag;
        EXPECT_EQ (symbols[i]->class_, i < ntokens ? token_sym : nterm_sym)
          << symbols[i]->tag;
      }
  }
};

// Each redeclaration is reported at the new place, with the old place as
// "previous declaration" aligned four columns right of the severity, and
// the first value stays.
TEST_F (Symtab, RedeclarationsReportAtSecondKeepFirst)
{
  symbol *s = symbol_get ("foo", loc (1));
  semantic_type *t = semantic_type_get ("tag", nullptr);
  code_props c1 = code ("{ one }", loc (1));
  code_props c2 = code ("{ two }", loc (2));
  // The first call of a row's setter must be silent and the second must give its message, so one
  // loop covers four different setters.
  struct row
  {
    const char *message;
    std::function<void (location)> set;
  };
  const std::vector<row> rows = {
    {"%type redeclaration for foo",
     [&] (location l) { symbol_type_set (s, uniqstr_new ("t"), l); }},
    {"%left redeclaration for foo",
     [&] (location l) { symbol_precedence_set (s, l.start.line, left_assoc, l); }},
    {"%destructor redeclaration for foo",
     [&] (location l) {
       // The reported place comes from the code, not from an argument, so the setter picks the
       // code whose own location matches the line asked for.
       symbol_code_props_set (s, destructor, l.start.line == 1 ? &c1 : &c2);
     }},
    {"%printer redeclaration for <tag>",
     [&] (location l) {
       semantic_type_code_props_set (t, printer, l.start.line == 1 ? &c1 : &c2);
     }},
  };
  for (const row &r : rows)
    {
      r.set (loc (1));
      EXPECT_EQ (err (), "");
      r.set (loc (2));
      EXPECT_EQ (err (), std::string ("g.y:2.1-3: error: ") + r.message
                           + "\n"
                             "g.y:1.1-3:     previous declaration\n");
    }
  EXPECT_STREQ (s->type_name, "t");
  // The precedence passed is the line number, so 1 proves that the second call, with 2, changed
  // nothing.
  EXPECT_EQ (s->prec, 1);
  EXPECT_EQ (s->assoc, left_assoc);
  EXPECT_STREQ (s->props[destructor].code, "{ one }");
  EXPECT_STREQ (t->props[printer].code, "{ one }");
  EXPECT_EQ (complaint_status, status_complaint);
}

TEST_F (Symtab, TypeRedeclaredWithSameTag)
{
  symbol *s = symbol_get ("foo", loc (1));
  symbol_type_set (s, uniqstr_new ("t"), loc (1));
  // The setter only looks at whether a type is already there and does not compare the tags, so
  // repeating the same tag is an error too.
  symbol_type_set (s, uniqstr_new ("t"), loc (2));
  EXPECT_NE (err ().find ("%type redeclaration for foo"), std::string::npos);
}

TEST_F (Symtab, TokenRedeclaredWarnsRedefinedErrs)
{
  symbol *s = token ("FOO", 1);
  EXPECT_EQ (err (), "");
  // Same class, already declared: only a warning, and the token keeps its number because one is
  // assigned only while it is undefined.
  symbol_class_set (s, token_sym, loc (2), true);
  EXPECT_EQ (err (), "g.y:2.1-3: warning: symbol FOO redeclared [-Wother]\n");
  symbol_class_set (s, nterm_sym, loc (3), true);
  // One diagnostic, not "redeclared" as well.
  EXPECT_EQ (err (), "g.y:3.1-3: error: symbol FOO redefined\n");
}

TEST_F (Symtab, DashesInIdentifiersOnly)
{
  // The dash warning belongs to the yacc category, which is turned on here.
  warning_argmatch ("yacc", 0, 0);
  symbol_get ("FOO-BAR", loc (1));
  // A tag that begins with a quote is a literal and may contain a dash. The check runs once, when
  // the symbol is created.
  symbol_get ("\"foo-bar\"", loc (2));
  symbol_get ("'-'", loc (3));
  EXPECT_EQ (err (), "g.y:1.1-3: warning: POSIX Yacc forbids dashes in symbol "
                     "names: FOO-BAR [-Wyacc]\n");
}

// Undefined symbols are reported and numbered in byte order of their
// names (uppercase first), after every other nonterminal; one used only in
// a %destructor list is just a warning.
TEST_F (Symtab, UndefinedSymbolsInTagOrder)
{
  nterm ("exp", 1);
  symbol *zeta = symbol_get ("zeta", loc (2));
  // The status alone picks the severity: needed makes an undefined symbol an error, while used
  // leaves it a warning.
  zeta->status = needed;
  symbol *beta = symbol_get ("beta", loc (3));
  beta->status = needed;
  symbol *alpha = symbol_get ("Alpha", loc (4));
  alpha->status = used;

  symbols_check_defined ();
  EXPECT_EQ (err (),
             "g.y:4.1-3: warning: symbol Alpha is used, but is not defined as "
             "a token and has no rules [-Wother]\n"
             "g.y:3.1-3: error: symbol beta is used, but is not defined as a "
             "token and has no rules\n"
             "g.y:2.1-3: error: symbol zeta is used, but is not defined as a "
             "token and has no rules\n");
  // accept holds nonterminal 0 and exp 1, so the undefined ones continue with 2, 3 and 4 in the
  // order of the walk. Nothing is packed yet, so ntokens has not been added.
  EXPECT_EQ (alpha->number, 2);
  EXPECT_EQ (beta->number, 3);
  EXPECT_EQ (zeta->number, 4);
  EXPECT_EQ (alpha->class_, nterm_sym);
}

TEST_F (Symtab, NoSymbolAfterSortedWalk)
{
  // The first walk caches a sorted array sized for the symbols of that moment. Later walks loop up
  // to the current count, so a symbol added afterwards would take them past the end of the array.
  symbols_check_defined ();
  stop_capture ();
#ifndef NDEBUG
  // An assertion: gone from optimised builds.
  EXPECT_DEATH (symbol_get ("late", loc (1)), "symbols_sorted");
#endif
}

TEST_F (Symtab, DefaultUserNumbers)
{
  // The tag includes the quotes; the user number is the character's code.
  symbol *a = token ("'a'", 1, 'a');
  symbol *foo = token ("FOO", 2);
  symbol *bar = token ("BAR", 3);
  symbol *exp = nterm ("exp", 4);
  finish (exp);
  expect_packed ();
  EXPECT_EQ (err (), "");

  EXPECT_EQ (endtoken->number, 0);
  EXPECT_EQ (errtoken->number, 1);
  EXPECT_EQ (undeftoken->number, 2);
  EXPECT_EQ (a->number, 3);
  EXPECT_EQ (foo->number, 4);
  EXPECT_EQ (bar->number, 5);
  // Nonterminals 0 and 1 move up by ntokens, which is 6 here: the end token, error, the undefined
  // token and the three declared ones.
  EXPECT_EQ (accept->number, ntokens);
  EXPECT_EQ (exp->number, ntokens + 1);

  // Nobody claimed 256, so error gets it. The highest number, 97 for 'a', is then raised to 256,
  // and the remaining tokens take 257, 258 and 259 in order of their internal numbers.
  EXPECT_EQ (errtoken->user_token_number, 256);
  EXPECT_EQ (undeftoken->user_token_number, 257);
  EXPECT_EQ (foo->user_token_number, 258);
  EXPECT_EQ (bar->user_token_number, 259);
  EXPECT_EQ (max_user_token_number, 259);
  EXPECT_EQ (token_translations[0], 0);
  EXPECT_EQ (token_translations['a'], a->number);
  EXPECT_EQ (token_translations[258], foo->number);
  // The table is first filled with the undefined token's number, and only claimed user numbers
  // overwrite it.
  EXPECT_EQ (token_translations['b'], undeftoken->number);
  EXPECT_EQ (token_translations[1], undeftoken->number);
}

TEST_F (Symtab, UserNumber256TakenMovesError)
{
  symbol *foo = token ("FOO", 1, 256);
  symbol *bar = token ("BAR", 2, 300);
  symbol *baz = token ("BAZ", 3);
  finish (nterm ("exp", 4));
  expect_packed ();
  EXPECT_EQ (foo->user_token_number, 256);
  EXPECT_EQ (bar->user_token_number, 300);
  // With 256 taken, error gets no special number. Counting resumes after the highest explicit one,
  // 300, so error, the undefined token and BAZ get 301, 302 and 303.
  EXPECT_EQ (errtoken->user_token_number, 301);
  EXPECT_EQ (undeftoken->user_token_number, 302);
  EXPECT_EQ (baz->user_token_number, 303);
  EXPECT_EQ (max_user_token_number, 303);
  EXPECT_EQ (token_translations[256], foo->number);
}

// %token END 0 "end": the pair takes number 0 and no $end is made.
TEST_F (Symtab, UserNumberZeroWithAlias)
{
  symbol *a = token ("A", 1);
  symbol *end = token ("END", 2, 0);
  symbol *str = symbol_get ("\"end\"", loc (2));
  symbol_class_set (str, token_sym, loc (2), false);
  // END gave back its number 4 when it took 0, so the string received 4. Pairing moves the string
  // to 0 as well and leaves 4 as a gap; B, created as 5, drops to 4 when packing closes it.
  symbol_make_alias (end, str, loc (2));
  symbol *b = token ("B", 3);
  finish (nterm ("exp", 4));
  expect_packed ();

  EXPECT_EQ (endtoken, end);
  EXPECT_EQ (end->number, 0);
  EXPECT_EQ (str->number, 0);
  // Packing skips the identifier half, marked by USER_NUMBER_HAS_STRING_ALIAS, so the string
  // stands in the slot for both.
  EXPECT_EQ (symbols[0], str);
  EXPECT_EQ (str->user_token_number, 0);
  EXPECT_EQ (end->user_token_number, USER_NUMBER_HAS_STRING_ALIAS);
  EXPECT_EQ (a->number, 3);
  EXPECT_EQ (b->number, 4);
  EXPECT_EQ (token_translations[0], 0);
  // Asked for the string half, symbol_id_get steps over to the identifier. Interned strings are
  // equal only when their addresses are, so comparing pointers is enough.
  EXPECT_EQ (symbol_id_get (str), uniqstr_new ("END"));
}

// User number 0 given to a token numbered before others, through the
// identifier half of a made pair, or again and again through '\0': the
// numbers stay the contiguous ranges that packing expects.
TEST_F (Symtab, UserNumberZeroKeepsNumberingConsistent)
{
  symbol *a = token ("A", 1);
  symbol *b = token ("B", 2);
  symbol *c = token ("C", 3);
  // A, B and C hold 3, 4 and 5. When A moves to 0, the tokens above 3 shift down, giving B 3 and C
  // 4, and ntokens drops by one.
  symbol_user_token_number_set (a, 0, loc (4));

  symbol *nul = symbol_get ("'\\0'", loc (5));
  for (int line : {5, 6, 7})
    {
      symbol_class_set (nul, token_sym, loc (line), false);
      // A already is the end token, so '\0' keeps its own number 5 and returns early each time;
      // repeating the call must not shift the numbering again.
      symbol_user_token_number_set (nul, 0, loc (line));
    }

  symbol *d = token ("D", 8);
  symbol *str = symbol_get ("\"d\"", loc (8));
  symbol_class_set (str, token_sym, loc (8), false);
  symbol_make_alias (d, str, loc (8));
  symbol *e = token ("E", 9);

  finish (nterm ("exp", 10));
  expect_packed ();
  EXPECT_EQ (endtoken, a);
  EXPECT_EQ (a->number, 0);
  EXPECT_EQ (b->number, 3);
  EXPECT_EQ (c->number, 4);
  EXPECT_EQ (str->number, d->number);
  // Tag order puts '\0' before A, so A is the one found to clash, but the report goes to the later
  // location.
  EXPECT_EQ (e->number, d->number + 1);
  // Both took user number 0: a clash, reported once.
  EXPECT_EQ (err (), "g.y:5.1-3: error: user token number 0 redeclaration "
                     "for '\\0'\n"
                     "g.y:1.1-3:     previous declaration for A\n");
}

// A string literal given a user number before it is paired with an
// identifier keeps it for the pair, also when the number is 0.
TEST_F (Symtab, StringNumberedBeforePairing)
{
  symbol *plus_str = token ("\"+\"", 1, 43);
  symbol *end_str = token ("\"end\"", 2, 0);
  symbol *a = token ("A", 3);
  symbol *plus = token ("PLUS", 4);
  // PLUS has no user number, so it takes over 43 from the string before the pair is made; the
  // string then keeps it for both.
  symbol_make_alias (plus, plus_str, loc (4));
  symbol *end = token ("END", 5);
  // The string already is the end token, so here the identifier's number gives way: END moves from
  // 6 to 0 and 6 becomes the gap.
  symbol_make_alias (end, end_str, loc (5));
  symbol *b = token ("B", 6);
  finish (nterm ("exp", 7));
  expect_packed ();
  EXPECT_EQ (err (), "");
  EXPECT_EQ (plus_str->user_token_number, 43);
  EXPECT_EQ (token_translations[43], plus->number);
  EXPECT_EQ (end_str->number, 0);
  EXPECT_EQ (end->number, 0);
  EXPECT_EQ (endtoken, end_str);
  EXPECT_EQ (symbols[0], end_str);
  // Before packing A is 4, the plus pair 5 and B 7, with gaps at 3 and 6. Closing them gives 3, 4
  // and 5.
  EXPECT_EQ (b->number, a->number + 2);
}

TEST_F (Symtab, UserNumberRedeclarationAtLaterSymbol)
{
  // AAA sorts first, so it claims 300 first, but it was used later.
  token ("ZZZ", 1, 300);
  token ("AAA", 5, 300);
  finish (nterm ("exp", 6));
  EXPECT_EQ (err (), "g.y:5.1-3: error: user token number 300 redeclaration "
                     "for AAA\n"
                     "g.y:1.1-3:     previous declaration for ZZZ\n");
}

TEST_F (Symtab, UserNumberDiagnostics)
{
  symbol *foo = token ("FOO", 1, 10);
  symbol_user_token_number_set (foo, 10, loc (2));
  EXPECT_EQ (err (), "");
  symbol_user_token_number_set (foo, 11, loc (3));
  EXPECT_EQ (err (), "g.y:3.1-3: error: redefining user token number of FOO\n");
  // Unlike a type or a precedence, a user number is overwritten even when the change is reported.
  EXPECT_EQ (foo->user_token_number, 11);
  symbol *exp = nterm ("exp", 4);
  symbol_user_token_number_set (exp, 0, loc (5));
  EXPECT_EQ (err (), "g.y:5.1-3: error: nonterminals cannot be given an "
                     "explicit number\n");
  // The nonterminal is refused before anything is stored, so it cannot become the end token.
  EXPECT_EQ (endtoken, nullptr);
}

TEST_F (Symtab, AliasDiagnostics)
{
  symbol *foo = token ("FOO", 1);
  symbol *bar = token ("BAR", 1);
  symbol *s1 = token ("\"one\"", 1);
  symbol *s2 = token ("\"two\"", 1);
  symbol_make_alias (foo, s1, loc (2));
  symbol_make_alias (bar, s1, loc (3));
  // The string is still free, but FOO already has one, so the second check of symbol_make_alias
  // refuses it.
  symbol_make_alias (foo, s2, loc (4));
  symbol_make_alias (nterm ("exp", 5), s2, loc (5));
  // The numbers 300 and 301 disagree, which is reported, yet the pair is made and the identifier's
  // 300 is kept.
  symbol_make_alias (token ("NUM", 6, 300), token ("\"num\"", 6, 301),
                     loc (6));
  EXPECT_EQ (err (),
             "g.y:3.1-3: warning: symbol \"one\" used more than once as a "
             "literal string [-Wother]\n"
             "g.y:4.1-3: warning: symbol FOO given more than one literal "
             "string [-Wother]\n"
             "g.y:5.1-3: error: nonterminals cannot be given a string alias\n"
             "g.y:6.1-3: error: redefining user token number of \"num\"\n");
  // A refused pairing leaves the alias fields untouched, which is why the same string could be
  // tried again with exp.
  EXPECT_EQ (bar->alias, nullptr);
  EXPECT_EQ (s2->alias, nullptr);
}

// The string half's declarations win; two different types clash.
TEST_F (Symtab, AliasConsistency)
{
  symbol *id = token ("ID", 1);
  symbol *str = token ("\"id\"", 1);
  symbol_make_alias (id, str, loc (1));
  symbol_type_set (str, uniqstr_new ("s"), loc (2));
  // The type and %printer are given to the string and the precedence to the identifier, so packing
  // has to copy in both directions.
  symbol_precedence_set (id, 1, left_assoc, loc (3));
  code_props c = code ("{ p }", loc (4));
  symbol_code_props_set (str, printer, &c);

  symbol *id2 = token ("ID2", 5);
  symbol *str2 = token ("\"id2\"", 5);
  symbol_make_alias (id2, str2, loc (5));
  symbol_type_set (id2, uniqstr_new ("a"), loc (6));
  symbol_type_set (str2, uniqstr_new ("b"), loc (7));

  finish (nterm ("exp", 8));
  EXPECT_STREQ (id->type_name, "s");
  EXPECT_EQ (str->prec, 1);
  EXPECT_EQ (str->assoc, left_assoc);
  EXPECT_STREQ (id->props[printer].code, "{ p }");
  EXPECT_EQ (err (), "g.y:7.1-3: error: %type redeclaration for ID2\n"
                     "g.y:6.1-3:     previous declaration\n");
}

TEST_F (Symtab, StartSymbolChecks)
{
  symbol *foo = token ("FOO", 1);
  stop_capture ();
  // A fatal error ends the process, so finish runs in the child of the death test. The check is
  // the last step of symbols_pack and needs the rest of the packing to succeed.
  EXPECT_EXIT (finish (foo), testing::ExitedWithCode (1),
               "g.y:1.1-3: fatal error: the start symbol FOO is a token");
}

// Own code, then the type's, then <*> for typed and <> for untyped
// symbols; never the defaults for '$' names and error.
TEST_F (Symtab, CodePropsInForce)
{
  code_props star = code ("{ star }", loc (1));
  code_props none = code ("{ none }", loc (1));
  code_props typed = code ("{ typed }", loc (1));
  code_props own = code ("{ own }", loc (1));
  semantic_type_code_props_set (semantic_type_get ("*", nullptr), destructor,
                                &star);
  semantic_type_code_props_set (semantic_type_get ("", nullptr), destructor,
                                &none);
  semantic_type_code_props_set (semantic_type_get ("t", nullptr), destructor,
                                &typed);

  symbol *plain = token ("PLAIN", 1);
  symbol *with_t = token ("WITH_T", 1);
  symbol_type_set (with_t, uniqstr_new ("t"), loc (1));
  symbol *with_u = token ("WITH_U", 1);
  // No code is attached to type u, so the lookup falls through from the type to the default for
  // typed symbols.
  symbol_type_set (with_u, uniqstr_new ("u"), loc (1));
  symbol *mine = token ("MINE", 1);
  symbol_type_set (mine, uniqstr_new ("t"), loc (1));
  symbol_code_props_set (mine, destructor, &own);
  symbol *dollar = symbol_get ("$@1", loc (1));

  EXPECT_STREQ (symbol_code_props_get (plain, destructor)->code, "{ none }");
  EXPECT_STREQ (symbol_code_props_get (with_t, destructor)->code, "{ typed }");
  EXPECT_STREQ (symbol_code_props_get (with_u, destructor)->code, "{ star }");
  EXPECT_STREQ (symbol_code_props_get (mine, destructor)->code, "{ own }");
  // Compares addresses: when no code applies, the shared code_props_none is returned instead of
  // null.
  EXPECT_EQ (symbol_code_props_get (dollar, destructor), &code_props_none);
  EXPECT_EQ (symbol_code_props_get (errtoken, destructor), &code_props_none);
  EXPECT_EQ (symbol_code_props_get (plain, printer), &code_props_none);
}

TEST_F (Symtab, TypeTagChecks)
{
  code_props c = code ("{ c }", loc (1));
  // Only named in a %destructor.
  semantic_type_code_props_set (semantic_type_get ("lonely", &c.location),
                                destructor, &c);
  // Every symbol of type t has its own %printer.
  semantic_type_code_props_set (semantic_type_get ("t", &c.location), printer,
                                &c);
  symbol *x = token ("X", 2);
  symbol_type_set (x, uniqstr_new ("t"), loc (2));
  // The setters store copies of c, so marking X's own copy as used leaves the copy held by type t
  // unused, which makes that one useless.
  symbol_code_props_set (x, printer, &c);
  // Defaults that nobody ends up using are not "not associated".
  semantic_type_get ("*", &c.location);
  semantic_type_get ("", &c.location);

  // Symbols are walked before types, because that walk marks the types in use and the code in
  // force, which the type checks then read.
  symbols_check_defined ();
  EXPECT_EQ (err (), "g.y:1.1-3: warning: type <lonely> is used, but is not "
                     "associated to any symbol [-Wother]\n"
                     "g.y:1.1-3: warning: useless %printer for type <t> "
                     "[-Wother]\n");
}

TEST_F (Symtab, Identifiers)
{
  const struct
  {
    const char *text;
    bool expected;
  } rows[] = {
    {"", false},     {"a", true},     {"_a9", true},  {"9a", false},
    {"a-b", false},  {"'a'", false},  {"\"a\"", false}, {"a.b", false},
  };
  // A first character must be among the 53 letters and underscore that head the alphabet string;
  // digits, which follow them there, are accepted only from the second character on.
  for (const auto &r : rows)
    EXPECT_EQ (is_identifier (r.text), r.expected) << r.text;
  EXPECT_FALSE (is_identifier (nullptr));
}

TEST_F (Symtab, UselessPrecedenceWarnings)
{
  warning_argmatch ("precedence", 0, 0);
  symbol *never = token ("NEVER", 1);
  // Never compared and never used for associativity, so both parts of the declaration are reported
  // at this location.
  symbol_precedence_set (never, 1, left_assoc, loc (1));
  symbol *prec_only = token ("PREC", 2);
  // %precedence declares no associativity, so only the precedence can be useless here.
  symbol_precedence_set (prec_only, 2, precedence_assoc, loc (2));
  symbol *levels = token ("LEVELS", 3);
  symbol_precedence_set (levels, 3, left_assoc, loc (3));
  symbol *other = token ("OTHER", 4);
  symbol_precedence_set (other, 4, precedence_assoc, loc (4));
  symbol *by_assoc = token ("BY_ASSOC", 5);
  symbol_precedence_set (by_assoc, 5, right_assoc, loc (5));
  symbol *non = token ("NON", 6);
  symbol_precedence_set (non, 6, non_assoc, loc (6));
  finish (nterm ("exp", 7));

  // Needs the packed numbers: the graph has nsyms nodes, indexed by number. This edge makes the
  // levels of both symbols count as used, but not the associativity of LEVELS.
  register_precedence (other->number, levels->number);
  // A repeated decision adds no second link, since the lists are kept sorted and free of
  // duplicates.
  register_precedence (other->number, levels->number);
  // The associativity flag alone keeps BY_ASSOC out of the warnings, although its level was never
  // compared with another.
  register_assoc (by_assoc->number, by_assoc->number);
  // Goes through the symbols by number, so the warnings follow the order of declaration, then
  // frees the graph and the flags.
  print_precedence_warnings ();
  EXPECT_EQ (err (),
             "g.y:1.1-3: warning: useless precedence and associativity for "
             "NEVER [-Wprecedence]\n"
             "g.y:2.1-3: warning: useless precedence for PREC [-Wprecedence]\n"
             "g.y:3.1-3: warning: useless associativity for LEVELS, use "
             "%precedence [-Wprecedence]\n"
             "g.y:6.1-3: warning: useless precedence and associativity for "
             "NON [-Wprecedence]\n");
}

} // namespace
