// The parser output stage: the skeleton muscles (tables, symbols, rules,
// flags, file names), the definition stream written to m4, and the m4 run
// whose expansion the skeleton scanner turns into the generated files.
// Owns format_obstack and head_obstack for the duration of `output`.
#include "output.hh"

#include "config.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram.hh"
#include "muscle-tab.hh"
#include "obstack.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "scan-code.hh"
#include "scan-skel.hh"
#include "spawn-pipe.hh"
#include "symtab.hh"
#include "system.hh"
#include "tables.hh"
#include "timevar.hh"
#include "wait-process.hh"

// Keys built at run time and the texts of the tables; they must outlive
// the writing of the muscles to m4.  Begun and released by `output`.
static struct obstack format_obstack;

/*----------------------------------------------------------------.
| Table muscles: FIRST, then TABLE_DATA[BEGIN] to [END - 1], ten   |
| numbers a line, each in six columns; with NAME_min and NAME_max. |
`----------------------------------------------------------------*/

static void m4_head_feed (void);

// V right-aligned in six columns, as "%6d" would, written at P; returns
// the end.  Tables of a million entries are too slow through printf.  P
// must have room for eight bytes: the blanks are stored as one word.
static char *
number6 (char *p, long long v)
{
  if (-99999 <= v && v <= 999999)
    {
      memcpy (p, "        ", 8);
      muscle_decimal (p + 6, v);
      return p + 6;
    }
  char buf[24];
  char *q = muscle_decimal (buf + sizeof buf, v);
  size_t n = buf + sizeof buf - q;
  memcpy (p, q, n);
  return p + n;
}

// Make the text written by hand in OBS's room, up to P, part of its
// current object.
static void
obstack_commit (struct obstack *obs, char *p)
{
  obstack_blank_fast (obs, p - (char *) obstack_next_free (obs));
}

// Append to OBS the text of a table: FIRST, then DATA[BEGIN] to [END - 1].
template <typename Type, typename Wide>
static void
table_grow (struct obstack *obs, Type const *data, Type first, int begin,
            int end)
{
  // Written straight into OBS, with room for six columns and a comma a
  // number and the line breaks, so that the text moves to a larger chunk
  // only for wider numbers.  Room for every number at its widest would be
  // several times the text on tables of millions.
  size_t count = 1 + (end > begin ? size_t (end - begin) : 0);
  obstack_make_room (obs, count * 7 + count / 10 * 3 + 32);
  char *p = (char *) obstack_next_free (obs);
  // Past ROOM_END, one more number at its widest with its comma and line
  // break may not fit; past CHECK_AT, the head is fed again (about every
  // 16 KB of text).
  char *room_end = p + obstack_room (obs) - 32;
  char *check_at = p + 16384 < room_end ? p + 16384 : room_end;
  p = number6 (p, (Wide) first);
  for (int i = begin, j = 1; i < end; ++i)
    {
      if (check_at <= p)
        {
          if (room_end <= p)
            {
              obstack_commit (obs, p);
              obstack_make_room (obs, size_t (end - i) * 10 + 32);
              p = (char *) obstack_next_free (obs);
              room_end = p + obstack_room (obs) - 32;
            }
          check_at = p + 16384 < room_end ? p + 16384 : room_end;
          m4_head_feed ();
        }
      *p++ = ',';
      if (10 <= j)
        {
          memcpy (p, "\n  ", 3);
          p += 3;
          j = 1;
        }
      else
        ++j;
      p = number6 (p, (Wide) data[i]);
    }
  obstack_commit (obs, p);
}

// A table whose text is made when the definitions are written.
template <typename Type>
struct table_text
{
  Type const *data;
  Type first;
  int begin;
  int end;
};

template <typename Type, typename Wide>
static void
table_write (struct obstack *obs, void const *text)
{
  table_text<Type> const *t = static_cast<table_text<Type> const *> (text);
  table_grow<Type, Wide> (obs, t->data, t->first, t->begin, t->end);
}

// The table muscle NAME, with NAME_min and NAME_max.  A DEFERRED table's
// text is made only as the definitions are written: the big tables are
// megabytes of text, which would otherwise be made in fresh memory and
// read again.  Its data must then live until they are written.
template <typename Type, typename Wide>
static void
muscle_insert_table (char const *name, Type const *data, Type first,
                     int begin, int end, bool deferred)
{
  Wide min = first;
  Wide max = first;
  for (int i = begin; i < end; ++i)
    {
      Wide v = data[i];
      min = v < min ? v : min;
      max = max < v ? v : max;
    }
  if (deferred)
    {
      table_text<Type> *t = static_cast<table_text<Type> *> (
        obstack_alloc (&format_obstack, sizeof *t));
      *t = { data, first, begin, end };
      muscle_insert_deferred (name, table_write<Type, Wide>, t);
    }
  else
    {
      table_grow<Type, Wide> (&format_obstack, data, first, begin, end);
      obstack_1grow (&format_obstack, '\0');
      muscle_insert (name, (char const *) obstack_finish (&format_obstack));
    }

  obstack_printf (&format_obstack, "%s_min", name);
  obstack_1grow (&format_obstack, '\0');
  muscle_insert_long_int ((char const *) obstack_finish (&format_obstack),
                          (long) min);
  obstack_printf (&format_obstack, "%s_max", name);
  obstack_1grow (&format_obstack, '\0');
  muscle_insert_long_int ((char const *) obstack_finish (&format_obstack),
                          (long) max);
}

#define GENERATE_MUSCLE_INSERT_TABLE(Name, Type, Wide)                  \
  static void                                                           \
  Name (char const *name, Type const *table_data, Type first,           \
        int begin, int end, bool deferred = false)                      \
  {                                                                     \
    muscle_insert_table<Type, Wide> (name, table_data, first, begin,    \
                                     end, deferred);                    \
  }

GENERATE_MUSCLE_INSERT_TABLE (muscle_insert_unsigned_int_table, unsigned,
                              unsigned)
GENERATE_MUSCLE_INSERT_TABLE (muscle_insert_int_table, int, int)
GENERATE_MUSCLE_INSERT_TABLE (muscle_insert_base_table, base_number, int)
GENERATE_MUSCLE_INSERT_TABLE (muscle_insert_rule_number_table, rule_number,
                              int)
GENERATE_MUSCLE_INSERT_TABLE (muscle_insert_symbol_number_table,
                              symbol_number, int)
GENERATE_MUSCLE_INSERT_TABLE (muscle_insert_state_number_table, state_number,
                              int)

// The token names as C string literals, wrapped before column 75.
static void
prepare_symbol_names (void)
{
  struct quoting_options *qo = clone_quoting_options (nullptr);
  set_quoting_style (qo, c_quoting_style);
  set_quoting_flags (qo, quoting_flag_split_trigraphs);

  // Quoted in a buffer of the stack unless a name is longer: thousands
  // of names, each allocated and released, cost more than the quoting.
  char buf[256];
  int j = 2;
  for (int i = 0; i < nsyms; i++)
    {
      size_t len = quotearg_buffer (buf, sizeof buf, symbols[i]->tag,
                                    SIZE_MAX, qo);
      char *cp = len < sizeof buf
        ? buf : quotearg_alloc (symbols[i]->tag, SIZE_MAX, qo);
      int width = len + 2;
      if (j + width > 75)
        {
          obstack_grow (&format_obstack, "\n ", 2);
          j = 1;
        }
      if (i)
        obstack_1grow (&format_obstack, ' ');
      muscle_obstack_escape_mem (&format_obstack, cp, len);
      if (cp != buf)
        free (cp);
      obstack_1grow (&format_obstack, ',');
      j += width;
    }
  free (qo);
  obstack_grow (&format_obstack, " ]g4_null[", 10);
  obstack_1grow (&format_obstack, '\0');
  muscle_insert ("tname", (char const *) obstack_finish (&format_obstack));
}

static void
prepare_symbols (void)
{
  muscle_insert_int ("tokens_number", ntokens);
  muscle_insert_int ("nterms_number", nvars);
  muscle_insert_int ("symbols_number", nsyms);
  muscle_insert_int ("undef_token_number", undeftoken->number);
  muscle_insert_int ("user_token_number_max", max_user_token_number);

  muscle_insert_symbol_number_table ("translate", token_translations,
                                     token_translations[0],
                                     1, max_user_token_number + 1);

  prepare_symbol_names ();

  int *values = (int *) xnmalloc (ntokens, sizeof *values);
  for (int i = 0; i < ntokens; ++i)
    values[i] = symbols[i]->user_token_number;
  muscle_insert_int_table ("toknum", values, values[0], 1, ntokens);
  free (values);
}

// The rule tables lead with a 0, so that element r + 1 is rule r's.
static void
prepare_rules (void)
{
  unsigned *rline = (unsigned *) xnmalloc (nrules + 1, sizeof *rline);
  symbol_number *r1 = (symbol_number *) xnmalloc (nrules + 1, sizeof *r1);
  unsigned *r2 = (unsigned *) xnmalloc (nrules + 1, sizeof *r2);
  int *dprec = (int *) xnmalloc (nrules + 1, sizeof *dprec);
  int *merger = (int *) xnmalloc (nrules + 1, sizeof *merger);
  int *immediate = (int *) xnmalloc (nrules + 1, sizeof *immediate);

  rline[0] = r1[0] = r2[0] = dprec[0] = merger[0] = immediate[0] = 0;
  for (rule_number r = 0; r < nrules; ++r)
    {
      rline[r + 1] = rules[r].location.start.line;
      r1[r + 1] = rules[r].lhs->number;
      r2[r + 1] = rule_rhs_length (&rules[r]);
      dprec[r + 1] = rules[r].dprec;
      merger[r + 1] = rules[r].merger;
      immediate[r + 1] = rules[r].is_predicate;
    }

  muscle_insert_unsigned_int_table ("rline", rline, 0, 1, nrules + 1);
  muscle_insert_symbol_number_table ("r1", r1, 0, 1, nrules + 1);
  muscle_insert_unsigned_int_table ("r2", r2, 0, 1, nrules + 1);
  muscle_insert_int_table ("dprec", dprec, 0, 1, nrules + 1);
  muscle_insert_int_table ("merger", merger, 0, 1, nrules + 1);
  muscle_insert_int_table ("immediate", immediate, 0, 1, nrules + 1);
  muscle_insert_int ("rules_number", nrules);
  muscle_insert_int ("max_left_semantic_context", max_left_semantic_context);

  free (rline);
  free (r1);
  free (r2);
  free (dprec);
  free (merger);
  free (immediate);
}

// The states' accessing symbols, state 0's taken as 0, and the final
// state's number, when kept by output_states_keep.
static symbol_number *kept_symbols;
static state_number kept_final;

void
output_states_keep (void)
{
  kept_symbols = (symbol_number *) xnmalloc (nstates, sizeof *kept_symbols);
  kept_symbols[0] = 0;
  for (state_number i = 1; i < nstates; ++i)
    kept_symbols[i] = states[i]->accessing_symbol;
  kept_final = final_state->number;
}

static void
prepare_states (void)
{
  if (!kept_symbols)
    output_states_keep ();
  muscle_insert_symbol_number_table ("stos", kept_symbols, 0, 1, nstates);
  free (kept_symbols);
  kept_symbols = nullptr;

  muscle_insert_int ("last", high);
  muscle_insert_int ("final_state_number", kept_final);
  muscle_insert_int ("states_number", nstates);
}

// The tables of the packed automaton live until the definitions are
// written: their texts are made then.
static void
prepare_actions (void)
{
  muscle_insert_rule_number_table ("defact", yydefact, yydefact[0],
                                   1, nstates, true);
  muscle_insert_state_number_table ("defgoto", yydefgoto, yydefgoto[0],
                                    1, nsyms - ntokens, true);
  muscle_insert_base_table ("pact", base, base[0], 1, nstates, true);
  muscle_insert_int ("pact_ninf", base_ninf);
  muscle_insert_base_table ("pgoto", base, base[nstates], nstates + 1,
                            nvectors, true);
  muscle_insert_base_table ("table", table, table[0], 1, high + 1, true);
  muscle_insert_int ("table_ninf", table_ninf);
  muscle_insert_base_table ("check", check, check[0], 1, high + 1, true);
  muscle_insert_unsigned_int_table ("conflict_list_heads", conflict_table,
                                    conflict_table[0], 1, high + 1, true);
  muscle_insert_unsigned_int_table ("conflicting_rules", conflict_list,
                                    0, 1, conflict_list_cnt, true);
}

// A key of the form "symbol(I, FIELD)" or "symbol(I, FIELD_SUFFIX)",
// kept in format_obstack.  Built by hand: there are a dozen per symbol.
static char const *
symbol_key (int i, char const *field, char const *suffix)
{
  char digits[24];
  char *p = muscle_decimal (digits + sizeof digits, i);
  obstack_grow (&format_obstack, "symbol(", 7);
  obstack_grow (&format_obstack, p, digits + sizeof digits - p);
  obstack_grow (&format_obstack, ", ", 2);
  obstack_grow (&format_obstack, field, strlen (field));
  if (suffix)
    {
      obstack_1grow (&format_obstack, '_');
      obstack_grow (&format_obstack, suffix, strlen (suffix));
    }
  obstack_grow (&format_obstack, ")", 2);
  return (char const *) obstack_finish (&format_obstack);
}

static void
prepare_symbol_definitions (void)
{
  for (int i = 0; i < nsyms; ++i)
    {
      if (i % 64 == 0)
        m4_head_feed ();
      symbol *sym = symbols[i];
      uniqstr id = symbol_id_get (sym);
      muscle_insert_bool (symbol_key (i, "has_id", nullptr), id);
      muscle_insert_string (symbol_key (i, "id", nullptr), id ? id : "");
      muscle_insert_string (symbol_key (i, "tag", nullptr), sym->tag);
      muscle_insert_int (symbol_key (i, "user_number", nullptr),
                         sym->user_token_number);
      muscle_insert_bool (symbol_key (i, "is_token", nullptr),
                          i < ntokens && sym != errtoken
                          && sym != undeftoken);
      muscle_insert_int (symbol_key (i, "number", nullptr), sym->number);
      muscle_insert_bool (symbol_key (i, "has_type", nullptr),
                          sym->type_name);
      muscle_insert_string (symbol_key (i, "type", nullptr),
                            sym->type_name ? sym->type_name : "");

      for (int k = 0; k < CODE_PROPS_SIZE; ++k)
        {
          code_props_type kind = (code_props_type) k;
          // The kind's name without its "%".
          char const *pname = code_props_type_string (kind) + 1;
          code_props const *p = symbol_code_props_get (sym, kind);
          muscle_insert_bool (symbol_key (i, "has", pname), p->code);
          if (p->code)
            {
              muscle_insert_string (symbol_key (i, pname, "file"),
                                    p->location.start.file);
              muscle_insert_int (symbol_key (i, pname, "line"),
                                 p->location.start.line);
              muscle_insert (symbol_key (i, pname, nullptr), p->code);
            }
        }
    }
}

// Whether the environment asks a pull parser to be built on the push
// interface: a non-empty value whose leading decimal number is not 0.
static bool
use_push_for_pull (void)
{
  char const *cp = getenv ("GORSK_USE_PUSH_FOR_PULL");
  return cp && *cp && strtol (cp, nullptr, 10) != 0;
}

static void
prepare (void)
{
  bool use_push_for_pull_flag = use_push_for_pull ();

  muscle_insert_bool ("defines_flag", defines_flag);
  muscle_insert_bool ("glr_flag", glr_parser);
  muscle_insert_bool ("nondeterministic_flag", nondeterministic_parser);
  muscle_insert_bool ("synclines_flag", !no_lines_flag);
  muscle_insert_bool ("tag_seen_flag", tag_seen);
  muscle_insert_bool ("token_table_flag", token_table_flag);
  muscle_insert_bool ("use_push_for_pull_flag", use_push_for_pull_flag);
  muscle_insert_bool ("yacc_flag", yacc_flag);

  if (spec_name_prefix)
    muscle_insert_string ("prefix", spec_name_prefix);

  muscle_insert_string ("file_name_all_but_ext", all_but_ext);

#define DEFINE(Name) muscle_insert_string (#Name, Name ? Name : "")
  DEFINE (dir_prefix);
  DEFINE (parser_file_name);
  DEFINE (spec_defines_file);
  DEFINE (spec_file_prefix);
  DEFINE (spec_graph_file);
  DEFINE (spec_name_prefix);
  DEFINE (spec_outfile);
  DEFINE (spec_verbose_file);
#undef DEFINE

  if (skeleton)
    muscle_insert_c_string ("skeleton", skeleton);
  else
    skeleton = language->skeleton;

  muscle_insert_string_raw ("pkgdatadir", pkgdatadir ());
}

/*-----------------------------------------------------------------.
| The definition stream: the definitions written directly, then     |
| every muscle.                                                     |
`-----------------------------------------------------------------*/

// The head is one text of megabytes on big grammars, built by hand: the
// actions alone are tens of thousands of formatted pieces.  Room is made
// by doubling, since an obstack object grows by an eighth at a time and
// would copy the text over and over.
static struct obstack head_obstack;

static void
head_reserve (size_t n)
{
  if (size_t (obstack_room (&head_obstack)) < n)
    obstack_make_room (&head_obstack,
                       n + obstack_object_size (&head_obstack));
}

static void
head_grow (char const *text, size_t n)
{
  head_reserve (n);
  obstack_grow (&head_obstack, text, n);
}

static void
head_sgrow (char const *text)
{
  head_grow (text, strlen (text));
}

static void
head_decimal (long long v)
{
  char digits[24];
  char *p = muscle_decimal (digits + sizeof digits, v);
  head_grow (p, digits + sizeof digits - p);
}

static void
merger_output (void)
{
  head_sgrow ("m4_define([g4_mergers], \n[[");
  int n = 1;
  for (merger_list *p = merge_functions; p; p = p->next, ++n)
    {
      // The names are the user's tags: escaped like any user text.
      head_sgrow ("  case ");
      head_decimal (n);
      if (!p->type || !*p->type)
        head_sgrow (": *yy0 = ");
      else
        {
          head_sgrow (": yy0->");
          muscle_obstack_escape (&head_obstack, p->type);
          head_sgrow (" = ");
        }
      muscle_obstack_escape (&head_obstack, p->name);
      head_sgrow (" (*yy0, *yy1); break;\n");
    }
  head_sgrow ("]])\n\n");
}

static void
symbol_numbers_output (void)
{
  head_sgrow ("m4_define([g4_symbol_numbers],\n[");
  for (int i = 0; i < nsyms; ++i)
    {
      if (i)
        head_grow (", ", 2);
      head_grow ("[", 1);
      head_decimal (i);
      head_grow ("]", 1);
    }
  head_sgrow ("])\n\n");
}

// By type name (no type first, then byte order), then symbol number.
static int
symbol_type_name_cmp (const void *lhs, const void *rhs)
{
  symbol const *l = *(symbol *const *) lhs;
  symbol const *r = *(symbol *const *) rhs;
  int res = uniqstr_cmp (l->type_name, r->type_name);
  if (!res)
    res = (l->number > r->number) - (l->number < r->number);
  return res;
}

static symbol **
symbols_by_type_name (void)
{
  symbol **res = (symbol **) xmemdup (symbols, nsyms * sizeof *res);
  qsort (res, nsyms, sizeof *res, symbol_type_name_cmp);
  return res;
}

static void
type_names_output (void)
{
  symbol **syms = symbols_by_type_name ();
  head_sgrow ("m4_define([g4_type_names],\n[");
  for (int i = 0; i < nsyms; )
    {
      uniqstr type = syms[i]->type_name;
      head_sgrow (i ? ",\n[" : "[");
      for (int first = i; i < nsyms && syms[i]->type_name == type; ++i)
        {
          if (i != first)
            head_grow (", ", 2);
          head_decimal (syms[i]->number);
        }
      head_grow ("]", 1);
    }
  head_sgrow ("])\n\n");
  free (syms);
}

static void
user_actions_output (void)
{
  head_sgrow ("m4_define([g4_actions], \n[");
  // The actions of a grammar nearly all come from one file: its name,
  // quoted as a C string and then for m4, is made once for each run of
  // actions of the same file (file names are interned).
  char const *file = nullptr;
  char *file_text = nullptr;
  size_t file_size = 0;
  for (rule_number r = 0; r < nrules; ++r)
    if (rules[r].action)
      {
        location const &loc = rules[r].action_location;
        if (!file_text || loc.start.file != file)
          {
            if (file_text)
              obstack_free (&format_obstack, file_text);
            file = loc.start.file;
            obstack_grow (&format_obstack, "[[", 2);
            muscle_obstack_escape (&format_obstack,
                                   quotearg_style (c_quoting_style, file));
            obstack_grow (&format_obstack, "]]", 2);
            file_size = obstack_object_size (&format_obstack);
            file_text = (char *) obstack_finish (&format_obstack);
          }
        size_t action_size = strlen (rules[r].action);
        head_reserve (action_size + file_size + 80);
        head_sgrow (rules[r].is_predicate ? "g4_predicate_case(" : "g4_case(");
        head_decimal (r + 1);
        head_sgrow (", [g4_syncline(");
        head_decimal (loc.start.line);
        head_grow (", ", 2);
        head_grow (file_text, file_size);
        head_sgrow (")\n[    ");
        head_grow (rules[r].action, action_size);
        head_sgrow ("]])\n\n");
      }
  if (file_text)
    obstack_free (&format_obstack, file_text);
  head_sgrow ("])\n\n");
}

// The definitions that need no muscle, which come first, built in
// head_obstack; returns their text and sets *SIZE.
static char *
head_output (size_t *size)
{
  // Room for about the whole text at once: grown by doubling from a page,
  // the text of a big grammar's actions would be copied and faulted in
  // twice over.
  size_t estimate = 4096 + size_t (nsyms) * 16;
  for (rule_number r = 0; r < nrules; ++r)
    if (rules[r].action)
      estimate += strlen (rules[r].action) + 64;
  head_reserve (estimate);
  head_sgrow ("m4_init()\n");
  merger_output ();
  symbol_numbers_output ();
  type_names_output ();
  user_actions_output ();
  *size = obstack_object_size (&head_obstack);
  return (char *) obstack_finish (&head_obstack);
}

// The head of the definition stream (the actions are megabytes on big
// grammars) is made before the muscles and handed to m4 while they are
// prepared, as fast as it reads, so that m4 does not wait for them.  The
// pipe is non-blocking meanwhile: each feed writes what fits and returns.
static struct
{
  int fd;
  char *text;
  size_t size;
  size_t sent;
  bool stopped; // a write failed: the blocking stream meets it again
} m4_head;

static void
m4_head_feed (void)
{
  while (!m4_head.stopped && m4_head.sent < m4_head.size)
    {
      ssize_t n = write (m4_head.fd, m4_head.text + m4_head.sent,
                         m4_head.size - m4_head.sent);
      if (0 < n)
        m4_head.sent += n;
      else if (n < 0 && errno == EINTR)
        continue;
      else
        {
          m4_head.stopped = n < 0 && errno != EAGAIN;
          return;
        }
    }
}

// Make the head, enlarge the pipes and start feeding FILTER_FD[1].
static void
m4_head_start (int filter_fd[2])
{
  // The definitions run to megabytes on big grammars.  Written a few
  // kilobytes at a time, the pipe wakes m4 for every block; with a
  // larger pipe and buffer, each side works through long runs.
#ifdef F_SETPIPE_SZ
  fcntl (filter_fd[1], F_SETPIPE_SZ, 1 << 20);
  // Room for m4 to write ahead while the release runs and while the
  // parser text is split into files.
  fcntl (filter_fd[0], F_SETPIPE_SZ, 1 << 20);
#endif
  m4_head.fd = filter_fd[1];
  m4_head.sent = 0;
  m4_head.stopped = false;
  obstack_init (&head_obstack);
  m4_head.text = head_output (&m4_head.size);
  int flags = fcntl (m4_head.fd, F_GETFL);
  m4_head.stopped
    = flags < 0 || fcntl (m4_head.fd, F_SETFL, flags | O_NONBLOCK) < 0;
  m4_head_feed ();
}

// Back to blocking writes: the rest of the head goes to OUT.
static void
m4_head_finish (FILE *out)
{
  int flags = fcntl (m4_head.fd, F_GETFL);
  if (0 <= flags)
    fcntl (m4_head.fd, F_SETFL, flags & ~O_NONBLOCK);
  fwrite (m4_head.text + m4_head.sent, 1, m4_head.size - m4_head.sent, out);
  obstack_free (&head_obstack, nullptr);
  m4_head.text = nullptr;
  m4_head.size = m4_head.sent = 0;
}

/*--------------------------------------------------------------------.
| The m4 run.  While the skeleton's files are being written, a fatal  |
| error (a fatal @complain, a bad directive, a failed write, m4       |
| killed) ends the process at once; the files written so far are      |
| incomplete, so they are removed then, as after an ordinary error.   |
| A fatal signal removes them, and the reports, through the registry. |
`--------------------------------------------------------------------*/

static bool writing_generated_files = false;

static void
remove_incomplete_outputs (void)
{
  if (writing_generated_files)
    {
      writing_generated_files = false;
      unlink_generated_sources ();
    }
}

// The malloc settings of m4's C library for tables of two million slots
// or more, whose texts pass 16 MB, unless the user gave some.  m4 keeps
// every definition in its heap: with mappings of their own from 16 MB up,
// the table a skeleton drops goes back to the system instead of leaving a
// hole that m4's later copies do not fit, and huge pages spare m4 the page
// faults of those mappings.  Another C library ignores the variable.
static void
m4_malloc_settings (void)
{
  if (high < (1 << 21))
    return;
  static char const ours[]
    = "glibc.malloc.mmap_threshold=16777216:glibc.malloc.hugetlb=1";
  char const *theirs = getenv ("GLIBC_TUNABLES");
  if (!theirs || !*theirs)
    setenv ("GLIBC_TUNABLES", ours, 1);
  else if (!strstr (theirs, "glibc.malloc."))
    {
      size_t len = strlen (theirs);
      char *both = (char *) xmalloc (len + sizeof ours + 1);
      memcpy (both, theirs, len);
      both[len] = ':';
      memcpy (both + len + 1, ours, sizeof ours);
      setenv ("GLIBC_TUNABLES", both, 1);
      free (both);
    }
}

// Start m4 on the skeleton, its standard input and output in FILTER_FD.
// It is started before the muscles are prepared, so that it has started
// and read its library by the time the definitions come.
static pid_t
m4_start (int filter_fd[2])
{
  char const *m4 = getenv ("M4");
  if (!m4)
    m4 = M4;

  // `prepare` sets the same default.
  char const *skeleton_name = skeleton ? skeleton : language->skeleton;
  char const *datadir = pkgdatadir ();
  char *m4base = xconcatenated_filename (datadir, "m4base/m4base.m4", nullptr);
  char *m4gorsk = xconcatenated_filename (datadir, "gorsk.m4", nullptr);
  char *skel = strchr (skeleton_name, '/')
    ? nullptr : xconcatenated_filename (datadir, skeleton_name, nullptr);
  char const *full_skeleton = skel ? skel : skeleton_name;

  // A missing library or skeleton is fatal before m4 starts, in the words
  // of every other file that cannot be opened rather than m4's.
  xfclose (xfopen (m4base, "r"));
  xfclose (xfopen (full_skeleton, "r"));

  if (trace_flag & trace_tools)
    fprintf (stderr, "running: %s %s - %s %s\n",
             m4, m4base, m4gorsk, full_skeleton);

  char const *argv[10];
  size_t i = 0;
  argv[i++] = m4;
  if (*M4_GNU_OPTION)
    argv[i++] = M4_GNU_OPTION;
  argv[i++] = "-I";
  argv[i++] = datadir;
  if (trace_flag & trace_m4)
    argv[i++] = "-dV";
  argv[i++] = m4base;
  argv[i++] = "-";
  argv[i++] = m4gorsk;
  argv[i++] = full_skeleton;
  argv[i++] = nullptr;
  aver (i <= ARRAY_CARDINALITY (argv));

  m4_malloc_settings ();
  pid_t pid = create_pipe_bidi ("m4", m4, argv, false, true, true, filter_fd);
  free (m4base);
  free (m4gorsk);
  free (skel);
  return pid;
}

// The buffer of the stream to m4.
static size_t const m4_stream_buffer_size = 1 << 16;

// Write the definitions to m4, call RELEASE, then turn what m4 writes
// into the generated files.
static void
output_skeleton (pid_t pid, int filter_fd[2], void (*release) (void))
{
  if (trace_flag & trace_muscles)
    {
      fwrite (m4_head.text, 1, m4_head.size, stderr);
      muscles_m4_output (stderr);
    }
  {
    FILE *out = xfdopen (filter_fd[1], "w");
    // Without a buffer of its own, the stream would keep the pipe's block
    // size, whatever size is asked for.
    char *buf = XNMALLOC (m4_stream_buffer_size, char);
    setvbuf (out, buf, _IOFBF, m4_stream_buffer_size);
    m4_head_finish (out);
    muscles_m4_output (out);
    xfclose (out);
    free (buf);
  }

  // m4 still has the pipe's worth of definitions to read and then the
  // skeleton to expand; what the caller releases is freed meanwhile,
  // while m4's output fills its own pipe.
  release ();
  // With the muscles gone, so can go their keys and the texts of the
  // tables, before m4 is done rather than after.
  timevar_push (TV_FREE);
  obstack_free (&format_obstack, nullptr);
  timevar_pop (TV_FREE);

  static bool cleanup_registered = false;
  if (!cleanup_registered)
    {
      cleanup_registered = true;
      atexit (remove_incomplete_outputs);
    }
  writing_generated_files = true;

  timevar_push (TV_M4);
  {
    // The skeleton scanner reads the descriptor in blocks of its own: the
    // stream only meets the end.
    FILE *in = xfdopen (filter_fd[0], "r");
    scan_skel (in);
    aver (feof (in));
    xfclose (in);
  }
  int status = wait_subprocess (pid, "m4", false, false, true, true, nullptr);
  timevar_pop (TV_M4);
  // m4 has already said what went wrong (a stack overflow, an unreadable
  // file); what it wrote is incomplete, so the run must not pass for a
  // success that leaves truncated parsers behind.
  if (status != 0)
    complain (nullptr, complaint, _("%s subprocess failed with exit status %d"),
              "m4", status);

  writing_generated_files = false;
}

void
output (void (*release) (void))
{
  obstack_init (&format_obstack);

  int filter_fd[2];
  pid_t pid = m4_start (filter_fd);
  m4_head_start (filter_fd);

  prepare_symbols ();
  m4_head_feed ();
  prepare_rules ();
  m4_head_feed ();
  prepare_states ();
  prepare_actions ();
  m4_head_feed ();
  prepare_symbol_definitions ();
  prepare ();

  output_skeleton (pid, filter_fd, release);

  // An error, or a warning made an error, possibly from the skeleton:
  // its files went to /dev/null, and stale copies must go too.
  if (complaint_status != status_none)
    unlink_generated_sources ();
}
