// Grammar reduction: the productive nonterminals, the symbols reachable
// from $accept through productive rules, and the renumbering that moves
// useless nonterminals and rules behind the useful ones.  Owns the sets N,
// P, V and V1 from reduce_grammar to reduce_free.
#include "reduce.hh"

#include <cassert>
#include <cstdlib>

#include "bitset.hh"
#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "system.hh"
#include "xalloc.hh"

// Indexed by the numbers symbols and rules had before the reduction.
static bitset N;  // productive nonterminals, bit A - ntokens
static bitset P;  // useful rules
static bitset V;  // reachable symbols, and the three special tokens
static bitset V1; // symbols some rule names with %prec

static rule_number nuseful_productions;
static int nuseful_nonterminals;

symbol_number nuseless_nonterminals = 0;
rule_number nuseless_productions = 0;

// Both fixed points are worklists rather than repeated passes over the
// rules: a chain of rules each depending on the next would otherwise cost
// a pass per link.  They reach the same sets.

// Per nonterminal, the rules naming it in their right-hand sides (once per
// occurrence): RULES[START[A] .. START[A + 1]) for A - ntokens.
struct occurrences
{
  rule_number *start;
  rule_number *rules;
};

static occurrences
occurrences_new (void)
{
  occurrences res;
  res.start = static_cast<rule_number *> (xcalloc (size_t (nvars) + 1,
                                                   sizeof *res.start));
  size_t count = 0;
  for (rule_number r = 0; r < nrules; ++r)
    for (item_number *rhsp = rules[r].rhs; *rhsp >= 0; ++rhsp)
      if (*rhsp >= ntokens)
        {
          res.start[*rhsp - ntokens + 1]++;
          count++;
        }
  for (symbol_number i = 0; i < nvars; ++i)
    res.start[i + 1] += res.start[i];
  res.rules = XNMALLOC (count ? count : 1, rule_number);
  rule_number *fill = XNMALLOC (nvars ? nvars : 1, rule_number);
  for (symbol_number i = 0; i < nvars; ++i)
    fill[i] = res.start[i];
  for (rule_number r = 0; r < nrules; ++r)
    for (item_number *rhsp = rules[r].rhs; *rhsp >= 0; ++rhsp)
      if (*rhsp >= ntokens)
        res.rules[fill[*rhsp - ntokens]++] = r;
  free (fill);
  return res;
}

// Rule R is productive: it joins P, and its left-hand side, when new in
// N, joins the queue.
static void
productive (rule_number r, symbol_number *queue, size_t *tail)
{
  bitset_set (P, r);
  symbol_number lhs = rules[r].lhs->number;
  if (!bitset_test (N, lhs - ntokens))
    {
      bitset_set (N, lhs - ntokens);
      queue[(*tail)++] = lhs;
    }
}

// A rule is productive when every symbol of its right-hand side is a token
// or a productive nonterminal.  Each rule counts its occurrences of
// nonterminals not yet known productive; at zero it joins P and makes its
// left-hand side productive.
static void
useless_nonterminals (void)
{
  occurrences occ = occurrences_new ();
  int *pending = static_cast<int *> (xcalloc (nrules, sizeof *pending));
  symbol_number *queue = XNMALLOC (nvars ? nvars : 1, symbol_number);
  size_t head = 0;
  size_t tail = 0;

  for (rule_number r = 0; r < nrules; ++r)
    for (item_number *rhsp = rules[r].rhs; *rhsp >= 0; ++rhsp)
      if (*rhsp >= ntokens)
        pending[r]++;

  for (rule_number r = 0; r < nrules; ++r)
    if (!pending[r])
      productive (r, queue, &tail);
  while (head < tail)
    {
      symbol_number a = queue[head++] - ntokens;
      for (rule_number k = occ.start[a]; k < occ.start[a + 1]; ++k)
        if (--pending[occ.rules[k]] == 0)
          productive (occ.rules[k], queue, &tail);
    }

  free (queue);
  free (pending);
  free (occ.start);
  free (occ.rules);
}

// From $accept, walk the productive rules of every reachable nonterminal;
// the rules walked are the useful ones and replace P.
static void
inaccessable_symbols (void)
{
  bitset Pp = bitset_create (nrules, BITSET_ATTR_FIXED);

  if (bitset_test (N, accept->number - ntokens))
    {
      // Per nonterminal, its rules: RULES[START[A] .. START[A + 1]).
      rule_number *start = static_cast<rule_number *> (
        xcalloc (size_t (nvars) + 1, sizeof *start));
      for (rule_number r = 0; r < nrules; ++r)
        start[rules[r].lhs->number - ntokens + 1]++;
      for (symbol_number i = 0; i < nvars; ++i)
        start[i + 1] += start[i];
      rule_number *by_lhs = XNMALLOC (nrules, rule_number);
      rule_number *fill = XNMALLOC (nvars, rule_number);
      for (symbol_number i = 0; i < nvars; ++i)
        fill[i] = start[i];
      for (rule_number r = 0; r < nrules; ++r)
        by_lhs[fill[rules[r].lhs->number - ntokens]++] = r;

      symbol_number *queue = fill; // nvars entries, no longer needed
      size_t head = 0;
      size_t tail = 0;
      bitset_set (V, accept->number);
      queue[tail++] = accept->number;
      while (head < tail)
        {
          symbol_number a = queue[head++] - ntokens;
          for (rule_number k = start[a]; k < start[a + 1]; ++k)
            {
              rule_number r = by_lhs[k];
              if (!bitset_test (P, r))
                continue;
              bitset_set (Pp, r);
              // A rule in P names only tokens and productive nonterminals.
              for (item_number *rhsp = rules[r].rhs; *rhsp >= 0; ++rhsp)
                if (!bitset_test (V, *rhsp))
                  {
                    bitset_set (V, *rhsp);
                    if (*rhsp >= ntokens)
                      queue[tail++] = *rhsp;
                  }
            }
        }
      free (queue);
      free (by_lhs);
      free (start);
    }

  bitset_set (V, endtoken->number);
  bitset_set (V, errtoken->number);
  bitset_set (V, undeftoken->number);

  bitset_free (P);
  P = Pp;

  nuseful_productions = bitset_count (P);
  nuseless_productions = nrules - nuseful_productions;

  nuseful_nonterminals = 0;
  for (symbol_number i = ntokens; i < nsyms; ++i)
    if (bitset_test (V, i))
      nuseful_nonterminals++;
  nuseless_nonterminals = nvars - nuseful_nonterminals;

  for (rule_number r = 0; r < nrules; ++r)
    if (rules[r].precsym)
      bitset_set (V1, rules[r].precsym->number);
}

// Stable partition of `rules`, useful ones first; ends renumbered.
static void
reduce_grammar_tables (void)
{
  for (rule_number r = 0; r < nrules; ++r)
    rules[r].useful = bitset_test (P, r);
  grammar_rules_useless_report (_("rule useless in grammar"));

  rule *new_rules = XNMALLOC (nrules, rule);
  rule_number useful = 0;
  rule_number useless = nrules - nuseless_productions;
  for (rule_number r = 0; r < nrules; ++r)
    new_rules[rules[r].useful ? useful++ : useless++] = rules[r];
  free (rules);
  rules = new_rules;

  for (rule_number r = 0; r < nrules; ++r)
    {
      item_number *rhsp = rules[r].rhs;
      while (*rhsp >= 0)
        ++rhsp;
      *rhsp = rule_number_as_item_number (r);
      rules[r].number = r;
    }

  nrules -= nuseless_productions;
  for (rule_number r = nrules; r < nrules + nuseless_productions; ++r)
    nritems -= rule_rhs_length (&rules[r]) + 1;
}

// Useful nonterminals take the numbers from ntokens on, useless ones the
// numbers after them, both in their old order.
static void
nonterminals_reduce (void)
{
  symbol_number *nontermmap = XNMALLOC (nvars, symbol_number);
  symbol_number n = ntokens;
  for (symbol_number i = ntokens; i < nsyms; ++i)
    if (bitset_test (V, i))
      nontermmap[i - ntokens] = n++;
  for (symbol_number i = ntokens; i < nsyms; ++i)
    if (!bitset_test (V, i))
      {
        nontermmap[i - ntokens] = n++;
        if (symbols[i]->status != used)
          complain (&symbols[i]->location, Wother,
                    _("nonterminal useless in grammar: %s"),
                    symbols[i]->tag);
      }

  symbol **symbols_sorted = XNMALLOC (nvars, symbol *);
  for (symbol_number i = ntokens; i < nsyms; ++i)
    symbols[i]->number = nontermmap[i - ntokens];
  for (symbol_number i = ntokens; i < nsyms; ++i)
    symbols_sorted[symbols[i]->number - ntokens] = symbols[i];
  for (symbol_number i = ntokens; i < nsyms; ++i)
    symbols[i] = symbols_sorted[i - ntokens];
  free (symbols_sorted);

  for (rule_number r = 0; r < nrules; ++r)
    for (item_number *rhsp = rules[r].rhs; *rhsp >= 0; ++rhsp)
      if (*rhsp >= ntokens)
        *rhsp = nontermmap[*rhsp - ntokens];

  nsyms -= nuseless_nonterminals;
  nvars -= nuseless_nonterminals;
  free (nontermmap);
}

static void
reduce_print (void)
{
  if (nuseless_nonterminals)
    complain (nullptr, Wother,
              ngettext ("%d nonterminal useless in grammar",
                        "%d nonterminals useless in grammar",
                        nuseless_nonterminals),
              nuseless_nonterminals);
  if (nuseless_productions)
    complain (nullptr, Wother,
              ngettext ("%d rule useless in grammar",
                        "%d rules useless in grammar",
                        nuseless_productions),
              nuseless_productions);
}

void
reduce_grammar (void)
{
  N = bitset_create (nvars, BITSET_ATTR_FIXED);
  P = bitset_create (nrules, BITSET_ATTR_FIXED);
  V = bitset_create (nsyms, BITSET_ATTR_FIXED);
  V1 = bitset_create (nsyms, BITSET_ATTR_FIXED);

  useless_nonterminals ();
  inaccessable_symbols ();

  if (nuseless_nonterminals + nuseless_productions <= 0)
    return;

  reduce_print ();

  if (!bitset_test (N, accept->number - ntokens))
    complain (&startsymbol_location, fatal,
              _("start symbol %s does not derive any sentence"),
              startsymbol->tag);

  if (nuseless_nonterminals > 0)
    nonterminals_reduce ();
  if (nuseless_productions > 0)
    reduce_grammar_tables ();

  if (trace_flag & trace_grammar)
    {
      grammar_dump (stderr, "Reduced Grammar");
      fprintf (stderr,
               "reduced %s defines %d terminals, %d nonterminals, and %d "
               "productions.\n",
               grammar_file, ntokens, nvars, nrules);
    }
}

void
reduce_output (FILE *out)
{
  if (nuseless_nonterminals > 0)
    {
      fprintf (out, "%s\n\n", _("Nonterminals useless in grammar"));
      for (symbol_number i = 0; i < nuseless_nonterminals; ++i)
        fprintf (out, "   %s\n", symbols[nsyms + i]->tag);
      fputs ("\n\n", out);
    }

  bool b = false;
  for (symbol_number i = 0; i < ntokens; ++i)
    if (reduce_token_unused_in_grammar (i))
      {
        if (!b)
          fprintf (out, "%s\n\n", _("Terminals unused in grammar"));
        b = true;
        fprintf (out, "   %s\n", symbols[i]->tag);
      }
  if (b)
    fputs ("\n\n", out);

  if (nuseless_productions > 0)
    grammar_rules_partial_print (out, _("Rules useless in grammar"),
                                 rule_useless_in_grammar_p);
}

bool
reduce_token_unused_in_grammar (symbol_number i)
{
  assert (i < ntokens);
  return !bitset_test (V, i) && !bitset_test (V1, i);
}

bool
reduce_nonterminal_useless_in_grammar (symbol_number i)
{
  assert (ntokens <= i && i < nsyms + nuseless_nonterminals);
  return nsyms <= i;
}

void
reduce_free (void)
{
  bitset_free (N);
  bitset_free (V);
  bitset_free (V1);
  bitset_free (P);
  N = V = V1 = P = nullptr;
}
