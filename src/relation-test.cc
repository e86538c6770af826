// Unit tests of the relation module: the digraph closure (chains, cycles,
// components reached from several places, a chain deep enough to break a
// recursive walk), transposition and the printout.
#include "relation.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "getargs.hh"
#include "system.hh"
#include "test-capture.hh"

namespace
{

typedef std::vector<std::vector<relation_node>> edges;

// A relation with the given successor lists; an empty list is null.
relation
make_relation (const edges &e)
{
  relation r = XNMALLOC (e.size (), relation_nodes);
  for (size_t i = 0; i < e.size (); ++i)
    if (e[i].empty ())
      r[i] = nullptr;
    else
      {
        r[i] = XNMALLOC (e[i].size () + 1, relation_node);
        for (size_t j = 0; j < e[i].size (); ++j)
          r[i][j] = e[i][j];
        r[i][e[i].size ()] = RELATION_NODE_END;
      }
  return r;
}

edges
read_relation (relation r, size_t n)
{
  edges res (n);
  for (size_t i = 0; i < n; ++i)
    if (r[i])
      for (size_t j = 0; r[i][j] != RELATION_NODE_END; ++j)
        res[i].push_back (r[i][j]);
  return res;
}

void
free_relation (relation r, size_t n)
{
  for (size_t i = 0; i < n; ++i)
    free (r[i]);
  free (r);
}

// Row i starts with bit i alone; the result lists the bits of each row.
edges
close (const edges &e)
{
  size_t n = e.size ();
  relation r = make_relation (e);
  bitsetv f = bitsetv_create (n, n, BITSET_ATTR_FIXED);
  for (size_t i = 0; i < n; ++i)
    bitset_set (f[i], i);
  relation_digraph (r, n, &f);
  edges res (n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      if (bitset_test (f[i], j))
        res[i].push_back (j);
  bitsetv_free (f);
  free_relation (r, n);
  return res;
}

std::string
print (const edges &e)
{
  relation r = make_relation (e);
  std::string res
    = capture ([&] (FILE *out) { relation_print (r, e.size (), out); });
  free_relation (r, e.size ());
  return res;
}

TEST (relation_digraph, closes_over_reachable_rows)
{
  struct
  {
    const char *what;
    edges in, out;
  } cases[] = {
    { "no edges", { {}, {}, {} }, { { 0 }, { 1 }, { 2 } } },
    { "chain", { { 1 }, { 2 }, {} }, { { 0, 1, 2 }, { 1, 2 }, { 2 } } },
    { "backward chain", { {}, { 0 }, { 1 } },
      { { 0 }, { 0, 1 }, { 0, 1, 2 } } },
    { "self loop", { { 0 }, {} }, { { 0 }, { 1 } } },
    { "cycle", { { 1 }, { 2 }, { 0 } },
      { { 0, 1, 2 }, { 0, 1, 2 }, { 0, 1, 2 } } },
    // A cycle reached from outside, with an exit: the entry node sees
    // everything, the members share one row, the exit keeps its own.
    { "cycle with entry and exit", { { 1 }, { 2 }, { 1, 3 }, {} },
      { { 0, 1, 2, 3 }, { 1, 2, 3 }, { 1, 2, 3 }, { 3 } } },
    // The component {1, 2} is finished from node 0's walk; node 3 reaches
    // it again later and must still get its full row.
    { "finished component reached again", { { 1 }, { 2 }, { 1 }, { 2 } },
      { { 0, 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2, 3 } } },
    { "diamond", { { 1, 2 }, { 3 }, { 3 }, {} },
      { { 0, 1, 2, 3 }, { 1, 3 }, { 2, 3 }, { 3 } } },
    // Two cycles joined by an edge, the first entered from its second node.
    { "two nested components", { { 1 }, { 0, 2 }, { 3 }, { 2 } },
      { { 0, 1, 2, 3 }, { 0, 1, 2, 3 }, { 2, 3 }, { 2, 3 } } },
    { "duplicate edges", { { 1, 1 }, {} }, { { 0, 1 }, { 1 } } },
  };
  for (const auto &c : cases)
    EXPECT_EQ (close (c.in), c.out) << c.what;
}

// A chain and a ring far longer than any recursion could follow on the
// default stack.
TEST (relation_digraph, deep_chains)
{
  const relation_node n = 200000;
  for (bool ring : { false, true })
    {
      relation r = XNMALLOC (n, relation_nodes);
      for (relation_node i = 0; i < n; ++i)
        {
          r[i] = nullptr;
          if (i + 1 < n || ring)
            {
              r[i] = XNMALLOC (2, relation_node);
              r[i][0] = (i + 1) % n;
              r[i][1] = RELATION_NODE_END;
            }
        }
      bitsetv f = bitsetv_create (n, 2, BITSET_ATTR_FIXED);
      bitset_set (f[n - 1], 1);
      bitset_set (f[0], 0);
      relation_digraph (r, n, &f);
      EXPECT_TRUE (bitset_test (f[0], 1));
      EXPECT_TRUE (bitset_test (f[n / 2], 1));
      EXPECT_EQ (bitset_test (f[n / 2], 0), ring);
      EXPECT_EQ (bitset_test (f[n - 1], 0), ring);
      bitsetv_free (f);
      free_relation (r, n);
    }
}

TEST (relation_transpose, reverses_with_sorted_lists)
{
  edges in = { { 2, 1 }, { 2 }, {}, { 0, 2 } };
  relation r = make_relation (in);
  relation_transpose (&r, in.size ());
  edges expected = { { 3 }, { 0 }, { 0, 1, 3 }, {} };
  EXPECT_EQ (read_relation (r, in.size ()), expected);
  EXPECT_EQ (r[3], nullptr);
  free_relation (r, in.size ());
}

TEST (relation_transpose, traces_with_sets)
{
  edges in = { { 1 }, {} };
  relation r = make_relation (in);
  int saved = trace_flag;
  trace_flag = trace_sets;
  testing::internal::CaptureStderr ();
  relation_transpose (&r, 2);
  std::string err = testing::internal::GetCapturedStderr ();
  trace_flag = saved;
  EXPECT_EQ (err, "relation_transpose: input\n"
                  "  0:   1 \n"
                  "  1: \n"
                  "\n"
                  "relation_transpose: output\n"
                  "  0: \n"
                  "  1:   0 \n"
                  "\n");
  free_relation (r, 2);
}

TEST (relation_print, one_line_per_node)
{
  EXPECT_EQ (print ({ { 1, 12 }, {}, { 1000 } }),
             "  0:   1  12 \n"
             "  1: \n"
             "  2: 1000 \n"
             "\n");
}

} // namespace
