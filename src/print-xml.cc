// The XML report of the grammar and the automaton, and the XML output
// helpers it shares with the grammar, state and conflict modules: indented
// lines, and the three reusable buffers that hold escaped copies of texts.
#include "print-xml.hh"

#include "config.h"

#include "bitset.hh"
#include "closure.hh"
#include "files.hh"
#include "gram.hh"
#include "print.hh"
#include "reduce.hh"
#include "state.hh"
#include "symtab.hh"
#include "system.hh"
#include "tables.hh"

// Writes the report top-down, the grammar first and then the states in number order, each with its
// items, transitions, errors, reductions and solved conflicts. Symbol tags and other free text
// pass through an escape buffer on their way into a format string, so an escaped result must be
// printed before the same buffer is used again. print_xml sets up the closure storage and
// no_reduce_set that the state printers rely on, and releases them, together with the escape
// buffers, once the last state is written.
struct escape_buf
{
  char *ptr;     // null until first used
  size_t size;   // capacity of ptr
};

// Three buffers, so that up to three escaped texts can share one line;
// they live until the end of the run.
static escape_buf escape_bufs[3];

// A zero or negative LEVEL writes nothing, since the loop body never runs.
void
xml_indent (FILE *out, int level)
{
  for (int i = 0; i < level; i++)
    fputs ("  ", out);
}

void
xml_puts (FILE *out, int level, char const *s)
{
  xml_indent (out, level);
  fputs (s, out);
  fputc ('\n', out);
}

// The arguments go out exactly as given, so callers escape text first. Two xml_escape calls in one
// argument list would share buffer 0 and print the same text twice; xml_escape_n with distinct
// indexes avoids that.
void
xml_printf (FILE *out, int level, char const *fmt, ...)
{
  va_list args;
  xml_indent (out, level);
  va_start (args, fmt);
  vfprintf (out, fmt, args);
  va_end (args);
  fputc ('\n', out);
}

// Escape STR into BUF.  Six bytes per input byte always suffice, the
// longest replacement being "&quot;".
static char const *
xml_escape_string (escape_buf *buf, char const *str)
{
  size_t len = strlen (str);
  // Rejecting such lengths here keeps len * 6 + 1 below from wrapping round to a small size.
  if (SIZE_MAX / 6 <= len)
    xalloc_die ();
  size_t max_expansion = len * 6 + 1;
  // True when the capacity is less than max_expansion. For "a<b", len is 3 and 19 bytes are
  // needed: a capacity of 18 grows, 19 is kept. An empty string needs 1 byte, so even it gets a
  // buffer on first use and the result is not null.
  if (buf->size <= max_expansion - 1)
    {
      // Storing the needed size first makes the growth start from it instead of from the old
      // capacity, so one call is enough for any length.
      buf->size = max_expansion;
      buf->ptr = static_cast<char *> (x2realloc (buf->ptr, &buf->size));
    }
  char *p = buf->ptr;
  // stpcpy returns the address of the terminating null, which the next byte then overwrites.
  // Apostrophes need no replacement because the attributes written here are delimited by double
  // quotes.
  for (; *str; str++)
    switch (*str)
      {
      case '"': p = stpcpy (p, "&quot;"); break;
      case '&': p = stpcpy (p, "&amp;"); break;
      case '<': p = stpcpy (p, "&lt;"); break;
      case '>': p = stpcpy (p, "&gt;"); break;
      default: *p++ = *str; break;
      }
  *p = '\0';
  return buf->ptr;
}

char const *
xml_escape_n (int n, char const *str)
{
  aver (0 <= n && n < static_cast<int> (ARRAY_CARDINALITY (escape_bufs)));
  return xml_escape_string (escape_bufs + n, str);
}

char const *
xml_escape (char const *str)
{
  return xml_escape_n (0, str);
}

/*-----------------.
| The XML report.  |
`-----------------*/

// The tokens on which the state being written shifts or has an explicit
// error; exists while print_xml runs.
static bitset no_reduce_set;

// Expands the kernel items of S into the global itemset and nitemset, which the next call
// overwrites. new_closure must have been called before.
static void
print_core (FILE *out, int level, state const *s)
{
  closure (s->items, s->nitems);
  if (!nitemset)
    {
      xml_puts (out, level, "<itemset/>");
      return;
    }

  xml_puts (out, level, "<itemset>");
  reductions const *reds = s->reductions;
  int cursor = 0;
  for (size_t i = 0; i < nitemset; ++i)
    {
      item_number const *sp1 = ritem + itemset[i];
      item_number const *sp = sp1;
      // A right-hand side in ritem ends with a negative entry that encodes its rule, so scanning
      // forward from any item finds the rule. The distance back to r->rhs is the dot's position:
      // with three symbols and the dot before the last, point is 2.
      while (*sp >= 0)
        ++sp;
      rule const *r = &rules[item_number_as_rule_number (*sp)];
      int point = int (sp1 - r->rhs);

      // Items and reductions both ascend, so one cursor finds every
      // reduction item's reduction without a search per item.
      int j = -1;
      // Only an item with its dot at the end can reduce, and only a state with lookahead sets has
      // tokens to list. Everything else keeps j at -1 and gets the short form.
      if (*sp1 < 0 && reds->lookahead_tokens)
        {
          while (cursor < reds->num && reds->rules[cursor]->number < r->number)
            ++cursor;
          // With reductions by rules 2, 5 and 9, items completing 5 and then 9 move the cursor to
          // 1 and then to 2. The search is the fallback when the cursor does not land on this very
          // rule.
          j = cursor < reds->num && reds->rules[cursor] == r
                ? cursor
                : state_reduction_find (s, r);
        }
      if (0 <= j)
        {
          xml_printf (out, level + 1, "<item rule-number=\"%d\" point=\"%d\">",
                      r->number, point);
          xml_puts (out, level + 2, "<lookaheads>");
          bitset_iterator iter;
          bitset_bindex k;
          BITSET_FOR_EACH (iter, reds->lookahead_tokens[j], k, 0)
            xml_printf (out, level + 3, "<symbol>%s</symbol>",
                        xml_escape (symbols[k]->tag));
          xml_puts (out, level + 2, "</lookaheads>");
          xml_puts (out, level + 1, "</item>");
        }
      else
        xml_printf (out, level + 1, "<item rule-number=\"%d\" point=\"%d\"/>",
                    r->number, point);
    }
  xml_puts (out, level, "</itemset>");
}

static void
print_transitions (state const *s, FILE *out, int level)
{
  transitions const *trans = s->transitions;
  // Entries of trans->states may be null and are skipped, so the live ones are counted first to
  // choose between the empty element and the full list.
  int n = 0;
  for (int i = 0; i < trans->num; ++i)
    if (trans->states[i])
      ++n;
  if (!n)
    {
      xml_puts (out, level, "<transitions/>");
      return;
    }

  xml_puts (out, level, "<transitions>");
  // The first pass writes the shifts, whose accessing symbols are numbered below ntokens, and the
  // second the gotos.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < trans->num; ++i)
      {
        state const *target = trans->states[i];
        if (target && (target->accessing_symbol < ntokens) == (pass == 0))
          xml_printf (out, level + 1,
                      "<transition type=\"%s\" symbol=\"%s\" state=\"%d\"/>",
                      pass == 0 ? "shift" : "goto",
                      xml_escape (symbols[target->accessing_symbol]->tag),
                      target->number);
      }
  xml_puts (out, level, "</transitions>");
}

static void
print_errs (FILE *out, int level, state const *s)
{
  errs const *errp = s->errs;
  bool any = false;
  for (int i = 0; i < errp->num; ++i)
    if (errp->symbols[i])
      any = true;
  if (!any)
    {
      xml_puts (out, level, "<errors/>");
      return;
    }

  xml_puts (out, level, "<errors>");
  for (int i = 0; i < errp->num; ++i)
    if (errp->symbols[i])
      xml_printf (out, level + 1, "<error symbol=\"%s\">nonassociative</error>",
                  xml_escape (errp->symbols[i]->tag));
  xml_puts (out, level, "</errors>");
}

static void
print_reduction (FILE *out, int level, char const *lookahead, rule const *r,
                 bool enabled)
{
  // Rule 0 is the accepting one and is written as "accept" instead of a number.
  if (r->number)
    xml_printf (out, level,
                "<reduction symbol=\"%s\" rule=\"%d\" enabled=\"%s\"/>",
                xml_escape (lookahead), r->number,
                enabled ? "true" : "false");
  else
    xml_printf (out, level,
                "<reduction symbol=\"%s\" rule=\"accept\" enabled=\"%s\"/>",
                xml_escape (lookahead), enabled ? "true" : "false");
}

static void
print_reductions (FILE *out, int level, state const *s)
{
  reductions const *reds = s->reductions;
  if (!reds->num)
    {
      xml_puts (out, level, "<reductions/>");
      return;
    }

  // Reads yydefact, so the tables must have been generated before the report.
  rule const *default_rule = default_reduction_rule (s);
  // Must be filled before reduction_lines, which marks a reduction disabled when its token is in
  // this set: a token that is both shifted and reduced on gives a line with enabled="false".
  no_reduce_set_fill (s, no_reduce_set);
  size_t nlines;
  // The array is reused by the next state's call and may be null when nlines is 0.
  reduction_line const *line
    = reduction_lines (s, no_reduce_set, default_rule, &nlines);
  if (!default_rule && !nlines)
    {
      xml_puts (out, level, "<reductions/>");
      return;
    }

  xml_puts (out, level, "<reductions>");
  for (size_t i = 0; i < nlines; ++i)
    print_reduction (out, level + 1, symbols[line[i].token]->tag, line[i].r,
                     line[i].enabled);
  if (default_rule)
    print_reduction (out, level + 1, "$default", default_rule, true);
  xml_puts (out, level, "</reductions>");
}

static void
print_state (FILE *out, int level, state const *s)
{
  fputc ('\n', out);
  xml_printf (out, level, "<state number=\"%d\">", s->number);
  print_core (out, level + 1, s);

  xml_puts (out, level + 1, "<actions>");
  print_transitions (s, out, level + 2);
  print_errs (out, level + 2, s);
  print_reductions (out, level + 2, s);
  xml_puts (out, level + 1, "</actions>");

  if (s->solved_conflicts_xml)
    {
      xml_puts (out, level + 1, "<solved-conflicts>");
      // Copied without escaping or indentation, so the string must already hold complete XML
      // lines.
      fputs (s->solved_conflicts_xml, out);
      xml_puts (out, level + 1, "</solved-conflicts>");
    }
  else
    xml_puts (out, level + 1, "<solved-conflicts/>");
  xml_puts (out, level, "</state>");
}

static void
print_grammar (FILE *out, int level)
{
  fputc ('\n', out);
  xml_puts (out, level, "<grammar>");
  grammar_rules_print_xml (out, level);

  xml_puts (out, level + 1, "<terminals>");
  // Goes by user token number, with the upper bound included, and skips numbers that translate to
  // undeftoken.
  for (int i = 0; i <= max_user_token_number; ++i)
    if (token_translations[i] != undeftoken->number)
      {
        symbol_number t = token_translations[i];
        symbol const *sym = symbols[t];
        // The line is built in pieces because prec and assoc are optional; xml_printf would end it
        // too early.
        xml_indent (out, level + 2);
        fprintf (out,
                 "<terminal symbol-number=\"%d\" token-number=\"%d\""
                 " name=\"%s\" usefulness=\"%s\"",
                 t, i, xml_escape (sym->tag),
                 reduce_token_unused_in_grammar (t) ? "unused-in-grammar"
                                                    : "useful");
        if (sym->prec)
          fprintf (out, " prec=\"%d\"", sym->prec);
        // The + 1 drops the first character of the associativity's name.
        if (sym->assoc != undef_assoc)
          fprintf (out, " assoc=\"%s\"", assoc_to_string (sym->assoc) + 1);
        fputs ("/>\n", out);
      }
  xml_puts (out, level + 1, "</terminals>");

  xml_puts (out, level + 1, "<nonterminals>");
  // Useless nonterminals are numbered from nsyms up. With ntokens 10, nsyms 15 and two useless
  // ones, the loop covers 10 to 16.
  for (symbol_number i = ntokens; i < nsyms + nuseless_nonterminals; ++i)
    xml_printf (out, level + 2,
                "<nonterminal symbol-number=\"%d\" name=\"%s\""
                " usefulness=\"%s\"/>",
                i, xml_escape (symbols[i]->tag),
                reduce_nonterminal_useless_in_grammar (i)
                  ? "useless-in-grammar"
                  : "useful");
  xml_puts (out, level + 1, "</nonterminals>");
  xml_puts (out, level, "</grammar>");
}

void
print_xml (void)
{
  FILE *out = output_file_open (spec_xml_file);

  fputs ("<?xml version=\"1.0\"?>\n\n", out);
  xml_printf (out, 0,
              "<gorsk-xml-report version=\"%s\" bug-report=\"%s\" url=\"%s\">",
              xml_escape_n (0, PACKAGE_VERSION),
              xml_escape_n (1, PACKAGE_BUGREPORT),
              xml_escape_n (2, PACKAGE_URL));
  fputc ('\n', out);
  xml_printf (out, 1, "<filename>%s</filename>", xml_escape (grammar_file));
  print_grammar (out, 1);

  // Both allocations must precede the first print_state: print_core needs the closure storage,
  // print_reductions the bitset.
  new_closure (nritems);
  no_reduce_set = bitset_create (ntokens, BITSET_ATTR_FIXED);
  fputc ('\n', out);
  xml_puts (out, 1, "<automaton>");
  for (state_number i = 0; i < nstates; ++i)
    print_state (out, 2, states[i]);
  xml_puts (out, 1, "</automaton>");
  // Frees the arrays that reduction_lines kept from state to state.
  reduction_lines_free ();
  bitset_free (no_reduce_set);
  no_reduce_set = nullptr;
  free_closure ();

  xml_puts (out, 0, "</gorsk-xml-report>");

  // Size is reset along with the pointer: a stale capacity would make a later xml_escape skip the
  // allocation and write through null.
  for (escape_buf &buf : escape_bufs)
    {
      free (buf.ptr);
      buf.ptr = nullptr;
      buf.size = 0;
    }
  xfclose (out);
}
