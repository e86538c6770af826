// Relations over numbered nodes: the digraph closure that the lookahead
// computations run over the reads and includes relations, transposition
// and the debug printout.
#include "relation.hh"

#include "getargs.hh"
#include "system.hh"

void
relation_print (relation r, relation_node size, FILE *out)
{
  for (relation_node i = 0; i < size; ++i)
    {
      fprintf (out, "%3lu: ", (unsigned long) i);
      if (r[i])
        for (relation_node j = 0; r[i][j] != RELATION_NODE_END; ++j)
          fprintf (out, "%3lu ", (unsigned long) r[i][j]);
      fputc ('\n', out);
    }
  fputc ('\n', out);
}

// The working state of one relation_digraph call.
static relation R;
static bitsetv F;
static relation_node *INDEX;     // 0 unvisited, else depth, or infinity
static relation_node *VERTICES;  // the stack of nodes, from 1
static relation_node top;
static relation_node infinity;

// One node being visited: its depth when entered and the successor it is
// looking at.
struct digraph_frame
{
  relation_node node;
  relation_node height;
  relation_nodes succ;
};
static digraph_frame *frames;

// The depth-first walk of DeRemer and Pennello's digraph algorithm, a
// variant of Tarjan's strongly-connected-components search: each node
// takes the union of its successors' rows, and when the root of a
// component is finished every member of the component receives the root's
// row.  An explicit stack of frames replaces the recursion, whose depth
// could reach the number of nodes; the visits, the component roots and the
// row copies are those of the recursive formulation.  The node being
// visited stays in locals while its successors are taken one after the
// other: only a descent saves it in its frame.
static void
traverse (relation_node start)
{
  relation_node nframes = 0;
  VERTICES[++top] = start;
  INDEX[start] = top;
  frames[nframes++] = { start, top, R[start] };

  while (nframes)
    {
      digraph_frame *f = &frames[nframes - 1];
      relation_node i = f->node;
      relation_nodes succ = f->succ;
      bitset row = F[i];
      relation_node low = INDEX[i];
      bool descended = false;
      for (; succ && *succ != RELATION_NODE_END; ++succ)
        {
          relation_node j = *succ;
          if (INDEX[j] == 0)
            {
              // Descend; the edge is finished when J's frame is popped
              // and this frame looks at the same successor again.
              f->succ = succ;
              INDEX[i] = low;
              VERTICES[++top] = j;
              INDEX[j] = top;
              frames[nframes++] = { j, top, R[j] };
              descended = true;
              break;
            }
          if (INDEX[j] < low)
            low = INDEX[j];
          bitset_or (row, row, F[j]);
        }
      if (descended)
        continue;

      INDEX[i] = low;
      if (low == f->height)
        for (;;)
          {
            relation_node j = VERTICES[top--];
            INDEX[j] = infinity;
            if (j == i)
              break;
            bitset_copy (F[j], row);
          }
      --nframes;
    }
}

void
relation_digraph (relation r, relation_node size, bitsetv *function)
{
  infinity = size + 2;
  INDEX = XCALLOC (size + 1, relation_node);
  VERTICES = XNMALLOC (size + 1, relation_node);
  frames = XNMALLOC (size + 1, digraph_frame);
  top = 0;
  R = r;
  F = *function;

  for (relation_node i = 0; i < size; ++i)
    if (INDEX[i] == 0 && R[i])
      traverse (i);

  free (INDEX);
  free (VERTICES);
  free (frames);
  INDEX = VERTICES = nullptr;
  frames = nullptr;
  R = nullptr;
  F = nullptr;
}

void
relation_transpose (relation *R_arg, relation_node n)
{
  relation r = *R_arg;

  if (trace_flag & trace_sets)
    {
      fputs ("relation_transpose: input\n", stderr);
      relation_print (r, n, stderr);
    }

  // The number of incoming edges of each node.
  relation_node *nedges = XCALLOC (n, relation_node);
  for (relation_node i = 0; i < n; ++i)
    if (r[i])
      for (relation_node j = 0; r[i][j] != RELATION_NODE_END; ++j)
        ++nedges[r[i][j]];

  relation new_R = XNMALLOC (n, relation_nodes);
  relation end_R = XNMALLOC (n, relation_nodes);
  for (relation_node i = 0; i < n; ++i)
    {
      relation_nodes sp = nullptr;
      if (nedges[i] > 0)
        {
          sp = XNMALLOC (nedges[i] + 1, relation_node);
          sp[nedges[i]] = RELATION_NODE_END;
        }
      new_R[i] = sp;
      end_R[i] = sp;
    }

  // Walking the sources in ascending order keeps each new list sorted.
  for (relation_node i = 0; i < n; ++i)
    if (r[i])
      for (relation_node j = 0; r[i][j] != RELATION_NODE_END; ++j)
        *end_R[r[i][j]]++ = i;

  free (nedges);
  free (end_R);
  for (relation_node i = 0; i < n; ++i)
    free (r[i]);
  free (r);

  if (trace_flag & trace_sets)
    {
      fputs ("relation_transpose: output\n", stderr);
      relation_print (new_R, n, stderr);
    }

  *R_arg = new_R;
}
