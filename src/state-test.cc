// Unit tests of the state module on hand-made states: kernel lookup,
// isocores, the removal of unreachable states with its number map, and the
// two printers of a reduction's lookahead tokens.
#include "state.hh"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bitsetv.hh"
#include "print-xml.hh"
#include "test-capture.hh"

namespace
{

std::string
captured (void (*print) (FILE *, void *), void *data)
{
  return capture ([&] (FILE *out) { print (out, data); });
}

class States : public testing::Test
{
protected:
  // Three tokens and a nonterminal, enough for transitions and printers.
  symbol syms[4] = {};
  symbol *table[4];
  symbol **saved_symbols = symbols;
  int saved_ntokens = ntokens;

  void
  SetUp () override
  {
    const char *tags[] = { "$end", "'a'", "\"<b>\"", "s" };
    for (int i = 0; i < 4; ++i)
      {
        syms[i].tag = tags[i];
        syms[i].number = i;
        table[i] = &syms[i];
      }
    symbols = table;
    ntokens = 3;
    state_hash_new ();
  }

  void
  TearDown () override
  {
    state_hash_free ();
    states_free ();
    symbols = saved_symbols;
    ntokens = saved_ntokens;
  }

  state *
  make (symbol_number sym, std::initializer_list<item_number> items)
  {
    state *s = state_new (sym, items.size (), items.begin ());
    states = static_cast<state **> (
      realloc (states, nstates * sizeof *states));
    states[s->number] = s;
    return s;
  }
};

TEST_F (States, LookupFindsExactKernelsOnly)
{
  state *s0 = make (0, { 0 });
  state *s1 = make (1, { 1, 6 });
  state *s2 = make (1, { 3, 4 }); // same sum as s1
  state *s3 = make (3, { 7 });    // same sum, one item
  EXPECT_EQ (nstates, 4);
  EXPECT_EQ (s2->number, 2);

  const item_number k0[] = { 0 }, k1[] = { 1, 6 }, k2[] = { 3, 4 },
                    k3[] = { 7 }, k4[] = { 2, 5 }, k5[] = { 1, 6, 8 };
  EXPECT_EQ (state_hash_lookup (1, k0), s0);
  EXPECT_EQ (state_hash_lookup (2, k1), s1);
  EXPECT_EQ (state_hash_lookup (2, k2), s2);
  EXPECT_EQ (state_hash_lookup (1, k3), s3);
  EXPECT_EQ (state_hash_lookup (2, k4), nullptr);
  EXPECT_EQ (state_hash_lookup (3, k5), nullptr); // k1 is a prefix
}

// Enough kernels to grow the table several times over, one-item kernels
// far past the first room for them, and kernels that differ only in
// their last item or their length.
TEST_F (States, LookupAfterTheTableGrows)
{
  std::vector<state *> pairs, singles, triples;
  for (item_number i = 0; i < 3000; ++i)
    {
      pairs.push_back (make (1, { i, item_number (i + 7) }));
      singles.push_back (make (1, { item_number (5 * i) }));
      triples.push_back (make (1, { i, item_number (i + 7), 90000 }));
    }
  for (item_number i = 0; i < 3000; ++i)
    {
      const item_number pair[] = { i, item_number (i + 7) };
      const item_number single[] = { item_number (5 * i) };
      const item_number triple[] = { i, item_number (i + 7), 90000 };
      const item_number other[] = { i, item_number (i + 8) };
      ASSERT_EQ (state_hash_lookup (2, pair), pairs[i]);
      ASSERT_EQ (state_hash_lookup (1, single), singles[i]);
      ASSERT_EQ (state_hash_lookup (3, triple), triples[i]);
      ASSERT_EQ (state_hash_lookup (2, other), nullptr);
    }
  const item_number beyond[] = { 1000000 };
  EXPECT_EQ (state_hash_lookup (1, beyond), nullptr);
}

TEST_F (States, IsocoreCopiesButIsNeverLookedUp)
{
  state *s0 = make (0, { 0 });
  state *s1 = make (1, { 2, 5 });
  state *targets[] = { s1 };
  state_transitions_set (s0, 1, targets);
  state_reductions_set (s1, 0, nullptr);
  s0->consistent = true;

  state *iso = state_new_isocore (s0);
  states = static_cast<state **> (realloc (states, nstates * sizeof *states));
  states[iso->number] = iso;
  EXPECT_EQ (iso->number, 2);
  EXPECT_EQ (iso->accessing_symbol, 0);
  ASSERT_EQ (iso->nitems, 1u);
  EXPECT_EQ (iso->items[0], 0);
  ASSERT_TRUE (iso->transitions);
  EXPECT_NE (iso->transitions, s0->transitions);
  EXPECT_EQ (iso->transitions->states[0], s1);
  EXPECT_FALSE (iso->reductions);
  EXPECT_TRUE (iso->consistent);
  const item_number k0[] = { 0 };
  EXPECT_EQ (state_hash_lookup (1, k0), s0);

  EXPECT_EQ (transitions_to (s0->transitions, 1), s1);
  EXPECT_EQ (state_reduction_find (s1, nullptr), -1);
}

// The lookahead computation releases every state's transitions and
// attaches them again from the targets' numbers; the reductions stay.
TEST_F (States, TransitionsReleasedAndSetAgainByNumber)
{
  state *s[3];
  for (int i = 0; i < 3; ++i)
    s[i] = make (i, { item_number (10 * i) });
  state *t0[] = { s[1], s[2] };
  state_transitions_set (s[0], 2, t0);
  state_transitions_set (s[1], 0, nullptr);
  state_transitions_set (s[2], 1, t0);
  state_reductions_set (s[1], 0, nullptr);

  states_transitions_free ();
  for (state *st : s)
    EXPECT_FALSE (st->transitions);
  ASSERT_TRUE (s[1]->reductions);
  EXPECT_EQ (s[1]->reductions->num, 0);

  const state_number d0[] = { 1, -1 };
  const state_number d2[] = { 2 };
  state_transitions_set_numbers (s[0], 2, d0);
  state_transitions_set_numbers (s[1], 0, nullptr);
  state_transitions_set_numbers (s[2], 1, d2);
  ASSERT_EQ (s[0]->transitions->num, 2);
  EXPECT_EQ (s[0]->transitions->states[0], s[1]);
  EXPECT_TRUE (TRANSITION_IS_DISABLED (s[0]->transitions, 1));
  EXPECT_EQ (s[1]->transitions->num, 0);
  ASSERT_EQ (s[2]->transitions->num, 1);
  EXPECT_EQ (s[2]->transitions->states[0], s[2]);
}

// Transitions of 20,000 entries take a chunk each: the walk past states
// 0 and 1 releases theirs, and the last state's, which holds the chunk
// still being filled, stay readable (the sanitizers watch the rest, and
// the final release frees nothing twice).
TEST_F (States, TransitionsReleasedBelowAWalk)
{
  state *s[3];
  for (int i = 0; i < 3; ++i)
    s[i] = make (i, { item_number (10 * i) });
  std::vector<state *> to_last (20000, nullptr);
  for (int i = 0; i < 3; ++i)
    {
      to_last[0] = s[2 - i];
      state_transitions_set (s[i], int (to_last.size ()), to_last.data ());
    }
  states_transitions_release_below (0);
  EXPECT_EQ (s[0]->transitions->states[0], s[2]);
  states_transitions_release_below (3);
  EXPECT_EQ (s[2]->transitions->states[0], s[0]);
  EXPECT_EQ (s[2]->transitions->num, 20000);
}

// 0 -> 1 -> 3, 0 -> 2 (disabled) -> 4, 4 -> 3; 5 is reached from nothing.
TEST_F (States, RemoveUnreachableRenumbersInOrder)
{
  state *s[6];
  for (int i = 0; i < 6; ++i)
    s[i] = make (i < 3 ? i : 3, { item_number (10 * i) });
  state *t0[] = { s[1], s[2] };
  state *t1[] = { s[3] };
  state *t2[] = { s[4] };
  state *t4[] = { s[3] };
  state *t5[] = { s[1] };
  state_transitions_set (s[0], 2, t0);
  state_transitions_set (s[1], 1, t1);
  state_transitions_set (s[2], 1, t2);
  state_transitions_set (s[3], 0, nullptr);
  state_transitions_set (s[4], 1, t4);
  state_transitions_set (s[5], 1, t5);
  TRANSITION_DISABLE (s[0]->transitions, 1);

  state_number old_to_new[6];
  state_remove_unreachable_states (old_to_new);
  const state_number expected[] = { 0, 1, 6, 2, 6, 6 };
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ (old_to_new[i], expected[i]) << i;
  ASSERT_EQ (nstates, 3);
  EXPECT_EQ (states[0], s[0]);
  EXPECT_EQ (states[1], s[1]);
  EXPECT_EQ (states[2], s[3]);
  for (state_number i = 0; i < nstates; ++i)
    EXPECT_EQ (states[i]->number, i);
}

// Reached only behind the walk in state order: 0 -> 4 -> 1 -> 2 -> 5 -> 6,
// where 1 and 2 come after 4 and 6 only through them; 3 reaches 0 but
// nothing reaches 3.
TEST_F (States, RemoveUnreachableFollowsEdgesBackwards)
{
  state *s[7];
  for (int i = 0; i < 7; ++i)
    s[i] = make (i < 3 ? i : 3, { item_number (10 * i) });
  state *t0[] = { s[4] };
  state *t4[] = { s[1] };
  state *t1[] = { s[2] };
  state *t2[] = { s[5] };
  state *t5[] = { s[6] };
  state *t3[] = { s[0] };
  state_transitions_set (s[0], 1, t0);
  state_transitions_set (s[4], 1, t4);
  state_transitions_set (s[1], 1, t1);
  state_transitions_set (s[2], 1, t2);
  state_transitions_set (s[5], 1, t5);
  state_transitions_set (s[3], 1, t3);
  state_transitions_set (s[6], 0, nullptr);

  state_number old_to_new[7];
  state_remove_unreachable_states (old_to_new);
  const state_number expected[] = { 0, 1, 2, 7, 3, 4, 5 };
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ (old_to_new[i], expected[i]) << i;
  ASSERT_EQ (nstates, 6);
  for (state_number i = 0; i < nstates; ++i)
    EXPECT_EQ (states[i]->number, i);
}

TEST_F (States, LookaheadPrinters)
{
  state *s0 = make (0, { 0 });
  rule r[3] = {};
  rule *reds[] = { &r[0], &r[1] };
  state_reductions_set (s0, 2, reds);

  struct printed
  {
    state *s;
    rule *r;
  };
  auto text = [] (FILE *out, void *p) {
    printed *x = static_cast<printed *> (p);
    state_rule_lookahead_tokens_print (x->s, x->r, out);
  };
  auto xml = [] (FILE *out, void *p) {
    printed *x = static_cast<printed *> (p);
    state_rule_lookahead_tokens_print_xml (x->s, x->r, out, 1);
  };

  // No lookahead sets yet: nothing at all.
  printed p0 { s0, &r[0] };
  EXPECT_EQ (captured (text, &p0), "");
  EXPECT_EQ (captured (xml, &p0), "");

  bitsetv la = bitsetv_create (2, ntokens, BITSET_ATTR_FIXED);
  s0->reductions->lookahead_tokens = la;
  bitset_set (la[0], 2);
  bitset_set (la[0], 0);
  EXPECT_EQ (captured (text, &p0), "  [$end, \"<b>\"]");
  EXPECT_EQ (captured (xml, &p0),
             "  <lookaheads>\n"
             "    <symbol>$end</symbol>\n"
             "    <symbol>&quot;&lt;b&gt;&quot;</symbol>\n"
             "  </lookaheads>\n");
  printed p1 { s0, &r[1] };
  EXPECT_EQ (captured (text, &p1), "  []");
  // A rule the state does not reduce.
  printed p2 { s0, &r[2] };
  EXPECT_EQ (captured (text, &p2), "");
  EXPECT_EQ (captured (xml, &p2), "");
  s0->reductions->lookahead_tokens = nullptr;
  bitsetv_free (la);
}

} // namespace
