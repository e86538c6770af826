// The text report: useless parts, conflicts, the grammar and its
// cross-references, then every state with its items and actions.  Owns
// no_reduce_set and the cross-reference lists while print_results runs.
#include "print.hh"

#include <algorithm>

#include "bitset.hh"
#include "closure.hh"
#include "conflicts.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram.hh"
#include "muscle-tab.hh"
#include "reduce.hh"
#include "state.hh"
#include "symtab.hh"
#include "system.hh"
#include "tables.hh"

// The tokens on which the state being printed shifts or has an explicit
// error: a reduction on one of them is disabled.
static bitset no_reduce_set;

/*------------------------------------------------.
| The reduction lines, shared with the XML report. |
`------------------------------------------------*/

rule const *
default_reduction_rule (state const *s)
{
  rule_number r = yydefact[s->number];
  return r ? &rules[r - 1] : nullptr;
}

void
no_reduce_set_fill (state const *s, bitset set)
{
  bitset_zero (set);
  transitions const *trans = s->transitions;
  for (int i = 0; i < trans->num; ++i)
    {
      state const *target = trans->states[i];
      if (target && target->accessing_symbol < ntokens)
        bitset_set (set, target->accessing_symbol);
    }
  errs const *errp = s->errs;
  for (int i = 0; i < errp->num; ++i)
    if (errp->symbols[i])
      bitset_set (set, errp->symbols[i]->number);
}

// Every (token, reduction) claim of one state, as token << 32 | index:
// sorting them walks the tokens in number order, each one's reductions in
// reduction order, in time proportional to the claims rather than to the
// tokens times the reductions.
static uint64_t *claims;
static size_t claims_size;
static reduction_line *lines;
static size_t lines_size;

static void
line_add (size_t *nlines, symbol_number token, rule const *r, bool enabled)
{
  if (lines_size <= *nlines)
    lines = static_cast<reduction_line *> (
      x2nrealloc (lines, &lines_size, sizeof *lines));
  lines[(*nlines)++] = { token, r, enabled };
}

reduction_line const *
reduction_lines (state const *s, bitset no_reduce, rule const *default_rule,
                 size_t *nlines)
{
  *nlines = 0;
  reductions const *reds = s->reductions;
  if (!reds->lookahead_tokens)
    return lines;

  size_t nclaims = 0;
  for (int j = 0; j < reds->num; ++j)
    {
      bitset_iterator iter;
      bitset_bindex i;
      BITSET_FOR_EACH (iter, reds->lookahead_tokens[j], i, 0)
        {
          if (claims_size <= nclaims)
            claims = static_cast<uint64_t *> (
              x2nrealloc (claims, &claims_size, sizeof *claims));
          claims[nclaims++] = uint64_t (i) << 32 | uint32_t (j);
        }
    }
  std::sort (claims, claims + nclaims);

  for (size_t c = 0; c < nclaims;)
    {
      symbol_number token = symbol_number (claims[c] >> 32);
      bool taken = bitset_test (no_reduce, token);
      bool default_pending = false;
      for (; c < nclaims && symbol_number (claims[c] >> 32) == token; ++c)
        {
          rule const *r = reds->rules[claims[c] & 0xffffffff];
          if (!taken)
            {
              // The default reduction's line waits: "$default" covers it
              // unless a later reduction also claims the token.
              if (r == default_rule)
                default_pending = true;
              else
                line_add (nlines, token, r, true);
              taken = true;
            }
          else
            {
              if (default_pending)
                {
                  line_add (nlines, token, default_rule, true);
                  default_pending = false;
                }
              line_add (nlines, token, r, false);
            }
        }
    }
  return lines;
}

void
reduction_lines_free (void)
{
  free (claims);
  claims = nullptr;
  claims_size = 0;
  free (lines);
  lines = nullptr;
  lines_size = 0;
}

/*-------------------------------.
| The grammar's cross-reference. |
`-------------------------------*/

// For each symbol, the rules in which it appears: those it is the
// left-hand side of, and those whose right-hand side names it (once per
// rule), both ascending.  Built once so that the cross-reference costs the
// size of the grammar, not symbols times rules.
struct symbol_rules
{
  int *start;    // nsyms + 1 offsets into list
  rule_number *list;
};

static void
symbol_rules_build (symbol_rules *lhs, symbol_rules *rhs)
{
  lhs->start = XCALLOC (size_t (nsyms) + 1, int);
  rhs->start = XCALLOC (size_t (nsyms) + 1, int);
  rule_number *last = XNMALLOC (size_t (nsyms), rule_number);
  for (int s = 0; s < nsyms; ++s)
    last[s] = -1;

  for (int pass = 0; pass < 2; ++pass)
    {
      for (rule_number r = 0; r < nrules; ++r)
        {
          symbol_number l = rules[r].lhs->number;
          if (pass == 0)
            lhs->start[l + 1]++;
          else
            lhs->list[lhs->start[l]++] = r;
          for (item_number *ip = rules[r].rhs; *ip >= 0; ++ip)
            if (last[*ip] != r)
              {
                last[*ip] = r;
                if (pass == 0)
                  rhs->start[*ip + 1]++;
                else
                  rhs->list[rhs->start[*ip]++] = r;
              }
        }
      if (pass == 0)
        {
          for (int s = 0; s < nsyms; ++s)
            {
              lhs->start[s + 1] += lhs->start[s];
              rhs->start[s + 1] += rhs->start[s];
              last[s] = -1;
            }
          lhs->list = XNMALLOC (size_t (lhs->start[nsyms]) + 1, rule_number);
          rhs->list = XNMALLOC (size_t (rhs->start[nsyms]) + 1, rule_number);
        }
    }
  // The second pass moved every start to the next symbol's.
  for (int s = nsyms; 0 < s; --s)
    {
      lhs->start[s] = lhs->start[s - 1];
      rhs->start[s] = rhs->start[s - 1];
    }
  lhs->start[0] = rhs->start[0] = 0;
  free (last);
}

static void
symbol_rules_free (symbol_rules *sr)
{
  free (sr->start);
  free (sr->list);
}

// One entry of the cross-reference, written through a line buffer: the
// column of the buffer's start, and the text not yet written.
static char *xref_buf;
static size_t xref_size;
static size_t xref_len;
static int xref_column;

static void
xref_append (char const *fmt, ...) __attribute__ ((format (printf, 1, 2)));

static void
xref_append (char const *fmt, ...)
{
  for (;;)
    {
      va_list args;
      va_start (args, fmt);
      int n = vsnprintf (xref_buf + xref_len, xref_size - xref_len, fmt, args);
      va_end (args);
      aver (0 <= n);
      if (size_t (n) < xref_size - xref_len)
        {
          xref_len += size_t (n);
          return;
        }
      xref_buf = static_cast<char *> (
        x2realloc (xref_buf, &xref_size));
    }
}

// Break the line before the next piece when it would pass LIMIT.
static void
xref_wrap (FILE *out, int limit)
{
  if (xref_column + int (xref_len) > limit)
    {
      fwrite (xref_buf, 1, xref_len, out);
      fputs ("\n   ", out);
      xref_column = 3;
      xref_len = 0;
      xref_buf[0] = '\0';
    }
}

static void
xref_start (FILE *out, char const *tag)
{
  xref_len = 0;
  xref_buf[0] = '\0';
  fputs (tag, out);
  xref_column = int (strlen (tag));
}

static void
xref_finish (FILE *out)
{
  fwrite (xref_buf, 1, xref_len, out);
  fputc ('\n', out);
}

static void
print_grammar (FILE *out)
{
  grammar_rules_print (out);

  symbol_rules lhs = {}, rhs = {};
  symbol_rules_build (&lhs, &rhs);
  xref_size = 128;
  xref_buf = XNMALLOC (xref_size, char);

  fprintf (out, "%s\n\n", _("Terminals, with rules where they appear"));
  for (int i = 0; i <= max_user_token_number; ++i)
    if (token_translations[i] != undeftoken->number)
      {
        symbol_number t = token_translations[i];
        xref_start (out, symbols[t]->tag);
        xref_wrap (out, 65);
        xref_append (" (%d)", i);
        for (int k = rhs.start[t]; k < rhs.start[t + 1]; ++k)
          {
            xref_wrap (out, 65);
            xref_append (" %d", rhs.list[k]);
          }
        xref_finish (out);
      }
  fputs ("\n\n", out);

  fprintf (out, "%s\n\n", _("Nonterminals, with rules where they appear"));
  for (symbol_number i = ntokens; i < nsyms; ++i)
    {
      int left_count = lhs.start[i + 1] - lhs.start[i];
      int right_count = rhs.start[i + 1] - rhs.start[i];
      xref_start (out, symbols[i]->tag);
      xref_append (" (%d)", i);
      xref_wrap (out, 0);
      if (0 < left_count)
        {
          xref_wrap (out, 65);
          xref_append ("%s", _(" on left:"));
          for (int k = lhs.start[i]; k < lhs.start[i + 1]; ++k)
            {
              xref_wrap (out, 65);
              xref_append (" %d", lhs.list[k]);
            }
        }
      if (0 < right_count)
        {
          if (0 < left_count)
            xref_append (",");
          xref_wrap (out, 65);
          xref_append ("%s", _(" on right:"));
          for (int k = rhs.start[i]; k < rhs.start[i + 1]; ++k)
            {
              xref_wrap (out, 65);
              xref_append (" %d", rhs.list[k]);
            }
        }
      xref_finish (out);
    }

  free (xref_buf);
  xref_buf = nullptr;
  xref_size = xref_len = 0;
  symbol_rules_free (&lhs);
  symbol_rules_free (&rhs);
}

/*-------------.
| The states.  |
`-------------*/

// The rule that item I belongs to, found at its end item.
static rule *
item_rule (item_number const *ip)
{
  while (*ip >= 0)
    ++ip;
  return &rules[item_number_as_rule_number (*ip)];
}

// The index of R among the reductions of S, searched from *CURSOR on:
// items come in ascending order and so do reductions, so a state's items
// find their reductions in one pass.
static int
reduction_index (state const *s, rule const *r, int *cursor)
{
  reductions const *reds = s->reductions;
  while (*cursor < reds->num && reds->rules[*cursor]->number < r->number)
    ++*cursor;
  if (*cursor < reds->num && reds->rules[*cursor] == r)
    return *cursor;
  return state_reduction_find (s, r);
}

static void
print_core (FILE *out, state const *s)
{
  item_number const *sitems = s->items;
  size_t snritems = s->nitems;
  if (report_flag & report_itemsets)
    {
      closure (sitems, snritems);
      sitems = itemset;
      snritems = nitemset;
    }
  if (!snritems)
    return;

  fputc ('\n', out);
  symbol const *previous_lhs = nullptr;
  int cursor = 0;
  for (size_t i = 0; i < snritems; ++i)
    {
      item_number const *sp1 = ritem + sitems[i];
      rule const *r = item_rule (sp1);
      rule_lhs_print (r, previous_lhs, out);
      previous_lhs = r->lhs;
      for (item_number const *sp = r->rhs; sp < sp1; ++sp)
        fprintf (out, " %s", symbols[*sp]->tag);
      fputs (" .", out);
      if (*r->rhs < 0)
        fputs (" %empty", out);
      else
        for (item_number const *sp = sp1; *sp >= 0; ++sp)
          fprintf (out, " %s", symbols[*sp]->tag);

      // The lookaheads of a reduction item, as state_rule_lookahead_tokens_print
      // writes them, but found without a search per item.
      if (report_flag & report_lookahead_tokens && *sp1 < 0
          && s->reductions->lookahead_tokens)
        {
          int j = reduction_index (s, r, &cursor);
          if (0 <= j)
            {
              char const *sep = "";
              fputs ("  [", out);
              bitset_iterator iter;
              bitset_bindex k;
              BITSET_FOR_EACH (iter, s->reductions->lookahead_tokens[j], k, 0)
                {
                  fprintf (out, "%s%s", sep, symbols[k]->tag);
                  sep = ", ";
                }
              fputc (']', out);
            }
        }
      fputc ('\n', out);
    }
}

// The shifts (TOKENS) or the gotos of S.
static void
print_transitions (state const *s, FILE *out, bool tokens)
{
  transitions const *trans = s->transitions;
  size_t width = 0;
  for (int i = 0; i < trans->num; ++i)
    {
      state const *target = trans->states[i];
      if (target && (target->accessing_symbol < ntokens) == tokens)
        width = std::max (width, strlen (symbols[target->accessing_symbol]->tag));
    }
  if (!width)
    return;

  fputc ('\n', out);
  width += 2;
  for (int i = 0; i < trans->num; ++i)
    {
      state const *target = trans->states[i];
      if (target && (target->accessing_symbol < ntokens) == tokens)
        {
          char const *tag = symbols[target->accessing_symbol]->tag;
          fprintf (out, "    %s", tag);
          for (size_t j = strlen (tag); j < width; ++j)
            fputc (' ', out);
          if (tokens)
            fprintf (out, _("shift, and go to state %d\n"), target->number);
          else
            fprintf (out, _("go to state %d\n"), target->number);
        }
    }
}

static void
print_errs (FILE *out, state const *s)
{
  errs const *errp = s->errs;
  size_t width = 0;
  for (int i = 0; i < errp->num; ++i)
    if (errp->symbols[i])
      width = std::max (width, strlen (errp->symbols[i]->tag));
  if (!width)
    return;

  fputc ('\n', out);
  width += 2;
  for (int i = 0; i < errp->num; ++i)
    if (errp->symbols[i])
      {
        char const *tag = errp->symbols[i]->tag;
        fprintf (out, "    %s", tag);
        for (size_t j = strlen (tag); j < width; ++j)
          fputc (' ', out);
        fputs (_("error (nonassociative)\n"), out);
      }
}

static void
print_reduction (FILE *out, size_t width, char const *lookahead,
                 rule const *r, bool enabled)
{
  fprintf (out, "    %s", lookahead);
  for (size_t j = strlen (lookahead); j < width; ++j)
    fputc (' ', out);
  if (!enabled)
    fputc ('[', out);
  if (r->number)
    fprintf (out, _("reduce using rule %d (%s)"), r->number, r->lhs->tag);
  else
    fputs (_("accept"), out);
  if (!enabled)
    fputc (']', out);
  fputc ('\n', out);
}

// Read once per report: the check below runs for every state.
static char *default_reduction_kind;

static void
print_reductions (FILE *out, state const *s)
{
  reductions const *reds = s->reductions;
  if (!reds->num)
    return;

  rule const *default_rule = default_reduction_rule (s);
  no_reduce_set_fill (s, no_reduce_set);
  size_t nlines;
  reduction_line const *line
    = reduction_lines (s, no_reduce_set, default_rule, &nlines);

  char const *default_name = _("$default");
  size_t width = default_rule ? strlen (default_name) : 0;
  for (size_t i = 0; i < nlines; ++i)
    width = std::max (width, strlen (symbols[line[i].token]->tag));
  if (!width)
    return;

  fputc ('\n', out);
  width += 2;
  for (size_t i = 0; i < nlines; ++i)
    print_reduction (out, width, symbols[line[i].token]->tag, line[i].r,
                     line[i].enabled);

  if (default_rule)
    {
      // The tables make a default reduction only where the variable allows.
      aver (STREQ (default_reduction_kind, "most")
            || (STREQ (default_reduction_kind, "consistent")
                && bitset_empty_p (no_reduce_set) && !nlines)
            || (reds->num == 1 && reds->rules[0]->number == 0));
      print_reduction (out, width, default_name, default_rule, true);
    }
}

static void
print_state (FILE *out, state const *s)
{
  fputs ("\n\n", out);
  fprintf (out, _("State %d"), s->number);
  fputc ('\n', out);
  print_core (out, s);
  print_transitions (s, out, true);
  print_errs (out, s);
  print_reductions (out, s);
  print_transitions (s, out, false);
  if (report_flag & report_solved_conflicts && s->solved_conflicts)
    {
      fputc ('\n', out);
      fputs (s->solved_conflicts, out);
    }
}

void
print_results (void)
{
  FILE *out = output_file_open (spec_verbose_file);

  reduce_output (out);
  grammar_rules_partial_print (out,
                               _("Rules useless in parser due to conflicts"),
                               rule_useless_in_parser_p);
  conflicts_output (out);
  print_grammar (out);

  if (report_flag & report_itemsets)
    new_closure (nritems);
  no_reduce_set = bitset_create (ntokens, BITSET_ATTR_FIXED);
  default_reduction_kind = muscle_percent_define_get ("lr.default-reduction");
  for (state_number i = 0; i < nstates; ++i)
    print_state (out, states[i]);
  free (default_reduction_kind);
  default_reduction_kind = nullptr;
  reduction_lines_free ();
  bitset_free (no_reduce_set);
  no_reduce_set = nullptr;
  if (report_flag & report_itemsets)
    free_closure ();

  xfclose (out);
}
