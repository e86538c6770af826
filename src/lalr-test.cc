// Unit tests of the LALR(1) lookaheads: the rows of small automata, which
// states are consistent (with both settings of lr.default-reduction), the
// includes edges through nullable symbols, the trace, and the renumbering
// of the goto map after unreachable states are removed.
#include "lalr.hh"

#include "automaton-test.hh"

namespace
{

class Lalr : public Automaton
{
protected:
  // exp: exp '+' exp | NUM
  void
  sum_grammar ()
  {
    token ("'+'");
    token ("NUM");
    rule ("exp", { "exp", "'+'", "exp" });
    rule ("exp", { "NUM" });
  }
};

TEST_F (Lalr, RowsOnlyWhereTheActionDependsOnTheLookahead)
{
  sum_grammar ();
  build (false);
  // 0: start; 1: exp: NUM .; 2: $accept: exp . $end; 3: $accept: exp $end .
  // 4: exp: exp '+' . exp; 5: exp: exp '+' exp .
  ASSERT_EQ (nstates, 6);
  EXPECT_EQ (nLA, 1u);
  for (state_number s : { 0, 1, 2, 3, 4 })
    {
      EXPECT_TRUE (states[s]->consistent) << s;
      EXPECT_EQ (lookaheads (states[s]), "consistent") << s;
    }
  EXPECT_FALSE (states[5]->consistent);
  EXPECT_EQ (lookaheads (states[5]), "1: $end '+'");

  // The goto map: gotos on exp from states 0 and 4, none on $accept.
  EXPECT_EQ (ngotos, 2u);
  EXPECT_EQ (goto_map[0], 0u);
  EXPECT_EQ (goto_map[1], 0u);
  EXPECT_EQ (goto_map[2], 2u);
  EXPECT_EQ (from_state[0], 0);
  EXPECT_EQ (to_state[0], 2);
  EXPECT_EQ (from_state[1], 4);
  EXPECT_EQ (to_state[1], 5);
  EXPECT_EQ (map_goto (4, num ("exp")), 1u);
  EXPECT_EQ (goto_follows, nullptr);
}

TEST_F (Lalr, DefaultReductionsOnlyForAccepting)
{
  sum_grammar ();
  define ("lr.default-reduction", "accepting");
  build (false);
  EXPECT_EQ (nLA, 2u);
  EXPECT_EQ (lookaheads (states[1]), "2: $end '+'");
  // The accepting state keeps its default reduction.
  EXPECT_EQ (lookaheads (states[3]), "consistent");
  EXPECT_EQ (lookaheads (states[5]), "1: $end '+'");
}

TEST_F (Lalr, NoInconsistentStateStillHasOneRow)
{
  token ("'a'");
  rule ("s", { "'a'" });
  build (false);
  EXPECT_EQ (nLA, 1u);
  for (state_number s = 0; s < nstates; ++s)
    EXPECT_TRUE (states[s]->consistent) << s;
}

// s: a b; a: %empty | 'a'; b: %empty | 'b'.  The goto on s includes both
// the goto on b and, b being nullable, the goto on a: the empty a sees
// 'b' and $end.
TEST_F (Lalr, IncludesThroughNullableSymbols)
{
  token ("'a'");
  token ("'b'");
  rule ("s", { "a", "b" });
  rule ("a", { "%empty" });
  rule ("a", { "'a'" });
  rule ("b", { "%empty" });
  rule ("b", { "'b'" });
  build (false);
  // State 0 shifts 'a' or reduces the empty a.
  EXPECT_EQ (lookaheads (states[0]), "2: $end 'b'");
  // The state after a shifts 'b' or reduces the empty b.
  state_number after_a = -1;
  for (state_number s = 0; s < nstates; ++s)
    if (states[s]->accessing_symbol == num ("a"))
      after_a = s;
  ASSERT_NE (after_a, -1);
  EXPECT_EQ (lookaheads (states[after_a]), "4: $end");
}

// The classic grammar that is LR(1) but not LALR(1): both c states merge
// into one whose two reductions share 'd' and 'e'.
TEST_F (Lalr, MergedContextsShareLookaheads)
{
  for (const char *t : { "'a'", "'b'", "'c'", "'d'", "'e'" })
    token (t);
  rule ("s", { "'a'", "A", "'d'" });
  rule ("s", { "'b'", "B", "'d'" });
  rule ("s", { "'a'", "B", "'e'" });
  rule ("s", { "'b'", "A", "'e'" });
  rule ("A", { "'c'" });
  rule ("B", { "'c'" });
  build (false);
  int found = 0;
  for (state_number s = 0; s < nstates; ++s)
    if (states[s]->reductions->num == 2)
      {
        EXPECT_EQ (lookaheads (states[s]), "5: 'd' 'e'; 6: 'd' 'e'");
        ++found;
      }
  EXPECT_EQ (found, 1);
}

TEST_F (Lalr, TraceListsEveryRow)
{
  sum_grammar ();
  trace_flag = trace_sets;
  std::string err = stderr_of ([this] { build (false); });
  trace_flag = trace_none;
  size_t begin = err.find ("Lookahead tokens: BEGIN\n");
  ASSERT_NE (begin, std::string::npos);
  EXPECT_EQ (err.substr (begin), "Lookahead tokens: BEGIN\n"
                                 "State 0: 0 lookahead tokens\n"
                                 "State 1: 0 lookahead tokens\n"
                                 "State 2: 0 lookahead tokens\n"
                                 "State 3: 0 lookahead tokens\n"
                                 "State 4: 0 lookahead tokens\n"
                                 "State 5: 1 lookahead tokens\n"
                                 "   on 0 ($end) -> rule 1\n"
                                 "   on 3 ('+') -> rule 1\n"
                                 "Lookahead tokens: END\n");
}

// Hand-made goto map: nonterminal 0 has gotos 0->1 and 2->3, nonterminal
// 1 none, nonterminal 2 has 1->4 and 3->5.  Removing states 2 and 3 drops
// one goto of each range and keeps the ranges contiguous.
TEST (lalr_update_state_numbers, drops_gotos_from_removed_states)
{
  int saved[3] = { nsyms, ntokens, nvars };
  ntokens = 2;
  nvars = 3;
  nsyms = 5;
  goto_number map[] = { 0, 2, 2, 4 };
  state_number from[] = { 0, 2, 1, 3 };
  state_number to[] = { 1, 3, 4, 5 };
  goto_map = map;
  from_state = from;
  to_state = to;
  ngotos = 4;

  state_number old_to_new[] = { 0, 1, 6, 6, 2, 3 };
  lalr_update_state_numbers (old_to_new, 6);

  EXPECT_EQ (ngotos, 2u);
  EXPECT_EQ (map[0], 0u);
  EXPECT_EQ (map[1], 1u);
  EXPECT_EQ (map[2], 1u);
  EXPECT_EQ (map[3], 2u);
  EXPECT_EQ (from[0], 0);
  EXPECT_EQ (to[0], 1);
  EXPECT_EQ (from[1], 1);
  EXPECT_EQ (to[1], 2);

  goto_map = nullptr;
  from_state = to_state = nullptr;
  ngotos = 0;
  nsyms = saved[0];
  ntokens = saved[1];
  nvars = saved[2];
}

} // namespace
