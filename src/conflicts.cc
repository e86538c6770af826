// Conflict resolution: shift/reduce conflicts that precedence and
// associativity decide are resolved in place (shifts disabled, lookahead
// tokens dropped, %nonassoc errors recorded) and described for the
// reports; the remaining conflicts are counted per state and checked
// against %expect and %expect-rr.
#include "conflicts.hh"

#include "complain.hh"
#include "getargs.hh"
#include "gram.hh"
#include "lalr.hh"
#include "obstack.hh"
#include "print-xml.hh"
#include "symtab.hh"
#include "system.hh"

// Per state, counted once resolution has settled it (it does not change
// afterwards): its shift/reduce conflicts, the tokens that several
// reductions claim, and on those tokens the reductions beyond the first.
// A state still has a conflict when it counts one of either kind.
struct conflict_counts
{
  int sr;
  int rr;
  int rr_extra;
};
static conflict_counts *counts;
// Per rule, whether it has a precedence level: read in every state,
// without going through the rule's record and its precedence symbol's.
static bool *rule_has_prec;
// Scratch sets of ntokens bits.
static bitset lookahead_set;
static bitset claimed_set;
static bitset twice_set;
// Own every state's solved_conflicts and solved_conflicts_xml.
static struct obstack solved_conflicts_obstack;
static struct obstack solved_conflicts_xml_obstack;
static bool conflicts_allocated;

enum conflict_resolution
{
  shift_resolution,
  reduce_resolution,
  left_resolution,
  right_resolution,
  nonassoc_resolution
};

// Record for the reports how the conflict between rule R and token TOKEN
// was resolved.
static void
log_resolution (const rule *r, symbol_number token,
                conflict_resolution resolution)
{
  const char *tag = symbols[token]->tag;
  const char *prec_tag = r->prec->tag;

  if (report_flag & report_solved_conflicts)
    {
      struct obstack *o = &solved_conflicts_obstack;
      switch (resolution)
        {
        case shift_resolution:
        case right_resolution:
          obstack_printf (o,
                          _("    Conflict between rule %d and token %s"
                            " resolved as shift"),
                          r->number, tag);
          break;
        case reduce_resolution:
        case left_resolution:
          obstack_printf (o,
                          _("    Conflict between rule %d and token %s"
                            " resolved as reduce"),
                          r->number, tag);
          break;
        case nonassoc_resolution:
          obstack_printf (o,
                          _("    Conflict between rule %d and token %s"
                            " resolved as an error"),
                          r->number, tag);
          break;
        }

      switch (resolution)
        {
        case shift_resolution:
          obstack_printf (o, " (%s < %s)", prec_tag, tag);
          break;
        case reduce_resolution:
          obstack_printf (o, " (%s < %s)", tag, prec_tag);
          break;
        case left_resolution:
          obstack_printf (o, " (%%left %s)", tag);
          break;
        case right_resolution:
          obstack_printf (o, " (%%right %s)", tag);
          break;
        case nonassoc_resolution:
          obstack_printf (o, " (%%nonassoc %s)", tag);
          break;
        }
      obstack_grow (o, ".\n", 2);
    }

  if (xml_flag)
    {
      struct obstack *o = &solved_conflicts_xml_obstack;
      const char *type = nullptr;
      switch (resolution)
        {
        case shift_resolution:
        case right_resolution:
          type = "shift";
          break;
        case reduce_resolution:
        case left_resolution:
          type = "reduce";
          break;
        case nonassoc_resolution:
          type = "error";
          break;
        }
      obstack_printf (o,
                      "        <resolution rule=\"%d\" symbol=\"%s\""
                      " type=\"%s\">",
                      r->number, xml_escape (tag), type);

      switch (resolution)
        {
        case shift_resolution:
          obstack_printf (o, "%s &lt; %s", xml_escape_n (0, prec_tag),
                          xml_escape_n (1, tag));
          break;
        case reduce_resolution:
          obstack_printf (o, "%s &lt; %s", xml_escape_n (0, tag),
                          xml_escape_n (1, prec_tag));
          break;
        case left_resolution:
          obstack_printf (o, "%%left %s", xml_escape (tag));
          break;
        case right_resolution:
          obstack_printf (o, "%%right %s", xml_escape (tag));
          break;
        case nonassoc_resolution:
          obstack_printf (o, "%%nonassoc %s", xml_escape (tag));
          break;
        }
      obstack_printf (o, "</resolution>\n");
    }
}

// The shift on TOKEN loses: drop it from the shifts still competing and
// disable the transition.
static void
flush_shift (state *s, symbol_number token)
{
  transitions *trans = s->transitions;
  bitset_reset (lookahead_set, token);
  for (int i = 0; i < trans->num; ++i)
    if (!TRANSITION_IS_DISABLED (trans, i)
        && TRANSITION_SYMBOL (trans, i) == token)
      TRANSITION_DISABLE (trans, i);
}

// The reduction loses on TOKEN.
static void
flush_reduce (bitset lookahead_tokens, symbol_number token)
{
  bitset_reset (lookahead_tokens, token);
}

// Resolve the conflicts between reduction RULENO of S and the shifts in
// lookahead_set by comparing precedences, then associativity.  Tokens
// that %nonassoc makes errors are appended to ERRORS.
static void
resolve_sr_conflict (state *s, int ruleno, symbol **errors, int *nerrs,
                     bitset candidates)
{
  reductions *reds = s->reductions;
  const rule *redrule = reds->rules[ruleno];
  symbol_number redsym = redrule->prec->number;
  int redprec = redrule->prec->prec;
  bitset lookahead_tokens = reds->lookahead_tokens[ruleno];

  // Resolving token i changes only bit i of the sets involved, so the
  // candidates can be listed up front.
  bitset_and (candidates, lookahead_tokens, lookahead_set);
  bitset_iterator iter;
  bitset_bindex i;
  BITSET_FOR_EACH (iter, candidates, i, 0)
    {
      symbol *tok = symbols[i];
      symbol_number t = (symbol_number) i;
      if (!tok->prec)
        continue;
      if (tok->prec < redprec)
        {
          register_precedence (redsym, t);
          log_resolution (redrule, t, reduce_resolution);
          flush_shift (s, t);
        }
      else if (tok->prec > redprec)
        {
          register_precedence (t, redsym);
          log_resolution (redrule, t, shift_resolution);
          flush_reduce (lookahead_tokens, t);
        }
      else
        switch (tok->assoc)
          {
          case undef_assoc:
            abort ();

          case precedence_assoc:
            // Same level, no associativity: the conflict stays.
            break;

          case right_assoc:
            register_assoc (t, redsym);
            log_resolution (redrule, t, right_resolution);
            flush_reduce (lookahead_tokens, t);
            break;

          case left_assoc:
            register_assoc (t, redsym);
            log_resolution (redrule, t, left_resolution);
            flush_shift (s, t);
            break;

          case non_assoc:
            register_assoc (t, redsym);
            log_resolution (redrule, t, nonassoc_resolution);
            flush_shift (s, t);
            flush_reduce (lookahead_tokens, t);
            errors[(*nerrs)++] = tok;
            break;
          }
    }
}

// The token shifts of S that are enabled, into SET.
static void
shifts_of (const state *s, bitset set)
{
  const transitions *trans = s->transitions;
  for (int i = 0; i < trans->num; ++i)
    {
      if (TRANSITION_IS_DISABLED (trans, i))
        continue;
      if (!TRANSITION_IS_SHIFT (trans, i))
        break;
      bitset_set (set, TRANSITION_SYMBOL (trans, i));
    }
}

// Resolve what precedence decides in S, store the texts, and count the
// conflicts that remain.
static void
set_conflicts (state *s, symbol **errors, bitset candidates)
{
  if (s->consistent)
    return;

  reductions *reds = s->reductions;
  int nerrs = 0;

  bitset_zero (lookahead_set);
  shifts_of (s, lookahead_set);

  for (int i = 0; i < reds->num; ++i)
    if (rule_has_prec[reds->rules[i] - rules]
        && !bitset_disjoint_p (reds->lookahead_tokens[i], lookahead_set))
      resolve_sr_conflict (s, i, errors, &nerrs, candidates);

  if (nerrs)
    state_errs_set (s, nerrs, errors);

  if (obstack_object_size (&solved_conflicts_obstack))
    {
      obstack_1grow (&solved_conflicts_obstack, '\0');
      s->solved_conflicts
        = static_cast<char *> (obstack_finish (&solved_conflicts_obstack));
    }
  if (obstack_object_size (&solved_conflicts_xml_obstack))
    {
      obstack_1grow (&solved_conflicts_xml_obstack, '\0');
      s->solved_conflicts_xml = static_cast<char *> (
        obstack_finish (&solved_conflicts_xml_obstack));
    }

  // lookahead_set now holds the shifts that survived: a reduction
  // conflicts when it meets them or an earlier reduction.  A token of a
  // reduction that an earlier one claimed is one reduction beyond the
  // first on it.
  bitset_zero (claimed_set);
  bitset_zero (twice_set);
  int rr_extra = 0;
  for (int i = 0; i < reds->num; ++i)
    {
      bitset la = reds->lookahead_tokens[i];
      if (!bitset_disjoint_p (la, claimed_set))
        {
          bitset_and (candidates, la, claimed_set);
          rr_extra += bitset_count (candidates);
          bitset_or (twice_set, twice_set, candidates);
        }
      bitset_or (claimed_set, claimed_set, la);
    }
  bitset_and (candidates, lookahead_set, claimed_set);
  counts[s->number] = { int (bitset_count (candidates)),
                        int (bitset_count (twice_set)), rr_extra };
}

void
conflicts_solve (void)
{
  symbol **errors = XNMALLOC (ntokens + 1, symbol *);
  bitset candidates = bitset_create (ntokens, BITSET_ATTR_FIXED);

  counts = XCALLOC (nstates, conflict_counts);
  lookahead_set = bitset_create (ntokens, BITSET_ATTR_FIXED);
  claimed_set = bitset_create (ntokens, BITSET_ATTR_FIXED);
  twice_set = bitset_create (ntokens, BITSET_ATTR_FIXED);
  obstack_init (&solved_conflicts_obstack);
  obstack_init (&solved_conflicts_xml_obstack);
  conflicts_allocated = true;
  rule_has_prec = XNMALLOC (nrules ? nrules : 1, bool);
  for (rule_number r = 0; r < nrules; ++r)
    rule_has_prec[r] = rules[r].prec && rules[r].prec->prec;

  for (state_number i = 0; i < nstates; ++i)
    {
      state_prefetch_ahead (i);
      set_conflicts (states[i], errors, candidates);
      if (!states[i]->errs)
        states[i]->errs = errs_new (0, errors);
    }

  bitset_free (candidates);
  free (errors);
  free (rule_has_prec);
  rule_has_prec = nullptr;
}

void
conflicts_remove_unreachable_states (void)
{
  state_number *old_to_new = XNMALLOC (nstates, state_number);
  state_number nstates_old = nstates;
  state_remove_unreachable_states (old_to_new);
  lalr_update_state_numbers (old_to_new, nstates_old);
  for (state_number i = 0; i < nstates_old; ++i)
    if (old_to_new[i] != nstates_old)
      counts[old_to_new[i]] = counts[i];
  free (old_to_new);
}

static int
count_sr_conflicts (void)
{
  int res = 0;
  for (state_number i = 0; i < nstates; ++i)
    res += counts[i].sr;
  return res;
}

// Per token claimed by two reductions or more: 1 with ONE_PER_TOKEN, else
// the number of reductions beyond the first.
static int
count_rr_conflicts (bool one_per_token)
{
  int res = 0;
  for (state_number i = 0; i < nstates; ++i)
    res += one_per_token ? counts[i].rr : counts[i].rr_extra;
  return res;
}

void
conflicts_output (FILE *out)
{
  bool printed = false;
  for (state_number i = 0; i < nstates; ++i)
    if (counts[i].sr || counts[i].rr)
      {
        int src = counts[i].sr;
        int rrc = counts[i].rr;
        fprintf (out, _("State %d "), i);
        if (src && rrc)
          fprintf (out,
                   _("conflicts: %d shift/reduce, %d reduce/reduce\n"),
                   src, rrc);
        else if (src)
          fprintf (out, _("conflicts: %d shift/reduce\n"), src);
        else if (rrc)
          fprintf (out, _("conflicts: %d reduce/reduce\n"), rrc);
        printed = true;
      }
  if (printed)
    fputs ("\n\n", out);
}

int
conflicts_total_count (void)
{
  return count_sr_conflicts () + count_rr_conflicts (false);
}

void
conflicts_print (void)
{
  if (!glr_parser && expected_rr_conflicts != -1)
    {
      complain (nullptr, Wother, _("%%expect-rr applies only to GLR parsers"));
      expected_rr_conflicts = -1;
    }

  // %expect alone also demands no reduce/reduce conflict, and %expect-rr
  // alone no shift/reduce conflict.
  {
    int total = count_sr_conflicts ();
    int expected = expected_sr_conflicts;
    if (expected == -1 && expected_rr_conflicts != -1)
      expected = 0;
    if (expected == -1)
      {
        if (total)
          complain (nullptr, Wconflicts_sr,
                    ngettext ("%d shift/reduce conflict",
                              "%d shift/reduce conflicts", total),
                    total);
      }
    else if (total != expected)
      complain (nullptr, complaint,
                _("shift/reduce conflicts: %d found, %d expected"), total,
                expected);
  }

  {
    int total = count_rr_conflicts (true);
    int expected = expected_rr_conflicts;
    if (expected == -1 && expected_sr_conflicts != -1)
      expected = 0;
    if (expected == -1)
      {
        if (total)
          complain (nullptr, Wconflicts_rr,
                    ngettext ("%d reduce/reduce conflict",
                              "%d reduce/reduce conflicts", total),
                    total);
      }
    else if (total != expected)
      complain (nullptr, complaint,
                _("reduce/reduce conflicts: %d found, %d expected"), total,
                expected);
  }
}

void
conflicts_free (void)
{
  if (!conflicts_allocated)
    return;
  free (counts);
  counts = nullptr;
  bitset_free (lookahead_set);
  bitset_free (claimed_set);
  bitset_free (twice_set);
  lookahead_set = claimed_set = twice_set = nullptr;
  obstack_free (&solved_conflicts_obstack, nullptr);
  obstack_free (&solved_conflicts_xml_obstack, nullptr);
  conflicts_allocated = false;
}
