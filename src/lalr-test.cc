// Unit tests of the LALR(1) lookaheads: the rows of small automata, which
// states are consistent (with both settings of lr.default-reduction), the
// includes edges through nullable symbols, the trace, and the renumbering
// of the goto map after unreachable states are removed.
#include "lalr.hh"

#include "automaton-test.hh"

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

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

// The automaton and the lookaheads of random grammars against a second,
// plain computation: the LR(0) states found breadth first with kernels
// compared as sorted lists, and the LALR(1) lookaheads propagated item by
// item to a fixed point (each closure item passes its lookaheads on to
// the item after its symbol in the goto state, and a dot before B gives
// the rules of B First of what follows B, plus its own lookaheads when
// that is nullable).  The lookahead of a reduction is that of its
// complete item.  Shapes: up to six nonterminals, many empty and unit
// rules, left and right recursion; every nonterminal derives a string of
// tokens, so that the reduction only drops unreachable ones.
class LalrCheck : public Lalr
{
protected:
  typedef std::vector<int> items;

  std::vector<items> kernels;
  std::map<items, int> state_of;
  std::vector<std::map<int, int>> gotos;  // per state: symbol -> state
  std::vector<items> closures;

  items
  closure_of (const items &kernel)
  {
    std::set<int> res (kernel.begin (), kernel.end ());
    std::vector<int> work (kernel.begin (), kernel.end ());
    while (!work.empty ())
      {
        int i = work.back ();
        work.pop_back ();
        if (ritem[i] < ntokens)
          continue;
        for (rule_number r = 0; r < nrules; ++r)
          if (rules[r].lhs->number == ritem[i]
              && res.insert (int (rules[r].rhs - ritem)).second)
            work.push_back (int (rules[r].rhs - ritem));
      }
    return items (res.begin (), res.end ());
  }

  void
  lr0 ()
  {
    kernels = { { 0 } };
    state_of = { { { 0 }, 0 } };
    for (size_t s = 0; s < kernels.size (); ++s)
      {
        items cl = closure_of (kernels[s]);
        closures.push_back (cl);
        std::map<int, items> next;
        for (int i : cl)
          if (ritem[i] >= 0)
            next[ritem[i]].push_back (i + 1);
        gotos.emplace_back ();
        for (auto &[sym, kernel] : next)
          {
            auto it = state_of.find (kernel);
            int t;
            if (it != state_of.end ())
              t = it->second;
            else
              {
                t = int (kernels.size ());
                state_of[kernel] = t;
                kernels.push_back (kernel);
              }
            gotos[s][sym] = t;
          }
      }
  }

  // The state of LR0 and the naive automaton agree, item for item.
  void
  check_lr0 (const char *what)
  {
    ASSERT_EQ (size_t (nstates), kernels.size ()) << what;
    for (state_number s = 0; s < nstates; ++s)
      {
        const state *st = states[s];
        EXPECT_EQ (items (st->items, st->items + st->nitems), kernels[s])
          << what << " state " << s;
        std::map<int, int> trans;
        for (int j = 0; j < st->transitions->num; ++j)
          trans[TRANSITION_SYMBOL (st->transitions, j)]
            = st->transitions->states[j]->number;
        EXPECT_EQ (trans, gotos[s]) << what << " state " << s;
        items reds;
        for (int i : closures[s])
          if (ritem[i] < 0)
            reds.push_back (item_number_as_rule_number (ritem[i]));
        items got;
        for (int j = 0; j < st->reductions->num; ++j)
          got.push_back (st->reductions->rules[j]->number);
        EXPECT_EQ (got, reds) << what << " state " << s;
      }
  }

  void
  check_lookaheads (const char *what)
  {
    std::vector<bool> nulls (nsyms, false);
    std::vector<std::set<int>> first (nsyms);
    for (symbol_number t = 0; t < ntokens; ++t)
      first[t] = { t };
    for (bool changed = true; changed;)
      {
        changed = false;
        for (rule_number r = 0; r < nrules; ++r)
          {
            int lhs = rules[r].lhs->number;
            bool all = true;
            for (item_number *p = rules[r].rhs; *p >= 0 && all; ++p)
              {
                for (int t : first[*p])
                  changed |= first[lhs].insert (t).second;
                all = nulls[*p];
              }
            if (all && !nulls[lhs])
              changed = nulls[lhs] = true;
          }
      }

    // LA[s][i] for every closure item i of state s.
    std::vector<std::map<int, std::set<int>>> la (kernels.size ());
    for (bool changed = true; changed;)
      {
        changed = false;
        for (size_t s = 0; s < kernels.size (); ++s)
          for (int i : closures[s])
            {
              int sym = ritem[i];
              if (sym < 0)
                continue;
              std::set<int> l = la[s][i];
              for (int t : l)
                changed |= la[gotos[s][sym]][i + 1].insert (t).second;
              if (sym < ntokens)
                continue;
              std::set<int> f;
              bool all = true;
              for (int k = i + 1; ritem[k] >= 0 && all; ++k)
                {
                  f.insert (first[ritem[k]].begin (), first[ritem[k]].end ());
                  all = nulls[ritem[k]];
                }
              if (all)
                f.insert (l.begin (), l.end ());
              for (rule_number r = 0; r < nrules; ++r)
                if (rules[r].lhs->number == sym)
                  for (int t : f)
                    changed
                      |= la[s][int (rules[r].rhs - ritem)].insert (t).second;
            }
      }

    for (state_number s = 0; s < nstates; ++s)
      {
        const reductions *rp = states[s]->reductions;
        if (!rp->lookahead_tokens)
          continue;
        for (int j = 0; j < rp->num; ++j)
          {
            const ::rule *r = rp->rules[j];
            int end = int (r->rhs - ritem + rule_rhs_length (r));
            std::set<int> got;
            for (symbol_number t = 0; t < ntokens; ++t)
              if (bitset_test (rp->lookahead_tokens[j], t))
                got.insert (t);
            EXPECT_EQ (got, la[s][end])
              << what << " state " << s << " rule " << r->number;
          }
      }
  }

  // A random grammar of SEED: nonterminal n0 is the start symbol.  WIDE
  // gives it more than one word of tokens, so that Follow sets are stored
  // both as token lists and as words spanning several words.  UNUSED
  // tokens, declared first, number the others past them.
  void
  random_grammar (unsigned seed, bool wide, int unused = 0)
  {
    std::mt19937 gen (seed);
    auto pick = [&gen] (int n) { return int (gen () % unsigned (n)); };
    std::vector<std::string> unused_toks;
    for (int t = 0; t < unused; ++t)
      unused_toks.push_back ("U" + std::to_string (t));
    for (auto &t : unused_toks)
      token (t.c_str ());
    int ntok = wide ? 60 + pick (80) : 2 + pick (3);
    int nvar = 2 + pick (5);
    std::vector<std::string> toks, vars;
    for (int t = 0; t < ntok; ++t)
      toks.push_back (wide ? "T" + std::to_string (t)
                           : std::string ("'") + char ('a' + t) + "'");
    for (int v = 0; v < nvar; ++v)
      vars.push_back ("n" + std::to_string (v));
    for (auto &t : toks)
      token (t.c_str ());
    for (int v = 0; v < nvar; ++v)
      {
        int nalt = wide ? 4 + pick (8) : 1 + pick (3);
        for (int a = 0; a < nalt; ++a)
          {
            std::vector<const char *> rhs;
            int len = pick (4);
            for (int k = 0; k < len; ++k)
              rhs.push_back (pick (2) ? toks[pick (ntok)].c_str ()
                                      : vars[pick (nvar)].c_str ());
            if (rhs.empty ())
              rhs.push_back ("%empty");
            rule (vars[v].c_str (), rhs);
          }
        // Something made of tokens only, so that n derives a sentence.
        if (pick (3))
          rule (vars[v].c_str (), { toks[pick (ntok)].c_str () });
        else
          rule (vars[v].c_str (), { "%empty" });
      }
  }

  // Build and check the random grammar of SEED, after a fresh start
  // unless FIRST.
  void
  check_random (unsigned seed, bool first, bool wide, int unused = 0)
  {
    if (!first)
      {
        TearDown ();
        SetUp ();
        kernels.clear ();
        state_of.clear ();
        gotos.clear ();
        closures.clear ();
      }
    random_grammar (seed, wide, unused);
    if (seed % 4 == 3)
      define ("lr.default-reduction", "accepting");
    std::string what = "seed " + std::to_string (seed);
    std::string err = stderr_of ([this] { build (false); });
    ASSERT_TRUE (built) << what << err;
    lr0 ();
    check_lr0 (what.c_str ());
    check_lookaheads (what.c_str ());
  }
};

TEST_F (LalrCheck, RandomGrammarsAgreeWithAPlainComputation)
{
  for (unsigned seed = 0; seed < 400; ++seed)
    {
      check_random (seed, seed == 0, seed % 8 == 5);
      if (HasFailure ())
        break;
    }
}

// Token numbers past 16 bits, where every Follow set is kept in words.
TEST_F (LalrCheck, TokensPastSixteenBits)
{
  for (unsigned seed : { 5u, 13u })
    {
      check_random (seed, seed == 5, true, 65600);
      if (HasFailure ())
        break;
    }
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
