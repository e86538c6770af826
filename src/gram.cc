// The packed grammar: packgram turns the rule chain into `rules` and
// `ritem`; the rule printers serve the reports, the dumps the traces.
// Owns `rules`, `ritem` and their counts until grammar_free.
#include "gram.hh"

#include <cstdlib>

#include "complain.hh"
#include "getargs.hh"
#include "print-xml.hh"
#include "reader.hh"
#include "symlist.hh"
#include "system.hh"

// Lays the grammar out in two arrays: `ritem` holds the right-hand sides one after another as
// symbol numbers, and `rules` has one record per rule pointing into it. Each right-hand side ends
// in a negative item that encodes the rule's number, so code walking it stops at the first
// negative value and no length is stored. packgram fills both arrays from the chain and relies on
// nrules and nritems having been counted already. The printers and dumps only read the result.
item_number *ritem = nullptr;
// Counts symbols and end markers, but not the extra slot in front of the array.
unsigned int nritems = 0;
rule *rules = nullptr;
rule_number nrules = 0;

// The number of rules that the reduction moved behind the useful ones.
// It belongs to the reduction; this weak zero stands in for it while no
// reduction is linked, so the printers work on a freshly read grammar.
__attribute__ ((weak)) rule_number nuseless_productions = 0;

/*-----------.
| Packing.  |
`-----------*/

void
packgram (void)
{
  // ritem[-1] holds 0, so a backward scan for the start of a rule stops.
  ritem = XNMALLOC (size_t (nritems) + 1, item_number);
  *ritem++ = 0;
  rules = XNMALLOC (nrules ? nrules : 1, rule);

  // Runs on across rules, so each right-hand side starts just after the previous end marker.
  unsigned int itemno = 0;
  rule_number ruleno = 0;
  // In the chain each rule is a node for its left-hand side, one node per right-hand side symbol,
  // and a closing node whose symbol is null.
  symbol_list *p = grammar;
  while (p)
    {
      rule_attributes const *a = p->attrs;
      rule_directives const *d = symbol_list_directives (p);
      symbol *ruleprec = d->ruleprec;
      // Takes the type the symbol has now, at packing, so a %type that came after the rule still
      // counts.
      record_merge_function_type (d->merger, p->content.sym->type_name,
                                  d->merger_declaration_location);

      rule *r = &rules[ruleno];
      r->user_number = ruleno;
      r->number = ruleno;
      r->lhs = p->content.sym;
      // Can be stored at once because ritem has its full size already and does not move.
      r->rhs = ritem + itemno;
      r->prec = nullptr;
      r->dprec = d->dprec;
      r->merger = d->merger;
      r->precsym = nullptr;
      r->location = p->location;
      r->useful = true;
      r->action = a->action_props.code;
      r->action_location = a->action_props.location;
      r->is_predicate = a->action_props.is_predicate;

      // A mid-rule symbol whose value is set or used becomes "@N": it then
      // takes the default %destructor and %printer like a user symbol.
      if (a->midrule_parent_rule
          && (a->action_props.is_value_used
              || a->midrule_parent_node->is_value_used))
        p->content.sym->tag = uniqstr_new (p->content.sym->tag + 1);

      // The first rule in the chain is the added $accept rule and is not checked. The call must
      // come before the loop below, which moves p off the left-hand side node.
      if (p != grammar)
        grammar_rule_check (p);

      int rule_length = 0;
      for (p = p->next; p->content.sym; p = p->next)
        {
          ++rule_length;
          // Stops at the limit itself, before another increment could overflow the counter.
          if (rule_length == INT_MAX)
            complain (&r->location, fatal, _("rule is too long"));

          // Symbols must have their final numbers by now, since those are what gets stored.
          ritem[itemno++] = symbol_number_as_item_number (p->content.sym->number);
          // The last token of the right-hand side gives the precedence.
          if (p->content.sym->class_ == token_sym && default_prec)
            r->prec = p->content.sym;
        }

      // An explicit %prec overrides the last token and works with default_prec off too. precsym is
      // set only here, which lets the XML printer tell the two cases apart.
      if (ruleprec)
        {
          r->precsym = ruleprec;
          r->prec = ruleprec;
        }

      assert (itemno < ITEM_NUMBER_MAX);
      // Rule 0 is stored as -1, because 0 itself would read as a symbol number.
      ritem[itemno++] = rule_number_as_item_number (ruleno);
      ++ruleno;
      assert (ruleno < RULE_NUMBER_MAX);

      // Past the end marker.
      p = p->next;
    }

  // A difference means that the chain and the count disagree, and the array was sized from the
  // count.
  assert (itemno == nritems);

  if (trace_flag & trace_sets)
    ritem_print (stderr);
}

/*-------------.
| Predicates.  |
`-------------*/

bool
rule_useful_in_grammar_p (const rule *r)
{
  // Relies on the useless rules being numbered from nrules on: with 5 useful and 2 useless rules,
  // numbers 5 and 6 fail this test.
  return r->number < nrules;
}

bool
rule_useless_in_grammar_p (const rule *r)
{
  return !rule_useful_in_grammar_p (r);
}

bool
rule_useless_in_parser_p (const rule *r)
{
  // Such a rule keeps a number below nrules and only loses its useful flag.
  return !r->useful && rule_useful_in_grammar_p (r);
}

size_t
rule_rhs_length (const rule *r)
{
  size_t res = 0;
  for (item_number *rhsp = r->rhs; *rhsp >= 0; ++rhsp)
    ++res;
  return res;
}

size_t
ritem_longest_rhs (void)
{
  size_t max = 0;
  // Rules moved behind the useful ones do not count.
  for (rule_number r = 0; r < nrules; ++r)
    {
      size_t length = rule_rhs_length (&rules[r]);
      if (length > max)
        max = length;
    }
  return max;
}

/*----------------.
| Text printers.  |
`----------------*/

void
rule_lhs_print (const rule *r, const symbol *previous_lhs, FILE *out)
{
  fprintf (out, "  %3d ", r->number);
  // previous_lhs is null before the first rule. It then differs from any left-hand side, so strlen
  // in the other branch never sees null. The padding is as wide as the tag, which puts the bar
  // under the colon.
  if (previous_lhs != r->lhs)
    fprintf (out, "%s:", r->lhs->tag);
  else
    fprintf (out, "%*s|", (int) strlen (previous_lhs->tag), "");
}

void
rule_rhs_print (const rule *r, FILE *out)
{
  if (*r->rhs >= 0)
    for (item_number *rp = r->rhs; *rp >= 0; ++rp)
      fprintf (out, " %s", symbols[*rp]->tag);
  else
    fputs (" %empty", out);
}

void
grammar_rules_partial_print (FILE *out, const char *title, rule_filter filter)
{
  bool first = true;
  const symbol *previous_lhs = nullptr;
  // Covers the useless rules as well and leaves the choice to the filter; a null filter accepts
  // all of them.
  for (rule_number r = 0; r < nrules + nuseless_productions; ++r)
    {
      if (filter && !filter (&rules[r]))
        continue;
      // The title waits for the first accepted rule, so an empty selection prints nothing at all.
      if (first)
        fprintf (out, "%s\n\n", title);
      else if (previous_lhs && previous_lhs != rules[r].lhs)
        fputc ('\n', out);
      first = false;
      rule_lhs_print (&rules[r], previous_lhs, out);
      rule_rhs_print (&rules[r], out);
      fputc ('\n', out);
      previous_lhs = rules[r].lhs;
    }
  if (!first)
    fputs ("\n\n", out);
}

void
grammar_rules_print (FILE *out)
{
  grammar_rules_partial_print (out, _("Grammar"), rule_useful_in_grammar_p);
}

/*---------------.
| XML printers.  |
`---------------*/

void
rule_lhs_print_xml (const rule *r, FILE *out, int level)
{
  // A nonterminal's tag never needs escaping.
  xml_printf (out, level, "<lhs>%s</lhs>", r->lhs->tag);
}

void
rule_rhs_print_xml (const rule *r, FILE *out, int level)
{
  xml_puts (out, level, "<rhs>");
  if (*r->rhs >= 0)
    for (item_number *rp = r->rhs; *rp >= 0; ++rp)
      xml_printf (out, level + 1, "<symbol>%s</symbol>",
                  xml_escape (symbols[*rp]->tag));
  else
    xml_puts (out, level + 1, "<empty/>");
  xml_puts (out, level, "</rhs>");
}

void
grammar_rules_print_xml (FILE *out, int level)
{
  bool first = true;
  for (rule_number r = 0; r < nrules + nuseless_productions; ++r)
    {
      if (first)
        xml_puts (out, level + 1, "<rules>");
      first = false;
      const char *usefulness
        = rule_useless_in_grammar_p (&rules[r])  ? "useless-in-grammar"
          : rule_useless_in_parser_p (&rules[r]) ? "useless-in-parser"
                                                 : "useful";
      xml_indent (out, level + 2);
      fprintf (out, "<rule number=\"%d\" usefulness=\"%s\"", rules[r].number,
               usefulness);
      // Tests precsym and not prec: a precedence taken from the last token gets no attribute.
      if (rules[r].precsym)
        fprintf (out, " percent_prec=\"%s\"",
                 xml_escape (rules[r].precsym->tag));
      fputs (">\n", out);
      rule_lhs_print_xml (&rules[r], out, level + 3);
      rule_rhs_print_xml (&rules[r], out, level + 3);
      xml_puts (out, level + 2, "</rule>");
    }
  if (!first)
    xml_puts (out, level + 1, "</rules>");
  else
    xml_puts (out, level + 1, "<rules/>");
}

/*--------------.
| Trace dumps.  |
`--------------*/

void
ritem_print (FILE *out)
{
  fputs ("RITEM\n", out);
  for (unsigned int i = 0; i < nritems; ++i)
    if (ritem[i] >= 0)
      fprintf (out, "  %s", symbols[ritem[i]]->tag);
    else
      fprintf (out, "  (rule %d)\n", item_number_as_rule_number (ritem[i]));
  fputs ("\n\n", out);
}

void
grammar_dump (FILE *out, const char *title)
{
  fprintf (out, "%s\n\n", title);
  fprintf (out,
           "ntokens = %d, nvars = %d, nsyms = %d, nrules = %d, nritems = %d\n\n",
           ntokens, nvars, nsyms, nrules, nritems);

  fputs ("Variables\n---------\n\n", out);
  fputs ("Value  Sprec  Sassoc  Tag\n", out);
  // Variables are numbered after the tokens, from ntokens up to nsyms - 1.
  for (symbol_number i = ntokens; i < nsyms; ++i)
    fprintf (out, "%5d  %5d   %5d  %s\n", i, symbols[i]->prec,
             symbols[i]->assoc, symbols[i]->tag);
  fputs ("\n\n", out);

  fputs ("Rules\n-----\n\n", out);
  fputs ("Num (Prec, Assoc, Useful, Ritem Range) Lhs -> Rhs (Ritem range) "
         "[Num]\n",
         out);
  for (rule_number i = 0; i < nrules + nuseless_productions; ++i)
    {
      const rule *rule_i = &rules[i];
      // The distance from the start of ritem turns the pointer back into an item index.
      unsigned int rhs_itemno = rule_i->rhs - ritem;
      unsigned int length = rule_rhs_length (rule_i);
      fprintf (out, "%3d (%2d, %2d, %2d, %2u-%2u)   %2d ->", i,
               rule_i->prec ? rule_i->prec->prec : 0,
               rule_i->prec ? int (rule_i->prec->assoc) : 0, rule_i->useful,
               rhs_itemno, rhs_itemno + length - 1, rule_i->lhs->number);
      // Declared outside the loop because the end marker it stops on is decoded afterwards.
      item_number *rp;
      for (rp = rule_i->rhs; *rp >= 0; ++rp)
        fprintf (out, " %3d", *rp);
      fprintf (out, "  [%d]\n", item_number_as_rule_number (*rp));
    }
  fputs ("\n\n", out);

  fputs ("Rules interpreted\n-----------------\n\n", out);
  for (rule_number r = 0; r < nrules + nuseless_productions; ++r)
    {
      fprintf (out, "%-5d  %s:", r, rules[r].lhs->tag);
      rule_rhs_print (&rules[r], out);
      fputc ('\n', out);
    }
  fputs ("\n\n", out);
}

/*-------------.
| Reporting.  |
`-------------*/

void
grammar_rules_useless_report (const char *message)
{
  // Stays below nrules, so only rules that are useless in the parser are reported.
  for (rule_number r = 0; r < nrules; ++r)
    if (!rules[r].useful)
      complain (&rules[r].location, Wother, "%s", message);
}

void
grammar_free (void)
{
  // packgram moved ritem one past the start of its allocation, so free needs the earlier address.
  // The null test avoids computing that from a null pointer.
  if (ritem)
    free (ritem - 1);
  ritem = nullptr;
  free (rules);
  // Cleared, like the other pointers, so that calling this again does not free the same memory
  // twice.
  rules = nullptr;
  free (token_translations);
  token_translations = nullptr;
  symbols_free ();
  free_merger_functions ();
}
