// Unit tests of the action-code translator: m4 escaping, the g4_ macro
// calls for value and location references, types, the left context, and
// named-reference resolution with its diagnostics and sub-messages.
#include "scan-code.hh"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "muscle-tab.hh"
#include "named-ref.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "symlist.hh"
#include "symtab.hh"
#include "uniqstr.hh"

namespace {

// The end column c2 is one past the last character, so at (1, 11, 15) shows up as 1.11-14 in the
// expected messages. The file name is interned, so the unique-string table must exist before this
// is called.
location
at (int line, int c1, int c2)
{
  location res;
  boundary_set (&res.start, uniqstr_new ("in.y"), line, c1);
  boundary_set (&res.end, uniqstr_new ("in.y"), line, c2);
  return res;
}

// The translator and the tables it reads are process-wide globals, so each test builds them afresh
// and tears them down. The helpers differ in lifetime: action leaves its translation in the rule
// until TearDown, while translate releases it before returning.
struct ScanCode : testing::Test
{
  // Holds the rules made by rule and the mid-rule lists made by midrule, each a separate list that
  // TearDown frees.
  std::vector<symbol_list *> rules;

  void SetUp () override
  {
    // The tests compare whole diagnostics, so the messages must stay untranslated.
    setlocale (LC_ALL, "C");
    // Comes first because interned strings are needed further down, for current_file and for the
    // names in every rule.
    uniqstrs_new ();
    muscle_init ();
    complain_init ();
    complaint_status = status_none;
    feature_flag = feature_none;
    // Pins quote () to plain apostrophes, which the expected messages contain literally.
    set_custom_quoting (&quote_quoting_options, "'", "'");
    current_file = uniqstr_new ("in.y");
    symbols_new ();
    // Translating an explicit tag sets tag_seen, and a set flag turns an untyped $$ or $1 from
    // accepted into an error, so it must not leak between tests.
    union_seen = tag_seen = false;
    // The translator only ever raises this value, so a test that checks it has to start from zero.
    max_left_semantic_context = 0;
  }

  void TearDown () override
  {
    for (symbol_list *r : rules)
      symbol_list_free (r);
    // Drops the translations and the rule index, and clears untyped_var_seen. The index recognises
    // its rule by pointer, so if it were kept, a later rule allocated at the same address would be
    // served the nodes of a freed one.
    code_scanner_free ();
    symbols_free ();
    muscle_free ();
    current_file = nullptr;
    feature_flag = feature_caret;
    complaint_status = status_none;
    union_seen = tag_seen = false;
    // Comes last, after current_file and the tables that refer to interned strings are gone.
    uniqstrs_free ();
  }

  // A rule on line 1: its symbols (the left-hand side first), each
  // optionally followed by "[name]", the N-th written at columns 10N + 1
  // to 10N + 4 (its bracketed name at 10N + 5 to 10N + 8).
  symbol_list *rule (std::vector<std::string> words)
  {
    symbol_list *lhs = nullptr;
    for (size_t i = 0; i < words.size (); ++i)
      {
        std::string w = words[i];
        std::string name;
        // Splits a word such as "exp[res]": b is 3 and the size 8, so the name is the 8 - 3 - 2 =
        // 3 characters from position 4, "res", and the symbol is "exp".
        if (size_t b = w.find ('['); b != std::string::npos)
          {
            name = w.substr (b + 1, w.size () - b - 2);
            w = w.substr (0, b);
          }
        // Index 3 gives column 31, so that symbol is reported at 1.31-34 and its bracketed name at
        // 1.35-38.
        int c = 10 * static_cast<int> (i) + 1;
        symbol *sym = symbol_get (w.c_str (), at (1, c, c + 4));
        // The head is made as a rule node because the translator reads the action and the mid-rule
        // links through its attrs.
        symbol_list *node = i ? symbol_list_sym_new (sym, at (1, c, c + 4))
                              : symbol_list_rule_new (sym, at (1, c, c + 4));
        if (!name.empty ())
          node->named_ref
            = named_ref_new (uniqstr_new (name.c_str ()), at (1, c + 4, c + 8));
        lhs = symbol_list_append (lhs, node);
      }
    // The node with a null symbol ends the rule: indexing stops there, so it is not counted in the
    // length.
    symbol_list_append (lhs, symbol_list_sym_new (nullptr, at (1, 99, 99)));
    // This span is what "symbol not found in production" points at, printed as 1.1-99.
    lhs->location = at (1, 1, 100);
    rules.push_back (lhs);
    return lhs;
  }

  // Make the POS-th symbol of PARENT (a "$@N" node) a mid-rule action.
  symbol_list *midrule (symbol_list *parent, int pos)
  {
    symbol_list *node = symbol_list_n_get (parent, pos);
    // The mid-rule is an empty rule of its own that shares the symbol of the node it stands for.
    symbol_list *mid
      = symbol_list_rule_new (node->content.sym, node->location);
    symbol_list_append (mid, symbol_list_sym_new (nullptr, node->location));
    mid->location = node->location;
    // With a parent set, references resolve in the parent, of which the action sees pos - 1
    // symbols. For pos 2 the length is 1, so $1 is valid and $3 is out of range.
    mid->attrs->midrule_parent_rule = parent;
    mid->attrs->midrule_parent_rhs_index = pos;
    mid->attrs->midrule_parent_node = node;
    node->midrule = mid;
    rules.push_back (mid);
    return mid;
  }

  // Translate CODE, written from line 2, column 1, as an action of R.
  std::string action (symbol_list *r, const char *code, std::string *errors)
  {
    // Starting from fresh properties lets one rule be translated many times. The is_value_used
    // marks on its nodes, tag_seen and untyped_var_seen do carry over from one call to the next.
    code_props_rule_action_init (&r->attrs->action_props, code, at (2, 1, 1),
                                 r, nullptr, false);
    testing::internal::CaptureStderr ();
    code_props_translate_code (&r->attrs->action_props);
    std::string err = testing::internal::GetCapturedStderr ();
    // A null errors pointer means that the code must translate without any diagnostic.
    if (errors)
      *errors = err;
    else
      EXPECT_EQ (err, "") << code;
    return r->attrs->action_props.code;
  }

  std::string translate (code_props_kind kind, const char *code,
                         std::string *errors)
  {
    code_props p;
    if (kind == CODE_PROPS_PLAIN)
      code_props_plain_init (&p, code, at (2, 1, 1));
    else
      code_props_symbol_action_init (&p, code, at (2, 1, 1));
    testing::internal::CaptureStderr ();
    code_props_translate_code (&p);
    *errors = testing::internal::GetCapturedStderr ();
    // p.code points into the translator's store, so it has to be copied before the next line
    // releases that string.
    std::string res = p.code;
    code_scanner_last_string_free ();
    return res;
  }
};

TEST_F (ScanCode, Constructors)
{
  code_props p;
  code_props_plain_init (&p, "x", at (1, 1, 2));
  EXPECT_EQ (p.kind, CODE_PROPS_PLAIN);
  code_props_symbol_action_init (&p, "y", at (1, 1, 2));
  EXPECT_EQ (p.kind, CODE_PROPS_SYMBOL_ACTION);
  EXPECT_STREQ (p.code, "y");
  named_ref *name = named_ref_new (uniqstr_new ("n"), at (1, 1, 2));
  // Set beforehand to show that the next initialiser resets the whole structure, not just the
  // fields it is given.
  p.is_used = true;
  code_props_rule_action_init (&p, "z", at (3, 1, 2), nullptr, name, true);
  EXPECT_EQ (p.kind, CODE_PROPS_RULE_ACTION);
  EXPECT_TRUE (p.is_predicate);
  EXPECT_FALSE (p.is_used);
  EXPECT_EQ (p.named_ref, name);
  EXPECT_EQ (p.location.start.line, 3);
  code_props_none_init (&p);
  EXPECT_EQ (p.kind, CODE_PROPS_NONE);
  EXPECT_EQ (p.code, nullptr);
  EXPECT_EQ (p.named_ref, nullptr);
  // The initialisers only overwrite the pointer, so the name still belongs to the test.
  named_ref_free (name);

  // Nothing to translate.
  code_props_translate_code (&p);
  EXPECT_EQ (p.code, nullptr);
}

TEST_F (ScanCode, PlainCodeAndSymbolActions)
{
  // The expected texts show the m4 escapes: "[" becomes "@{", "]" becomes "@}", "$" becomes "$]["
  // and "@" becomes "@@". A macro call is wrapped in "]" and "[" to step out of the quoting and
  // back in.
  struct
  {
    code_props_kind kind;
    const char *code;
    const char *expected;
    const char *errors;
  } const cases[] = {
    {CODE_PROPS_PLAIN, "a[$@] $1 $$ @$", "a@{$][@@@} $][1 $][$][ @@$][", ""},
    {CODE_PROPS_SYMBOL_ACTION, "{ free ($$); }",
     "{ free (]g4_dollar_dollar([])[); }", ""},
    {CODE_PROPS_SYMBOL_ACTION, "{ $<t>$ = @$; }",
     "{ ]g4_dollar_dollar([[t]])[ = ]g4_at_dollar[; }", ""},
    {CODE_PROPS_SYMBOL_ACTION, "{ $1 @1 }", "{ $][1 @@1 }",
     "in.y:2.3: warning: stray '$' [-Wother]\n"
     "in.y:2.6: warning: stray '@' [-Wother]\n"},
    // An empty tag is no tag.
    {CODE_PROPS_SYMBOL_ACTION, "$<>$ ", "$][<>$][ ",
     "in.y:2.1: warning: stray '$' [-Wother]\n"
     "in.y:2.4: warning: stray '$' [-Wother]\n"},
    // Strings and comments are escaped only.
    {CODE_PROPS_SYMBOL_ACTION, "\"$$\\\"$$\" '$' /* $$ */ // $$\n$$",
     "\"$][$][\\\"$][$][\" '$][' /* $][$][ */ // $][$][\n"
     "]g4_dollar_dollar([])[",
     ""},
  };
  // The cases share the translator's globals. The bare $$ in the second one does not make the tag
  // in the third an error, because symbol actions never record an untyped reference.
  for (const auto &c : cases)
    {
      std::string errors;
      EXPECT_EQ (translate (c.kind, c.code, &errors), c.expected) << c.code;
      EXPECT_EQ (errors, c.errors) << c.code;
    }
  // Comes from $<t>$, since the empty tag in "$<>$" is rejected before any type is fetched.
  EXPECT_TRUE (tag_seen);
  // Comes from @$ in a symbol action; in plain code the same text is merely escaped.
  EXPECT_TRUE (muscle_percent_define_flag_if ("locations"));
}

TEST_F (ScanCode, RuleActionValuesAndTypes)
{
  symbol_type_set (symbol_get ("exp", at (1, 1, 4)), uniqstr_new ("ival"),
                   at (1, 1, 4));
  // Marks the grammar as typed, so a value without a type is reported instead of being accepted.
  tag_seen = true;
  symbol_list *r = rule ({"exp", "exp", "'+'", "exp"});
  // The first macro argument is the length of the right-hand side, 3 here, and the second is the
  // position. The types come from the symbols, as no tag is written.
  EXPECT_EQ (action (r, "{ $$ = $1 + $3; }", nullptr),
             "{ ]g4_lhs_value([[ival]])[ = ]g4_rhs_value(3, 1, [[ival]])[ + "
             "]g4_rhs_value(3, 3, [[ival]])[; }");
  EXPECT_TRUE (r->attrs->action_props.is_value_used);
  EXPECT_TRUE (symbol_list_n_get (r, 1)->is_value_used);
  EXPECT_FALSE (symbol_list_n_get (r, 2)->is_value_used);
  EXPECT_TRUE (symbol_list_n_get (r, 3)->is_value_used);

  // Explicit tags (an arrow belongs to the tag), escaped for m4.
  EXPECT_EQ (action (r, "{ $<a->b>2 = $<x[2]>$; }", nullptr),
             "{ ]g4_rhs_value(3, 2, [[a->b]])[ = "
             "]g4_lhs_value([[x@{2@}]])[; }");
  // The ">" of an arrow may also end the tag. Here "1" follows it, so the tag is "<a->" with
  // contents "a-", and the reference is $1.
  EXPECT_EQ (action (r, "$<a->1", nullptr), "]g4_rhs_value(3, 1, [[a-]])[");

  std::string errors;
  // $2 is '+', which has no type. For $0 no type is looked up at all, so without a tag it is
  // always an error in a typed grammar. Both calls are still written, with an empty type.
  EXPECT_EQ (action (r, "$2 $0", &errors),
             "]g4_rhs_value(3, 2, [])[ ]g4_rhs_value(3, 0, [])[");
  EXPECT_EQ (errors,
             "in.y:2.1-2: error: $2 of 'exp' has no declared type\n"
             "in.y:2.4-5: error: $0 of 'exp' has no declared type\n");

  symbol_list *s = rule ({"stmt", "exp"});
  EXPECT_EQ (action (s, "$$", &errors), "]g4_lhs_value([])[");
  EXPECT_EQ (errors, "in.y:2.1-2: error: $$ of 'stmt' has no declared type\n");
}

TEST_F (ScanCode, UntypedGrammarAndLeftContext)
{
  symbol_list *r = rule ({"a", "b", "c"});
  EXPECT_EQ (action (r, "{ $$ = $1; @$ = @2; }", nullptr),
             "{ ]g4_lhs_value([])[ = ]g4_rhs_value(2, 1, [])[; "
             "]g4_lhs_location[ = ]g4_rhs_location(2, 2)[; }");
  // A value reference $N needs 1 - N symbols of left context, which is 0 for $1.
  EXPECT_EQ (max_left_semantic_context, 0);
  EXPECT_TRUE (muscle_percent_define_flag_if ("locations"));

  EXPECT_EQ (action (r, "$0 $-1 @-1", nullptr),
             "]g4_rhs_value(2, 0, [])[ ]g4_rhs_value(2, -1, [])[ "
             "]g4_rhs_location(2, -1)[");
  // $0 needs 1 and $-1 needs 2. Location references such as @-1 do not count.
  EXPECT_EQ (max_left_semantic_context, 2);

  // An explicit type after an untyped reference.
  std::string errors;
  // Depends on the untyped references translated above, which set untyped_var_seen. The error does
  // not stop the call from being written with its tag.
  EXPECT_EQ (action (r, "$<t>1", &errors), "]g4_rhs_value(2, 1, [[t]])[");
  EXPECT_EQ (errors,
             "in.y:2.1-5: error: explicit type given in untyped grammar\n");

  // Escaping around references.
  EXPECT_EQ (action (r, "x[i] = \"$1 \\[\" /* $1 */ ]", nullptr),
             "x@{i@} = \"$][1 \\@{\" /* $][1 */ @}");
}

TEST_F (ScanCode, NamedReferences)
{
  symbol_list *r = rule ({"exp", "exp", "'+'", "exp"});
  std::string errors;
  // Three symbols match and none is hidden, so the reference is dropped and the translation is
  // empty.
  EXPECT_EQ (action (r, "$exp", &errors), "");
  EXPECT_EQ (errors,
             "in.y:2.1-4: error: ambiguous reference: '$exp'\n"
             "in.y:1.1-4:     refers to: $exp at $$\n"
             "in.y:1.11-14:   refers to: $exp at $1\n"
             "in.y:1.31-34:   refers to: $exp at $3\n");

  // A bracketed name hides the symbol's own tag, so no "exp" in this rule can be reached as $exp.
  symbol_list *n = rule ({"exp[res]", "exp[a]", "'+'", "exp[b]"});
  EXPECT_EQ (action (n, "$res = $a + $b + @b", nullptr),
             "]g4_lhs_value([])[ = ]g4_rhs_value(3, 1, [])[ + "
             "]g4_rhs_value(3, 3, [])[ + ]g4_rhs_location(3, 3)[");
  // The reference fails, yet its tail ".f" is still copied to the output.
  EXPECT_EQ (action (n, "$exp.f", &errors), ".f");
  EXPECT_EQ (errors,
             "in.y:2.1-6: error: invalid reference: '$exp.f'\n"
             "in.y:1.1-99:    symbol not found in production: exp\n"
             "in.y:1.5-8:     possibly meant: $res.f, hiding $exp.f at $$\n"
             "in.y:1.15-18:   possibly meant: $a.f, hiding $exp.f at $1\n"
             "in.y:1.35-38:   possibly meant: $b.f, hiding $exp.f at $3\n");

  // A tail after a valid name is copied; a name with a dot needs brackets.
  symbol_list *d = rule ({"s", "x", "a", "a.b"});
  EXPECT_EQ (action (d, "$a.c $[a.b] @[a.b]", nullptr),
             "]g4_rhs_value(3, 2, [])[.c ]g4_rhs_value(3, 3, [])[ "
             "]g4_rhs_location(3, 3)[");
  symbol_list *e = rule ({"s", "x", "a.b"});
  // Only the whole "a.b" matches, and without brackets that candidate is invalid. The message
  // names just "a", the part before the first dot.
  EXPECT_EQ (action (e, "$a.b", &errors), ".b");
  EXPECT_EQ (errors,
             "in.y:2.1-4: error: invalid reference: '$a.b'\n"
             "in.y:1.1-99:    symbol not found in production: a\n"
             "in.y:1.21-24:   possibly meant: $[a.b] at $2\n");

  // Misleading: one valid candidate among several.
  symbol_list *m = rule ({"exp[res]", "exp", "'+'", "num"});
  // The left-hand side is hidden by "res", which leaves $1 as the single valid candidate, so it is
  // used and only a warning is given.
  EXPECT_EQ (action (m, "$exp", &errors), "]g4_rhs_value(3, 1, [])[");
  EXPECT_EQ (errors,
             "in.y:2.1-4: warning: misleading reference: '$exp' [-Wother]\n"
             "in.y:1.5-8:     possibly meant: $res, hiding $exp at $$\n"
             "in.y:1.11-14:   refers to: $exp at $1\n");

  // The name "x" is both the tag of $1 and the bracketed name of $2, and neither hides the other.
  symbol_list *x = rule ({"a", "x", "y[x]"});
  EXPECT_EQ (action (x, "$x", &errors), "");
  EXPECT_EQ (errors,
             "in.y:2.1-2: error: ambiguous reference: '$x'\n"
             "in.y:1.11-14:   refers to: $x at $1\n"
             "in.y:1.25-28:   refers to: $x at $2\n");

  // With length 2 the lowest accepted number is 2 - 2147483646 = -2147483644, and the highest is
  // 2. In "$.x" the tail begins at the first character, so the name is empty and a syntax error is
  // reported.
  EXPECT_EQ (action (x, "$.x $-2147483647 $3 $nope", &errors), ".x   ");
  EXPECT_EQ (errors,
             "in.y:2.1-3: error: invalid reference: '$.x'\n"
             "in.y:2.2:       syntax error after '$', expecting integer, "
             "letter, '_', '[', or '$'\n"
             "in.y:2.5-16: error: integer out of range: '$-2147483647'\n"
             "in.y:2.18-19: error: integer out of range: '$3'\n"
             "in.y:2.21-25: error: invalid reference: '$nope'\n"
             "in.y:1.1-99:      symbol not found in production: nope\n");
}

TEST_F (ScanCode, MidRuleActions)
{
  // exp: a $@1 c[cc] { ... }, the mid-rule action named "m".
  symbol_list *r = rule ({"exp", "a", "$@1[m]", "c[cc]"});
  symbol_list *mid = midrule (r, 2);
  std::string errors;
  // $m is the mid-rule's own position, 2, so it means the same as $$. The length is 1, the symbols
  // before the action.
  EXPECT_EQ (action (mid, "$$ = $1; $m; $3", &errors),
             "]g4_lhs_value([])[ = ]g4_rhs_value(1, 1, [])[; "
             "]g4_lhs_value([])[; ");
  EXPECT_EQ (errors, "in.y:2.14-15: error: integer out of range: '$3'\n");
  EXPECT_TRUE (mid->attrs->action_props.is_value_used);
  // The mark lands on the parent's node, because the mid-rule list has no symbols of its own to
  // refer to.
  EXPECT_TRUE (symbol_list_n_get (r, 1)->is_value_used);

  EXPECT_EQ (action (mid, "$cc", &errors), "");
  EXPECT_EQ (errors,
             "in.y:2.1-3: error: invalid reference: '$cc'\n"
             "in.y:1.1-99:    symbol not found in production before $2: cc\n"
             "in.y:1.35-38:   possibly meant: $cc at $3, cannot be accessed "
             "from mid-rule action at $2\n");

  // The parent sees the mid-rule's value, and marks it used.
  EXPECT_EQ (action (r, "$m", nullptr), "]g4_rhs_value(3, 2, [])[");
  // The mid-rule's own $m did not set this mark, since it was handled as a left-hand side.
  EXPECT_TRUE (symbol_list_n_get (r, 2)->is_value_used);

  // In a typed grammar, the mid-rule's $$ needs a type.
  tag_seen = true;
  EXPECT_EQ (action (mid, "$$", &errors), "]g4_lhs_value([])[");
  EXPECT_EQ (errors, "in.y:2.1-2: error: $$ for the midrule at $2 of 'exp' "
                     "has no declared type\n");
}

TEST_F (ScanCode, LastStringFreeAndPredicates)
{
  symbol_list *r = rule ({"a", "b"});
  code_props_rule_action_init (&r->attrs->action_props, " $1 > 0 ",
                               at (2, 1, 1), r, nullptr, true);
  code_props_translate_code (&r->attrs->action_props);
  EXPECT_STREQ (r->attrs->action_props.code,
                " ]g4_rhs_value(1, 1, [])[ > 0 ");
  // A declaration's translation released right away leaves the rule's.
  std::string errors;
  EXPECT_EQ (translate (CODE_PROPS_PLAIN, "[x]", &errors), "@{x@}");
  // Does nothing, as translate has already released its string and cleared the pointer. Releasing
  // a string frees it and whatever was stored after it, so the rule's earlier translation
  // survives.
  code_scanner_last_string_free ();
  EXPECT_STREQ (r->attrs->action_props.code,
                " ]g4_rhs_value(1, 1, [])[ > 0 ");
}

TEST_F (ScanCode, LongRulesStayLinear)
{
  // 50,000 symbols and 50,000 references by name and by number.
  std::vector<std::string> words;
  for (int i = 0; i < 50000; ++i)
    words.push_back ("s" + std::to_string (i));
  words.push_back ("last[end]");
  // There are 50,001 nodes with the left-hand side, giving a length of 50,000. That is far beyond
  // the direct search limit of 32, so names go through the sorted index.
  symbol_list *r = rule (words);
  std::string code;
  for (int i = 0; i < 25000; ++i)
    code += "$end.f $49999 ";
  // The nodes are indexed once and reused by every reference, and $end.f looks up just "end" and
  // "end.f".
  std::string out = action (r, code.c_str (), nullptr);
  EXPECT_EQ (out.substr (0, 57),
             "]g4_rhs_value(50000, 50000, [])[.f "
             "]g4_rhs_value(50000, 4");
  EXPECT_TRUE (symbol_list_n_get (r, 49999)->is_value_used);
}

TEST_F (ScanCode, PathologicalTagsStayLinear)
{
  // Turns off the stray "$" warnings, which would otherwise be printed for each of the references
  // below.
  warning_argmatch ("no-other", 3, 0);
  symbol_list *r = rule ({"a", "b"});
  std::string code;
  for (int i = 0; i < 100000; ++i)
    code += "$<";
  std::string errors;
  std::string out = action (r, code.c_str (), &errors);
  // Each "$<" becomes the four bytes "$][<". The first scan for a ">" runs to the end of the text,
  // and later ones inside that range return at once instead of repeating it.
  EXPECT_EQ (out.size (), 100000u * 4);
  // Arrows that could end a tag, none followed by a reference.
  code.clear ();
  for (int i = 0; i < 50000; ++i)
    code += "$<-> ";
  out = action (r, code.c_str (), &errors);
  // Each "$<-> " grows from five bytes to seven. The arrow might end a tag, but a space follows
  // it, so the scan goes on and remembers that it found no end.
  EXPECT_EQ (out.size (), 50000u * 7);
  EXPECT_EQ (errors, "");
}

} // namespace
