// Unit tests of the table packing on small hand-built automata: default
// reductions and gotos, shared rows, explicit errors, usefulness marks,
// negative bases and the growth of the table.
#include "tables.hh"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bitset.hh"
#include "getargs.hh"
#include "lalr.hh"
#include "muscle-tab.hh"
#include "state.hh"
#include "symtab.hh"
#include "uniqstr.hh"

namespace
{

// The test's own lookahead sets of S, made by Automaton::reduce.
void
lookaheads_free (state *s)
{
  if (s->reductions && s->reductions->lookahead_tokens)
    {
      for (int i = 0; i < s->reductions->num; ++i)
        bitset_free (s->reductions->lookahead_tokens[i]);
      free (s->reductions->lookahead_tokens);
      s->reductions->lookahead_tokens = nullptr;
    }
}

// What the driver releases once the rows are made, before the packing:
// the lookahead sets and the state records, all but their count.
static bool actions_released;

static void
release_actions ()
{
  for (state_number s = 0; s < nstates; ++s)
    lookaheads_free (states[s]);
  state_number n = nstates;
  states_free ();
  nstates = n;
  actions_released = true;
}

// A grammar reduced to what the packing reads: numbered symbols, rules
// with their left-hand sides, and states with transitions, reductions
// (with or without lookahead sets) and explicit errors.
class Automaton
{
public:
  Automaton (int ntok, int nvar, std::vector<int> const &lhs)
    : syms_ (ntok + nvar), symp_ (ntok + nvar), rules_ (lhs.size ())
  {
    ntokens = ntok;
    nvars = nvar;
    nsyms = ntok + nvar;
    for (int i = 0; i < nsyms; ++i)
      {
        syms_[i].number = i;
        symp_[i] = &syms_[i];
      }
    symbols = symp_.data ();
    errtoken = &syms_[1];
    for (size_t r = 0; r < lhs.size (); ++r)
      {
        rules_[r].number = r;
        rules_[r].lhs = &syms_[lhs[r]];
      }
    rules = rules_.data ();
    nrules = lhs.size ();
    nondeterministic_parser = false;
    nstates = 0;
    state_hash_new ();
  }

  ~Automaton ()
  {
    tables_free ();
    if (actions_released)
      nstates = 0;  // the records went with the actions
    else
      for (state *s : states_)
        lookaheads_free (s);
    actions_released = false;
    states_free ();
    symbols = nullptr;
    rules = nullptr;
  }

  int
  add (symbol_number accessing, bool consistent = false)
  {
    item_number kernel = states_.size ();
    state *s = state_new (accessing, 1, &kernel);
    s->consistent = consistent;
    states_.push_back (s);
    return s->number;
  }

  // Transitions to TARGETS, which must be listed by accessing symbol.
  void
  go (int s, std::vector<int> const &targets)
  {
    std::vector<state *> dst;
    for (int t : targets)
      dst.push_back (states_[t]);
    state_transitions_set (states_[s], dst.size (), dst.data ());
  }

  // Reductions by RULES; with LOOKAHEADS, one token list per rule.
  void
  reduce (int s, std::vector<int> const &rule_numbers,
          std::vector<std::vector<int>> const &lookaheads = {})
  {
    std::vector<rule *> reds;
    for (int r : rule_numbers)
      reds.push_back (&rules_[r]);
    state_reductions_set (states_[s], reds.size (), reds.data ());
    if (!lookaheads.empty ())
      {
        bitset *la = (bitset *) xnmalloc (reds.size (), sizeof *la);
        for (size_t i = 0; i < reds.size (); ++i)
          {
            la[i] = bitset_create (ntokens, BITSET_ATTR_FIXED);
            for (int t : lookaheads[i])
              bitset_set (la[i], t);
          }
        states_[s]->reductions->lookahead_tokens = la;
      }
  }

  void
  errors (int s, std::vector<int> const &tokens)
  {
    std::vector<symbol *> syms;
    for (int t : tokens)
      syms.push_back (&syms_[t]);
    state_errs_set (states_[s], syms.size (), syms.data ());
  }

  // Publish the states and the goto map, and pack, calling RELEASE and
  // RELEASE_BELOW as tables_generate does.
  void
  generate (void (*release) (void) = nullptr,
            void (*release_below) (state_number) = nullptr)
  {
    state_hash_free ();
    states = (state **) xnmalloc (states_.size (), sizeof *states);
    for (size_t i = 0; i < states_.size (); ++i)
      states[i] = states_[i];
    final_state = states[0];

    std::vector<state_number> from, to;
    goto_map = (goto_number *) xnmalloc (nvars + 1, sizeof *goto_map);
    for (symbol_number n = ntokens; n < nsyms; ++n)
      {
        goto_map[n - ntokens] = from.size ();
        for (state *s : states_)
          if (s->transitions)
            for (int i = 0; i < s->transitions->num; ++i)
              if (s->transitions->states[i]->accessing_symbol == n)
                {
                  from.push_back (s->number);
                  to.push_back (s->transitions->states[i]->number);
                }
      }
    goto_map[nvars] = ngotos = from.size ();
    // Never empty, so that the copies below have a source.
    from.push_back (-1);
    to.push_back (-1);
    from_state = (state_number *) xmemdup (from.data (),
                                           from.size () * sizeof (int));
    to_state = (state_number *) xmemdup (to.data (),
                                         to.size () * sizeof (int));
    tables_generate (release, release_below);
  }

  rule &rule_at (int r) { return rules_[r]; }

private:
  std::vector<symbol> syms_;
  std::vector<symbol *> symp_;
  std::vector<rule> rules_;
  std::vector<state *> states_;
};

// The parser's lookup of vector V at KEY: the explicit entry, or none.
bool
lookup (int v, int key, base_number *res)
{
  if (base[v] == base_ninf)
    return false;
  int slot = base[v] + key;
  if (slot < 0 || high < slot || check[slot] != key)
    return false;
  *res = table[slot];
  return true;
}

// Every explicit entry lies where its vector's base says, and no slot
// beyond high is in use.
void
expect_consistent ()
{
  for (int i = 0; i <= high; ++i)
    EXPECT_EQ (check[i] == -1, table[i] == 0) << "slot " << i;
  EXPECT_LT (base_ninf, 0);
  EXPECT_LT (table_ninf, 0);
  for (int v = 0; v < nvectors; ++v)
    EXPECT_TRUE (base[v] == base_ninf || base_ninf < base[v]) << v;
  for (int i = 0; i <= high; ++i)
    EXPECT_LE (table_ninf, table[i]) << i;
}

class Tables : public ::testing::Test
{
protected:
  static void
  SetUpTestSuite ()
  {
    uniqstrs_new ();
    muscle_init ();
    muscle_percent_define_default ("lr.default-reduction", "most");
  }
  static void
  TearDownTestSuite ()
  {
    muscle_free ();
    uniqstrs_free ();
  }
};

enum { END, ERR, A, B, C, ACCEPT, S, T, U };

TEST_F (Tables, DefaultsRowsAndErrors)
{
  // Rules: 0 $accept: S $end, 1 S: a, 2 S: b, 3 T: c.
  Automaton g (5, 4, { ACCEPT, S, S, T });
  int s0 = g.add (END);
  int s1 = g.add (A, true);
  int s2 = g.add (B, true);
  int s3 = g.add (S);
  int s4 = g.add (END, true);
  int s5 = g.add (C);
  int s6 = g.add (C);
  int s7 = g.add (C);
  int s8 = g.add (C);
  int s9 = g.add (S);
  int s10 = g.add (U);
  int s11 = g.add (C);
  int s12 = g.add (C);
  int s13 = g.add (C);
  int s14 = g.add (ERR, true);

  g.go (s0, { s1, s2, s3, s10 });
  g.reduce (s1, { 1 });
  g.reduce (s2, { 2 });
  g.go (s3, { s4 });
  g.reduce (s4, { 0 });
  // Same token row as s0: one base for the three.
  g.go (s5, { s1, s2, s3, s10 });
  g.go (s6, { s1, s2, s3 });
  // Rule 1 on two tokens beats rule 2 on one.
  g.go (s7, { s9 });
  g.reduce (s7, { 1, 2 }, { { END, A }, { B } });
  // A tie goes to the lower rule.
  g.reduce (s8, { 1, 2 }, { { A }, { B } });
  // A shift on error forbids a default reduction.
  g.go (s9, { s14 });
  g.reduce (s14, { 1 });
  g.reduce (s9, { 2 }, { { END } });
  // An explicit error stays when there is a default reduction...
  g.reduce (s10, { 1 }, { { END, A, B } });
  g.errors (s10, { C });
  // ... and disappears when there is none.
  g.go (s11, { s14 });
  g.errors (s11, { C });
  // Shift/reduce: the shift is the entry.
  g.go (s12, { s1 });
  g.reduce (s12, { 2 }, { { A, END } });
  // Reduce/reduce: rule 1 wins; rule 3 reduces nowhere.
  g.reduce (s13, { 1, 3 }, { { C }, { C } });
  g.generate ();

  EXPECT_EQ (nvectors, 15 + 4);
  std::vector<int> defact (yydefact, yydefact + 15);
  EXPECT_EQ (defact, (std::vector<int>{ 0, 2, 3, 0, 1, 0, 0, 2, 2, 0, 2, 0,
                                        3, 2, 2 }));
  EXPECT_EQ (base[s1], base_ninf);
  EXPECT_EQ (base[s4], base_ninf);
  EXPECT_EQ (base[s5], base[s0]);
  EXPECT_EQ (base[s6], base[s0]);

  base_number v;
  ASSERT_TRUE (lookup (s0, A, &v));
  EXPECT_EQ (v, s1);
  ASSERT_TRUE (lookup (s7, B, &v));
  EXPECT_EQ (v, -1 - 2);
  EXPECT_FALSE (lookup (s7, A, &v));
  ASSERT_TRUE (lookup (s8, B, &v));
  EXPECT_EQ (v, -1 - 2);
  ASSERT_TRUE (lookup (s9, ERR, &v));
  EXPECT_EQ (v, s14);
  ASSERT_TRUE (lookup (s9, END, &v));
  EXPECT_EQ (v, -1 - 2);
  ASSERT_TRUE (lookup (s10, C, &v));
  EXPECT_EQ (v, table_ninf);
  EXPECT_FALSE (lookup (s11, C, &v));
  ASSERT_TRUE (lookup (s12, A, &v));
  EXPECT_EQ (v, s1);
  EXPECT_FALSE (lookup (s13, C, &v));

  EXPECT_TRUE (g.rule_at (0).useful);
  EXPECT_TRUE (g.rule_at (1).useful);
  EXPECT_TRUE (g.rule_at (2).useful);
  EXPECT_FALSE (g.rule_at (3).useful);

  // S: three gotos to s3, one to s9; T: none; U: all to its default.
  EXPECT_EQ (yydefgoto[S - ACCEPT], s3);
  EXPECT_EQ (yydefgoto[T - ACCEPT], -1);
  EXPECT_EQ (yydefgoto[U - ACCEPT], s10);
  ASSERT_TRUE (lookup (15 + S - ACCEPT, s7, &v));
  EXPECT_EQ (v, s9);
  EXPECT_FALSE (lookup (15 + S - ACCEPT, s0, &v));
  EXPECT_EQ (base[15 + T - ACCEPT], base_ninf);
  EXPECT_EQ (base[15 + U - ACCEPT], base_ninf);
  EXPECT_EQ (conflict_list_cnt, 1);
  expect_consistent ();
}

TEST_F (Tables, NegativeBase)
{
  // A row whose only key is 3 starts below slot 0.
  Automaton g (4, 2, { 4, 5 });
  int s0 = g.add (0);
  int s1 = g.add (3, true);
  g.go (s0, { s1 });
  g.reduce (s1, { 1 });
  g.generate ();
  EXPECT_EQ (base[s0], -3);
  EXPECT_EQ (base_ninf, -4);
  EXPECT_EQ (high, 0);
  EXPECT_EQ (table[0], s1);
  EXPECT_EQ (check[0], 3);
}

TEST_F (Tables, ConsistentOnlyDefaultReductions)
{
  location loc = empty_location;
  loc.start.file = loc.end.file = uniqstr_new ("<command line>");
  muscle_percent_define_insert ("lr.default-reduction", loc,
                                muscle_keyword, "consistent",
                                MUSCLE_PERCENT_DEFINE_D);
  Automaton g (4, 2, { 4, 5, 5 });
  int s0 = g.add (0);
  int s1 = g.add (2, true);
  int s2 = g.add (3);
  g.go (s0, { s1, s2 });
  g.reduce (s1, { 1 });
  g.reduce (s2, { 2 }, { { 0, 3 } });
  g.generate ();
  EXPECT_EQ (yydefact[s1], 2);
  EXPECT_EQ (yydefact[s2], 0);
  base_number v;
  ASSERT_TRUE (lookup (s2, 0, &v));
  EXPECT_EQ (v, -1 - 2);
  muscle_percent_define_insert ("lr.default-reduction", loc,
                                muscle_keyword, "most",
                                MUSCLE_PERCENT_DEFINE_D);
}

// Runs last in the suite: the table keeps its size for the process.
TEST_F (Tables, GrowthAtSlot32768)
{
  trace_flag = trace_resource;
  for (int last : { 32767, 32768 })
    {
      testing::internal::CaptureStderr ();
      Automaton g (32770, 2, { 32770, 32771 });
      int s0 = g.add (0);
      int s1 = g.add (0, true);
      int s2 = g.add (last, true);
      g.go (s0, { s1, s2 });
      g.reduce (s1, { 1 });
      g.reduce (s2, { 1 });
      g.generate ();
      EXPECT_EQ (high, last);
      EXPECT_EQ (table[last], s2);
      std::string err = testing::internal::GetCapturedStderr ();
      EXPECT_EQ (err, last == 32767 ? ""
                 : "growing table and check from: 32768 to 65536\n");
    }
  trace_flag = trace_none;
}


// Every way of searching for a base gives the tables of the plain
// search, on random rows wide and narrow, dense and sparse, with
// repeated rows, enough of them that the table grows; and on a comb:
// wide rows, then many rows with the same keys, one of which takes the
// only base that could fill a free slot, so that the slots after it fill
// into a run that every later search must cross.
using TablesSearch = Tables;

struct packed
{
  std::vector<int> base, table, check;
  int high;
  bool operator== (packed const &) const = default;
};

packed
pack_with (Automaton &g, tables_search_method m,
           void (*release) (void) = nullptr,
           void (*release_below) (state_number) = nullptr)
{
  tables_search = m;
  g.generate (release, release_below);
  tables_search = tables_search_best;
  expect_consistent ();
  return packed{ std::vector<int> (base, base + nvectors),
                 std::vector<int> (table, table + high + 1),
                 std::vector<int> (check, check + high + 1), high };
}

packed
pack_random (tables_search_method m, unsigned seed,
             void (*release) (void) = nullptr,
             void (*release_below) (state_number) = nullptr)
{
  std::mt19937 rng (seed);
  int const ntok = 120, nvar = 40, nst = 2500;
  std::vector<int> lhs;
  for (int r = 0; r < 200; ++r)
    lhs.push_back (ntok + r % nvar);
  Automaton g (ntok, nvar, lhs);
  std::vector<std::vector<int>> by_symbol (ntok + nvar);
  for (int i = 0; i < nst; ++i)
    {
      int sym = i == 0 ? 0 : 2 + rng () % (ntok + nvar - 2);
      g.add (sym);
      by_symbol[sym].push_back (i);
    }
  std::vector<std::vector<int>> rows (nst);
  for (int i = 0; i < nst; ++i)
    {
      if (i && rng () % 4 == 0)
        {
          // The row of an earlier state.
          rows[i] = rows[rng () % i];
          continue;
        }
      int density = 1 + rng () % (rng () % 3 ? 8 : 60);
      for (int sym = 2; sym < ntok + nvar; ++sym)
        if (!by_symbol[sym].empty () && (int) (rng () % 100) < density)
          rows[i].push_back (by_symbol[sym][rng () % by_symbol[sym].size ()]);
    }
  for (int i = 0; i < nst; ++i)
    {
      g.go (i, rows[i]);
      if (rng () % 2)
        {
          std::vector<int> la;
          for (int t = 0; t < ntok; ++t)
            if (rng () % 10 == 0)
              la.push_back (t);
          g.reduce (i, { (int) (rng () % lhs.size ()) }, { la });
        }
    }
  return pack_with (g, m, release, release_below);
}

packed
pack_comb (tables_search_method m)
{
  int const ntok = 60;
  Automaton g (ntok, 2, { ntok, ntok + 1 });
  // Every row leads to states of its own, so that no two rows are equal.
  auto row = [&g] (int s, std::vector<int> const &keys) {
    std::vector<int> targets;
    for (int k : keys)
      targets.push_back (g.add (k));
    g.go (s, targets);
  };
  std::vector<int> all;
  for (int t = 3; t < 53; ++t)
    all.push_back (t);
  for (int i = 0; i < 8; ++i)
    row (g.add (0), all);
  for (int i = 0; i < 100; ++i)
    row (g.add (0), { 3, 5 });
  for (int i = 0; i < 200; ++i)
    row (g.add (0), { 3, 4 });
  row (g.add (0), { 0 });
  for (int i = 0; i < 1200; ++i)
    row (g.add (0), { 3 });
  return pack_with (g, m);
}

TEST_F (TablesSearch, MethodsAgree)
{
  std::vector<tables_search_method> methods
    = { tables_search_best, tables_search_64, tables_search_256,
        tables_search_512 };
  for (unsigned seed : { 1u, 2u, 3u })
    {
      packed plain = pack_random (tables_search_plain, seed);
      EXPECT_GT (plain.high, 32768) << "the table should grow";
      for (auto m : methods)
        EXPECT_TRUE (pack_random (m, seed) == plain) << "method " << m
                                                     << ", seed " << seed;
    }
  packed plain = pack_comb (tables_search_plain);
  for (auto m : methods)
    EXPECT_TRUE (pack_comb (m) == plain) << "method " << m << ", comb";
}

// The packing reads nothing of the automaton once the rows and columns
// are made, nor the rows a state's transitions once past it: with the
// states' actions and lookahead sets released then (the sanitizers catch
// any later read), the tables are the same.
TEST_F (TablesSearch, AutomatonReleasedBeforePacking)
{
  for (unsigned seed : { 1u, 2u })
    {
      packed kept = pack_random (tables_search_best, seed);
      EXPECT_TRUE (pack_random (tables_search_best, seed, release_actions)
                   == kept)
        << "seed " << seed;
      EXPECT_TRUE (pack_random (tables_search_best, seed, release_actions,
                                states_transitions_release_below)
                   == kept)
        << "seed " << seed << ", transitions released on the way";
    }
}

} // namespace
