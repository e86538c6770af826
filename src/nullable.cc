// Which nonterminals derive the empty string: `nullable`, kept from
// nullable_compute to nullable_free.
#include "nullable.hh"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "getargs.hh"
#include "symtab.hh"
#include "xalloc.hh"

bool *nullable = nullptr;

struct rule_list
{
  rule_list *next;
  rule *value;
};

static void
nullable_print (FILE *out)
{
  fputs ("NULLABLE\n", out);
  for (symbol_number i = ntokens; i < nsyms; ++i)
    fprintf (out, "  %s: %s\n", symbols[i]->tag,
             nullable[i - ntokens] ? "yes" : "no");
  fputs ("\n\n", out);
}

// A worklist over the rules without tokens: each counts the occurrences of
// nonterminals not yet known nullable in its right-hand side, and its
// left-hand side becomes nullable when the count drops to zero.
void
nullable_compute (void)
{
  symbol_number *squeue = XNMALLOC (nvars ? nvars : 1, symbol_number);
  symbol_number *s1 = squeue;
  symbol_number *s2 = squeue;
  unsigned *rcount = static_cast<unsigned *> (xcalloc (nrules ? nrules : 1,
                                                      sizeof *rcount));
  rule_list **rsets = static_cast<rule_list **> (xcalloc (nvars ? nvars : 1,
                                                         sizeof *rsets));
  rule_list *relts = XNMALLOC (size_t (nritems) + nvars + 1, rule_list);
  rule_list *p = relts;

  nullable = static_cast<bool *> (xcalloc (nvars ? nvars : 1, sizeof *nullable));

  for (rule_number ruleno = 0; ruleno < nrules; ++ruleno)
    {
      rule *rules_ruleno = &rules[ruleno];
      if (!rules_ruleno->useful)
        continue;
      if (rules_ruleno->rhs[0] >= 0)
        {
          // A rule with a token can never be empty.
          item_number *r = nullptr;
          for (r = rules_ruleno->rhs; *r >= 0 && *r >= ntokens; ++r)
            continue;
          if (*r < 0)
            for (r = rules_ruleno->rhs; *r >= 0; ++r)
              {
                rcount[ruleno]++;
                p->next = rsets[*r - ntokens];
                p->value = rules_ruleno;
                rsets[*r - ntokens] = p;
                p++;
              }
        }
      else
        {
          assert (item_number_as_rule_number (rules_ruleno->rhs[0])
                  == ruleno);
          symbol_number lhs = rules_ruleno->lhs->number;
          if (!nullable[lhs - ntokens])
            {
              nullable[lhs - ntokens] = true;
              *s2++ = lhs;
            }
        }
    }

  while (s1 < s2)
    for (rule_list *q = rsets[*s1++ - ntokens]; q; q = q->next)
      {
        rule *r = q->value;
        if (--rcount[r->number] == 0)
          {
            symbol_number lhs = r->lhs->number;
            if (r->useful && !nullable[lhs - ntokens])
              {
                nullable[lhs - ntokens] = true;
                *s2++ = lhs;
              }
          }
      }

  free (squeue);
  free (rcount);
  free (rsets);
  free (relts);

  if (trace_flag & trace_sets)
    nullable_print (stderr);
}

void
nullable_free (void)
{
  free (nullable);
  nullable = nullptr;
}
