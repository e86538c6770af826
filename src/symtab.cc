// Grammar symbols and semantic type tags: the symbols reached through
// their interned tags and the table of type tags, the declaration
// setters, the definedness checks, the packing into `symbols` and
// `token_translations`, and the precedence-use tracking that conflict
// resolution feeds.
#include "symtab.hh"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "complain.hh"
#include "hash.hh"
#include "system.hh"

symbol **symbols = nullptr;
int nsyms = 0;
int ntokens = 1;   // number 0 is kept for the end token
int nvars = 0;
symbol_number *token_translations = nullptr;
int max_user_token_number = 256;

symbol *errtoken = nullptr;
symbol *undeftoken = nullptr;
symbol *endtoken = nullptr;
symbol *accept = nullptr;
symbol *startsymbol = nullptr;
location startsymbol_location;

// A table of records keyed by their interned tag: the tag's address is
// the key, and the slots keep it next to the record, so that a lookup
// reads no record.  Open addressing, at most half full.  Its order is
// never seen: every walk that reaches the output is sorted by tag.
struct tag_slot
{
  uniqstr tag;       // null: the slot is free
  void *record;
};

struct tag_table
{
  tag_slot *slots;
  size_t mask;       // the number of slots, minus 1
  size_t count;
};

// The symbols themselves are found through their tag's user pointer
// (uniqstr_user_data): each interned string leads to the symbol of that
// name, one memory access where a table would take two or three.  This
// list, in the order of creation, serves the walks and the release; it
// keeps each symbol's key, since packing may change a tag.
struct symbol_record
{
  uniqstr key;
  symbol *sym;
};
static symbol_record *symbol_records = nullptr;
static size_t symbol_records_count = 0;
static size_t symbol_records_size = 0;

static tag_table semantic_type_table;

// The tags of <*> and <>, whose code every symbol may inherit: looked up
// for each symbol of each rule.
static uniqstr tag_any;
static uniqstr tag_none;

static size_t
tag_slot_index (tag_table const *t, uniqstr tag)
{
  // Fibonacci hashing of the address: its low bits are alignment.
  uint64_t h = static_cast<uint64_t> (reinterpret_cast<uintptr_t> (tag))
               * 0x9E3779B97F4A7C15ULL;
  return static_cast<size_t> (h >> 32) & t->mask;
}

static void
tag_table_init (tag_table *t)
{
  size_t const count = 1024;
  t->slots = static_cast<tag_slot *> (xcalloc (count, sizeof *t->slots));
  t->mask = count - 1;
  t->count = 0;
}

static tag_slot *
tag_table_slot (tag_table const *t, uniqstr tag)
{
  size_t i = tag_slot_index (t, tag);
  while (t->slots[i].tag && t->slots[i].tag != tag)
    i = (i + 1) & t->mask;
  return &t->slots[i];
}

static void *
tag_table_find (tag_table const *t, uniqstr tag)
{
  return tag_table_slot (t, tag)->record;
}

// Add RECORD, whose tag is not in T.
static void
tag_table_add (tag_table *t, uniqstr tag, void *record)
{
  if (2 * (t->count + 1) > t->mask + 1)
    {
      tag_table old = *t;
      size_t count = 2 * (old.mask + 1);
      if (count > SIZE_MAX / sizeof *t->slots)
        xalloc_die ();
      t->slots = static_cast<tag_slot *> (xcalloc (count, sizeof *t->slots));
      t->mask = count - 1;
      for (size_t i = 0; i <= old.mask; ++i)
        if (old.slots[i].tag)
          *tag_table_slot (t, old.slots[i].tag) = old.slots[i];
      free (old.slots);
    }
  tag_slot *slot = tag_table_slot (t, tag);
  slot->tag = tag;
  slot->record = record;
  ++t->count;
}

// The records of T, in no particular order, into BUFFER (T->count).
static void
tag_table_records (tag_table const *t, void **buffer)
{
  size_t n = 0;
  for (size_t i = 0; t->slots && i <= t->mask; ++i)
    if (t->slots[i].tag)
      buffer[n++] = t->slots[i].record;
}

// Release T and its records.
static void
tag_table_free (tag_table *t)
{
  for (size_t i = 0; t->slots && i <= t->mask; ++i)
    if (t->slots[i].tag)
      free (t->slots[i].record);
  free (t->slots);
  t->slots = nullptr;
  t->mask = t->count = 0;
}

// The cached arrays of the sorted walks; once symbols_sorted exists no
// symbol may be created, so the cache never goes stale.
static symbol **symbols_sorted = nullptr;
static semantic_type **semantic_types_sorted = nullptr;

static int dummy_count = 0;

static const char alphanum[] = "abcdefghijklmnopqrstuvwxyz"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                               "_"
                               "0123456789";

/*------------------------------.
| Records and the hash tables.  |
`------------------------------*/

static symbol *
symbol_new (uniqstr tag, location loc)
{
  symbol *res = XMALLOC (symbol);
  uniqstr_assert (tag);

  // A literal may contain anything; only identifiers are a Yacc concern.
  if (tag[0] != '\"' && tag[0] != '\'' && strchr (tag, '-'))
    complain (&loc, Wyacc, _("POSIX Yacc forbids dashes in symbol names: %s"),
              tag);

  res->tag = tag;
  res->location = loc;
  res->type_name = nullptr;
  res->type_location = empty_location;
  for (int i = 0; i < CODE_PROPS_SIZE; ++i)
    code_props_none_init (&res->props[i]);
  res->number = NUMBER_UNDEFINED;
  res->prec_location = empty_location;
  res->prec = 0;
  res->assoc = undef_assoc;
  res->user_token_number = -1;
  res->alias = nullptr;
  res->class_ = unknown_sym;
  res->status = undeclared;

  if (nsyms == SYMBOL_NUMBER_MAXIMUM)
    complain (nullptr, fatal, _("too many symbols in input grammar (limit is %d)"),
              SYMBOL_NUMBER_MAXIMUM);
  nsyms++;
  return res;
}

static semantic_type *
semantic_type_new (uniqstr tag, const location *loc)
{
  semantic_type *res = XMALLOC (semantic_type);
  uniqstr_assert (tag);
  res->tag = tag;
  res->location = loc ? *loc : empty_location;
  res->status = undeclared;
  for (int i = 0; i < CODE_PROPS_SIZE; ++i)
    code_props_none_init (&res->props[i]);
  return res;
}

// Forget the symbols: their names no longer lead to them.
static void
symbol_records_forget (void)
{
  for (size_t i = 0; i < symbol_records_count; ++i)
    *uniqstr_user_data (symbol_records[i].key) = nullptr;
  free (symbol_records);
  symbol_records = nullptr;
  symbol_records_count = symbol_records_size = 0;
}

void
symbols_new (void)
{
  // The names of the symbols of an earlier table, released by
  // symbols_free, lead nowhere any more.
  assert (!symbol_records_count);
  tag_table_init (&semantic_type_table);
  tag_any = uniqstr_new ("*");
  tag_none = uniqstr_new ("");
}

symbol *
symbol_from_uniqstr (uniqstr key, location loc)
{
  // Only an interned string has the user pointer.
  assert ((uniqstr_assert (key), true));
  void **user = uniqstr_user_data (key);
  symbol *entry = static_cast<symbol *> (*user);
  if (!entry)
    {
      assert (!symbols_sorted);
      entry = symbol_new (key, loc);
      *user = entry;
      if (symbol_records_count == symbol_records_size)
        symbol_records = static_cast<symbol_record *> (
          x2nrealloc (symbol_records, &symbol_records_size,
                      sizeof *symbol_records));
      symbol_records[symbol_records_count++] = { key, entry };
    }
  return entry;
}

symbol *
symbol_get (const char *key, location loc)
{
  return symbol_from_uniqstr (uniqstr_new (key), loc);
}

semantic_type *
semantic_type_from_uniqstr (uniqstr key, const location *loc)
{
  semantic_type *entry = static_cast<semantic_type *> (
    tag_table_find (&semantic_type_table, key));
  if (!entry)
    {
      entry = semantic_type_new (key, loc);
      tag_table_add (&semantic_type_table, key, entry);
    }
  return entry;
}

semantic_type *
semantic_type_get (const char *key, const location *loc)
{
  return semantic_type_from_uniqstr (uniqstr_new (key), loc);
}

symbol *
dummy_symbol_get (location loc)
{
  // "$@" and at most 10 digits.
  static char buf[256];
  snprintf (buf, sizeof buf, "$@%d", ++dummy_count);
  symbol *sym = symbol_get (buf, loc);
  sym->class_ = nterm_sym;
  sym->number = nvars++;
  return sym;
}

bool
symbol_is_dummy (const symbol *sym)
{
  return sym->tag[0] == '@' || (sym->tag[0] == '$' && sym->tag[1] == '@');
}

/*--------------------------.
| Redeclaration reporting.  |
`--------------------------*/

static void
symbol_redeclaration (const symbol *s, const char *what, location first,
                      location second)
{
  unsigned i = 0;
  complain_indent (&second, complaint, &i, _("%s redeclaration for %s"), what,
                   s->tag);
  i += 4;
  complain_indent (&first, complaint, &i, _("previous declaration"));
}

static void
semantic_type_redeclaration (const semantic_type *s, const char *what,
                             location first, location second)
{
  unsigned i = 0;
  complain_indent (&second, complaint, &i, _("%s redeclaration for <%s>"),
                   what, s->tag);
  i += 4;
  complain_indent (&first, complaint, &i, _("previous declaration"));
}

const char *
code_props_type_string (code_props_type kind)
{
  switch (kind)
    {
    case destructor:
      return "%destructor";
    case printer:
      return "%printer";
    }
  assert (0);
  return nullptr;
}

/*----------.
| Setters.  |
`----------*/

void
symbol_type_set (symbol *sym, uniqstr type_name, location loc)
{
  if (!type_name)
    return;
  if (sym->type_name)
    symbol_redeclaration (sym, "%type", sym->type_location, loc);
  else
    {
      uniqstr_assert (type_name);
      sym->type_name = type_name;
      sym->type_location = loc;
    }
}

void
symbol_code_props_set (symbol *sym, code_props_type kind,
                       const code_props *code)
{
  if (sym->props[kind].code)
    symbol_redeclaration (sym, code_props_type_string (kind),
                          sym->props[kind].location, code->location);
  else
    sym->props[kind] = *code;
}

void
semantic_type_code_props_set (semantic_type *type, code_props_type kind,
                              const code_props *code)
{
  if (type->props[kind].code)
    semantic_type_redeclaration (type, code_props_type_string (kind),
                                 type->props[kind].location, code->location);
  else
    type->props[kind] = *code;
}

void
symbol_precedence_set (symbol *sym, int prec, assoc a, location loc)
{
  if (a != undef_assoc)
    {
      if (sym->prec)
        symbol_redeclaration (sym, assoc_to_string (a), sym->prec_location,
                              loc);
      else
        {
          sym->prec = prec;
          sym->assoc = a;
          sym->prec_location = loc;
        }
    }
  // Only terminals have a precedence.
  symbol_class_set (sym, token_sym, loc, false);
}

void
symbol_class_set (symbol *sym, symbol_class c, location loc, bool declaring)
{
  bool warned = false;
  if (sym->class_ != unknown_sym && sym->class_ != c)
    {
      complain (&loc, complaint, _("symbol %s redefined"), sym->tag);
      warned = true;
    }

  if (c == nterm_sym && sym->class_ != nterm_sym)
    sym->number = nvars++;
  else if (c == token_sym && sym->number == NUMBER_UNDEFINED)
    sym->number = ntokens++;

  sym->class_ = c;

  if (declaring)
    {
      if (sym->status == declared && !warned)
        complain (&loc, Wother, _("symbol %s redeclared"), sym->tag);
      else
        sym->status = declared;
    }
}

// Token number NUM, once a token's own, is free now that the token took
// number 0: close the hole so tokens stay numbered 0 .. ntokens - 1 with
// only the gaps of string aliases, which symbols_pack expects.
static bool
token_number_release_processor (void *entry, void *data)
{
  symbol *s = static_cast<symbol *> (entry);
  symbol_number num = *static_cast<symbol_number *> (data);
  if (s->class_ == token_sym && s->number > num)
    s->number--;
  return true;
}

static void
token_number_release (symbol_number num)
{
  for (size_t i = 0; i < symbol_records_count; ++i)
    token_number_release_processor (symbol_records[i].sym, &num);
  ntokens--;
}

void
symbol_user_token_number_set (symbol *sym, int n, location loc)
{
  if (sym->class_ == nterm_sym)
    {
      // A nonterminal has no token number; taking number 0 would tear a
      // hole in the nonterminal numbering.
      complain (&loc, complaint,
                _("nonterminals cannot be given an explicit number"));
      return;
    }

  int *user_token_numberp
    = sym->user_token_number != USER_NUMBER_HAS_STRING_ALIAS
        ? &sym->user_token_number
        : &sym->alias->user_token_number;
  if (*user_token_numberp != -1 && *user_token_numberp != n)
    complain (&loc, complaint, _("redefining user token number of %s"),
              sym->tag);

  *user_token_numberp = n;
  if (n == 0)
    {
      // A second end token keeps its own number: the clash of the user
      // numbers is reported when the translations are built.
      if (endtoken && endtoken != sym && endtoken != sym->alias)
        return;
      endtoken = sym;
      if (sym->number > 0)
        token_number_release (sym->number);
      sym->number = 0;
      if (sym->alias)
        sym->alias->number = 0;
    }
}

void
symbol_make_alias (symbol *sym, symbol *str, location loc)
{
  if (str->alias)
    complain (&loc, Wother,
              _("symbol %s used more than once as a literal string"),
              str->tag);
  else if (sym->alias)
    complain (&loc, Wother, _("symbol %s given more than one literal string"),
              sym->tag);
  else if (sym->class_ == nterm_sym)
    // The string would share a nonterminal's number as a token.
    complain (&loc, complaint,
              _("nonterminals cannot be given a string alias"));
  else
    {
      // A user number given to the string before the pair was made is
      // not to be lost.
      if (sym->user_token_number == -1)
        sym->user_token_number = str->user_token_number;
      else if (str->user_token_number != -1
               && str->user_token_number != sym->user_token_number)
        complain (&loc, complaint, _("redefining user token number of %s"),
                  str->tag);
      str->class_ = token_sym;
      str->user_token_number = sym->user_token_number;
      sym->user_token_number = USER_NUMBER_HAS_STRING_ALIAS;
      str->alias = sym;
      sym->alias = str;
      // Of the two numbers, one becomes a gap that packing closes: the
      // string's, unless the string is the end token, which keeps 0.
      if (str->number == 0)
        sym->number = 0;
      else
        str->number = sym->number;
      symbol_type_set (str, sym->type_name, loc);
    }
}

/*----------.
| Queries.  |
`----------*/

// The code of KIND in force for SYM, or null when there is none.
static code_props *
symbol_code_props_find (symbol *sym, code_props_type kind)
{
  if (sym->props[kind].code)
    return &sym->props[kind];

  if (sym->type_name)
    {
      code_props *code
        = &semantic_type_from_uniqstr (sym->type_name, nullptr)->props[kind];
      if (code->code)
        return code;
    }

  // Built-in and unused mid-rule symbols do not inherit the defaults.
  if (sym->tag[0] != '$' && sym != errtoken)
    {
      code_props *code
        = &semantic_type_from_uniqstr (sym->type_name ? tag_any : tag_none,
                                       nullptr)->props[kind];
      if (code->code)
        return code;
    }
  return nullptr;
}

const code_props *
symbol_code_props_get (symbol *sym, code_props_type kind)
{
  const code_props *res = symbol_code_props_find (sym, kind);
  return res ? res : &code_props_none;
}

bool
is_identifier (uniqstr s)
{
  if (!s || !*s || !memchr (alphanum, *s, 53))
    return false;
  for (++s; *s; ++s)
    if (!strchr (alphanum, *s))
      return false;
  return true;
}

uniqstr
symbol_id_get (const symbol *sym)
{
  assert (sym->user_token_number != USER_NUMBER_HAS_STRING_ALIAS);
  if (sym->alias)
    sym = sym->alias;
  return is_identifier (sym->tag) ? sym->tag : nullptr;
}

void
symbol_print (const symbol *s, FILE *f)
{
  if (!s)
    {
      fputs ("<NULL>", f);
      return;
    }
  fputs (s->tag, f);
  if (s->type_name)
    fprintf (f, " %s { %s }", "type_name", s->type_name);
  if (s->props[destructor].code)
    fprintf (f, " %s { %s }", "destructor", s->props[destructor].code);
  if (s->props[printer].code)
    fprintf (f, " %s { %s }", "printer", s->props[printer].code);
}

/*---------------------------------------------------------------.
| The sorted walks: byte order of the tags, so that diagnostics |
| never depend on hashing.                                        |
`---------------------------------------------------------------*/

// A record with its tag beside it: sorting compares each tag a dozen
// times or more, and a comparison should not have to reach into the
// records, scattered over the heap, to find it.
struct tagged_record
{
  const char *tag;
  void *record;
};

static int
tagged_record_cmp (const void *a, const void *b)
{
  return strcmp (static_cast<const tagged_record *> (a)->tag,
                 static_cast<const tagged_record *> (b)->tag);
}

// Call PROCESSOR on every entry of TABLE in tag order (TAG_OF gives an
// entry's tag; tags are unique); *SORTED caches the sorted array of the
// table's entries at the first walk.
static void
symbols_do (Hash_processor processor, void *data, size_t count,
            void (*records) (void **), void ***sorted,
            const char *(*tag_of) (const void *))
{
  if (!*sorted)
    {
      *sorted = XNMALLOC (count ? count : 1, void *);
      records (*sorted);
      tagged_record *pairs = XNMALLOC (count ? count : 1, tagged_record);
      for (size_t i = 0; i < count; ++i)
        pairs[i] = { tag_of ((*sorted)[i]), (*sorted)[i] };
      qsort (pairs, count, sizeof *pairs, tagged_record_cmp);
      for (size_t i = 0; i < count; ++i)
        (*sorted)[i] = pairs[i].record;
      free (pairs);
    }
  for (size_t i = 0; i < count; ++i)
    processor ((*sorted)[i], data);
}

static void
symbols_walk (Hash_processor processor, void *data)
{
  symbols_do (processor, data, symbol_records_count,
              [] (void **buffer) {
                for (size_t i = 0; i < symbol_records_count; ++i)
                  buffer[i] = symbol_records[i].sym;
              },
              reinterpret_cast<void ***> (&symbols_sorted),
              [] (const void *sym) -> const char * {
                return static_cast<const symbol *> (sym)->tag;
              });
}

static void
semantic_types_walk (Hash_processor processor, void *data)
{
  symbols_do (processor, data, semantic_type_table.count,
              [] (void **buffer) {
                tag_table_records (&semantic_type_table, buffer);
              },
              reinterpret_cast<void ***> (&semantic_types_sorted),
              [] (const void *type) -> const char * {
                return static_cast<const semantic_type *> (type)->tag;
              });
}

/*-------------------------.
| The definedness checks.  |
`-------------------------*/

static bool
symbol_check_defined (void *entry, void *)
{
  symbol *sym = static_cast<symbol *> (entry);
  if (sym->class_ == unknown_sym)
    {
      assert (sym->status != declared);
      complain (&sym->location, sym->status == needed ? complaint : Wother,
                _("symbol %s is used, but is not defined as a token"
                  " and has no rules"),
                sym->tag);
      sym->class_ = nterm_sym;
      sym->number = nvars++;
    }

  for (int i = 0; i < CODE_PROPS_SIZE; ++i)
    if (code_props *p
        = symbol_code_props_find (sym, static_cast<code_props_type> (i)))
      p->is_used = true;

  if (sym->type_name)
    semantic_type_from_uniqstr (sym->type_name, nullptr)->status = declared;
  return true;
}

static bool
semantic_type_check_defined (void *entry, void *)
{
  semantic_type *type = static_cast<semantic_type *> (entry);
  if (type->status == declared || !*type->tag || STREQ (type->tag, "*"))
    {
      for (int i = 0; i < CODE_PROPS_SIZE; ++i)
        if (type->props[i].kind != CODE_PROPS_NONE && !type->props[i].is_used)
          complain (&type->location, Wother, _("useless %s for type <%s>"),
                    code_props_type_string (static_cast<code_props_type> (i)),
                    type->tag);
    }
  else
    complain (&type->location, Wother,
              _("type <%s> is used, but is not associated to any symbol"),
              type->tag);
  return true;
}

void
symbols_check_defined (void)
{
  symbols_walk (symbol_check_defined, nullptr);
  semantic_types_walk (semantic_type_check_defined, nullptr);
}

/*----------.
| Packing.  |
`----------*/

// Make the two halves of an identifier/string pair agree on type, code
// and precedence, the string's declarations winning.
static bool
symbol_check_alias_consistency (void *entry, void *)
{
  symbol *sym = static_cast<symbol *> (entry);
  if (sym->user_token_number != USER_NUMBER_HAS_STRING_ALIAS)
    return true;
  symbol *str = sym->alias;

  if (str->type_name != sym->type_name)
    {
      if (str->type_name)
        symbol_type_set (sym, str->type_name, str->type_location);
      else
        symbol_type_set (str, sym->type_name, sym->type_location);
    }

  for (int i = 0; i < CODE_PROPS_SIZE; ++i)
    {
      code_props_type k = static_cast<code_props_type> (i);
      if (str->props[i].code)
        symbol_code_props_set (sym, k, &str->props[i]);
      else if (sym->props[i].code)
        symbol_code_props_set (str, k, &sym->props[i]);
    }

  if (sym->prec || str->prec)
    {
      if (str->prec)
        symbol_precedence_set (sym, str->prec, str->assoc,
                               str->prec_location);
      else
        symbol_precedence_set (str, sym->prec, sym->assoc,
                               sym->prec_location);
    }
  return true;
}

static bool
symbol_pack (void *entry, void *)
{
  symbol *sym = static_cast<symbol *> (entry);
  assert (sym->number != NUMBER_UNDEFINED);
  if (sym->class_ == nterm_sym)
    sym->number += ntokens;
  else if (sym->user_token_number == USER_NUMBER_HAS_STRING_ALIAS)
    // Its string half holds the shared slot.
    return true;
  assert (0 <= sym->number && sym->number < nsyms);
  // Two symbols in one slot would lose one of them for good.
  assert (!symbols[sym->number]);
  symbols[sym->number] = sym;
  return true;
}

static void
user_token_number_redeclaration (int num, symbol *first, symbol *second)
{
  if (location_cmp (first->location, second->location) > 0)
    {
      symbol *tmp = first;
      first = second;
      second = tmp;
    }
  unsigned i = 0;
  complain_indent (&second->location, complaint, &i,
                   _("user token number %d redeclaration for %s"), num,
                   second->tag);
  i += 4;
  complain_indent (&first->location, complaint, &i,
                   _("previous declaration for %s"), first->tag);
}

static bool
symbol_translation (void *entry, void *)
{
  symbol *sym = static_cast<symbol *> (entry);
  if (sym->class_ == token_sym
      && sym->user_token_number != USER_NUMBER_HAS_STRING_ALIAS)
    {
      int u = sym->user_token_number;
      if (token_translations[u] == undeftoken->number)
        token_translations[u] = sym->number;
      else
        user_token_number_redeclaration (u, symbols[token_translations[u]],
                                         sym);
    }
  return true;
}

static void
symbols_token_translations_init (void)
{
  bool num_256_available_p = true;
  max_user_token_number = 0;
  for (int i = 0; i < ntokens; ++i)
    {
      symbol *sym = symbols[i];
      if (sym->user_token_number != -1)
        {
          if (sym->user_token_number > max_user_token_number)
            max_user_token_number = sym->user_token_number;
          if (sym->user_token_number == 256)
            num_256_available_p = false;
        }
    }

  if (num_256_available_p && errtoken->user_token_number == -1)
    errtoken->user_token_number = 256;

  if (max_user_token_number < 256)
    max_user_token_number = 256;

  for (int i = 0; i < ntokens; ++i)
    {
      symbol *sym = symbols[i];
      if (sym->user_token_number == -1)
        {
          if (max_user_token_number == INT_MAX)
            complain (&sym->location, fatal,
                      _("no user token number left for %s"), sym->tag);
          sym->user_token_number = ++max_user_token_number;
        }
      if (sym->user_token_number > max_user_token_number)
        max_user_token_number = sym->user_token_number;
    }

  token_translations
    = XNMALLOC (size_t (max_user_token_number) + 1, symbol_number);
  for (size_t i = 0; i <= size_t (max_user_token_number); ++i)
    token_translations[i] = undeftoken->number;
  symbols_walk (symbol_translation, nullptr);
}

void
symbols_pack (void)
{
  symbols_walk (symbol_check_alias_consistency, nullptr);

  symbols = XCALLOC (nsyms, symbol *);
  symbols_walk (symbol_pack, nullptr);

  // Close the gaps that string aliases left in the token numbers.
  int old_nsyms = nsyms;
  int w = 0;
  for (int r = 0; r < old_nsyms; ++r)
    if (!symbols[r])
      {
        nsyms--;
        ntokens--;
      }
    else
      {
        symbols[w] = symbols[r];
        symbols[w]->number = w;
        if (symbols[w]->alias)
          symbols[w]->alias->number = w;
        w++;
      }
  symbols = static_cast<symbol **> (
    xnrealloc (symbols, nsyms ? nsyms : 1, sizeof *symbols));

  symbols_token_translations_init ();

  if (startsymbol->class_ == unknown_sym)
    complain (&startsymbol_location, fatal,
              _("the start symbol %s is undefined"), startsymbol->tag);
  else if (startsymbol->class_ == token_sym)
    complain (&startsymbol_location, fatal,
              _("the start symbol %s is a token"), startsymbol->tag);
}

void
symbols_free (void)
{
  for (size_t i = 0; i < symbol_records_count; ++i)
    free (symbol_records[i].sym);
  symbol_records_forget ();
  tag_table_free (&semantic_type_table);
  free (symbols);
  free (symbols_sorted);
  free (semantic_types_sorted);
  symbols = nullptr;
  symbols_sorted = nullptr;
  semantic_types_sorted = nullptr;
}

/*---------------------------------------------------------------------.
| Precedence-use tracking.  Conflict resolution reports each decision:  |
| by comparing two levels (an edge in a graph of symbols) or by the     |
| associativity of one level (a flag).  Afterwards every declared       |
| precedence or associativity that never decided anything is reported. |
`---------------------------------------------------------------------*/

bool *used_assoc = nullptr;
static symgraph **prec_nodes = nullptr;

static void
init_prec_nodes (void)
{
  prec_nodes = XCALLOC (nsyms, symgraph *);
  for (int i = 0; i < nsyms; ++i)
    {
      prec_nodes[i] = XMALLOC (symgraph);
      prec_nodes[i]->id = i;
      prec_nodes[i]->succ = nullptr;
      prec_nodes[i]->pred = nullptr;
    }
}

static void
init_assoc (void)
{
  used_assoc = XCALLOC (nsyms, bool);
}

static symgraphlink *
symgraphlink_new (graphid id, symgraphlink *next)
{
  symgraphlink *l = XMALLOC (symgraphlink);
  l->id = id;
  l->next = next;
  return l;
}

// Insert ID into the ascending list *LIST; false when already there.
static bool
register_precedence_second_symbol (symgraphlink **list, graphid id)
{
  if (!*list || id < (*list)->id)
    {
      *list = symgraphlink_new (id, *list);
      return true;
    }
  symgraphlink *l = *list;
  while (l->next && l->next->id <= id)
    l = l->next;
  if (l->id == id)
    return false;
  l->next = symgraphlink_new (id, l->next);
  return true;
}

void
register_precedence (graphid first, graphid snd)
{
  if (!prec_nodes)
    init_prec_nodes ();
  register_precedence_second_symbol (&prec_nodes[first]->succ, snd);
  register_precedence_second_symbol (&prec_nodes[snd]->pred, first);
}

void
register_assoc (graphid i, graphid j)
{
  if (!used_assoc)
    init_assoc ();
  used_assoc[i] = true;
  used_assoc[j] = true;
}

static void
linkedlist_free (symgraphlink *list)
{
  while (list)
    {
      symgraphlink *next = list->next;
      free (list);
      list = next;
    }
}

static void
assoc_free (void)
{
  for (int i = 0; i < nsyms; ++i)
    {
      linkedlist_free (prec_nodes[i]->pred);
      linkedlist_free (prec_nodes[i]->succ);
      free (prec_nodes[i]);
    }
  free (prec_nodes);
  prec_nodes = nullptr;
}

static bool
is_assoc_useless (const symbol *s)
{
  return s && s->assoc != undef_assoc && s->assoc != precedence_assoc
         && !used_assoc[s->number];
}

void
print_precedence_warnings (void)
{
  if (!prec_nodes)
    init_prec_nodes ();
  if (!used_assoc)
    init_assoc ();
  for (int i = 0; i < nsyms; ++i)
    {
      symbol *s = symbols[i];
      if (s && s->prec && !prec_nodes[i]->pred && !prec_nodes[i]->succ)
        {
          if (is_assoc_useless (s))
            complain (&s->prec_location, Wprecedence,
                      _("useless precedence and associativity for %s"),
                      s->tag);
          else if (s->assoc == precedence_assoc)
            complain (&s->prec_location, Wprecedence,
                      _("useless precedence for %s"), s->tag);
        }
      else if (is_assoc_useless (s))
        complain (&s->prec_location, Wprecedence,
                  _("useless associativity for %s, use %%precedence"),
                  s->tag);
    }
  free (used_assoc);
  used_assoc = nullptr;
  assoc_free ();
}
