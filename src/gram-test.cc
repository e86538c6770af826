// Unit tests of the rule builder and the packed grammar: the chain that
// mid-rule actions make, rule 0 and the start symbol, ritem and the rule
// records, the per-rule checks, and the text and XML rule printers.
#include "gram.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "complain.hh"
#include "getargs.hh"
#include "muscle-tab.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "uniqstr.hh"
#include "test-capture.hh"

namespace
{

// Builds small grammars with the rule builder's own calls, converts them with
// check_and_convert_grammar and compares the rules, items, printed text and diagnostics. The Gram
// fixture sets up the global tables for each test and frees them afterwards, and it captures
// stderr so that a test can compare exact messages. Positions are artificial: a line counter gives
// each rule its line and the item's index gives its column, which is why the expected texts can
// name them.
location
loc (int line, int c1 = 1, int c2 = 4)
{
  location res;
  boundary_set (&res.start, uniqstr_new ("g.y"), line, c1);
  boundary_set (&res.end, uniqstr_new ("g.y"), line, c2);
  return res;
}

// Lambdas without captures convert to this pointer type, so tests can wrap printers that take
// further arguments.
std::string
print (void (*printer) (FILE *))
{
  return capture (printer);
}

class Gram : public testing::Test
{
protected:
  // Whether a capture is still open and has to be closed by TearDown.
  bool capturing = true;
  // Line of the next rule. add_rule advances it; a test that builds a rule by hand has to do so
  // itself.
  int line = 1;

  void
  SetUp () override
  {
    // Comes before anything that interns a string, which includes every call of loc.
    uniqstrs_new ();
    muscle_init ();
    complain_init ();
    complaint_status = status_none;
    feature_flag = feature_none;
    trace_flag = trace_none;
    // The option globals outlive a test, and some tests change glr_parser or default_prec, so they
    // are set again each time.
    glr_parser = false;
    default_prec = true;
    // The expected messages contain plain apostrophes, so the quoting must not follow the locale.
    set_custom_quoting (&quote_quoting_options, "'", "'");

    // grammar_free leaves both counts alone; without this they would still hold the previous
    // test's values.
    nrules = 0;
    nritems = 0;
    reader_builtin_symbols_new ();

    testing::internal::CaptureStderr ();
  }

  void
  TearDown () override
  {
    // An open capture would make the next SetUp fail, as googletest allows one stderr capture at a
    // time. Text the test did not ask for is dropped.
    if (capturing)
      testing::internal::GetCapturedStderr ();
    // Symbols go before the string table, which holds their tags.
    grammar_free ();
    muscle_free ();
    uniqstrs_free ();
  }

  // For death tests: EXPECT_EXIT captures stderr itself, so the fixture's capture has to be closed
  // first.
  void
  stop_capture ()
  {
    testing::internal::GetCapturedStderr ();
    capturing = false;
  }

  // Returns what was written since the previous call and starts a new capture, so each message is
  // seen once.
  std::string
  err ()
  {
    std::string res = testing::internal::GetCapturedStderr ();
    testing::internal::CaptureStderr ();
    return res;
  }

  symbol *
  token (const char *name, int user_number = -1)
  {
    symbol *s = symbol_get (name, loc (line));
    symbol_class_set (s, token_sym, loc (line), true);
    // -1 means that the test gives no number.
    if (user_number != -1)
      symbol_user_token_number_set (s, user_number, loc (line));
    return s;
  }

  // One rule per line: LHS, then the right-hand side, where "{...}" is an
  // action and "%empty" the directive.
  void
  add_rule (const char *lhs, std::vector<const char *> rhs)
  {
    grammar_current_rule_begin (symbol_get (lhs, loc (line)), loc (line),
                                nullptr);
    add (rhs);
    // Column 20 is exclusive, so messages about the whole rule show 1-19. Rules ended by hand with
    // loc (line) show 1-3 instead.
    grammar_current_rule_end (loc (line, 1, 20));
    ++line;
  }

  void
  add (std::vector<const char *> rhs)
  {
    int col = 5;
    for (const char *item : rhs)
      {
        location l = loc (line, col, col + 2);
        // Only the first character decides. A literal such as '{' starts with its apostrophe and
        // is still taken as a symbol.
        if (*item == '{')
          grammar_current_rule_action_append (item, l, nullptr, false);
        else if (!strcmp (item, "%empty"))
          grammar_current_rule_empty_set (l);
        else
          grammar_current_rule_symbol_append (symbol_get (item, l), l,
                                              nullptr);
        // Items start at columns 5, 9, 13 and so on, each two wide. The second one spans 9 to 11
        // and is reported as 9-10.
        col += 4;
      }
  }

  // Reads up to the negative end marker, so an empty rule gives an empty vector.
  std::vector<std::string>
  rhs_tags (rule_number r)
  {
    std::vector<std::string> res;
    for (item_number *i = rules[r].rhs; *i >= 0; ++i)
      res.push_back (symbols[*i]->tag);
    return res;
  }
};

TEST_F (Gram, PacksRulesAndItems)
{
  symbol *plus = token ("'+'", '+');
  symbol *num = token ("NUM");
  add_rule ("exp", {"exp", "'+'", "exp"});
  add_rule ("exp", {"NUM"});
  check_and_convert_grammar ();
  EXPECT_EQ (err (), "");

  ASSERT_EQ (nrules, 3);
  // Each rule takes its length plus one end marker: `exp $end` needs 3, `exp '+' exp` 4 and `NUM`
  // 2. The first of these is rule 0, which is added to the two written rules.
  ASSERT_EQ (nritems, 3u + 4u + 2u);
  // The sentinel in front of the array, for backward scans.
  EXPECT_EQ (ritem[-1], 0);
  symbol *exp = symbols[rules[1].lhs->number];
  // End markers are negative and start at -1 for rule 0, so rule 2 ends in -3.
  const item_number expected[]
    = {exp->number, endtoken->number, -1,
       exp->number, plus->number,     exp->number, -2,
       num->number, -3};
  for (unsigned i = 0; i < nritems; ++i)
    EXPECT_EQ (ritem[i], expected[i]) << i;

  EXPECT_EQ (rules[0].lhs, accept);
  EXPECT_EQ (rules[0].rhs, ritem);
  // No %start was given, so the first rule's left-hand side is taken.
  EXPECT_EQ (startsymbol, exp);
  // Without %prec a rule takes the last token of its right-hand side.
  EXPECT_EQ (rules[1].prec, plus);
  EXPECT_EQ (rules[2].prec, num);
  EXPECT_EQ (rules[0].prec, endtoken);
  for (rule_number r = 0; r < nrules; ++r)
    {
      EXPECT_EQ (rules[r].number, r);
      // No reduction has renumbered the rules, so both numbers still agree.
      EXPECT_EQ (rules[r].user_number, r);
      EXPECT_TRUE (rules[r].useful);
    }
  EXPECT_EQ (rule_rhs_length (&rules[1]), 3u);
  EXPECT_EQ (ritem_longest_rhs (), 3u);

  // A blank line separates groups with different left-hand sides; a repeated one is replaced by
  // blanks and a bar.
  EXPECT_EQ (print (grammar_rules_print),
             "Grammar\n"
             "\n"
             "    0 $accept: exp $end\n"
             "\n"
             "    1 exp: exp '+' exp\n"
             "    2    | NUM\n"
             "\n"
             "\n");
}

TEST_F (Gram, PrintersOfEmptyRulesAndFilters)
{
  token ("'<'", '<');
  add_rule ("list", {"%empty"});
  add_rule ("list", {"list", "'<'"});
  check_and_convert_grammar ();
  // A filter that rejects every rule must suppress the title as well.
  EXPECT_EQ (print ([] (FILE *out) {
               grammar_rules_partial_print (out, "Nothing",
                                            [] (const ::rule *) { return false; });
             }),
             "");
  EXPECT_EQ (print ([] (FILE *out) { rule_rhs_print (&rules[1], out); }),
             " %empty");
  // Level 0 still indents <rules> by one step, because the printer starts at level + 1. The `<` of
  // the token has to come out escaped.
  EXPECT_EQ (print ([] (FILE *out) { grammar_rules_print_xml (out, 0); }),
             "  <rules>\n"
             "    <rule number=\"0\" usefulness=\"useful\">\n"
             "      <lhs>$accept</lhs>\n"
             "      <rhs>\n"
             "        <symbol>list</symbol>\n"
             "        <symbol>$end</symbol>\n"
             "      </rhs>\n"
             "    </rule>\n"
             "    <rule number=\"1\" usefulness=\"useful\">\n"
             "      <lhs>list</lhs>\n"
             "      <rhs>\n"
             "        <empty/>\n"
             "      </rhs>\n"
             "    </rule>\n"
             "    <rule number=\"2\" usefulness=\"useful\">\n"
             "      <lhs>list</lhs>\n"
             "      <rhs>\n"
             "        <symbol>list</symbol>\n"
             "        <symbol>'&lt;'</symbol>\n"
             "      </rhs>\n"
             "    </rule>\n"
             "  </rules>\n");
  // The 4 tokens are '<' and three predefined ones, the 2 variables $accept and list. The items
  // add up as 3 + 1 + 3 = 7.
  std::string dump = print ([] (FILE *out) { grammar_dump (out, "Title"); });
  EXPECT_EQ (dump.substr (0, dump.find ("Variables")),
             "Title\n\nntokens = 4, nvars = 2, nsyms = 6, nrules = 3, "
             "nritems = 7\n\n");
  // The empty rule starts at item 3 and has length 0, so its inclusive range prints as 3 to 2.
  EXPECT_NE (dump.find ("  1 ( 0,  0,  1,  3- 2)    5 ->  [1]\n"),
             std::string::npos)
    << dump;
}

// a: b {X} c {Y} ;  gives  $@1: %empty {X}  before  a: b $@1 c {Y}.
TEST_F (Gram, MidRuleActionsPrecedeTheirRule)
{
  token ("b");
  token ("c");
  add_rule ("a", {"b", "{X}", "c", "{Y}"});
  add_rule ("d", {"{P}", "{Q}"});
  check_and_convert_grammar ();
  EXPECT_EQ (err (), "");

  // Rule 0, two written rules and one extra rule for each of the two mid-rule actions.
  ASSERT_EQ (nrules, 5);
  // Read after the conversion, since packgram may replace the tag of a mid-rule symbol.
  std::string m1 = rules[1].lhs->tag;
  std::string m2 = rules[3].lhs->tag;
  EXPECT_EQ (m1.substr (0, 2), "$@");
  EXPECT_EQ (m2.substr (0, 2), "$@");
  EXPECT_STREQ (rules[1].action, "{X}");
  EXPECT_EQ (rhs_tags (1), std::vector<std::string> ());
  EXPECT_STREQ (rules[2].lhs->tag, "a");
  EXPECT_EQ (rhs_tags (2), (std::vector<std::string>{"b", m1, "c"}));
  EXPECT_STREQ (rules[2].action, "{Y}");
  // Two actions in a row: the first becomes the mid-rule.
  EXPECT_STREQ (rules[3].action, "{P}");
  EXPECT_STREQ (rules[4].lhs->tag, "d");
  EXPECT_EQ (rhs_tags (4), std::vector<std::string>{m2});
  EXPECT_STREQ (rules[4].action, "{Q}");
  // The start symbol is the first rule's, not the mid-rule's.
  EXPECT_STREQ (startsymbol->tag, "a");
  // The first rule in the chain is the mid-rule one, and rule 0 has the same location.
  EXPECT_EQ (location_cmp (rules[0].location, rules[1].location), 0);
}

TEST_F (Gram, PrecedenceOfRules)
{
  symbol *plus = token ("'+'", '+');
  symbol_precedence_set (plus, 1, left_assoc, loc (line));
  symbol *minus = token ("'-'", '-');
  symbol_precedence_set (minus, 2, left_assoc, loc (line));
  token ("NUM");
  // Its last token is NUM, which would give the precedence if default_prec were on.
  add_rule ("exp", {"exp", "'+'", "exp", "'-'", "NUM"});
  grammar_current_rule_begin (symbol_get ("exp", loc (line)), loc (line),
                              nullptr);
  add ({"'-'", "exp"});
  // The first %prec stays in force; the second one only causes the error.
  grammar_current_rule_prec_set (plus, loc (line, 9, 12));
  grammar_current_rule_prec_set (minus, loc (line, 13, 16));
  grammar_current_rule_end (loc (line));
  ++line;
  add_rule ("exp", {"exp", "'+'", "exp"});
  // %no-default-prec anywhere holds for every rule: only %prec counts.
  default_prec = false;
  // packgram reads default_prec while packing, so the value set just above applies to rules that
  // were added before it.
  check_and_convert_grammar ();

  EXPECT_EQ (rules[1].prec, nullptr);
  EXPECT_EQ (rules[1].precsym, nullptr);
  EXPECT_EQ (rules[2].prec, plus);
  EXPECT_EQ (rules[2].precsym, plus);
  EXPECT_EQ (rules[3].prec, nullptr);
  // The earlier %prec is shown where that %prec named its symbol.
  EXPECT_EQ (err (), "g.y:2.13-15: error: only one %prec allowed per rule\n"
                     "g.y:2.9-11:      previous declaration\n");
}

// Every check of the rule builder and of packing, in chain order.
TEST_F (Gram, RuleDiagnostics)
{
  symbol *tok = token ("TOK");
  symbol *typed = symbol_get ("typed", loc (line));
  symbol_type_set (typed, uniqstr_new ("t"), loc (line));
  // The two types differ on purpose: a default action between typed and TOK then clashes in either
  // direction.
  symbol_type_set (tok, uniqstr_new ("u"), loc (line));
  EXPECT_EQ (err (), "");

  add_rule ("typed", {"TOK"});                 // line 1
  add_rule ("typed", {});                      // line 2
  add_rule ("TOK", {"typed"});                 // line 3
  add_rule ("typed", {"TOK", "%empty", "{}"}); // line 4
  grammar_current_rule_begin (typed, loc (line), nullptr);
  // Zero draws two messages: the warning for a parser that is not GLR and the error for a number
  // that is not positive.
  grammar_current_rule_dprec_set (0, loc (line, 5, 6));
  grammar_current_rule_merge_set (uniqstr_new ("f"), loc (line, 7, 8));
  grammar_current_rule_end (loc (line));   // line 5
  ++line;
  // The caller keeps its bracketed name for further alternatives.
  named_ref *name = named_ref_new (uniqstr_new ("typed"), loc (line, 7, 13));
  grammar_current_rule_begin (typed, loc (line), name);
  // Freed before the rule is finished, so the builder must not depend on the caller's reference
  // after the begin call.
  named_ref_free (name);
  grammar_current_rule_end (loc (line));   // line 6
  ++line;
  grammar_start_symbol_set (typed, loc (line));
  grammar_start_symbol_set (tok, loc (line + 1));
  check_and_convert_grammar ();

  // Messages up to the one about %start follow the order of the calls above. After it the lines
  // begin again at 1, because the conversion walks the finished rules.
  EXPECT_EQ (err (),
             "g.y:3.1-3: error: rule given for TOK, which is a token\n"
             "g.y:5.5: warning: %dprec affects only GLR parsers [-Wother]\n"
             "g.y:5.5: error: %dprec must be followed by positive number\n"
             "g.y:5.7: warning: %merge affects only GLR parsers [-Wother]\n"
             "g.y:6.7-12: warning: duplicated symbol name for 'typed' ignored "
             "[-Wother]\n"
             "g.y:8.1-3: error: multiple %start declarations\n"
             // The first %empty turned the empty-rule warnings on, also for
             // the rules before it.
             "g.y:1.1-19: warning: type clash on default action: <t> != <u> "
             "[-Wother]\n"
             "g.y:2.1-19: warning: empty rule for typed nonterminal, and no "
             "action [-Wother]\n"
             "g.y:2.1-19: warning: empty rule without %empty [-Wempty-rule]\n"
             "g.y:3.1-19: warning: type clash on default action: <u> != <t> "
             "[-Wother]\n"
             "g.y:4.9-10: error: %empty on non-empty rule\n"
             "g.y:5.1-3: warning: empty rule for typed nonterminal, and no "
             "action [-Wother]\n"
             "g.y:5.1-3: warning: empty rule without %empty [-Wempty-rule]\n"
             "g.y:6.1-3: warning: empty rule for typed nonterminal, and no "
             "action [-Wother]\n"
             "g.y:6.1-3: warning: empty rule without %empty [-Wempty-rule]\n");
  // Neither the rejected %dprec nor the ignored %merge leaves a value in the rule.
  EXPECT_EQ (rules[5].dprec, 0);
  EXPECT_EQ (rules[5].merger, 0);
}

TEST_F (Gram, MergeFunctionsOfGlrParsers)
{
  glr_parser = true;
  symbol *a = symbol_get ("a", loc (1));
  symbol_type_set (a, uniqstr_new ("ta"), loc (1));
  symbol *b = symbol_get ("b", loc (1));
  symbol_type_set (b, uniqstr_new ("tb"), loc (1));
  token ("X");
  // Rules 1 and 3 share both the type and the function f, so they must get the same merger number;
  // g gets the next one.
  const char *lhs[] = {"a", "b", "a"};
  const char *fun[] = {"f", "g", "f"};
  for (int i = 0; i < 3; ++i)
    {
      grammar_current_rule_begin (symbol_get (lhs[i], loc (line)), loc (line),
                                  nullptr);
      add ({"X", "{}"});
      grammar_current_rule_merge_set (uniqstr_new (fun[i]), loc (line, 9, 12));
      grammar_current_rule_dprec_set (i + 1, loc (line, 13, 14));
      grammar_current_rule_end (loc (line));
      ++line;
    }
  // Uses f again, but for a result of type tb, which clashes with ta.
  grammar_current_rule_begin (b, loc (line), nullptr);
  add ({"X", "{}"});
  grammar_current_rule_merge_set (uniqstr_new ("f"), loc (line, 9, 12));
  grammar_current_rule_end (loc (line));
  check_and_convert_grammar ();

  // Numbering starts at 1; 0 is the value of a rule without a merger.
  EXPECT_EQ (rules[1].merger, 1);
  EXPECT_EQ (rules[2].merger, 2);
  EXPECT_EQ (rules[3].merger, 1);
  EXPECT_EQ (rules[3].dprec, 3);
  EXPECT_EQ (err (), "g.y:4.9-11: error: result type clash on merge function "
                     "'f': <tb> != <ta>\n"
                     "g.y:3.9-11:     previous declaration\n");
}

TEST_F (Gram, NoRulesIsFatal)
{
  stop_capture ();
  EXPECT_EXIT (check_and_convert_grammar (), testing::ExitedWithCode (1),
               "fatal error: no rules in the input grammar");
}

TEST_F (Gram, LrDefaults)
{
  const struct
  {
    const char *type;
    const char *reduction;
  } rows[] = {
    {nullptr, "most"},
    {"canonical-lr", "accepting"},
    {"ielr", "most"},
  };
  for (const auto &r : rows)
    {
      // A fresh table for each row, so that the lr.type of one row cannot reach the next. TearDown
      // frees the last table.
      muscle_free ();
      muscle_init ();
      if (r.type)
        muscle_percent_define_insert ("lr.type", loc (1), muscle_keyword,
                                      r.type,
                                      MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
      // Fills in the variables that were not given; the default for lr.default-reduction depends
      // on lr.type.
      prepare_percent_define_front_end_variables ();
      char *value = muscle_percent_define_get ("lr.default-reduction");
      EXPECT_STREQ (value, r.reduction) << (r.type ? r.type : "default");
      // The returned string belongs to the caller.
      free (value);
      value = muscle_percent_define_get ("lr.keep-unreachable-state");
      EXPECT_STREQ (value, "false");
      free (value);
    }
  EXPECT_EQ (err (), "");

  muscle_free ();
  muscle_init ();
  // An invalid value: the message must name it and also list valid ones.
  muscle_percent_define_insert ("lr.type", loc (1), muscle_keyword, "slr",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  prepare_percent_define_front_end_variables ();
  std::string e = err ();
  EXPECT_NE (e.find ("slr"), std::string::npos) << e;
  EXPECT_NE (e.find ("canonical-lr"), std::string::npos) << e;
  EXPECT_EQ (complaint_status, status_complaint);
}

} // namespace

namespace
{

// What the actions' translation finds decides the mid-rule symbol's name
// and the unused/unset value warnings.
TEST_F (Gram, MidRuleValues)
{
  // Turns on the warning category that the expected messages below carry.
  warning_argmatch ("midrule-values", 0, 0);
  token ("X");
  add_rule ("a", {"X", "{ $$ = 1; }", "X", "{}"});      // set, unused
  add_rule ("b", {"X", "{}", "X", "{ f ($2); }"});     // used, unset
  add_rule ("c", {"X", "{}", "X", "{}"});              // neither
  check_and_convert_grammar ();

  // Rule 0, three written rules and three mid-rule ones, at numbers 1, 3 and 5.
  ASSERT_EQ (nrules, 7);
  // Setting $$ in the action or using its value later is enough for the short `@` name. Only the
  // third mid-rule action has neither and keeps `$@`.
  EXPECT_EQ (rules[1].lhs->tag[0], '@');
  EXPECT_EQ (rules[3].lhs->tag[0], '@');
  EXPECT_EQ (std::string (rules[5].lhs->tag).substr (0, 2), "$@");
  // The warnings point at the mid-rule action itself, the second item of its rule, hence columns
  // 9-10.
  EXPECT_EQ (err (),
             "g.y:1.9-10: warning: unused value: $2 [-Wmidrule-values]\n"
             "g.y:2.9-10: warning: unset value: $$ [-Wmidrule-values]\n");
}

// With a %destructor in force a value ought to be used; the default
// action uses $$ and $1.
TEST_F (Gram, ValuesWithDestructors)
{
  code_props d;
  code_props_symbol_action_init (&d, "{ free ($$); }", loc (1));
  symbol *x = token ("X");
  symbol_code_props_set (x, destructor, &d);
  symbol *s = symbol_get ("s", loc (1));
  symbol_code_props_set (s, destructor, &d);
  // Has no action, so the default one uses $1 and sets $$; only $2 is left unused.
  add_rule ("s", {"X", "X"});
  // The empty action replaces the default one, so $$ is unset and both values are unused.
  add_rule ("s", {"X", "X", "{}"});
  check_and_convert_grammar ();
  EXPECT_EQ (err (),
             "g.y:1.9-10: warning: unused value: $2 [-Wother]\n"
             "g.y:2.1-19: warning: unset value: $$ [-Wother]\n"
             "g.y:2.5-6: warning: unused value: $1 [-Wother]\n"
             "g.y:2.9-10: warning: unused value: $2 [-Wother]\n");
}

} // namespace
