// Unit tests of conflict resolution: the edits that precedence and
// associativity make to the automaton, the resolution texts, the counts,
// the %expect checks and their messages, the report summary, and the
// marks after unreachable states are removed.
#include "conflicts.hh"

#include "automaton-test.hh"
#include "test-capture.hh"

namespace
{

class Conflicts : public Automaton
{
protected:
  // The state whose kernel starts with the dot at the end of rule R.
  state *
  reducing (rule_number r)
  {
    for (state_number s = 0; s < nstates; ++s)
      for (int i = 0; i < states[s]->reductions->num; ++i)
        if (states[s]->reductions->rules[i]->number == r)
          return states[s];
    return nullptr;
  }

  static bool
  shifts (const state *s, symbol_number t)
  {
    const transitions *trans = s->transitions;
    for (int i = 0; i < trans->num; ++i)
      if (trans->states[i] && trans->states[i]->accessing_symbol == t)
        return true;
    return false;
  }

  static std::string
  output ()
  {
    return capture (conflicts_output);
  }

  // exp: exp OP1 exp | exp OP2 exp | NUM, with the given precedences.
  void
  binary (int prec1, assoc a1, int prec2, assoc a2)
  {
    token ("'+'", prec1, a1);
    token ("'*'", prec2, a2);
    token ("NUM");
    rule ("exp", { "exp", "'+'", "exp" });
    rule ("exp", { "exp", "'*'", "exp" });
    rule ("exp", { "NUM" });
  }
};

TEST_F (Conflicts, PrecedenceAndAssociativityDecide)
{
  report_flag = report_states | report_solved_conflicts;
  xml_flag = true;
  binary (1, left_assoc, 2, left_assoc);
  build ();

  state *plus = reducing (1);
  state *times = reducing (2);
  ASSERT_TRUE (plus && times);
  // '+' binds to the left, '*' tighter: after exp '+' exp, reduce on
  // '+' and shift '*'; after exp '*' exp, reduce on both.
  EXPECT_EQ (lookaheads (plus), "1: $end '+'");
  EXPECT_FALSE (shifts (plus, num ("'+'")));
  EXPECT_TRUE (shifts (plus, num ("'*'")));
  EXPECT_EQ (lookaheads (times), "2: $end '+' '*'");
  EXPECT_FALSE (shifts (times, num ("'+'")));
  EXPECT_FALSE (shifts (times, num ("'*'")));
  // Disabled shifts keep their slot.
  EXPECT_EQ (plus->transitions->num, 2);

  EXPECT_STREQ (plus->solved_conflicts,
                "    Conflict between rule 1 and token '+' resolved as reduce"
                " (%left '+').\n"
                "    Conflict between rule 1 and token '*' resolved as shift"
                " ('+' < '*').\n");
  EXPECT_STREQ (times->solved_conflicts,
                "    Conflict between rule 2 and token '+' resolved as reduce"
                " ('+' < '*').\n"
                "    Conflict between rule 2 and token '*' resolved as reduce"
                " (%left '*').\n");
  EXPECT_STREQ (plus->solved_conflicts_xml,
                "        <resolution rule=\"1\" symbol=\"'+'\" type=\"reduce\">"
                "%left '+'</resolution>\n"
                "        <resolution rule=\"1\" symbol=\"'*'\" type=\"shift\">"
                "'+' &lt; '*'</resolution>\n");
  EXPECT_STREQ (times->solved_conflicts_xml,
                "        <resolution rule=\"2\" symbol=\"'+'\" type=\"reduce\">"
                "'+' &lt; '*'</resolution>\n"
                "        <resolution rule=\"2\" symbol=\"'*'\" type=\"reduce\">"
                "%left '*'</resolution>\n");

  EXPECT_EQ (conflicts_total_count (), 0);
  EXPECT_EQ (output (), "");
  EXPECT_EQ (stderr_of (conflicts_print), "");
  for (state_number s = 0; s < nstates; ++s)
    {
      ASSERT_NE (states[s]->errs, nullptr);
      EXPECT_EQ (states[s]->errs->num, 0);
    }
}

TEST_F (Conflicts, RightAssociativityShifts)
{
  report_flag = report_solved_conflicts;
  binary (1, right_assoc, 2, right_assoc);
  build ();
  state *plus = reducing (1);
  EXPECT_EQ (lookaheads (plus), "1: $end");
  EXPECT_TRUE (shifts (plus, num ("'+'")));
  EXPECT_STREQ (plus->solved_conflicts,
                "    Conflict between rule 1 and token '+' resolved as shift"
                " (%right '+').\n"
                "    Conflict between rule 1 and token '*' resolved as shift"
                " ('+' < '*').\n");
  // No XML report asked for: no XML text.
  EXPECT_EQ (plus->solved_conflicts_xml, nullptr);
}

TEST_F (Conflicts, NonassocMakesAnExplicitError)
{
  report_flag = report_solved_conflicts;
  xml_flag = true;
  token ("'<'", 1, non_assoc);
  token ("NUM");
  rule ("exp", { "exp", "'<'", "exp" });
  rule ("exp", { "NUM" });
  build ();
  state *s = reducing (1);
  EXPECT_EQ (lookaheads (s), "1: $end");
  EXPECT_FALSE (shifts (s, num ("'<'")));
  ASSERT_EQ (s->errs->num, 1);
  EXPECT_EQ (s->errs->symbols[0], symbol_get ("'<'", empty_location));
  EXPECT_STREQ (s->solved_conflicts,
                "    Conflict between rule 1 and token '<' resolved as an"
                " error (%nonassoc '<').\n");
  EXPECT_STREQ (s->solved_conflicts_xml,
                "        <resolution rule=\"1\" symbol=\"'&lt;'\" type=\"error\">"
                "%nonassoc '&lt;'</resolution>\n");
  EXPECT_EQ (conflicts_total_count (), 0);
}

// Equal levels under %precedence decide nothing: the conflict stays and no
// associativity counts as used.
TEST_F (Conflicts, PrecedenceWithoutAssociativityKeepsTheConflict)
{
  report_flag = report_solved_conflicts;
  binary (1, precedence_assoc, 2, precedence_assoc);
  build ();
  state *plus = reducing (1);
  EXPECT_EQ (lookaheads (plus), "1: $end '+'");
  EXPECT_TRUE (shifts (plus, num ("'+'")));
  EXPECT_EQ (used_assoc, nullptr);
  EXPECT_EQ (conflicts_total_count (), 2);
  EXPECT_EQ (output (), "State 6 conflicts: 1 shift/reduce\n"
                        "State 7 conflicts: 1 shift/reduce\n"
                        "\n\n");
  EXPECT_EQ (stderr_of (conflicts_print),
             "g.y: warning: 2 shift/reduce conflicts [-Wconflicts-sr]\n");
}

// Without precedence on the rule, or on the token, nothing is resolved.
TEST_F (Conflicts, MissingPrecedenceResolvesNothing)
{
  report_flag = report_solved_conflicts;
  token ("'+'", 1, left_assoc);
  token ("'-'");
  token ("NUM");
  rule ("exp", { "exp", "'+'", "exp" });
  rule ("exp", { "exp", "'-'", "exp" });
  rule ("exp", { "NUM" });
  build ();
  // Rule 1 meets '+' (resolved) and '-' (no precedence: kept); rule 2 has
  // no precedence at all.
  EXPECT_EQ (lookaheads (reducing (1)), "1: $end '+' '-'");
  EXPECT_STREQ (reducing (1)->solved_conflicts,
                "    Conflict between rule 1 and token '+' resolved as reduce"
                " (%left '+').\n");
  EXPECT_EQ (lookaheads (reducing (2)), "2: $end '+' '-'");
  EXPECT_EQ (reducing (2)->solved_conflicts, nullptr);
  EXPECT_EQ (conflicts_total_count (), 3);
}

// s: 'a' A 'x' | 'a' B 'x' | 'a' C 'x' with empty A, B, C: three
// reductions on 'x' in state 1.
TEST_F (Conflicts, ThreeReductionsOnOneToken)
{
  token ("'a'");
  token ("'x'");
  for (const char *n : { "A", "B", "C" })
    rule ("s", { "'a'", n, "'x'" });
  for (const char *n : { "A", "B", "C" })
    rule (n, { "%empty" });
  build ();
  EXPECT_EQ (lookaheads (states[1]), "4: 'x'; 5: 'x'; 6: 'x'");
  EXPECT_EQ (output (), "State 1 conflicts: 1 reduce/reduce\n\n\n");
  EXPECT_EQ (conflicts_total_count (), 2);
  EXPECT_EQ (stderr_of (conflicts_print),
             "g.y: warning: 1 reduce/reduce conflict [-Wconflicts-rr]\n");
}

// One shift/reduce and one reduce/reduce conflict, judged against every
// combination of %expect, %expect-rr and GLR that matters.
TEST_F (Conflicts, ExpectChecks)
{
  token ("'a'");
  token ("'x'");
  token ("'+'");
  token ("NUM");
  rule ("s", { "e" });
  rule ("s", { "'a'", "A", "'x'" });
  rule ("s", { "'a'", "B", "'x'" });
  rule ("e", { "e", "'+'", "e" });
  rule ("e", { "NUM" });
  rule ("A", { "%empty" });
  rule ("B", { "%empty" });
  build ();

  const std::string sr_warning
    = "g.y: warning: 1 shift/reduce conflict [-Wconflicts-sr]\n";
  const std::string rr_warning
    = "g.y: warning: 1 reduce/reduce conflict [-Wconflicts-rr]\n";
  const std::string glr_warning = "g.y: warning: %expect-rr applies only to"
                                  " GLR parsers [-Wother]\n";
  struct
  {
    int sr, rr;
    bool glr;
    std::string err;
    err_status status;
  } cases[] = {
    { -1, -1, false, sr_warning + rr_warning, status_none },
    { 1, -1, false,
      "g.y: error: reduce/reduce conflicts: 1 found, 0 expected\n",
      status_complaint },
    { 0, -1, false,
      "g.y: error: shift/reduce conflicts: 1 found, 0 expected\n"
      "g.y: error: reduce/reduce conflicts: 1 found, 0 expected\n",
      status_complaint },
    { 1, 1, true, "", status_none },
    { -1, 1, true,
      "g.y: error: shift/reduce conflicts: 1 found, 0 expected\n",
      status_complaint },
    { 2, 1, true, "g.y: error: shift/reduce conflicts: 1 found, 2 expected\n",
      status_complaint },
    { 1, 3, true,
      "g.y: error: reduce/reduce conflicts: 1 found, 3 expected\n",
      status_complaint },
    // Outside GLR, %expect-rr is dropped after the warning...
    { -1, 2, false, glr_warning + sr_warning + rr_warning, status_none },
    // ... but %expect still demands no reduce/reduce conflict.
    { 1, 1, false,
      glr_warning
        + "g.y: error: reduce/reduce conflicts: 1 found, 0 expected\n",
      status_complaint },
  };
  for (const auto &c : cases)
    {
      expected_sr_conflicts = c.sr;
      expected_rr_conflicts = c.rr;
      glr_parser = c.glr;
      complaint_status = status_none;
      EXPECT_EQ (stderr_of (conflicts_print), c.err)
        << c.sr << ' ' << c.rr << ' ' << c.glr;
      EXPECT_EQ (complaint_status, c.status)
        << c.sr << ' ' << c.rr << ' ' << c.glr;
    }
}

// s: 'a' '+' 'b' | A '+' 'c' | 'c' e; A: 'a'; e: e '-' e | NUM, with
// 'a' and '+' on one %left level: after 'a', the reduction wins, so the
// states of s: 'a' '+' . 'b' and s: 'a' '+' 'b' . become unreachable.
// Their removal renumbers the later states, the conflict mark of
// e: e '-' e . and the goto map alike.
TEST_F (Conflicts, MarksFollowTheRemovalOfUnreachableStates)
{
  token ("'a'", 1, left_assoc);
  token ("'+'", 1, left_assoc);
  for (const char *t : { "'b'", "'c'", "'-'", "NUM" })
    token (t);
  rule ("s", { "'a'", "'+'", "'b'" });
  rule ("s", { "A", "'+'", "'c'" });
  rule ("s", { "'c'", "e" });
  rule ("A", { "'a'" });
  rule ("e", { "e", "'-'", "e" });
  rule ("e", { "NUM" });
  build ();

  state *conflicted = reducing (5);
  ASSERT_NE (conflicted, nullptr);
  state_number before = conflicted->number;

  state_number nstates_old = nstates;
  conflicts_remove_unreachable_states ();

  EXPECT_EQ (nstates, nstates_old - 2);
  EXPECT_EQ (conflicted->number, before - 2);
  EXPECT_EQ (output (), "State " + std::to_string (before - 2)
                          + " conflicts: 1 shift/reduce\n\n\n");

  // Every goto still leads from its source to its target.
  for (int n = 0; n < nvars; ++n)
    for (goto_number g = goto_map[n]; g < goto_map[n + 1]; ++g)
      {
        ASSERT_LT (from_state[g], nstates);
        ASSERT_LT (to_state[g], nstates);
        EXPECT_TRUE (shifts (states[from_state[g]], ntokens + n))
          << "goto " << g;
        EXPECT_EQ (states[to_state[g]]->accessing_symbol, ntokens + n);
      }
  EXPECT_EQ (goto_map[nvars], ngotos);
}

} // namespace
