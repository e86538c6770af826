// The rule builder and the reader.  The builder turns the grammar
// parser's calls into one chain of symbol_list nodes (mid-rule actions
// become rules of their own, inserted before their parent), records the
// %merge functions and checks each finished rule; the reader runs the
// parser and finishes the grammar: end token, start symbol, rule 0,
// packing and the translation of every action.
#include "reader.hh"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram-actions.hh"
#include "gram.hh"
#include "hash.hh"
#include "muscle-tab.hh"
#include "parse-gram.hh"
#include "quotearg.hh"
#include "scan-code.hh"
#include "scan-gram.hh"
#include "system.hh"
#include "uniqstr.hh"

merger_list *merge_functions = nullptr;
bool default_prec = true;
bool union_seen = false;
bool tag_seen = false;

symbol_list *grammar = nullptr;

// The last node of the chain.
static symbol_list *grammar_end = nullptr;
// The left-hand-side node of the rule being built.
static symbol_list *current_rule = nullptr;
// Where the next mid-rule rule of the current rule goes: after the end
// marker of the previous rule, then after each inserted mid-rule rule.
static symbol_list *previous_rule_end = nullptr;
static bool start_flag = false;
// The length of the current rule's right-hand side so far.
static int current_rule_length = 0;

/*-------------------.
| %merge functions.  |
`-------------------*/

// The list is searched by name once per %merge and walked to a number
// once per rule: with many merge functions both were quadratic, so the
// functions are also kept by name (hashed on the interned pointer, never
// walked, so addresses cannot reach the output) and by number.
struct merger_entry
{
  uniqstr name;
  int number;
};
static Hash_table *merger_by_name = nullptr;
static merger_list **merger_by_number = nullptr;   // [number - 1]
static size_t merger_count = 0;
static size_t merger_size = 0;
static merger_list **merger_tail = &merge_functions;

static size_t
merger_hasher (void const *entry, size_t n_buckets)
{
  uniqstr name = static_cast<merger_entry const *> (entry)->name;
  return reinterpret_cast<uintptr_t> (name) % n_buckets;
}

static bool
merger_comparator (void const *a, void const *b)
{
  return UNIQSTR_EQ (static_cast<merger_entry const *> (a)->name,
                     static_cast<merger_entry const *> (b)->name);
}

// The 1-based number of the %merge function NAME, added when new; 0 for
// a deterministic parser, which has no merge functions.
static int
get_merge_function (uniqstr name)
{
  if (!glr_parser)
    return 0;
  if (!merger_by_name)
    {
      merger_by_name = hash_initialize (257, nullptr, merger_hasher,
                                        merger_comparator, free);
      if (!merger_by_name)
        xalloc_die ();
    }
  merger_entry probe = { uniqstr_new (name), 0 };
  if (merger_entry *e
      = static_cast<merger_entry *> (hash_lookup (merger_by_name, &probe)))
    return e->number;

  merger_list *m = XMALLOC (merger_list);
  m->next = nullptr;
  m->name = probe.name;
  m->type = nullptr;
  m->type_declaration_location = empty_location;
  *merger_tail = m;
  merger_tail = &m->next;
  if (merger_count == merger_size)
    merger_by_number = static_cast<merger_list **> (
      x2nrealloc (merger_by_number, &merger_size, sizeof *merger_by_number));
  merger_by_number[merger_count++] = m;

  merger_entry *e = XMALLOC (merger_entry);
  e->name = probe.name;
  e->number = static_cast<int> (merger_count);
  if (!hash_insert (merger_by_name, e))
    xalloc_die ();
  return e->number;
}

void
record_merge_function_type (int merger, uniqstr type, location declaration_loc)
{
  if (merger <= 0)
    return;
  if (!type)
    type = uniqstr_new ("");

  assert (static_cast<size_t> (merger) <= merger_count);
  merger_list *merge_function = merger_by_number[merger - 1];

  if (merge_function->type && !UNIQSTR_EQ (merge_function->type, type))
    {
      unsigned indent = 0;
      complain_indent (&declaration_loc, complaint, &indent,
                       _("result type clash on merge function %s: "
                         "<%s> != <%s>"),
                       quote (merge_function->name), type,
                       merge_function->type);
      indent += 4;
      complain_indent (&merge_function->type_declaration_location, complaint,
                       &indent, _("previous declaration"));
    }
  merge_function->type = uniqstr_new (type);
  merge_function->type_declaration_location = declaration_loc;
}

void
free_merger_functions (void)
{
  merger_list *L0 = merge_functions;
  while (L0)
    {
      merger_list *L1 = L0->next;
      free (L0);
      L0 = L1;
    }
  merge_functions = nullptr;
  merger_tail = &merge_functions;
  if (merger_by_name)
    hash_free (merger_by_name);
  merger_by_name = nullptr;
  free (merger_by_number);
  merger_by_number = nullptr;
  merger_count = merger_size = 0;
}

/*---------------.
| Rule builder.  |
`---------------*/

static symbol_list *
grammar_node_append (symbol_list *p)
{
  if (grammar_end)
    grammar_end->next = p;
  else
    grammar = p;
  grammar_end = p;
  // End markers are not items.
  if (p->content.sym)
    ++nritems;
  return p;
}

static symbol_list *
grammar_symbol_append (symbol *sym, location loc)
{
  return grammar_node_append (symbol_list_sym_new (sym, loc));
}

static void
assign_named_ref (symbol_list *p, named_ref *name)
{
  symbol *sym = p->content.sym;
  if (name->id == sym->tag)
    {
      complain (&name->loc, Wother, _("duplicated symbol name for %s ignored"),
                quote (sym->tag));
      named_ref_free (name);
    }
  else
    p->named_ref = name;
}

void
grammar_start_symbol_set (symbol *sym, location loc)
{
  if (start_flag)
    complain (&loc, complaint, _("multiple %s declarations"), "%start");
  else
    {
      start_flag = true;
      startsymbol = sym;
      startsymbol_location = loc;
    }
}

void
grammar_current_rule_begin (symbol *lhs, location loc, named_ref *lhs_name)
{
  ++nrules;
  previous_rule_end = grammar_end;

  current_rule = grammar_node_append (symbol_list_rule_new (lhs, loc));
  current_rule_length = 0;
  // The caller keeps its record for further alternatives.
  if (lhs_name)
    assign_named_ref (current_rule, named_ref_copy (lhs_name));

  if (lhs->class_ == unknown_sym)
    {
      lhs->class_ = nterm_sym;
      lhs->number = nvars++;
    }
  else if (lhs->class_ == token_sym)
    complain (&loc, complaint, _("rule given for %s, which is a token"),
              lhs->tag);
}

static bool
rule_has_action (const symbol_list *r)
{
  return r->attrs->action_props.kind != CODE_PROPS_NONE;
}

// The pending action of the current rule is followed by more
// right-hand-side material: make it the action of a rule of its own for a
// new "$@N" nonterminal, insert that rule before the current one (after
// the previous mid-rule rules, so packing numbers them in order), and put
// the nonterminal in the current rule's right-hand side.
static void
grammar_midrule_action (void)
{
  code_props *action = &current_rule->attrs->action_props;
  location dummy_loc = action->location;
  symbol *dummy = dummy_symbol_get (dummy_loc);
  symbol_list *midrule = symbol_list_rule_new (dummy, dummy_loc);
  named_ref *action_name = action->named_ref;

  ++nrules;
  ++nritems;

  code_props_rule_action_init (&midrule->attrs->action_props, action->code,
                               action->location, midrule, nullptr,
                               action->is_predicate);
  code_props_none_init (action);

  if (previous_rule_end)
    previous_rule_end->next = midrule;
  else
    grammar = midrule;

  // The end marker of the mid-rule rule.
  midrule->next = symbol_list_sym_new (nullptr, dummy_loc);
  midrule->next->next = current_rule;
  previous_rule_end = midrule->next;

  // The action's bracketed name now names the mid-rule symbol.
  grammar_current_rule_symbol_append (dummy, dummy_loc, action_name);

  grammar_end->midrule = midrule;
  midrule->attrs->midrule_parent_rule = current_rule;
  midrule->attrs->midrule_parent_rhs_index = current_rule_length;
  midrule->attrs->midrule_parent_node = grammar_end;
}

void
grammar_current_rule_symbol_append (symbol *sym, location loc,
                                    named_ref *name)
{
  if (rule_has_action (current_rule))
    grammar_midrule_action ();
  symbol_list *p = grammar_symbol_append (sym, loc);
  // packgram stops a rule this long as "rule is too long".
  if (current_rule_length < INT_MAX)
    ++current_rule_length;
  if (name)
    assign_named_ref (p, name);
  if (sym->status == undeclared || sym->status == used)
    sym->status = needed;
}

void
grammar_current_rule_action_append (const char *action, location loc,
                                    named_ref *name, bool is_predicate)
{
  if (rule_has_action (current_rule))
    grammar_midrule_action ();
  // Translated once the grammar is complete, when symbols are numbered.
  code_props_rule_action_init (&current_rule->attrs->action_props, action, loc,
                               current_rule, name, is_predicate);
}

void
grammar_current_rule_prec_set (symbol *precsym, location loc)
{
  // Made a token first, so that a %prec on an undeclared identifier still
  // numbers it.
  symbol_class_set (precsym, token_sym, loc, false);
  rule_directives *a = symbol_list_directives_get (current_rule);
  if (a->ruleprec)
    duplicate_directive ("%prec", a->ruleprec_location, loc);
  else
    {
      a->ruleprec = precsym;
      a->ruleprec_location = loc;
    }
}

void
grammar_current_rule_empty_set (location loc)
{
  // The first %empty turns the empty-rule warnings on, unless the user
  // chose for that category.
  if (warning_is_unset (Wempty_rule))
    warning_argmatch ("empty-rule", 0, 0);
  rule_directives *a = symbol_list_directives_get (current_rule);
  if (a->percent_empty_loc.start.file)
    duplicate_directive ("%empty", a->percent_empty_loc, loc);
  else
    a->percent_empty_loc = loc;
}

void
grammar_current_rule_dprec_set (int dprec, location loc)
{
  if (!glr_parser)
    complain (&loc, Wother, _("%s affects only GLR parsers"), "%dprec");
  if (dprec <= 0)
    complain (&loc, complaint, _("%s must be followed by positive number"),
              "%dprec");
  else
    {
      rule_directives *a = symbol_list_directives_get (current_rule);
      if (a->dprec != 0)
        duplicate_directive ("%dprec", a->dprec_location, loc);
      else
        {
          a->dprec = dprec;
          a->dprec_location = loc;
        }
    }
}

void
grammar_current_rule_merge_set (uniqstr name, location loc)
{
  if (!glr_parser)
    complain (&loc, Wother, _("%s affects only GLR parsers"), "%merge");
  rule_directives *a = symbol_list_directives_get (current_rule);
  if (a->merger != 0)
    duplicate_directive ("%merge", a->merger_declaration_location, loc);
  else
    {
      a->merger = get_merge_function (name);
      a->merger_declaration_location = loc;
    }
}

void
grammar_current_rule_end (location loc)
{
  grammar_symbol_append (nullptr, grammar_end->location);
  current_rule->location = loc;
}

/*--------------.
| Rule checks.  |
`--------------*/

// Whether the value of node S ought to be used: it has a destructor, or
// it is a mid-rule symbol whose value is set or used (*MIDRULE_WARNING).
static bool
symbol_should_be_used (const symbol_list *s, bool *midrule_warning)
{
  if (symbol_code_props_get (s->content.sym, destructor)->code)
    return true;
  if (s->midrule && s->midrule->attrs->action_props.is_value_used)
    {
      *midrule_warning = true;
      return true;
    }
  if (s->attrs && s->attrs->midrule_parent_rule
      && s->attrs->midrule_parent_node->is_value_used)
    {
      *midrule_warning = true;
      return true;
    }
  return false;
}

void
grammar_rule_check (const symbol_list *r)
{
  const symbol_list *first_rhs = r->next;
  bool rhs_empty = symbol_list_null (first_rhs);

  // The default action $$ = $1 needs matching types.
  if (!rule_has_action (r))
    if (uniqstr lhs_type = r->content.sym->type_name)
      {
        if (!rhs_empty)
          {
            uniqstr rhs_type = first_rhs->content.sym->type_name;
            if (!rhs_type)
              rhs_type = uniqstr_new ("");
            if (!UNIQSTR_EQ (lhs_type, rhs_type))
              complain (&r->location, Wother,
                        _("type clash on default action: <%s> != <%s>"),
                        lhs_type, rhs_type);
          }
        else
          complain (&r->location, Wother,
                    _("empty rule for typed nonterminal, and no action"));
      }

  // Values that ought to be set or used; without an action the default
  // action uses $$ and $1.
  {
    int n = 0;
    for (const symbol_list *l = r; !symbol_list_null (l); l = l->next, ++n)
      {
        bool midrule_warning = false;
        // The left-hand side's value is the action's $$.
        bool used
          = n ? l->is_value_used : l->attrs->action_props.is_value_used;
        if (!used
            && symbol_should_be_used (l, &midrule_warning)
            && (rule_has_action (r) || n >= 2))
          {
            warnings w = midrule_warning ? Wmidrule_values : Wother;
            if (n)
              complain (&l->location, w, _("unused value: $%d"), n);
            else
              complain (&l->location, w, _("unset value: $$"));
          }
      }
  }

  rule_directives const *a = symbol_list_directives (r);
  if (a->percent_empty_loc.start.file && !rhs_empty)
    complain (&a->percent_empty_loc, complaint,
              _("%%empty on non-empty rule"));

  if (rhs_empty && !r->attrs->midrule_parent_rule
      && !a->percent_empty_loc.start.file)
    complain (&r->location, Wempty_rule, _("empty rule without %%empty"));

  if (a->ruleprec && a->ruleprec->tag[0] != '\'' && a->ruleprec->tag[0] != '"'
      && a->ruleprec->status != declared && !a->ruleprec->prec)
    complain (&r->location, Wother, _("token for %%prec is not defined: %s"),
              a->ruleprec->tag);
}

/*---------.
| Reader.  |
`---------*/

void
prepare_percent_define_front_end_variables (void)
{
  muscle_percent_define_default ("lr.keep-unreachable-state", "false");
  muscle_percent_define_default ("lr.type", "lalr");
  {
    char *lr_type = muscle_percent_define_get ("lr.type");
    muscle_percent_define_default ("lr.default-reduction",
                                   STREQ (lr_type, "canonical-lr")
                                     ? "accepting"
                                     : "most");
    free (lr_type);
  }

  static const char *const values[] = {
    "lr.type",              "lalr", "ielr",       "canonical-lr", nullptr,
    "lr.default-reduction", "most", "consistent", "accepting",    nullptr,
    nullptr};
  muscle_percent_define_check_values (values);
}

// The tokens as packed, for the "grammar" trace: the grammar dump shows
// only nonterminals and rules.
static void
tokens_dump (FILE *out)
{
  fputs ("Tokens\n------\n\n", out);
  fputs ("Value  Utok  Sprec  Sassoc  Tag\n", out);
  for (int i = 0; i < ntokens; ++i)
    {
      const symbol *s = symbols[i];
      fprintf (out, "%5d  %4d  %5d   %5d  %s", i, s->user_token_number,
               s->prec, s->assoc, s->tag);
      if (s->alias)
        fprintf (out, " %s", s->alias->tag);
      if (s->type_name)
        fprintf (out, " <%s>", s->type_name);
      fputc ('\n', out);
    }
  fputs ("\n\n", out);
}

/* Under "%define api.value.type union" the value type has a member per
   typed symbol, named after the symbol, so every typed symbol needs a
   name that can be one.  Mid-rule values are reached through their tags
   only and have none.  */
static void
check_value_type_union (void)
{
  if (!muscle_percent_define_ifdef ("api.value.type")
      || muscle_percent_define_get_kind ("api.value.type") != muscle_keyword)
    return;
  char *value = muscle_percent_define_get ("api.value.type");
  bool is_union = STREQ (value, "union");
  free (value);
  if (!is_union)
    return;
  for (int i = 0; i < nsyms; ++i)
    {
      symbol const *sym = symbols[i];
      if (sym->type_name && !symbol_is_dummy (sym) && !symbol_id_get (sym))
        complain (&sym->type_location, complaint,
                  _("%%define api.value.type union needs a name for symbol %s"),
                  sym->tag);
    }
}

void
check_and_convert_grammar (void)
{
  if (nrules == 0)
    complain (nullptr, fatal, _("no rules in the input grammar"));

  if (!endtoken)
    {
      endtoken = symbol_get ("$end", empty_location);
      endtoken->class_ = token_sym;
      endtoken->number = 0;
      endtoken->user_token_number = 0;
    }

  symbols_check_defined ();

  // The start symbol defaults to the left-hand side of the first rule
  // that is not a mid-rule action's.
  if (!start_flag)
    {
      symbol_list *node = grammar;
      while (node && symbol_is_dummy (node->content.sym))
        {
          for (node = node->next; node && node->content.sym;
               node = node->next)
            continue;
          if (node)
            node = node->next;
        }
      assert (node != NULL);
      grammar_start_symbol_set (node->content.sym, node->location);
    }

  // Rule 0: $accept: start $end.
  {
    symbol_list *p = symbol_list_rule_new (accept, empty_location);
    p->location = grammar->location;
    p->next = symbol_list_sym_new (startsymbol, empty_location);
    p->next->next = symbol_list_sym_new (endtoken, empty_location);
    p->next->next->next = symbol_list_sym_new (nullptr, empty_location);
    p->next->next->next->next = grammar;
    nrules += 1;
    nritems += 3;
    grammar = p;
  }

  assert (nsyms <= SYMBOL_NUMBER_MAXIMUM);
  assert (nsyms == ntokens + nvars);

  symbols_pack ();
  check_value_type_union ();

  // Every action, mid-rule ones included, now that the symbols have their
  // final numbers and types.
  for (symbol_list *sym = grammar; sym; sym = sym->next)
    if (sym->attrs)
      code_props_translate_code (&sym->attrs->action_props);

  packgram ();

  // The builder is left empty.
  symbol_list_free (grammar);
  grammar = nullptr;
  grammar_end = nullptr;
  current_rule = nullptr;
  previous_rule_end = nullptr;
  start_flag = false;

  if (trace_flag & trace_grammar)
    {
      grammar_dump (stderr, "Grammar");
      tokens_dump (stderr);
    }
}

void
reader_free (void)
{
  grammar_free ();
  gram_scanner_free ();
  code_scanner_free ();
  muscle_free ();
  uniqstrs_free ();
  quotearg_free ();
  cleanup_caret ();

  nsyms = 0;
  ntokens = 1;
  nvars = 0;
  nrules = 0;
  nritems = 0;
  max_user_token_number = 256;
  errtoken = undeftoken = endtoken = accept = startsymbol = nullptr;
  startsymbol_location = empty_location;
  default_prec = true;
  union_seen = tag_seen = false;
  expected_sr_conflicts = expected_rr_conflicts = -1;
}

void
reader_builtin_symbols_new (void)
{
  nsyms = 0;
  ntokens = 1;
  nvars = 0;
  max_user_token_number = 256;
  endtoken = startsymbol = nullptr;
  symbols_new ();

  accept = symbol_get ("$accept", empty_location);
  accept->class_ = nterm_sym;
  accept->number = nvars++;

  errtoken = symbol_get ("error", empty_location);
  errtoken->class_ = token_sym;
  errtoken->number = ntokens++;

  undeftoken = symbol_get ("$undefined", empty_location);
  undeftoken->class_ = token_sym;
  undeftoken->number = ntokens++;
}

/*---------------------------------------------------------------------.
| Reading a large grammar first touches tens of megabytes of heap: on   |
| 4 KB pages, a quarter of the reading went to page faults.  So before  |
| reading, the heap grows at once by a reserve in proportion to the     |
| grammar file, offered to the kernel for huge pages; its pages are     |
| still taken only when touched, 2 MB at a time where the kernel        |
| grants them.  Once read, the heap grows as it did before: the later   |
| stages' memory, on huge pages, cost more in the kernel's compaction   |
| than it saved in faults.  Small grammars are left alone: a reserve of |
| a few huge pages would be mostly untouched memory.                    |
`---------------------------------------------------------------------*/

// The C library's own growth step of the heap.
static int const heap_default_top_pad = 128 * 1024;

// Whether the reserve was made, so that reader_heap_release must follow.
static bool
reader_heap_reserve (FILE *in)
{
#if defined __GLIBC__ && defined MADV_HUGEPAGE
  size_t const huge_page = size_t (2) << 20;
  off_t const min_input = 256 * 1024;
  size_t const max_reserve = size_t (1) << 30;
  struct stat st;
  if (fstat (fileno (in), &st) != 0 || st.st_size < min_input)
    return false;
  // The reader takes about 18 bytes of heap for each byte of grammar,
  // and the huge pages marked start and end within the reserve.
  size_t const per_byte = 24;
  size_t reserve = size_t (st.st_size) < max_reserve / per_byte
                     ? size_t (st.st_size) * per_byte : max_reserve;
  if (!mallopt (M_TOP_PAD, int (reserve)))
    return false;
  // Blocks under the mapping threshold come from the top of the heap: a
  // few of them use up what is left there, and the heap grows by the
  // reserve.  Where it does not (the heap cannot grow), nothing is asked.
  char *start = static_cast<char *> (sbrk (0));
  void *probes[8];
  int nprobes = 0;
  while (nprobes < 8 && static_cast<char *> (sbrk (0)) == start)
    probes[nprobes++] = xmalloc (64 * 1024);
  char *end = static_cast<char *> (sbrk (0));
  while (nprobes)
    free (probes[--nprobes]);
  uintptr_t from = (uintptr_t (start) + huge_page - 1) & ~(huge_page - 1);
  uintptr_t to = uintptr_t (end) & ~(huge_page - 1);
  // Only a hint: without it the reserve is made of small pages.
  if (from < to)
    madvise (reinterpret_cast<void *> (from), to - from, MADV_HUGEPAGE);
  return true;
#else
  (void) in;
  return false;
#endif
}

// The heap back to its usual growth: what is left of the reserve goes
// when the top of the heap is next released.
static void
reader_heap_release (void)
{
#if defined __GLIBC__ && defined MADV_HUGEPAGE
  mallopt (M_TOP_PAD, heap_default_top_pad);
#endif
}

void
reader (void)
{
  // The builder starts empty even when an earlier reading in this process
  // stopped half-way (the fuzzing harness reads grammar after grammar);
  // its chain, if any, has been released by then.
  grammar = grammar_end = current_rule = previous_rule_end = nullptr;
  start_flag = false;
  current_rule_length = 0;

  reader_builtin_symbols_new ();

  gram_in = xfopen (grammar_file, "r");
  bool heap_reserved = reader_heap_reserve (gram_in);

  gram__flex_debug = trace_flag & trace_scan;
  gram_debug = trace_flag & trace_parse;

  gram_scanner_initialize ();
  gram_parse ();
  prepare_percent_define_front_end_variables ();

  if (complaint_status < status_complaint)
    check_and_convert_grammar ();

  xfclose (gram_in);
  if (heap_reserved)
    reader_heap_release ();
}
