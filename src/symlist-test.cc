// Unit tests of symbol lists: positions within a rule stop at its end
// marker, and a %destructor/%printer on a <tag> operand reaches the type
// table's record.
#include "symlist.hh"

#include <gtest/gtest.h>

#include <string>

#include "complain.hh"
#include "getargs.hh"
#include "uniqstr.hh"

namespace
{

location
loc (int line)
{
  location res;
  boundary_set (&res.start, uniqstr_new ("g.y"), line, 1);
  boundary_set (&res.end, uniqstr_new ("g.y"), line, 3);
  return res;
}

class Symlist : public testing::Test
{
protected:
  void
  SetUp () override
  {
    uniqstrs_new ();
    complain_init ();
    complaint_status = status_none;
    feature_flag = feature_none;
    nsyms = 0;
    symbols_new ();
  }

  void
  TearDown () override
  {
    symbols_free ();
    uniqstrs_free ();
  }
};

// a: b c ; d: e ;  as the rule builder chains it.
TEST_F (Symlist, PositionsStopAtTheEndMarker)
{
  symbol *b = symbol_get ("b", loc (1));
  symbol_type_set (b, uniqstr_new ("tb"), loc (1));
  symbol_list *a = symbol_list_sym_new (symbol_get ("a", loc (1)), loc (1));
  const char *const names[] = {"b", "c", nullptr, "d", "e", nullptr};
  // Each null name becomes a node with a null symbol, which is an end marker, so the chain reads
  // a, b, c, marker, d, e, marker.
  for (const char *name : names)
    symbol_list_append (
      a, symbol_list_sym_new (name ? symbol_get (name, loc (1)) : nullptr,
                              loc (1)));

  // The count includes the starting node and stops before the marker: b and c give 2, and starting
  // at the left-hand side gives 3.
  EXPECT_EQ (symbol_list_length (a->next), 2);
  EXPECT_EQ (symbol_list_length (a), 3);
  EXPECT_EQ (symbol_list_n_get (a, 0), a);
  EXPECT_EQ (symbol_list_n_get (a, 2)->content.sym, symbol_get ("c", loc (1)));
  // Position 3 is the marker itself, so the walk ends there and never reaches d in the next rule.
  EXPECT_EQ (symbol_list_n_get (a, 3), nullptr);
  EXPECT_EQ (symbol_list_n_get (a, -1), nullptr);
  EXPECT_TRUE (symbol_list_null (a->next->next->next));

  // Only position 3 may complain. Position 2 also yields null, but because c exists without a
  // type, so the captured text must hold exactly one error.
  testing::internal::CaptureStderr ();
  EXPECT_STREQ (symbol_list_n_type_name_get (a, loc (2), 1), "tb");
  EXPECT_EQ (symbol_list_n_type_name_get (a, loc (2), 2), nullptr);
  EXPECT_EQ (symbol_list_n_type_name_get (a, loc (2), 3), nullptr);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
             "g.y:2.1-2: error: invalid $ value: $3\n");
  symbol_list_free (a);
}

TEST_F (Symlist, CodeOnOperands)
{
  code_props c;
  code_props_symbol_action_init (&c, "{ print }", loc (1));
  symbol_list *ops = symbol_list_type_new (uniqstr_new ("tag"), loc (1));
  symbol *x = symbol_get ("x", loc (1));
  symbol_list_append (ops, symbol_list_sym_new (x, loc (1)));
  for (symbol_list *l = ops; l; l = l->next)
    symbol_list_code_props_set (l, printer, &c);
  // The node's private record only supplies the tag; the code goes to the record that
  // semantic_type_get returns for it.
  EXPECT_EQ (ops->content.sem_type->props[printer].code, nullptr);
  // Freeing the list first shows that the code set through it outlives its nodes.
  symbol_list_free (ops);

  semantic_type *tag = semantic_type_get ("tag", nullptr);
  EXPECT_STREQ (tag->props[printer].code, "{ print }");
  EXPECT_EQ (location_cmp (tag->location, loc (1)), 0);
  EXPECT_STREQ (x->props[printer].code, "{ print }");
  // Attaching code moves an undeclared symbol to used, not to declared.
  EXPECT_EQ (x->status, used);
}

} // namespace
