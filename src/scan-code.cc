// Action-code translator: escapes user code for m4 and, in actions,
// rewrites $$, $N, $name, @... into g4_ macro calls after resolving named
// references.  Owns the translation store and the candidate table.
#include "scan-code.hh"

#include "system.hh"

#include <climits>

#include "complain.hh"
#include "muscle-tab.hh"
#include "named-ref.hh"
#include "obstack.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "symlist.hh"
#include "symtab.hh"

const code_props code_props_none = {};

int max_left_semantic_context = 0;

void
code_props_none_init (code_props *self)
{
  *self = code_props_none;
}

void
code_props_plain_init (code_props *self, const char *code, location code_loc)
{
  *self = code_props_none;
  self->kind = CODE_PROPS_PLAIN;
  self->code = code;
  self->location = code_loc;
}

void
code_props_symbol_action_init (code_props *self, const char *code,
                               location code_loc)
{
  *self = code_props_none;
  self->kind = CODE_PROPS_SYMBOL_ACTION;
  self->code = code;
  self->location = code_loc;
}

void
code_props_rule_action_init (code_props *self, const char *code,
                             location code_loc, symbol_list *rule,
                             named_ref *name, bool is_predicate)
{
  *self = code_props_none;
  self->kind = CODE_PROPS_RULE_ACTION;
  self->code = code;
  self->location = code_loc;
  self->rule = rule;
  self->named_ref = name;
  self->is_predicate = is_predicate;
}

// Translation contexts.
enum
{
  INITIAL = 0,
  SC_ACTION_COMMENT = 1,
  SC_ACTION_LINE_COMMENT = 2,
  SC_ACTION_STRING = 3,
  SC_ACTION_CHAR = 4,
  SC_RULE_ACTION = 5,
  SC_SYMBOL_ACTION = 6
};

static struct obstack obstack_for_string;
static bool obstack_ready;
static char *code_last_string;

// Where the text being translated is, so that diagnostics point inside
// the code: the_location spans the last match, cursor follows it.
static location the_location;
static location *loc = &the_location;
static boundary cursor;

// A value reference without type was seen in a grammar without %union
// and tags; an explicit type after that is an error.
static bool untyped_var_seen;

// The fields written after an unbracketed named reference (".b" in
// "$a.b"), copied after the macro call.
static const char *ref_tail_fields;

static void
advance (const char *text, size_t n)
{
  location_compute (loc, &cursor, text, n);
}

// Append TEXT escaped for m4.
static void
grow_escaped (const char *text, size_t n)
{
  muscle_obstack_escape_mem (&obstack_for_string, text, n);
}

/*--------------------------------.
| Named-reference resolution.     |
`--------------------------------*/

// Results of parse_ref besides right-hand-side indices.
static const long LHS_REF = INT_MIN + 1;
static const long INVALID_REF = INT_MIN;

// One symbol or bracketed name of the rule that the reference may mean.
struct variant
{
  unsigned symbol_index;   // 0 for the left-hand side
  uniqstr id;              // the matching name
  location loc;            // where that name is in the rule
  named_ref *hidden_by;    // the bracketed name that hides a symbol's tag
  unsigned err;            // VARIANT_ bits; 0 when valid
  unsigned rank;           // 2 * symbol_index, plus 1 for a bracketed name
};

enum
{
  VARIANT_HIDDEN = 1 << 0,
  VARIANT_BAD_BRACKETING = 1 << 1,
  VARIANT_NOT_VISIBLE_FROM_MIDRULE = 1 << 2
};

static variant *variant_table;
static unsigned variant_table_size;
static unsigned variant_count;

static void
variant_table_grow (void)
{
  ++variant_count;
  if (variant_count > variant_table_size)
    {
      while (variant_count > variant_table_size)
        variant_table_size = 2 * variant_table_size + 3;
      variant_table = static_cast<variant *> (
        xnrealloc (variant_table, variant_table_size, sizeof *variant_table));
    }
}

static void
variant_table_free (void)
{
  free (variant_table);
  variant_table = nullptr;
  variant_table_size = variant_count = 0;
}

static bool
is_dot_or_dash (char ch)
{
  return ch == '.' || ch == '-';
}

static bool
contains_dot_or_dash (const char *p)
{
  return strpbrk (p, ".-");
}

// When PREFIX is an initial part of [BEGIN, END) (or all of it), the
// position just after it; else null.
static const char *
find_prefix_end (const char *prefix, const char *begin, const char *end)
{
  const char *ptr = begin;
  for (; *prefix && ptr != end; ++prefix, ++ptr)
    if (*prefix != *ptr)
      return nullptr;
  return *prefix ? nullptr : ptr;
}

static variant *
variant_add (uniqstr id, location id_loc, unsigned symbol_index,
             const char *cp, const char *cp_end, bool explicit_bracketing)
{
  const char *prefix_end = find_prefix_end (id, cp, cp_end);
  if (prefix_end
      && (prefix_end == cp_end
          || (!explicit_bracketing && is_dot_or_dash (*prefix_end))))
    {
      variant_table_grow ();
      variant *r = &variant_table[variant_count - 1];
      r->symbol_index = symbol_index;
      r->id = id;
      r->loc = id_loc;
      r->hidden_by = nullptr;
      r->err = 0;
      return r;
    }
  return nullptr;
}

static const char *
get_at_spec (unsigned symbol_index)
{
  static char at_buf[20];
  if (symbol_index == 0)
    strcpy (at_buf, "$$");
  else
    snprintf (at_buf, sizeof at_buf, "$%u", symbol_index);
  return at_buf;
}

static void
show_sub_message (warnings warning, const char *cp, bool explicit_bracketing,
                  int midrule_rhs_index, char dollar_or_at, unsigned *indent,
                  const variant *var)
{
  const char *at_spec = get_at_spec (var->symbol_index);
  if (var->err == 0)
    {
      complain_indent (&var->loc, warning | silent, indent,
                       _("refers to: %c%s at %s"), dollar_or_at, var->id,
                       at_spec);
      return;
    }

  struct obstack msg;
  obstack_init (&msg);
  const char *tail = explicit_bracketing ? "" : cp + strlen (var->id);
  const char *id = var->hidden_by ? var->hidden_by->id : var->id;
  location id_loc = var->hidden_by ? var->hidden_by->loc : var->loc;

  obstack_printf (&msg, _("possibly meant: %c"), dollar_or_at);
  obstack_printf (&msg, contains_dot_or_dash (id) ? "[%s]" : "%s", id);
  obstack_printf (&msg, "%s", tail);
  if (var->hidden_by)
    {
      obstack_printf (&msg, _(", hiding %c"), dollar_or_at);
      obstack_printf (&msg, contains_dot_or_dash (var->id) ? "[%s]" : "%s",
                      var->id);
      obstack_printf (&msg, "%s", tail);
    }
  obstack_printf (&msg, _(" at %s"), at_spec);
  if (var->err & VARIANT_NOT_VISIBLE_FROM_MIDRULE)
    obstack_printf (&msg,
                    _(", cannot be accessed from mid-rule action at $%d"),
                    midrule_rhs_index);
  obstack_1grow (&msg, '\0');
  complain_indent (&id_loc, warning | silent, indent, "%s",
                   static_cast<char *> (obstack_finish (&msg)));
  obstack_free (&msg, nullptr);
}

static void
show_sub_messages (warnings warning, const char *cp, bool explicit_bracketing,
                   int midrule_rhs_index, char dollar_or_at, unsigned indent)
{
  for (unsigned i = 0; i < variant_count; ++i)
    show_sub_message (warning, cp, explicit_bracketing, midrule_rhs_index,
                      dollar_or_at, &indent, &variant_table[i]);
}

/*------------------------------------------------------------------.
| The rule that the action being translated sees, indexed once per  |
| translation: its nodes by position, and its symbol tags and       |
| bracketed names by length and hash, so that a reference costs     |
| about its own length however long the rule is.                    |
`------------------------------------------------------------------*/

struct rule_name
{
  uniqstr id;
  size_t len;
  uint64_t hash;
  unsigned rank;           // as in variant
  location loc;
  named_ref *hidden_by;    // for a symbol's tag: the node's bracketed name
};

// Rules are translated once the chain is complete, and the chain is not
// changed before code_scanner_free, which drops the index.
static symbol_list *indexed_rule;   // null: nothing indexed yet
static symbol_list **indexed_nodes;
static size_t indexed_nodes_count;
static size_t indexed_nodes_size;
static rule_name *indexed_names;
static size_t indexed_names_count;
static size_t indexed_names_size;

static const uint64_t hash_start = 14695981039346656037ULL;

static inline uint64_t
hash_step (uint64_t h, char c)
{
  return (h ^ static_cast<unsigned char> (c)) * 1099511628211ULL;
}

static int
rule_name_cmp (const void *a, const void *b)
{
  const rule_name *x = static_cast<const rule_name *> (a);
  const rule_name *y = static_cast<const rule_name *> (b);
  if (x->len != y->len)
    return x->len < y->len ? -1 : 1;
  if (x->hash != y->hash)
    return x->hash < y->hash ? -1 : 1;
  return x->rank < y->rank ? -1 : x->rank > y->rank;
}

static void
rule_name_add (uniqstr id, location loc, unsigned rank, named_ref *hidden_by)
{
  if (indexed_names_count == indexed_names_size)
    indexed_names = static_cast<rule_name *> (
      x2nrealloc (indexed_names, &indexed_names_size, sizeof *indexed_names));
  rule_name *r = &indexed_names[indexed_names_count++];
  r->id = id;
  r->len = strlen (id);
  r->hash = hash_start;
  for (const char *p = id; *p; ++p)
    r->hash = hash_step (r->hash, *p);
  r->rank = rank;
  r->loc = loc;
  r->hidden_by = hidden_by;
}

// The nodes of RULE are indexed at once; its names only when a named
// reference needs them, and only for a rule too long to search directly.
static bool indexed_names_ready;
static size_t const direct_search_limit = 32;

static void
rule_index_build (symbol_list *rule)
{
  if (indexed_rule == rule)
    return;
  indexed_rule = rule;
  indexed_nodes_count = indexed_names_count = 0;
  indexed_names_ready = false;
  for (symbol_list *l = rule; !symbol_list_null (l); l = l->next)
    {
      if (indexed_nodes_count == indexed_nodes_size)
        indexed_nodes = static_cast<symbol_list **> (
          x2nrealloc (indexed_nodes, &indexed_nodes_size,
                      sizeof *indexed_nodes));
      indexed_nodes[indexed_nodes_count++] = l;
    }
}

static void
rule_index_names (void)
{
  if (indexed_names_ready)
    return;
  indexed_names_ready = true;
  for (unsigned i = 0; i < indexed_nodes_count; ++i)
    {
      symbol_list *l = indexed_nodes[i];
      if (l->content_type != SYMLIST_SYMBOL)
        continue;
      rule_name_add (l->content.sym->tag, symbol_list_sym_loc (l), 2 * i,
                     l->named_ref);
      if (l->named_ref)
        rule_name_add (l->named_ref->id, l->named_ref->loc, 2 * i + 1,
                       nullptr);
    }
  qsort (indexed_names, indexed_names_count, sizeof *indexed_names,
         rule_name_cmp);
}

static void
rule_index_free (void)
{
  free (indexed_nodes);
  free (indexed_names);
  indexed_nodes = nullptr;
  indexed_names = nullptr;
  indexed_rule = nullptr;
  indexed_nodes_count = indexed_nodes_size = 0;
  indexed_names_count = indexed_names_size = 0;
}

// Add a candidate for every name of the indexed rule that is the LEN
// bytes at NAME (of hash H), the reference text running to CP_END.
static void
rule_index_lookup (const char *name, size_t len, uint64_t h,
                   const char *cp_end, bool explicit_bracketing)
{
  size_t lo = 0;
  size_t hi = indexed_names_count;
  while (lo < hi)
    {
      size_t mid = (lo + hi) / 2;
      const rule_name *r = &indexed_names[mid];
      if (r->len < len || (r->len == len && r->hash < h))
        lo = mid + 1;
      else
        hi = mid;
    }
  for (; lo < indexed_names_count && indexed_names[lo].len == len
         && indexed_names[lo].hash == h;
       ++lo)
    {
      const rule_name *r = &indexed_names[lo];
      if (variant *var = variant_add (r->id, r->loc, r->rank / 2, name,
                                      cp_end, explicit_bracketing))
        {
          var->hidden_by = r->hidden_by;
          var->rank = r->rank;
        }
    }
}

static int
variant_cmp (const void *a, const void *b)
{
  unsigned x = static_cast<const variant *> (a)->rank;
  unsigned y = static_cast<const variant *> (b)->rank;
  return x < y ? -1 : x > y;
}

// What the reference CP (the text after "$" or "@" and the tag) means in
// RULE, of which the action sees RULE_LENGTH symbols: LHS_REF, a symbol
// index, or INVALID_REF after a diagnostic.  TEXT is the whole reference
// at TEXT_LOC, for messages.
static long
parse_ref (const char *cp, symbol_list *rule, int rule_length,
           int midrule_rhs_index, const char *text, location text_loc,
           char dollar_or_at)
{
  if (*cp == '$')
    return LHS_REF;

  if (('0' <= *cp && *cp <= '9')
      || (*cp == '-' && '0' <= cp[1] && cp[1] <= '9'))
    {
      errno = 0;
      long num = strtol (cp, nullptr, 10);
      if (errno != ERANGE && rule_length - 2147483646L <= num
          && num <= rule_length)
        return num;
      complain (&text_loc, complaint, _("integer out of range: %s"),
                quote (text));
      return INVALID_REF;
    }

  bool explicit_bracketing = *cp == '[';
  const char *name;
  const char *cp_end;
  if (explicit_bracketing)
    {
      name = cp + 1;
      cp_end = strchr (name, ']');
      aver (cp_end);
    }
  else
    {
      name = cp;
      cp_end = cp + strlen (cp);
      ref_tail_fields = strpbrk (cp, ".-");
    }

  // Every symbol tag or bracketed name that equals the reference, or,
  // unbracketed, a part of it up to a "." or "-"; in rule order.
  variant_count = 0;
  rule_index_build (rule);
  if (indexed_nodes_count <= direct_search_limit)
    // Every name in rule order, which is already the order of ranks.
    for (unsigned i = 0; i < indexed_nodes_count; ++i)
      {
        symbol_list *l = indexed_nodes[i];
        if (l->content_type != SYMLIST_SYMBOL)
          continue;
        if (variant *var = variant_add (l->content.sym->tag,
                                        symbol_list_sym_loc (l), i, name,
                                        cp_end, explicit_bracketing))
          {
            var->hidden_by = l->named_ref;
            var->rank = 2 * i;
          }
        if (l->named_ref)
          if (variant *var = variant_add (l->named_ref->id, l->named_ref->loc,
                                          i, name, cp_end,
                                          explicit_bracketing))
            var->rank = 2 * i + 1;
      }
  else
    {
      rule_index_names ();
      uint64_t h = hash_start;
      for (const char *q = name;; ++q)
        {
          bool at_end = q == cp_end;
          if (q != name
              && (at_end || (!explicit_bracketing && is_dot_or_dash (*q))))
            rule_index_lookup (name, q - name, h, cp_end,
                               explicit_bracketing);
          if (at_end)
            break;
          h = hash_step (h, *q);
        }
      if (variant_count)
        qsort (variant_table, variant_count, sizeof *variant_table,
               variant_cmp);
    }

  unsigned valid_variants = 0;
  const variant *valid_variant = nullptr;
  for (unsigned i = 0; i < variant_count; ++i)
    {
      variant *var = &variant_table[i];
      unsigned idx = var->symbol_index;
      if (midrule_rhs_index
          && (idx == 0 || static_cast<int> (idx) > midrule_rhs_index))
        var->err |= VARIANT_NOT_VISIBLE_FROM_MIDRULE;
      if (!explicit_bracketing && contains_dot_or_dash (var->id))
        var->err |= VARIANT_BAD_BRACKETING;
      if (var->hidden_by)
        var->err |= VARIANT_HIDDEN;
      if (!var->err)
        {
          valid_variant = var;
          ++valid_variants;
        }
    }

  unsigned indent = 0;
  if (valid_variants == 0)
    {
      int len = static_cast<int> (
        (ref_tail_fields && !explicit_bracketing ? ref_tail_fields : cp_end)
        - name);
      complain_indent (&text_loc, complaint, &indent,
                       _("invalid reference: %s"), quote (text));
      indent += 4;
      if (len == 0)
        {
          location sym_loc = text_loc;
          sym_loc.start.column += 1;
          sym_loc.end = sym_loc.start;
          complain_indent (&sym_loc, complaint, &indent,
                           _("syntax error after '%c', expecting integer, "
                             "letter, '_', '[', or '$'"),
                           dollar_or_at);
        }
      else if (midrule_rhs_index)
        complain_indent (&rule->location, complaint, &indent,
                         _("symbol not found in production before $%d: "
                           "%.*s"),
                         midrule_rhs_index, len, name);
      else
        complain_indent (&rule->location, complaint, &indent,
                         _("symbol not found in production: %.*s"), len,
                         name);
      if (variant_count > 0)
        show_sub_messages (complaint, name, explicit_bracketing,
                           midrule_rhs_index, dollar_or_at, indent);
      return INVALID_REF;
    }

  if (valid_variants == 1)
    {
      if (variant_count > 1)
        {
          complain_indent (&text_loc, Wother, &indent,
                           _("misleading reference: %s"), quote (text));
          show_sub_messages (Wother, name, explicit_bracketing,
                             midrule_rhs_index, dollar_or_at, indent + 4);
        }
      unsigned idx = valid_variant->symbol_index;
      return static_cast<int> (idx) == midrule_rhs_index ? LHS_REF
                                                        : static_cast<long> (idx);
    }

  complain_indent (&text_loc, complaint, &indent,
                   _("ambiguous reference: %s"), quote (text));
  show_sub_messages (complaint, name, explicit_bracketing, midrule_rhs_index,
                     dollar_or_at, indent + 4);
  return INVALID_REF;
}

/*---------------------------.
| Translating references.    |
`---------------------------*/

// The explicit "<tag>" at CP, TAG_LEN bytes with its brackets (0 when
// none): *TYPE_NAME becomes a new copy of its contents.  Returns the
// text after it.
static const char *
fetch_type_name (const char *cp, size_t tag_len, char **type_name,
                 location dollar_loc)
{
  if (tag_len)
    {
      *type_name = xmemdup0 (cp + 1, tag_len - 2);
      if (untyped_var_seen)
        complain (&dollar_loc, complaint,
                  _("explicit type given in untyped grammar"));
      tag_seen = true;
    }
  return cp + tag_len;
}

// TYPE for the g4_ macros: the escaped type name between double
// brackets, or "[]" when there is none.
static void
grow_type (const char *type_name)
{
  if (type_name && *type_name)
    {
      obstack_grow (&obstack_for_string, "[[", 2);
      grow_escaped (type_name, strlen (type_name));
      obstack_grow (&obstack_for_string, "]]", 2);
    }
  else
    obstack_grow (&obstack_for_string, "[]", 2);
}

static void
grow_int (long v)
{
  char buf[24];
  char *p = muscle_decimal (buf + sizeof buf, v);
  obstack_grow (&obstack_for_string, p, buf + sizeof buf - p);
}

// "LENGTH, N", the arguments that place a right-hand-side reference; by
// hand rather than through printf, since every reference has them.
static void
grow_rhs_position (int length, long n)
{
  grow_int (length);
  obstack_grow (&obstack_for_string, ", ", 2);
  grow_int (static_cast<int> (n));
}

// The rule whose symbols an action of RULE sees, and how many of them.
static symbol_list *
effective_rule (symbol_list *rule, int *length)
{
  if (rule->attrs->midrule_parent_rule)
    {
      *length = rule->attrs->midrule_parent_rhs_index - 1;
      return rule->attrs->midrule_parent_rule;
    }
  rule_index_build (rule);
  *length = static_cast<int> (indexed_nodes_count) - 1;
  return rule;
}

// Node N (1 <= N <= its length) of the rule EFFECTIVE_RULE returned.
static symbol_list *
effective_rule_node (symbol_list *rule, long n)
{
  rule_index_build (rule);
  return static_cast<size_t> (n) < indexed_nodes_count ? indexed_nodes[n]
                                                       : nullptr;
}

static void
handle_action_dollar (code_props *self, const char *text, size_t tag_len,
                      location dollar_loc)
{
  symbol_list *rule = self->rule;
  int length;
  symbol_list *effective = effective_rule (rule, &length);
  char *explicit_type = nullptr;
  const char *cp = fetch_type_name (text + 1, tag_len, &explicit_type,
                                    dollar_loc);
  const char *type_name = explicit_type;
  long n = parse_ref (cp, effective, length,
                      rule->attrs->midrule_parent_rhs_index,
                      text, dollar_loc, '$');
  if (n == INVALID_REF)
    {
      free (explicit_type);
      return;
    }

  if (n == LHS_REF)
    {
      if (!type_name)
        type_name = symbol_list_n_type_name_get (rule, dollar_loc, 0);
      if (!type_name)
        {
          if (union_seen || tag_seen)
            {
              if (rule->attrs->midrule_parent_rule)
                complain (&dollar_loc, complaint,
                          _("$$ for the midrule at $%d of %s"
                            " has no declared type"),
                          rule->attrs->midrule_parent_rhs_index,
                          quote (effective->content.sym->tag));
              else
                complain (&dollar_loc, complaint,
                          _("$$ of %s has no declared type"),
                          quote (rule->content.sym->tag));
            }
          else
            untyped_var_seen = true;
        }
      obstack_grow (&obstack_for_string, "]g4_lhs_value(", 14);
      grow_type (type_name);
      obstack_grow (&obstack_for_string, ")[", 2);
      rule->attrs->action_props.is_value_used = true;
      self->is_value_used = true;
    }
  else
    {
      if (max_left_semantic_context < 1 - n)
        max_left_semantic_context = static_cast<int> (1 - n);
      symbol_list *node = n > 0 ? effective_rule_node (effective, n) : nullptr;
      if (!type_name && n > 0)
        type_name = node && node->content_type == SYMLIST_SYMBOL
          ? node->content.sym->type_name
          : symbol_list_n_type_name_get (effective, dollar_loc,
                                         static_cast<int> (n));
      if (!type_name)
        {
          if (union_seen || tag_seen)
            complain (&dollar_loc, complaint,
                      _("$%s of %s has no declared type"), cp,
                      quote (effective->content.sym->tag));
          else
            untyped_var_seen = true;
        }
      obstack_grow (&obstack_for_string, "]g4_rhs_value(", 14);
      grow_rhs_position (length, n);
      obstack_grow (&obstack_for_string, ", ", 2);
      grow_type (type_name);
      obstack_grow (&obstack_for_string, ")[", 2);
      if (node)
        node->is_value_used = true;
    }
  free (explicit_type);
}

static void
handle_action_at (code_props *self, const char *text, location at_loc)
{
  symbol_list *rule = self->rule;
  muscle_percent_define_ensure ("locations", at_loc, true);
  int length;
  symbol_list *effective = effective_rule (rule, &length);
  long n = parse_ref (text + 1, effective, length,
                      rule->attrs->midrule_parent_rhs_index, text, at_loc,
                      '@');
  if (n == INVALID_REF)
    return;
  if (n == LHS_REF)
    obstack_grow (&obstack_for_string, "]g4_lhs_location[", 17);
  else
    {
      obstack_grow (&obstack_for_string, "]g4_rhs_location(", 17);
      grow_rhs_position (length, n);
      obstack_grow (&obstack_for_string, ")[", 2);
    }
}

static void
handle_symbol_action_dollar (code_props *self, const char *text,
                             size_t tag_len, location dollar_loc)
{
  char *type_name = nullptr;
  fetch_type_name (text + 1, tag_len, &type_name, dollar_loc);
  obstack_grow (&obstack_for_string, "]g4_dollar_dollar(", 18);
  grow_type (type_name);
  obstack_grow (&obstack_for_string, ")[", 2);
  self->is_value_used = true;
  free (type_name);
}

/*------------------------------.
| Recognising references.       |
`------------------------------*/

static bool
is_name_start (char c)
{
  return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || c == '.'
         || c == '_';
}

static bool
is_name_char (char c)
{
  return is_name_start (c) || ('0' <= c && c <= '9') || c == '-';
}

static size_t
name_length (const char *p)
{
  if (!is_name_start (*p))
    return 0;
  size_t i = 1;
  while (is_name_char (p[i]))
    ++i;
  return i;
}

// Length of what may follow "$" and its tag, or "@": "$", a number, a
// name or a bracketed name (only "$" in symbol actions).  0 for none.
static size_t
ref_rest_length (const char *p, bool rule_action)
{
  if (*p == '$')
    return 1;
  if (!rule_action)
    return 0;
  size_t i = *p == '-' ? 1 : 0;
  if ('0' <= p[i] && p[i] <= '9')
    {
      while ('0' <= p[i] && p[i] <= '9')
        ++i;
      return i;
    }
  if (*p == '[')
    {
      size_t n = name_length (p + 1);
      return n && p[1 + n] == ']' ? n + 2 : 0;
    }
  return name_length (p);
}

// What the last scan for the end of a "<tag>" found: where it started,
// where it stopped, and the last "<tag>" end followed by a valid
// reference (null when none).  A later "$<" before the stop can only end
// its tag at the same places, so a failed scan is not repeated: a line
// of "$<$<$<..." stays linear.
static const char *tag_scan_begin;
static const char *tag_scan_stop;
static const char *tag_scan_last;

// Length of the reference at P (a "$" or "@"), 0 when it starts none;
// *TAG_LEN gets the length of its "<tag>" (0 when it has none).  The
// longest reference wins: a ">" after "-" may end the tag or belong to
// it.
static size_t
ref_length (const char *p, bool rule_action, size_t *tag_len)
{
  *tag_len = 0;
  size_t best = 0;
  if (size_t rest = ref_rest_length (p + 1, rule_action))
    best = 1 + rest;
  if (p[0] != '$' || p[1] != '<')
    return best;
  if (tag_scan_stop && tag_scan_begin < p && p + 2 <= tag_scan_stop
      && (!tag_scan_last || tag_scan_last < p + 3))
    return best;
  const char *last = nullptr;
  size_t j = 2;
  for (; p[j] && p[j] != '\n'; ++j)
    {
      if (p[j] != '>')
        continue;
      bool arrow = j > 2 && p[j - 1] == '-';
      if (j > 2)
        if (size_t rest = ref_rest_length (p + j + 1, rule_action))
          {
            last = p + j;
            if (j + 1 + rest > best)
              {
                best = j + 1 + rest;
                *tag_len = j;
              }
          }
      if (!arrow)
        break;
    }
  tag_scan_begin = p;
  tag_scan_stop = p + j;
  tag_scan_last = last;
  return best;
}

// Translate one "$" or "@" at P; returns the number of bytes consumed.
static size_t
translate_reference (code_props *self, const char *p, int sc_context)
{
  bool rule_action = sc_context == SC_RULE_ACTION;
  aver (!rule_action || self->rule);
  size_t tag_len;
  size_t n = ref_length (p, rule_action, &tag_len);
  if (!n)
    {
      advance (p, 1);
      complain (loc, Wother, _("stray '%s'"), *p == '$' ? "$" : "@");
      grow_escaped (p, 1);
      return 1;
    }
  advance (p, n);
  location ref_loc = *loc;
  char *text = xmemdup0 (p, n);
  ref_tail_fields = nullptr;
  if (!rule_action)
    {
      if (*p == '$')
        handle_symbol_action_dollar (self, text, tag_len, ref_loc);
      else
        {
          obstack_grow (&obstack_for_string, "]g4_at_dollar[", 14);
          muscle_percent_define_ensure ("locations", ref_loc, true);
        }
    }
  else if (*p == '$')
    handle_action_dollar (self, text, tag_len, ref_loc);
  else
    handle_action_at (self, text, ref_loc);
  if (ref_tail_fields)
    obstack_grow (&obstack_for_string, ref_tail_fields,
                  strlen (ref_tail_fields));
  ref_tail_fields = nullptr;
  free (text);
  return n;
}

/*------------------.
| The translator.   |
`------------------*/

// Length of (backslash newline)* at P.
static size_t
splice_length (const char *p)
{
  size_t i = 0;
  while (p[i] == '\\' && p[i + 1] == '\n')
    i += 2;
  return i;
}

// Copy the match [P, P + N) escaped, advancing the location.
static void
copy_match (const char *p, size_t n)
{
  advance (p, n);
  grow_escaped (p, n);
}

// Scan SELF->code in SC_CONTEXT and finish its translation.
static char *
code_lex (code_props *self, int sc_context)
{
  aver (sc_context == INITIAL || sc_context == SC_RULE_ACTION
        || sc_context == SC_SYMBOL_ACTION);
  const char *p = self->code;

  if (sc_context == INITIAL)
    // Plain code has no references and no diagnostics: escaping is all.
    grow_escaped (p, strlen (p));
  else
    {
      int sc = sc_context;
      while (*p)
        {
          size_t n;
          switch (sc)
            {
            case SC_ACTION_STRING:
            case SC_ACTION_CHAR:
              if (*p == (sc == SC_ACTION_STRING ? '"' : '\''))
                {
                  copy_match (p, 1);
                  p += 1;
                  sc = sc_context;
                  continue;
                }
              if (*p == '\\')
                n = p[1] ? 2 : 1;
              else
                for (n = 1; p[n] && p[n] != '"' && p[n] != '\'' && p[n] != '\\';
                     ++n)
                  continue;
              break;

            case SC_ACTION_COMMENT:
              if (p[0] == '*' && p[1] == '/')
                {
                  copy_match (p, 2);
                  p += 2;
                  sc = sc_context;
                  continue;
                }
              for (n = 1; p[n] && p[n] != '*'; ++n)
                continue;
              break;

            case SC_ACTION_LINE_COMMENT:
              if (*p == '\n')
                {
                  copy_match (p, 1);
                  p += 1;
                  sc = sc_context;
                  continue;
                }
              if (p[0] == '\\' && p[1] == '\n')
                n = 2;
              else
                for (n = 1; p[n] && p[n] != '\n' && p[n] != '\\'; ++n)
                  continue;
              break;

            default:
              if (*p == '$' || *p == '@')
                {
                  p += translate_reference (self, p, sc_context);
                  continue;
                }
              if (*p == '\'' || *p == '"')
                {
                  copy_match (p, 1);
                  sc = *p == '"' ? SC_ACTION_STRING : SC_ACTION_CHAR;
                  p += 1;
                  continue;
                }
              if (*p == '/')
                {
                  size_t s = splice_length (p + 1);
                  if (p[1 + s] == '*' || p[1 + s] == '/')
                    {
                      sc = p[1 + s] == '*' ? SC_ACTION_COMMENT
                                           : SC_ACTION_LINE_COMMENT;
                      copy_match (p, 2 + s);
                      p += 2 + s;
                      continue;
                    }
                }
              for (n = 1; p[n] && p[n] != '$' && p[n] != '@' && p[n] != '\''
                          && p[n] != '"' && p[n] != '/';
                   ++n)
                continue;
              break;
            }
          copy_match (p, n);
          p += n;
        }
    }

  obstack_1grow (&obstack_for_string, '\0');
  code_last_string = static_cast<char *> (obstack_finish (&obstack_for_string));
  return code_last_string;
}

static const char *
translate_action (code_props *self, int sc_context)
{
  if (!obstack_ready)
    {
      obstack_init (&obstack_for_string);
      obstack_ready = true;
    }
  the_location.start = the_location.end = self->location.start;
  cursor = self->location.start;
  tag_scan_begin = tag_scan_stop = tag_scan_last = nullptr;
  // The rule index stays: the actions of one rule and of its mid-rule
  // actions come one after the other, and rebuilding it for each of them
  // made a rule with many mid-rule actions quadratic.
  return code_lex (self, sc_context);
}

void
code_props_translate_code (code_props *self)
{
  switch (self->kind)
    {
    case CODE_PROPS_NONE:
      break;
    case CODE_PROPS_PLAIN:
      self->code = translate_action (self, INITIAL);
      break;
    case CODE_PROPS_SYMBOL_ACTION:
      self->code = translate_action (self, SC_SYMBOL_ACTION);
      break;
    case CODE_PROPS_RULE_ACTION:
      self->code = translate_action (self, SC_RULE_ACTION);
      break;
    }
}

void
code_scanner_last_string_free (void)
{
  if (obstack_ready && code_last_string)
    obstack_free (&obstack_for_string, code_last_string);
  code_last_string = nullptr;
}

void
code_scanner_free (void)
{
  if (obstack_ready)
    obstack_free (&obstack_for_string, nullptr);
  obstack_ready = false;
  code_last_string = nullptr;
  variant_table_free ();
  rule_index_free ();
  untyped_var_seen = false;
}
