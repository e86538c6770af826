// The DOT graph of the automaton: one node per state, labelled with its
// items (and, on request, the lookaheads of its reductions), then its
// transitions and reductions through src/graphviz.
#include "print_graph.hh"

#include "closure.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram.hh"
#include "graphviz.hh"
#include "obstack.hh"
#include "state.hh"
#include "symtab.hh"
#include "system.hh"

// Writes the automaton as a DOT graph, one state at a time. For each state, the label is built in
// a private obstack and written as a node; the edges for its transitions follow, then its
// reductions. The item sets come from the state's kernel or, when the report asks for item sets,
// from the closure module's shared itemset, so that storage must exist before the first state is
// printed and be freed after the last.
static void
label_puts (struct obstack *oout, char const *s)
{
  obstack_grow (oout, s, strlen (s));
}

// Build the label of S in OOUT: its items, one per left-justified line.
static void
print_core (struct obstack *oout, state const *s)
{
  item_number const *sitems = s->items;
  size_t snritems = s->nitems;
  if (report_flag & report_itemsets)
    {
      // The closure's result lives in the globals itemset and nitemset, so it must be used up
      // before closure is called again.
      closure (sitems, snritems);
      sitems = itemset;
      snritems = nitemset;
    }

  obstack_printf (oout, _("State %d"), s->number);
  label_puts (oout, "\\n\\l");
  reductions const *reds = s->reductions;
  int cursor = 0;
  symbol const *previous_lhs = nullptr;
  for (size_t i = 0; i < snritems; ++i)
    {
      item_number const *sp1 = ritem + sitems[i];
      item_number const *sp = sp1;
      // An item is an index into ritem, at the dot. Scanning right to the first negative entry,
      // the rule's end marker, tells which rule the item belongs to.
      while (*sp >= 0)
        ++sp;
      rule const *r = &rules[item_number_as_rule_number (*sp)];

      obstack_printf (oout, "%3d ", r->number);
      // Successive rules with one left-hand side show it once: "  3 exp: " is followed by "  4
      // | ", padded by the three characters of the tag.
      if (previous_lhs && STREQ (previous_lhs->tag, r->lhs->tag))
        obstack_printf (oout, "%*s| ", int (strlen (r->lhs->tag)), "");
      else
        obstack_printf (oout, "%s: ", escape (r->lhs->tag));
      previous_lhs = r->lhs;

      for (sp = r->rhs; sp < sp1; ++sp)
        obstack_printf (oout, "%s ", escape (symbols[*sp]->tag));
      obstack_1grow (oout, '.');
      // A right-hand side that starts with the end marker is empty.
      if (*r->rhs < 0)
        label_puts (oout, " %empty");
      else
        for (sp = sp1; *sp >= 0; ++sp)
          obstack_printf (oout, " %s", escape (symbols[*sp]->tag));

      // Items and reductions both ascend, so one cursor finds every
      // reduction item's reduction without a search per item.
      if (report_flag & report_lookahead_tokens && *sp1 < 0
          && reds->lookahead_tokens)
        {
          // With reductions by rules 2 and 5, the item of rule 5 moves the cursor from 0 to 1.
          while (cursor < reds->num && reds->rules[cursor]->number < r->number)
            ++cursor;
          int j = cursor < reds->num && reds->rules[cursor] == r
                    ? cursor
                    : state_reduction_find (s, r);
          if (0 <= j)
            {
              char const *sep = "";
              label_puts (oout, "  [");
              bitset_iterator iter;
              bitset_bindex k;
              BITSET_FOR_EACH (iter, reds->lookahead_tokens[j], k, 0)
                {
                  label_puts (oout, sep);
                  label_puts (oout, escape (symbols[k]->tag));
                  sep = ", ";
                }
              obstack_1grow (oout, ']');
            }
        }
      label_puts (oout, "\\l");
    }
}

static void
print_state (state const *s, FILE *fgraph)
{
  struct obstack node_obstack;
  obstack_init (&node_obstack);
  print_core (&node_obstack, s);
  // The obstack does not terminate its contents, and output_node takes a C string.
  obstack_1grow (&node_obstack, '\0');
  output_node (s->number, static_cast<char *> (obstack_finish (&node_obstack)),
               fgraph);
  obstack_free (&node_obstack, nullptr);

  transitions const *trans = s->transitions;
  for (int i = 0; i < trans->num; ++i)
    {
      state const *target = trans->states[i];
      // A transition's slot can be null yet still count in num; it has no edge.
      if (!target)
        continue;
      symbol const *sym = symbols[target->accessing_symbol];
      // Solid is for tokens, dashed for nonterminals, which are numbered from ntokens up, and
      // dotted without a label for the error token.
      char const *style = "solid";
      char const *label = sym->tag;
      if (sym->number == errtoken->number)
        {
          if (!STREQ (sym->tag, "error"))
            abort ();
          style = "dotted";
          label = nullptr;
        }
      else if (ntokens <= sym->number)
        style = "dashed";
      output_edge (s->number, target->number, label, style, fgraph);
    }

  output_red (s, s->reductions, fgraph);
}

void
print_graph (void)
{
  FILE *fgraph = output_file_open (spec_graph_file);
  start_graph (fgraph);

  new_closure (nritems);
  for (state_number i = 0; i < nstates; ++i)
    print_state (states[i], fgraph);
  free_closure ();

  finish_graph (fgraph);
  xfclose (fgraph);
}
