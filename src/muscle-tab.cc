// The muscle table: named texts for the skeleton, stored already escaped
// for m4, their encoders and decoders, and the %define and %code families
// built on them.  Owns muscle_table and muscle_obstack.
#include "muscle-tab.hh"

#include "system.hh"

#include "config.h"

#include "complain.hh"
#include "hash.hh"
#include "quotearg.hh"
#include "uniqstr.hh"

// Sub-messages of a group start this many columns right of the main one.
static unsigned const sub_indent = 4;

struct muscle_entry
{
  char const *key; // a literal or a uniqstr: never released here
  char const *value;
  char *storage; // null when VALUE is the caller's, else equal to VALUE
  size_t length;   // strlen (STORAGE), when STORAGE is set
  size_t capacity; // bytes allocated for STORAGE
  muscle_kind kind; // unused by the store itself
  // While set, the text is not made yet: WRITE makes it from WRITE_DATA.
  muscle_writer write;
  void const *write_data;
};

struct obstack muscle_obstack;

// Filled by every muscle_ operation, released by muscle_free.  Its
// bucket order is the definitions' order.  Tagged: the output stage makes
// tens of thousands of muscles, and a search that read every entry of its
// chain waited for memory at each.  Nothing is ever removed.
static Hash_table *muscle_table;

// The entries of muscle_table; none is released before muscle_free.
static struct obstack muscle_entries;

// The last %define muscle names made (see muscle_name); forgotten by
// muscle_free, before the interned strings go.
struct muscle_name_memo
{
  char const *field;
  uniqstr var;       // the variable's name, interned
  uniqstr name;      // null: the memo is free
};
static muscle_name_memo muscle_name_memos[8];
static size_t muscle_name_next_memo;

// The action translator ensures "locations" at every location reference.
// Once the variable holds the wanted Boolean as a keyword, another call
// would neither change nor say anything until a %define sets a variable
// again: muscle_percent_define_insert, muscle_init and muscle_free count
// those changes, and the last such quiet ensure is remembered.
static unsigned long percent_define_changes;
struct percent_define_ensured
{
  uniqstr name;      // null: nothing remembered
  bool value;
  unsigned long changes;
};
static percent_define_ensured last_ensured;

static size_t
muscle_hasher (void const *entry, size_t n_buckets)
{
  return hash_string (static_cast<muscle_entry const *> (entry)->key,
                      n_buckets);
}

// Part of a hash of the whole key (FNV-1a), independent of the bucket
// count: a search then reads another key only when it is very likely
// equal.
static uint32_t
muscle_tagger (void const *entry)
{
  uint64_t h = 14695981039346656037ULL;
  for (char const *key = static_cast<muscle_entry const *> (entry)->key;
       *key; ++key)
    h = (h ^ static_cast<unsigned char> (*key)) * 1099511628211ULL;
  return static_cast<uint32_t> (h);
}

static bool
muscle_comparator (void const *probe, void const *stored)
{
  char const *a = static_cast<muscle_entry const *> (probe)->key;
  char const *b = static_cast<muscle_entry const *> (stored)->key;
  return a == b || STREQ (a, b);
}

static void
muscle_entry_free (void *entry)
{
  free (static_cast<muscle_entry *> (entry)->storage);
}

// Small obstack helpers: every text here is grown as one object and
// finished NUL-terminated.

static void
sgrow (struct obstack *obs, char const *str)
{
  obstack_grow (obs, str, strlen (str));
}

static char *
finish0 (struct obstack *obs)
{
  obstack_1grow (obs, '\0');
  return static_cast<char *> (obstack_finish (obs));
}

void
muscle_obstack_escape_mem (struct obstack *obs, char const *s, size_t len)
{
  // Runs of bytes that need no escape are copied whole: this escapes
  // every action of the grammar.
  size_t i = 0;
  while (i < len)
    {
      size_t run = i;
      while (run < len && s[run] != '$' && s[run] != '@' && s[run] != '['
             && s[run] != ']' && s[run] != '_')
        ++run;
      obstack_grow (obs, s + i, run - i);
      if (run == len)
        break;
      switch (s[run])
        {
        case '$': obstack_grow (obs, "$][", 3); break;
        case '@': obstack_grow (obs, "@@", 2); break;
        case '[': obstack_grow (obs, "@{", 2); break;
        case ']': obstack_grow (obs, "@}", 2); break;
        case '_':
          {
            // Every name of the macro library begins with m4_ or g4_: an
            // empty "@'" after the prefix keeps m4 from reading one in
            // user text, and the skeleton scanner drops it.
            size_t n = obstack_object_size (obs);
            char const *end = (char const *) obstack_next_free (obs);
            if (2 <= n && end[-1] == '4'
                && (end[-2] == 'm' || end[-2] == 'g'))
              obstack_grow (obs, "@'", 2);
            obstack_1grow (obs, '_');
          }
          break;
        }
      i = run + 1;
    }
}

void
muscle_obstack_escape (struct obstack *obs, char const *str)
{
  muscle_obstack_escape_mem (obs, str, strlen (str));
}

// STR quoted for m4: "[[" STR escaped "]]", or "[]" when empty or null.
static void
m4_quote_grow (struct obstack *obs, char const *str)
{
  if (str && *str)
    {
      sgrow (obs, "[[");
      muscle_obstack_escape (obs, str);
      sgrow (obs, "]]");
    }
  else
    sgrow (obs, "[]");
}

// ---- The store itself.

void
muscle_init (void)
{
  obstack_init (&muscle_obstack);
  obstack_init (&muscle_entries);
  for (muscle_name_memo &m : muscle_name_memos)
    m = muscle_name_memo ();
  ++percent_define_changes;
  muscle_table = hash_initialize_tagged (257, nullptr, muscle_hasher,
                                         muscle_tagger, muscle_comparator,
                                         muscle_entry_free);
  if (!muscle_table)
    xalloc_die ();
  muscle_insert_string ("version", VERSION);
}

void
muscle_free (void)
{
  if (muscle_table)
    hash_free (muscle_table);
  muscle_table = nullptr;
  ++percent_define_changes;
  for (muscle_name_memo &m : muscle_name_memos)
    m = muscle_name_memo ();
  obstack_free (&muscle_entries, nullptr);
  obstack_free (&muscle_obstack, nullptr);
}

static muscle_entry *
muscle_lookup (char const *key)
{
  muscle_entry probe;
  probe.key = key;
  return static_cast<muscle_entry *> (hash_lookup (muscle_table, &probe));
}

// The entry of KEY, made empty when it is new.  One search serves both
// cases, since most keys (the output stage's) are new: the entry is made
// first, and dropped when KEY is there already.
static muscle_entry *
muscle_entry_get (char const *key)
{
  muscle_entry *res
    = static_cast<muscle_entry *> (obstack_alloc (&muscle_entries,
                                                  sizeof *res));
  res->key = key;
  res->value = nullptr;
  res->storage = nullptr;
  res->length = 0;
  res->capacity = 0;
  res->kind = muscle_code;
  res->write = nullptr;
  res->write_data = nullptr;
  void const *found;
  switch (hash_insert_if_absent (muscle_table, res, &found))
    {
    case -1:
      xalloc_die ();
    case 0:
      obstack_free (&muscle_entries, res);
      return static_cast<muscle_entry *> (const_cast<void *> (found));
    }
  return res;
}

// Make VALUE, which stays the caller's, the text of ENTRY.
static void
muscle_entry_set (muscle_entry *entry, char const *value)
{
  free (entry->storage);
  entry->value = value;
  entry->storage = nullptr;
  entry->length = 0;
  entry->capacity = 0;
  entry->write = nullptr;
}

void
muscle_insert (char const *key, char const *value)
{
  muscle_entry_set (muscle_entry_get (key), value);
}

void
muscle_insert_deferred (char const *key, muscle_writer write,
                        void const *data)
{
  muscle_entry *entry = muscle_entry_get (key);
  muscle_entry_set (entry, nullptr);
  entry->write = write;
  entry->write_data = data;
}

// Make the text of ENTRY if it is deferred, in muscle_obstack.
static void
muscle_entry_make (muscle_entry *entry)
{
  if (!entry->write)
    return;
  entry->write (&muscle_obstack, entry->write_data);
  entry->value = finish0 (&muscle_obstack);
  entry->write = nullptr;
}

char const *
muscle_find_const (char const *key)
{
  muscle_entry *entry = muscle_lookup (key);
  if (!entry)
    return nullptr;
  muscle_entry_make (entry);
  return entry->value;
}

char *
muscle_find (char const *key)
{
  muscle_entry *entry = muscle_lookup (key);
  if (!entry)
    return nullptr;
  muscle_entry_make (entry);
  aver (entry->value == entry->storage);
  return entry->storage;
}

// Append N bytes of TEXT to the storage of ENTRY, which owns it.  The
// storage grows geometrically, so that a muscle grown piece by piece (the
// prologue, %code, the %define list) costs time linear in its length.
static void
muscle_entry_append (muscle_entry *entry, char const *text, size_t n)
{
  if (entry->capacity <= entry->length + n)
    {
      size_t capacity = entry->capacity ? entry->capacity : 64;
      while (capacity <= entry->length + n)
        {
          if (SIZE_MAX / 2 < capacity)
            xalloc_die ();
          capacity *= 2;
        }
      entry->storage = static_cast<char *> (xrealloc (entry->storage,
                                                      capacity));
      entry->capacity = capacity;
    }
  memcpy (entry->storage + entry->length, text, n);
  entry->length += n;
  entry->storage[entry->length] = '\0';
  entry->value = entry->storage;
}

// Append VAL to KEY, after SEPARATOR when KEY already has a text.
// TERMINATOR is added unless VAL already ends with it; an empty VAL never
// gets one.  VAL may be the muscle's own value.
static void
muscle_grow (char const *key, char const *val, char const *separator,
             char const *terminator)
{
  muscle_entry *entry = muscle_entry_get (key);
  muscle_entry_make (entry);
  size_t vals = strlen (val);
  size_t terms = strlen (terminator);
  bool terminate = terms <= vals && !STREQ (val + vals - terms, terminator);
  char *copy = nullptr;
  if (entry->value)
    {
      // Appending may move the storage that VAL points into.
      if (entry->storage && entry->storage <= val
          && val < entry->storage + entry->capacity)
        val = copy = xmemdup0 (val, vals);
      if (!entry->storage)
        {
          // A value set by muscle_insert belongs to its caller: copy it.
          char const *old = entry->value;
          entry->value = nullptr;
          muscle_entry_append (entry, old, strlen (old));
        }
      muscle_entry_append (entry, separator, strlen (separator));
    }
  muscle_entry_append (entry, val, vals);
  if (terminate)
    muscle_entry_append (entry, terminator, terms);
  free (copy);
}

// Append the text built so far in muscle_obstack to KEY, without
// separator, and drop the scratch copy.
static void
muscle_grow_finished (char const *key)
{
  char *extension = finish0 (&muscle_obstack);
  muscle_grow (key, extension, "", "");
  obstack_free (&muscle_obstack, extension);
}

// ---- Values in the forms the other modules need.

void
muscle_insert_string_raw (char const *key, char const *value)
{
  sgrow (&muscle_obstack, value);
  muscle_insert (key, finish0 (&muscle_obstack));
}

void
muscle_insert_string (char const *key, char const *value)
{
  muscle_obstack_escape (&muscle_obstack, value);
  muscle_insert (key, finish0 (&muscle_obstack));
}

void
muscle_insert_c_string (char const *key, char const *value)
{
  muscle_insert_string (key, quotearg_style (c_quoting_style, value));
}

void
muscle_insert_long_int (char const *key, long value)
{
  char buf[24];
  char *end = buf + sizeof buf - 1;
  *end = '\0';
  char *p = muscle_decimal (end, value);
  obstack_grow (&muscle_obstack, p, buf + sizeof buf - p);
  muscle_insert (key, static_cast<char *> (obstack_finish (&muscle_obstack)));
}

void
muscle_insert_int (char const *key, int value)
{
  muscle_insert_long_int (key, value);
}

void
muscle_insert_bool (char const *key, bool value)
{
  muscle_insert (key, value ? "1" : "0");
}

// ---- Encoders.

// "]g4_syncline(LINE, [["FILE"]])[": closes the quotation of the code
// around it so that m4 expands the call.
static void
muscle_syncline_grow (char const *key, location loc)
{
  obstack_printf (&muscle_obstack, "]g4_syncline(%d, ", loc.start.line);
  m4_quote_grow (&muscle_obstack,
                 quotearg_style (c_quoting_style,
                                 loc.start.file ? loc.start.file : ""));
  sgrow (&muscle_obstack, ")[");
  muscle_grow_finished (key);
}

void
muscle_code_grow (char const *key, char const *val, location loc)
{
  muscle_syncline_grow (key, loc);
  muscle_grow (key, val, "\n", "\n");
}

void
muscle_pair_list_grow (char const *muscle, char const *a1, char const *a2)
{
  sgrow (&muscle_obstack, "[");
  m4_quote_grow (&muscle_obstack, a1);
  sgrow (&muscle_obstack, ", ");
  m4_quote_grow (&muscle_obstack, a2);
  sgrow (&muscle_obstack, "]");
  char *pair = finish0 (&muscle_obstack);
  muscle_grow (muscle, pair, ",\n", "");
  obstack_free (&muscle_obstack, pair);
}

void
muscle_boundary_grow (char const *key, boundary bound)
{
  sgrow (&muscle_obstack, "[[");
  if (bound.file)
    muscle_obstack_escape (&muscle_obstack, bound.file);
  obstack_printf (&muscle_obstack, ":%d.%d]]", bound.line, bound.column);
  muscle_grow_finished (key);
}

void
muscle_location_grow (char const *key, location loc)
{
  muscle_boundary_grow (key, loc.start);
  muscle_grow (key, ", ", "", "");
  muscle_boundary_grow (key, loc.end);
}

void
muscle_user_name_list_grow (char const *key, char const *user_name,
                            location loc)
{
  muscle_grow (key, "[[[[", ",", "");
  muscle_obstack_escape (&muscle_obstack, user_name);
  muscle_grow_finished (key);
  muscle_grow (key, "]], ", "", "");
  muscle_location_grow (key, loc);
  muscle_grow (key, "]]", "", "");
}

// ---- Decoders.

// Decoding trusts the encoders above: malformed text is a broken invariant.
// Without assertions the decoders still never read past the end.

// Decode one escape starting at *P (which points at "$" or "@") into
// muscle_obstack and move *P past it.
static void
decode_escape (char const **p)
{
  char const *s = *p;
  if (*s == '$')
    {
      bool well_formed = s[1] == ']' && s[2] == '[';
      aver (well_formed);
      obstack_1grow (&muscle_obstack, '$');
      *p = s + (well_formed ? 3 : 1);
      return;
    }
  aver (*s == '@');
  switch (s[1])
    {
    case '@': obstack_1grow (&muscle_obstack, '@'); break;
    case '{': obstack_1grow (&muscle_obstack, '['); break;
    case '}': obstack_1grow (&muscle_obstack, ']'); break;
    case '\'': break;
    default:
      aver (!"invalid escape in a muscle");
      obstack_1grow (&muscle_obstack, '@');
      *p = s + 1;
      return;
    }
  *p = s + 2;
}

// A newly allocated copy of the text of KEY with the m4 escapes undone, or
// null when KEY does not exist.
static char *
string_decode (char const *key)
{
  char const *value = muscle_find_const (key);
  if (!value)
    return nullptr;
  for (char const *p = value; *p;)
    switch (*p)
      {
      case '$':
      case '@':
        decode_escape (&p);
        break;
      case '[':
      case ']':
        aver (!"raw quote in a muscle value");
        obstack_1grow (&muscle_obstack, *p++);
        break;
      default:
        obstack_1grow (&muscle_obstack, *p++);
        break;
      }
  char *decoded = finish0 (&muscle_obstack);
  char *res = xstrdup (decoded);
  obstack_free (&muscle_obstack, decoded);
  return res;
}

// Decode "[[FILE:L.C]]" at *P into *BOUND and move *P past it.
static void
boundary_decode (char const **p, boundary *bound)
{
  char const *s = *p;
  aver (s[0] == '[' && s[1] == '[');
  for (int i = 0; i < 2 && *s == '['; ++i)
    ++s;
  while (*s && *s != ']')
    switch (*s)
      {
      case '$':
      case '@':
        decode_escape (&s);
        break;
      case '[':
        aver (!"raw quote in a boundary");
        ++s;
        break;
      default:
        obstack_1grow (&muscle_obstack, *s++);
        break;
      }
  aver (s[0] == ']' && s[1] == ']');
  for (int i = 0; i < 2 && *s == ']'; ++i)
    ++s;
  char *text = finish0 (&muscle_obstack);
  boundary_set_from_string (bound, text);
  obstack_free (&muscle_obstack, text);
  *p = s;
}

// The location encoded by muscle_location_grow.  A lone boundary stands for
// both ends, so that the result is never half unset.
static location
location_decode (char const *value)
{
  location loc = empty_location;
  aver (value);
  boundary_decode (&value, &loc.start);
  loc.end = loc.start;
  if (*value == '\0')
    return loc;
  aver (value[0] == ',' && value[1] == ' ');
  if (value[0] != ',' || value[1] != ' ')
    return loc;
  value += 2;
  boundary_decode (&value, &loc.end);
  aver (*value == '\0');
  return loc;
}

// ---- m4 output.

// The definitions are staged in a buffer of their own and handed to the
// stream in large blocks: most of them are a few bytes long, and tens of
// thousands of formatted writes cost more than the text itself.
struct m4_output_buffer
{
  FILE *out;
  size_t used;
  char text[1 << 16];
};

static void
m4_output_flush (m4_output_buffer *b)
{
  fwrite (b->text, 1, b->used, b->out);
  b->used = 0;
}

static void
m4_output_grow (m4_output_buffer *b, char const *s, size_t n)
{
  if (sizeof b->text - b->used < n)
    {
      m4_output_flush (b);
      if (sizeof b->text < n)
        {
          fwrite (s, 1, n, b->out);
          return;
        }
    }
  memcpy (b->text + b->used, s, n);
  b->used += n;
}

// A deferred text is made in SCRATCH, whose memory serves the next one.
static void
muscle_m4_output (m4_output_buffer *b, muscle_entry const *m,
                  struct obstack *scratch)
{
  static char const head[] = "m4_define([g4_";
  static char const middle[] = "],\n[[";
  static char const tail[] = "]])\n\n\n";
  m4_output_grow (b, head, sizeof head - 1);
  m4_output_grow (b, m->key, strlen (m->key));
  m4_output_grow (b, middle, sizeof middle - 1);
  if (m->write)
    {
      m->write (scratch, m->write_data);
      size_t n = obstack_object_size (scratch);
      char *text = static_cast<char *> (obstack_finish (scratch));
      m4_output_grow (b, text, n);
      obstack_free (scratch, text);
    }
  else
    m4_output_grow (b, m->value, strlen (m->value));
  m4_output_grow (b, tail, sizeof tail - 1);
}

// Bucket order is unrelated to the order in which the entries, keys and
// values were made, so each definition would wait for memory several
// times; the entries are therefore fetched ahead of their turn, and their
// texts a little less far ahead.
void
muscles_m4_output (FILE *out)
{
  size_t n = hash_get_n_entries (muscle_table);
  void **entries = XNMALLOC (n ? n : 1, void *);
  hash_get_entries (muscle_table, entries, n);
  auto entry = [entries] (size_t i) {
    return static_cast<muscle_entry const *> (entries[i]);
  };
  m4_output_buffer *buf = XMALLOC (m4_output_buffer);
  buf->out = out;
  buf->used = 0;
  struct obstack scratch;
  obstack_init (&scratch);
  size_t const entry_ahead = 16;
  size_t const text_ahead = 8;
  for (size_t i = 0; i < n; i++)
    {
      if (i + entry_ahead < n)
        __builtin_prefetch (entries[i + entry_ahead]);
      if (i + text_ahead < n)
        {
          __builtin_prefetch (entry (i + text_ahead)->key);
          __builtin_prefetch (entry (i + text_ahead)->value);
        }
      muscle_m4_output (buf, entry (i), &scratch);
    }
  m4_output_flush (buf);
  obstack_free (&scratch, nullptr);
  free (buf);
  free (entries);
}

// ---- %define variables.

static char const *
muscle_kind_string (muscle_kind kind)
{
  switch (kind)
    {
    case muscle_code: return "code";
    case muscle_keyword: return "keyword";
    case muscle_string: return "string";
    }
  aver (!"invalid muscle_kind");
  return "";
}

static muscle_kind
muscle_kind_new (char const *k)
{
  if (STREQ (k, "code"))
    return muscle_code;
  if (STREQ (k, "keyword"))
    return muscle_keyword;
  if (STREQ (k, "string"))
    return muscle_string;
  aver (!"invalid muscle kind text");
  return muscle_code;
}

// "percent_define(VAR)", or "percent_define_FIELD(VAR)", with VAR
// escaped: a name given as a string or with -D can hold any text, and its
// quotes would otherwise end the macro name in m4's input.
static uniqstr
muscle_name_make (char const *var, char const *field)
{
  sgrow (&muscle_obstack, "percent_define");
  if (field)
    {
      obstack_1grow (&muscle_obstack, '_');
      sgrow (&muscle_obstack, field);
    }
  obstack_1grow (&muscle_obstack, '(');
  muscle_obstack_escape (&muscle_obstack, var);
  obstack_1grow (&muscle_obstack, ')');
  size_t n = obstack_object_size (&muscle_obstack);
  char *name = static_cast<char *> (obstack_finish (&muscle_obstack));
  uniqstr res = uniqstr_new_mem (name, n);
  obstack_free (&muscle_obstack, name);
  return res;
}

// The action translator asks for the names of one variable ("locations")
// at every location reference, each a handful of times: the last names
// made are remembered.  FIELD is one of this file's literals or null.
static uniqstr
muscle_name (char const *var, char const *field)
{
  for (muscle_name_memo const &m : muscle_name_memos)
    if (m.name && m.field == field && STREQ (m.var, var))
      return m.name;
  muscle_name_memo &m
    = muscle_name_memos[muscle_name_next_memo++
                        % ARRAY_CARDINALITY (muscle_name_memos)];
  m.field = field;
  m.var = uniqstr_new (var);
  m.name = muscle_name_make (var, field);
  return m.name;
}

// The text "%define ASSIGNMENT VALUE" for the deprecation message.  An
// ASSIGNMENT "NAME=VAL" carries its own value: its "=" reads as a space,
// or ends the text when nothing follows it.
static char *
define_directive (char const *assignment, char const *value)
{
  char const *eq = strchr (assignment, '=');
  sgrow (&muscle_obstack, "%define ");
  if (eq)
    {
      obstack_grow (&muscle_obstack, assignment, eq - assignment);
      if (eq[1])
        {
          obstack_1grow (&muscle_obstack, ' ');
          sgrow (&muscle_obstack, eq + 1);
        }
    }
  else
    {
      sgrow (&muscle_obstack, assignment);
      if (*value)
        {
          obstack_1grow (&muscle_obstack, ' ');
          sgrow (&muscle_obstack, value);
        }
    }
  char *text = finish0 (&muscle_obstack);
  char *res = xstrdup (text);
  obstack_free (&muscle_obstack, text);
  return res;
}

// Obsolete %define names and their replacements.  An obsolete "NAME=VAL"
// matches only NAME with the value VAL; an updated "NAME=VAL" also sets
// the value.
struct conversion_type
{
  char const *obsolete;
  char const *updated;
};

static conversion_type const conversion[] = {
  { "api.push_pull", "api.push-pull" },
  { "api.tokens.prefix", "api.token.prefix" },
  { "lex_symbol", "api.token.constructor" },
  { "location_type", "api.location.type" },
  { "lr.default-reductions", "lr.default-reduction" },
  { "lr.keep-unreachable-states", "lr.keep-unreachable-state" },
  { "lr.keep_unreachable_states", "lr.keep-unreachable-state" },
  { "namespace", "api.namespace" },
  { "stype", "api.value.type" },
  { "variant=", "api.value.type=variant" },
  { "variant=true", "api.value.type=variant" },
};

// The current name of VARIABLE, newly allocated; when it is obsolete, warn
// at VARIABLE_LOC and, if the replacement carries a value, update *VALUE.
static char *
muscle_percent_variable_update (char const *variable, location variable_loc,
                                char const **value)
{
  for (conversion_type const &c : conversion)
    {
      char const *eq = strchr (c.obsolete, '=');
      // The name before "=" must match exactly: "variantx" is no "variant".
      bool match = eq ? (strlen (variable) == size_t (eq - c.obsolete)
                         && !strncmp (variable, c.obsolete, eq - c.obsolete)
                         && STREQ (eq + 1, *value))
                      : STREQ (c.obsolete, variable);
      if (!match)
        continue;
      char *old = define_directive (c.obsolete, *value);
      char *upd = define_directive (c.updated, *value);
      deprecated_directive (&variable_loc, old, upd);
      free (old);
      free (upd);
      char *res = xstrdup (c.updated);
      if (char *res_eq = strchr (res, '='))
        {
          *res_eq = '\0';
          *value = strchr (c.updated, '=') + 1;
        }
      return res;
    }
  return xstrdup (variable);
}

void
muscle_percent_define_insert (char const *var, location variable_loc,
                              muscle_kind kind, char const *value,
                              muscle_percent_define_how how)
{
  if (!value)
    value = "";
  ++percent_define_changes;
  char *variable = muscle_percent_variable_update (var, variable_loc, &value);
  uniqstr name = muscle_name (variable, nullptr);
  uniqstr loc_name = muscle_name (variable, "loc");
  uniqstr syncline_name = muscle_name (variable, "syncline");
  uniqstr how_name = muscle_name (variable, "how");
  uniqstr kind_name = muscle_name (variable, "kind");

  // Only the grammar file meets earlier definitions: -F wins over it
  // silently, anything else the user gave is a conflict.  A default has no
  // origin and simply gives way.
  char const *how_old = muscle_find_const (how_name);
  if (how == MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE && muscle_find_const (name)
      && how_old)
    {
      if (atoi (how_old) == MUSCLE_PERCENT_DEFINE_F)
        {
          free (variable);
          return;
        }
      unsigned indent = 0;
      complain_indent (&variable_loc, complaint, &indent,
                       _("%%define variable %s redefined"), quote (variable));
      indent += sub_indent;
      location loc = muscle_percent_define_get_loc (variable);
      complain_indent (&loc, complaint, &indent, _("previous definition"));
    }

  muscle_insert_string (name, value);
  muscle_insert (loc_name, "");
  muscle_location_grow (loc_name, variable_loc);
  muscle_insert (syncline_name, "");
  muscle_syncline_grow (syncline_name, variable_loc);
  muscle_user_name_list_grow ("percent_define_user_variables", variable,
                              variable_loc);
  muscle_insert_int (how_name, how);
  muscle_insert_string (kind_name, muscle_kind_string (kind));
  free (variable);
}

void
muscle_percent_define_ensure (char const *variable, location loc, bool value)
{
  uniqstr name = muscle_name (variable, nullptr);
  if (last_ensured.name == name && last_ensured.value == value
      && last_ensured.changes == percent_define_changes)
    return;
  // Already defined with the wanted Boolean value: leave it alone, so that
  // the user's location and origin stay.
  if (!muscle_find_const (name)
      || muscle_percent_define_flag_if (variable) != value)
    muscle_percent_define_insert (variable, loc, muscle_keyword,
                                  value ? "" : "false",
                                  MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  // Only a reading marks the variable used, and a value of another kind
  // is warned about at every reading.
  else if (muscle_percent_define_get_kind (variable) == muscle_keyword)
    last_ensured = { name, value, percent_define_changes };
}

void
muscle_percent_define_default (char const *variable, char const *value)
{
  uniqstr name = muscle_name (variable, nullptr);
  if (muscle_find_const (name))
    return;
  muscle_insert_string (name, value);
  muscle_insert_string (muscle_name (variable, "kind"), "keyword");
  uniqstr loc_name = muscle_name (variable, "loc");
  location loc;
  boundary_set (&loc.start, uniqstr_new ("<default value>"), -1, -1);
  loc.end = loc.start;
  muscle_insert (loc_name, "");
  muscle_location_grow (loc_name, loc);
  muscle_insert (muscle_name (variable, "syncline"), "");
}

void
muscle_percent_define_use (char const *variable)
{
  muscle_insert (muscle_name (variable, "gorsk_variables"), "");
}

char *
muscle_percent_define_get (char const *variable)
{
  char *value = string_decode (muscle_name (variable, nullptr));
  if (!value)
    value = xstrdup ("");
  muscle_percent_define_use (variable);
  return value;
}

// The text of VARIABLE's FIELD muscle; a variable the program reads this
// way must have been defined (at least by a default).
static char const *
percent_define_get_raw (char const *variable, char const *field,
                        char const *caller)
{
  char const *res = muscle_find_const (muscle_name (variable, field));
  if (!res)
    complain (nullptr, fatal, _("%s: undefined %%define variable %s"),
              caller, quote (variable));
  return res;
}

char const *
muscle_percent_define_get_raw (char const *variable, char const *field)
{
  return percent_define_get_raw (variable, field,
                                 "muscle_percent_define_get_raw");
}

muscle_kind
muscle_percent_define_get_kind (char const *variable)
{
  return muscle_kind_new (muscle_percent_define_get_raw (variable, "kind"));
}

location
muscle_percent_define_get_loc (char const *variable)
{
  return location_decode (muscle_percent_define_get_raw (variable, "loc"));
}

char const *
muscle_percent_define_get_syncline (char const *variable)
{
  return muscle_percent_define_get_raw (variable, "syncline");
}

bool
muscle_percent_define_ifdef (char const *variable)
{
  if (!muscle_find_const (muscle_name (variable, nullptr)))
    return false;
  muscle_percent_define_use (variable);
  return true;
}

bool
muscle_percent_define_flag_if (char const *variable)
{
  if (!muscle_percent_define_ifdef (variable))
    {
      complain (nullptr, fatal, _("%s: undefined %%define variable %s"),
                "muscle_percent_define_flag", quote (variable));
      return false;
    }

  bool res = false;
  char *value = muscle_percent_define_get (variable);
  muscle_percent_define_check_kind (variable, muscle_keyword);
  if (!*value || STREQ (value, "true"))
    res = true;
  else if (STREQ (value, "false"))
    res = false;
  else
    {
      // Reported once per variable, however often it is read.
      uniqstr invalid_boolean_name = muscle_name (variable, "invalid_boolean");
      if (!muscle_find_const (invalid_boolean_name))
        {
          muscle_insert (invalid_boolean_name, "");
          location loc = muscle_percent_define_get_loc (variable);
          complain (&loc, complaint,
                    _("invalid value for %%define Boolean variable %s"),
                    quote (variable));
        }
    }
  free (value);
  return res;
}

// These messages stay untranslated.
void
muscle_percent_define_check_kind (char const *variable, muscle_kind kind)
{
  if (muscle_percent_define_get_kind (variable) == kind)
    return;
  location loc = muscle_percent_define_get_loc (variable);
  switch (kind)
    {
    case muscle_code:
      complain (&loc, Wdeprecated,
                "%%define variable '%s' requires '{...}' values", variable);
      break;
    case muscle_keyword:
      complain (&loc, Wdeprecated,
                "%%define variable '%s' requires keyword values", variable);
      break;
    case muscle_string:
      complain (&loc, Wdeprecated,
                "%%define variable '%s' requires '\"...\"' values", variable);
      break;
    }
}

void
muscle_percent_define_check_values (char const *const *values)
{
  for (; *values; ++values)
    {
      char const *const *variablep = values;
      char *value = string_decode (muscle_name (*variablep, nullptr));
      // Undefined: the kind lookup ends the run.
      muscle_percent_define_check_kind (*variablep, muscle_keyword);
      bool valid = false;
      for (++values; *values; ++values)
        if (value && STREQ (value, *values))
          valid = true;
      if (value && !valid)
        {
          location loc = muscle_percent_define_get_loc (*variablep);
          unsigned indent = 0;
          complain_indent (&loc, complaint, &indent,
                           _("invalid value for %%define variable %s: %s"),
                           quote (*variablep), quote_n (1, value));
          indent += sub_indent;
          for (char const *const *v = variablep + 1; *v; ++v)
            complain_indent (&loc, complaint | no_caret | silent, &indent,
                             _("accepted value: %s"), quote (*v));
        }
      free (value);
    }
}

// ---- %code.

void
muscle_percent_code_grow (char const *qualifier, location qualifier_loc,
                          char const *code, location code_loc)
{
  uniqstr name = uniqstr_vsprintf ("percent_code(%s)", qualifier);
  muscle_code_grow (name, code, code_loc);
  muscle_user_name_list_grow ("percent_code_user_qualifiers", qualifier,
                              qualifier_loc);
}
