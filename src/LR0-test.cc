// Unit tests of the automaton's first stages on grammars read from text:
// the reduction and its renumbering, derives, nullable, the closure, and
// the LR(0) automaton with its numbering, transitions and reductions.
#include "LR0.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

#include "closure.hh"
#include "complain.hh"
#include "derives.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram-actions.hh"
#include "muscle-tab.hh"
#include "nullable.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "reduce.hh"
#include "scan-code.hh"
#include "scan-gram.hh"
#include "state.hh"
#include "symlist.hh"
#include "uniqstr.hh"
#include "test-capture.hh"

namespace
{

// Reads a grammar as the driver does and runs the stages up to the LR(0)
// automaton, capturing the diagnostics; releases everything afterwards.
class LR0Stages : public testing::Test
{
protected:
  char path[64] = "/tmp/gorsk-lr0-test-XXXXXX";
  std::string diagnostics;
  bool sets_done = false;
  bool states_done = false;
  int saved_feature_flag = feature_flag;
  uniqstr saved_grammar_file = grammar_file;
  uniqstr saved_current_file = current_file;

  void
  SetUp () override
  {
    int fd = mkstemp (path);
    ASSERT_GE (fd, 0);
    close (fd);
    uniqstrs_new ();
    muscle_init ();
    complain_init ();
    complaint_status = status_none;
    trace_flag = trace_none;
    feature_flag = feature_none; // no caret lines in the expectations
    set_custom_quoting (&quote_quoting_options, "'", "'");
  }

  void
  TearDown () override
  {
    if (states_done)
      states_free ();
    if (sets_done)
      {
        nullable_free ();
        derives_free ();
        reduce_free ();
      }
    reader_free ();
    unlink (path);

    nuseless_nonterminals = 0;
    nuseless_productions = 0;
    trace_flag = trace_none;
    feature_flag = saved_feature_flag;
    grammar_file = saved_grammar_file;
    current_file = saved_current_file;
    complaint_status = status_none;
  }

  // Read TEXT, then reduce and compute derives and nullable.  The file is
  // called "g.y" in the diagnostics kept in `diagnostics`.
  void
  sets (const char *text)
  {
    FILE *f = fopen (path, "w");
    fputs (text, f);
    fclose (f);
    grammar_file = current_file = uniqstr_new (path);
    testing::internal::CaptureStderr ();
    reader ();
    ASSERT_EQ (complaint_status, status_none)
      << testing::internal::GetCapturedStderr ();
    reduce_grammar ();
    derives_compute ();
    nullable_compute ();
    sets_done = true;
    diagnostics = testing::internal::GetCapturedStderr ();
    for (size_t p; (p = diagnostics.find (path)) != std::string::npos;)
      diagnostics.replace (p, strlen (path), "g.y");
  }

  void
  automaton (const char *text)
  {
    sets (text);
    generate_states ();
    states_done = true;
  }

  static symbol *
  sym (const char *tag)
  {
    for (int i = 0; i < nsyms + nuseless_nonterminals; ++i)
      if (!strcmp (symbols[i]->tag, tag))
        return symbols[i];
    ADD_FAILURE () << "no symbol " << tag;
    return nullptr;
  }

  // "r1 r2" for the rules of nonterminal TAG.
  static std::string
  derivations (const char *tag)
  {
    std::string res;
    for (rule **rp = derives[sym (tag)->number - ntokens]; *rp; ++rp)
      res += (res.empty () ? "" : " ") + std::to_string ((*rp)->number);
    return res;
  }

  // One item as "lhs: a . b".
  static std::string
  item_text (item_number i)
  {
    item_number *end = &ritem[i];
    while (*end >= 0)
      ++end;
    const rule *r = &rules[item_number_as_rule_number (*end)];
    std::string res = std::string (r->lhs->tag) + ":";
    for (item_number *p = r->rhs; *p >= 0; ++p)
      res += std::string (p == &ritem[i] ? " ." : "") + " "
             + symbols[*p]->tag;
    if (end == &ritem[i])
      res += " .";
    return res;
  }

  static std::string
  items_text (const item_number *items, size_t n)
  {
    std::string res;
    for (size_t i = 0; i < n; ++i)
      res += item_text (items[i]) + "\n";
    return res;
  }

  // One line per state: "N: sym>target ... / rule ...".
  static std::string
  automaton_text (void)
  {
    std::string res;
    for (state_number i = 0; i < nstates; ++i)
      {
        const state *s = states[i];
        EXPECT_EQ (s->number, i);
        res += std::to_string (i) + ":";
        for (int j = 0; j < s->transitions->num; ++j)
          res += std::string (" ") + symbols[TRANSITION_SYMBOL (s->transitions, j)]->tag
                 + ">" + std::to_string (s->transitions->states[j]->number);
        res += " /";
        for (int j = 0; j < s->reductions->num; ++j)
          res += " " + std::to_string (s->reductions->rules[j]->number);
        res += "\n";
      }
    return res;
  }
};

/*------------.
| Reduction.  |
`------------*/

TEST_F (LR0Stages, NothingUselessChangesNothing)
{
  sets ("%token NUM\n%%\ne: e '+' NUM | NUM;\n");
  EXPECT_EQ (diagnostics, "");
  EXPECT_EQ (nuseless_nonterminals, 0);
  EXPECT_EQ (nuseless_productions, 0);
  EXPECT_EQ (nrules, 3);
  EXPECT_EQ (nritems, 9u);
  for (symbol_number i = 0; i < ntokens; ++i)
    EXPECT_FALSE (reduce_token_unused_in_grammar (i)) << symbols[i]->tag;
  EXPECT_EQ (capture (reduce_output), "");
}

// u is unproductive (it only derives itself); w is productive but reached
// only through a rule of u; x is productive and unreachable.
TEST_F (LR0Stages, UselessMovedBehindUseful)
{
  sets ("%token A B C\n"      // 1
        "%%\n"                // 2
        "s: A | u B;\n"       // 3: rule 2 useless
        "u: u w;\n"           // 4: rule 3 useless
        "w: C;\n"             // 5: rule 4 useless
        "x: B s;\n"           // 6: rule 5 useless
        "s: C;\n");           // 7: rule 6 stays, becomes rule 2
  EXPECT_EQ (nuseless_nonterminals, 3);
  EXPECT_EQ (nuseless_productions, 4);
  EXPECT_EQ (diagnostics,
             "g.y: warning: 3 nonterminals useless in grammar [-Wother]\n"
             "g.y: warning: 4 rules useless in grammar [-Wother]\n"
             // At each symbol's first use.
             "g.y:3.8: warning: nonterminal useless in grammar: u [-Wother]\n"
             "g.y:4.6: warning: nonterminal useless in grammar: w [-Wother]\n"
             "g.y:6.1: warning: nonterminal useless in grammar: x [-Wother]\n"
             "g.y:3.8-10: warning: rule useless in grammar [-Wother]\n"
             "g.y:4.4-6: warning: rule useless in grammar [-Wother]\n"
             "g.y:5.4: warning: rule useless in grammar [-Wother]\n"
             "g.y:6.4-6: warning: rule useless in grammar [-Wother]\n")
    << diagnostics;

  // $accept and s first, the useless ones after them in their old order.
  EXPECT_EQ (nvars, 2);
  EXPECT_EQ (nsyms, ntokens + 2);
  const char *order[] = { "$accept", "s", "u", "w", "x" };
  for (int i = 0; i < 5; ++i)
    {
      EXPECT_STREQ (symbols[ntokens + i]->tag, order[i]);
      EXPECT_EQ (symbols[ntokens + i]->number, ntokens + i);
    }
  EXPECT_FALSE (reduce_nonterminal_useless_in_grammar (ntokens + 1));
  EXPECT_TRUE (reduce_nonterminal_useless_in_grammar (ntokens + 2));

  // Useful rules first, then the useless ones, both in their old order;
  // every end item names the new number.
  ASSERT_EQ (nrules, 3);
  const int old_numbers[] = { 0, 1, 6, 2, 3, 4, 5 };
  for (rule_number r = 0; r < nrules + nuseless_productions; ++r)
    {
      EXPECT_EQ (rules[r].number, r);
      EXPECT_EQ (rules[r].user_number, old_numbers[r]);
      EXPECT_EQ (rules[r].useful, r < nrules);
      item_number *end = rules[r].rhs;
      while (*end >= 0)
        ++end;
      EXPECT_EQ (item_number_as_rule_number (*end), r);
    }
  // Items of useless rules name the nonterminals' new numbers.
  EXPECT_EQ (rules[3].rhs[0], sym ("u")->number);
  EXPECT_EQ (rules[4].rhs[1], sym ("w")->number);
  // $accept: s $end, s: A, s: C.
  EXPECT_EQ (nritems, 3u + 2u + 2u);

  EXPECT_EQ (capture (reduce_output),
             "Nonterminals useless in grammar\n\n   u\n   w\n   x\n\n\n"
             "Terminals unused in grammar\n\n   B\n\n\n"
             "Rules useless in grammar\n\n"
             "    3 s: u B\n\n"
             "    4 u: u w\n\n"
             "    5 w: C\n\n"
             "    6 x: B s\n\n\n");
}

TEST_F (LR0Stages, TokenUsedOnlyByPrecIsNotUnused)
{
  sets ("%token A B P Q\n%left P\n%%\n"
        "s: A %prec P;\n"
        "x: B %prec Q;\n");
  EXPECT_FALSE (reduce_token_unused_in_grammar (sym ("P")->number));
  // Named by %prec in a useless rule still counts.
  EXPECT_FALSE (reduce_token_unused_in_grammar (sym ("Q")->number));
  EXPECT_TRUE (reduce_token_unused_in_grammar (sym ("B")->number));
  for (const char *special : { "$end", "error", "$undefined" })
    EXPECT_FALSE (reduce_token_unused_in_grammar (sym (special)->number));
}

/*-----------------------.
| Derives and nullable.  |
`-----------------------*/

TEST_F (LR0Stages, DerivesListsRulesInOrder)
{
  sets ("%%\n"
        "s: a b | b;\n"    // 1 2
        "a: 'x';\n"        // 3
        "s: a;\n"          // 4
        "b: 'y' | a;\n");  // 5 6
  EXPECT_EQ (derivations ("$accept"), "0");
  EXPECT_EQ (derivations ("s"), "1 2 4");
  EXPECT_EQ (derivations ("a"), "3");
  EXPECT_EQ (derivations ("b"), "5 6");
}

TEST_F (LR0Stages, Nullable)
{
  sets ("%%\n"
        "s: a b c d e;\n"
        "a: %empty;\n"          // empty rule
        "b: a a;\n"             // both occurrences count down
        "c: 'x' a | b;\n"       // a rule with a token does not count
        "d: d 'x' | 'x';\n"     // not nullable
        "e: a d | d a;\n");     // needs d
  struct { const char *tag; bool nullable; } cases[] = {
    { "$accept", false }, { "s", false }, { "a", true }, { "b", true },
    { "c", true }, { "d", false }, { "e", false },
  };
  for (auto c : cases)
    EXPECT_EQ (nullable[sym (c.tag)->number - ntokens], c.nullable) << c.tag;
}

/*----------.
| Closure.  |
`----------*/

TEST_F (LR0Stages, ClosureOfStartKernel)
{
  sets ("%%\n"
        "s: s 'x' | a d;\n"
        "a: %empty | b;\n"
        "b: 'y';\n"
        "d: 'z';\n");
  new_closure (nritems);
  item_number start = 0;
  closure (&start, 1);
  // d follows a nullable a but is not a first symbol: its rule is absent.
  EXPECT_EQ (items_text (itemset, nitemset),
             "$accept: . s $end\n"
             "s: . s 'x'\n"
             "s: . a d\n"
             "a: .\n"
             "a: . b\n"
             "b: . 'y'\n");
  free_closure ();
}

TEST_F (LR0Stages, ClosureMergesKernelInItemOrder)
{
  sets ("%%\n"
        "s: 'x' t | 'x' 'y' | u;\n"
        "t: 'z';\n"
        "u: 'x' 'w';\n");
  new_closure (nritems);
  // After 'x': s: 'x' . t, s: 'x' . 'y', u: 'x' . 'w', where t's rule
  // lies between the second and third kernel items.
  item_number core[] = { item_number (rules[1].rhs - ritem + 1),
                         item_number (rules[2].rhs - ritem + 1),
                         item_number (rules[5].rhs - ritem + 1) };
  closure (core, 3);
  EXPECT_EQ (items_text (itemset, nitemset),
             "s: 'x' . t\n"
             "s: 'x' . 'y'\n"
             "t: . 'z'\n"
             "u: 'x' . 'w'\n");
  // Only tokens after the dots: the kernel is its own closure.
  closure (core + 1, 2);
  EXPECT_EQ (items_text (itemset, nitemset),
             "s: 'x' . 'y'\n"
             "u: 'x' . 'w'\n");
  free_closure ();
}

// Several nonterminals after the dots: the union of their FDERIVES rows,
// each rule once, merged with the kernel.
TEST_F (LR0Stages, ClosureOfSeveralNonterminals)
{
  sets ("%%\n"
        "s: 'x' t | 'x' u | 'x' t 'y';\n"
        "t: u | 'z';\n"
        "u: 'w';\n");
  new_closure (nritems);
  // s: 'x' . t, s: 'x' . u, s: 'x' . t 'y'.
  item_number core[] = { item_number (rules[1].rhs - ritem + 1),
                         item_number (rules[2].rhs - ritem + 1),
                         item_number (rules[3].rhs - ritem + 1) };
  closure (core, 3);
  EXPECT_EQ (items_text (itemset, nitemset),
             "s: 'x' . t\n"
             "s: 'x' . u\n"
             "s: 'x' . t 'y'\n"
             "t: . u\n"
             "t: . 'z'\n"
             "u: . 'w'\n");
  // t twice: one row, used as it is.
  item_number twice[] = { core[0], core[2] };
  closure (twice, 2);
  EXPECT_EQ (items_text (itemset, nitemset),
             "s: 'x' . t\n"
             "s: 'x' . t 'y'\n"
             "t: . u\n"
             "t: . 'z'\n"
             "u: . 'w'\n");
  free_closure ();
}

// On a grammar with small FDERIVES rows (kept as lists) and large ones
// (kept as sets: a cycle of nonterminals that begin one another, and a
// chain below it), every closure is the one a walk over the items finds.
TEST_F (LR0Stages, ClosureAgreesWithItemWalk)
{
  std::mt19937 rng (7);
  int const nvar = 60;
  std::string text = "%token T0 T1 T2 T3 T4 T5 T6 T7\n%%\n";
  for (int i = 0; i < nvar; ++i)
    {
      std::string n = "n" + std::to_string (i);
      text += n + ": T" + std::to_string (i % 8);
      if (i + 1 < nvar)
        text += " n" + std::to_string (i + 1);
      // n0 to n9 begin one another in a cycle; n10 to n19 a chain.
      if (i < 10)
        text += " | n" + std::to_string ((i + 1) % 10) + " T1";
      else if (i < 20)
        text += " | n" + std::to_string (i + 1);
      for (int r = 0; r < 6; ++r)
        {
          text += " | ";
          if (rng () % 3 == 0)
            text += "n" + std::to_string (20 + rng () % (nvar - 20));
          else
            text += "T" + std::to_string (rng () % 8);
          for (unsigned k = rng () % 4; k; --k)
            text += rng () % 2 ? " T" + std::to_string (rng () % 8)
                               : " n" + std::to_string (rng () % nvar);
        }
      text += ";\n";
    }
  sets (text.c_str ());
  ASSERT_GT (nrules, 400);

  // The items of kernels: a dot after the first symbol or later.
  std::vector<item_number> items;
  for (rule_number r = 0; r < nrules; ++r)
    for (item_number *i = rules[r].rhs; *i >= 0; ++i)
      items.push_back (i + 1 - ritem);
  new_closure (nritems);
  for (int k = 0; k < 500; ++k)
    {
      std::vector<item_number> core;
      for (unsigned n = 1 + rng () % 4; n; --n)
        core.push_back (items[rng () % items.size ()]);
      std::sort (core.begin (), core.end ());
      core.erase (std::unique (core.begin (), core.end ()), core.end ());

      std::set<item_number> expected (core.begin (), core.end ());
      std::vector<bool> seen (nsyms);
      std::vector<symbol_number> todo;
      for (item_number i : core)
        if (ritem[i] >= ntokens && !seen[ritem[i]])
          {
            seen[ritem[i]] = true;
            todo.push_back (ritem[i]);
          }
      while (!todo.empty ())
        {
          symbol_number a = todo.back ();
          todo.pop_back ();
          for (rule **rp = derives[a - ntokens]; *rp; ++rp)
            {
              item_number first = (*rp)->rhs[0];
              expected.insert ((*rp)->rhs - ritem);
              if (first >= ntokens && !seen[first])
                {
                  seen[first] = true;
                  todo.push_back (first);
                }
            }
        }

      closure (core.data (), core.size ());
      EXPECT_EQ (std::vector<item_number> (itemset, itemset + nitemset),
                 std::vector<item_number> (expected.begin (), expected.end ()))
        << "kernel " << k;
    }
  free_closure ();
}

/*------------------.
| LR(0) automaton.  |
`------------------*/

TEST_F (LR0Stages, EmptyRuleGrammarHasThreeStates)
{
  automaton ("%%\ns: %empty;\n");
  EXPECT_EQ (automaton_text (),
             "0: s>1 / 1\n"
             "1: $end>2 /\n"
             "2: / 0\n");
  EXPECT_EQ (final_state, states[2]);
  EXPECT_EQ (states[0]->accessing_symbol, 0);
  EXPECT_EQ (items_text (states[1]->items, states[1]->nitems),
             "$accept: s . $end\n");
  // Empty arrays, not null ones.
  ASSERT_TRUE (states[2]->transitions);
  EXPECT_EQ (states[2]->transitions->num, 0);
  for (state_number i = 0; i < nstates; ++i)
    {
      EXPECT_FALSE (states[i]->errs);
      EXPECT_FALSE (states[i]->consistent);
      EXPECT_FALSE (states[i]->reductions->lookahead_tokens);
    }
}

// The classic expression grammar: the twelve states of the textbook
// figure plus the one after "$end".  State numbers follow discovery,
// successors in ascending symbol order; "f: NUM ." is reached from four
// states and is one state.
TEST_F (LR0Stages, ExpressionGrammar)
{
  automaton ("%token NUM\n%%\n"
             "e: e '+' t | t;\n"
             "t: t '*' f | f;\n"
             "f: '(' e ')' | NUM;\n");
  EXPECT_EQ (automaton_text (),
             "0: NUM>1 '('>2 e>3 t>4 f>5 /\n"
             "1: / 6\n"
             "2: NUM>1 '('>2 e>6 t>4 f>5 /\n"
             "3: $end>7 '+'>8 /\n"
             "4: '*'>9 / 2\n"
             "5: / 4\n"
             "6: '+'>8 ')'>10 /\n"
             "7: / 0\n"
             "8: NUM>1 '('>2 t>11 f>5 /\n"
             "9: NUM>1 '('>2 f>12 /\n"
             "10: / 5\n"
             "11: '*'>9 / 1\n"
             "12: / 3\n");
  EXPECT_EQ (final_state, states[7]);
  EXPECT_EQ (items_text (states[6]->items, states[6]->nitems),
             "e: e . '+' t\n"
             "f: '(' e . ')'\n");
}

// Dangling else: the state after "i S" both shifts 'e' and reduces.
TEST_F (LR0Stages, DanglingElse)
{
  automaton ("%%\n"
             "s: 'i' s | 'i' s 'e' s | 'x';\n");
  EXPECT_EQ (automaton_text (),
             "0: 'i'>1 'x'>2 s>3 /\n"
             "1: 'i'>1 'x'>2 s>4 /\n"
             "2: / 3\n"
             "3: $end>5 /\n"
             "4: 'e'>6 / 1\n"
             "5: / 0\n"
             "6: 'i'>1 'x'>2 s>7 /\n"
             "7: / 2\n");
}

// A cycle of unit rules and a grammar where everything reachable is
// recursive both terminate and share kernels.
TEST_F (LR0Stages, UnitRuleCycle)
{
  automaton ("%%\n"
             "a: b | 'x';\n"
             "b: c;\n"
             "c: a;\n");
  EXPECT_EQ (automaton_text (),
             "0: 'x'>1 a>2 b>3 c>4 /\n"
             "1: / 2\n"
             "2: $end>5 / 4\n"
             "3: / 1\n"
             "4: / 3\n"
             "5: / 0\n");
}

TEST_F (LR0Stages, TraceAutomaton)
{
  sets ("%%\ns: 'x';\n");
  trace_flag = trace_automaton;
  testing::internal::CaptureStderr ();
  generate_states ();
  states_done = true;
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "state_list_append (state = 0, symbol = 0 ($end))\n"
             "Processing state 0 (reached by $end)\n"
             "Entering new_itemsets, state = 0\n"
             "Entering append_states, state = 0\n"
             "Entering get_state, symbol = 3 ('x')\n"
             "state_list_append (state = 1, symbol = 3 ('x'))\n"
             "Exiting get_state => 1\n"
             "Entering get_state, symbol = 5 (s)\n"
             "state_list_append (state = 2, symbol = 5 (s))\n"
             "Exiting get_state => 2\n"
             "Processing state 1 (reached by 'x')\n"
             "Entering new_itemsets, state = 1\n"
             "Entering append_states, state = 1\n"
             "Processing state 2 (reached by s)\n"
             "Entering new_itemsets, state = 2\n"
             "Entering append_states, state = 2\n"
             "Entering get_state, symbol = 0 ($end)\n"
             "state_list_append (state = 3, symbol = 0 ($end))\n"
             "Exiting get_state => 3\n"
             "Processing state 3 (reached by $end)\n"
             "Entering new_itemsets, state = 3\n"
             "Entering append_states, state = 3\n");
}

} // namespace
