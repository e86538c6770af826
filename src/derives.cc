// Per nonterminal, its rules in ascending number: `derives`, one block of
// null-terminated lists, kept from derives_compute to derives_free.
#include "derives.hh"

#include <cstdio>
#include <cstdlib>

#include "getargs.hh"
#include "symtab.hh"
#include "xalloc.hh"

rule ***derives = nullptr;

// A node of the temporary lists. The nodes sit in one array indexed by rule number, so no list is
// freed node by node.
struct rule_list
{
  rule_list *next;
  rule *value;
};

static void
print_derives (void)
{
  fputs ("DERIVES\n", stderr);
  for (symbol_number i = ntokens; i < nsyms; ++i)
    {
      fprintf (stderr, "  %s derives\n", symbols[i]->tag);
      for (rule **rp = derives[i - ntokens]; *rp; ++rp)
        {
          fprintf (stderr, "    %3d ", (*rp)->user_number);
          rule_rhs_print (*rp, stderr);
          fputc ('\n', stderr);
        }
    }
  fputs ("\n\n", stderr);
}

void
derives_compute (void)
{
  // Zeroed, so that a nonterminal without rules starts as an empty list and gets just a
  // terminator.
  rule_list **dset = static_cast<rule_list **> (xcalloc (nvars, sizeof *dset));
  rule_list *delts = XNMALLOC (nrules ? nrules : 1, rule_list);

  // Downwards, so that every list comes out in ascending rule number.
  for (rule_number r = nrules - 1; r >= 0; --r)
    {
      symbol_number lhs = rules[r].lhs->number;
      rule_list *p = &delts[r];
      // Prepending reverses the walk: rules 5 and then 2 of one nonterminal leave the list 2, 5.
      p->next = dset[lhs - ntokens];
      p->value = &rules[r];
      dset[lhs - ntokens] = p;
    }

  derives = XNMALLOC (nvars ? nvars : 1, rule **);
  // One slot per rule plus one terminator per nonterminal: 2 nonterminals with 3 rules fill 5
  // slots.
  rule **q = XNMALLOC (size_t (nvars) + size_t (nrules), rule *);
  for (symbol_number i = 0; i < nvars; ++i)
    {
      derives[i] = q;
      for (rule_list *p = dset[i]; p; p = p->next)
        *q++ = p->value;
      *q++ = nullptr;
    }

  if (trace_flag & trace_sets)
    print_derives ();

  free (dset);
  free (delts);
}

void
derives_free (void)
{
  // derives[0] is the start of the shared block, so this one call releases the lists of all
  // nonterminals.
  if (derives)
    free (derives[0]);
  free (derives);
  derives = nullptr;
}
