// Grammar-file scanner: a hand-written state machine with explicit start
// conditions over a growable input buffer.  It owns the input position,
// the string store where literals, tags and code are assembled, and the
// recovery from unclosed constructs.
#include "scan-gram.hh"

#include "system.hh"

#include <climits>

#include "complain.hh"
#include "files.hh"
#include "obstack.hh"
#include "quotearg.hh"
#include "uniqstr.hh"

FILE *gram_in;
int gram__flex_debug;

// Start conditions.  The numbers show in the trace.
enum start_condition
{
  INITIAL = 0,
  SC_GRAMMAR_COMMENT = 1,
  SC_STRING_LITERAL = 2,
  SC_CHAR_LITERAL = 3,
  SC_AFTER_ID = 4,
  SC_ANGLE_TAG = 5,
  SC_PROLOGUE_CODE = 6,
  SC_BRACE_CODE = 7,
  SC_EPILOGUE_CODE = 8,
  SC_PREDICATE_CODE = 9,
  SC_CODE_COMMENT = 10,
  SC_CODE_LINE_COMMENT = 11,
  SC_CODE_STRING = 12,
  SC_CODE_CHAR = 13,
  SC_BRACKET_NAME = 14,
  SC_PENDING_BRACKET_NAME = 15
};

/*---------------.
| Input buffer.  |
`---------------*/

// The text not yet scanned is buf[pos, lim).  buf[pos - 1] always exists
// and is the character before it (a virtual newline at the start of the
// file), which tells whether we are at the beginning of a line.
static const size_t read_block_size = 8192;
static const size_t initial_buffer_size = 16384;
static char *buf;
static size_t buf_size;
static size_t pos;
static size_t lim;
static bool input_eof;

// The scanner's own machinery failed: no grammar can be blamed.
[[noreturn]] static void
scanner_fatal (const char *msg)
{
  fprintf (stderr, "%s\n", msg);
  exit (2);
}

static void
buffer_reserve (size_t room)
{
  if (buf_size - lim >= room)
    return;
  size_t size = buf_size ? buf_size : initial_buffer_size;
  while (size - lim < room)
    {
      if (size > SIZE_MAX / 2)
        scanner_fatal ("input buffer overflow, can't enlarge buffer");
      size *= 2;
    }
  char *p = static_cast<char *> (realloc (buf, size));
  if (!p)
    scanner_fatal ("out of dynamic memory in the scanner input buffer");
  buf = p;
  buf_size = size;
}

// Read at most SIZE bytes of FP into BUF, turning CR and CRLF into LF.
// A CR at the end of one block may pair with an LF at the start of the
// next, so the following character is peeked at.
static size_t
no_cr_read (FILE *fp, char *b, size_t size)
{
  size_t bytes_read = fread (b, 1, size, fp);
  if (!bytes_read)
    return 0;
  char *w = static_cast<char *> (memchr (b, '\r', bytes_read));
  if (!w)
    return bytes_read;
  char *r = w;
  char *end = b + bytes_read;
  for (;;)
    {
      // *r is a CR.
      *w++ = '\n';
      ++r;
      if (r == end)
        {
          int ch = getc (fp);
          if (ch != '\n' && ch != EOF)
            ungetc (ch, fp);
          return w - b;
        }
      if (*r == '\n')
        ++r;
      while (r != end && *r != '\r')
        *w++ = *r++;
      if (r == end)
        return w - b;
    }
}

// Read one more block.  Keeps buf[pos - 1] and the unread text, moving
// them to the front when the end has no room.
static void
buffer_fill (void)
{
  if (buf_size - lim < read_block_size && pos > 1)
    {
      size_t keep = pos - 1;
      memmove (buf, buf + keep, lim - keep);
      pos -= keep;
      lim -= keep;
    }
  buffer_reserve (read_block_size + 1);
  size_t room = buf_size - lim - 1;
  if (room > read_block_size)
    room = read_block_size;
  size_t n = gram_in ? no_cr_read (gram_in, buf + lim, room) : 0;
  if (!n)
    {
      if (gram_in && ferror (gram_in))
        scanner_fatal ("input in scanner failed");
      input_eof = true;
    }
  lim += n;
}

// The byte K positions ahead, or -1 past the end of the file.
static inline int
peek (size_t k)
{
  while (pos + k >= lim && !input_eof)
    buffer_fill ();
  return pos + k < lim ? static_cast<unsigned char> (buf[pos + k]) : -1;
}

static inline bool
at_bol (void)
{
  return buf[pos - 1] == '\n';
}

// Put TEXT (which must not point into the buffer) back in front of the
// unread input, so that it is scanned next.
static void
unput_text (const char *text, size_t n)
{
  if (pos - 1 >= n)
    {
      pos -= n;
      memcpy (buf + pos, text, n);
      return;
    }
  char before = buf[pos - 1];
  size_t rest = lim - pos;
  size_t needed = 1 + n + rest + 1;
  if (buf_size < needed)
    {
      size_t size = buf_size;
      while (size < needed)
        {
          if (size > SIZE_MAX / 2)
            scanner_fatal ("scanner push-back overflow");
          size *= 2;
        }
      char *p = static_cast<char *> (realloc (buf, size));
      if (!p)
        scanner_fatal ("out of dynamic memory in the scanner input buffer");
      buf = p;
      buf_size = size;
    }
  memmove (buf + 1 + n, buf + pos, rest);
  buf[0] = before;
  memcpy (buf + 1, text, n);
  pos = 1;
  lim = 1 + n + rest;
}

/*------------------.
| Scanner state.    |
`------------------*/

static start_condition sc = INITIAL;
static bool scanner_started;
static boundary scanner_cursor;

static struct obstack obstack_for_string;
static bool obstack_ready;
static char *gram_last_string;

static uniqstr bracketed_id_str;
static location bracketed_id_loc;
static boundary bracketed_id_start;
static start_condition bracketed_id_context_state;

static int percent_percent_count;

// Working variables of the token being read, set afresh by gram_lex.
static int nesting;
static start_condition context_state;
static location id_loc;
static boundary code_start;
static boundary token_start;
static location *cur_loc;

// The text of the last match.  Valid until the next peek.
static const char *yytext;
static size_t yyleng;

static void
trace_match (int line)
{
  fprintf (stderr, "--accepting rule at line %d (\"", line);
  fwrite (yytext, 1, yyleng, stderr);
  fputs ("\")\n", stderr);
}

// Take the next N bytes as the match: *cur_loc spans them and the cursor
// moves past them.  LINE is the scanner rule, for the trace.
// The span of the last deprecated spelling while its pushed-back
// replacement is being read: the replacement's matches start at columns
// left of the spelling (even at 0 or below), so they are kept inside it.
static bool replacement_pending;
static location replacement_span;

static void
replacement_clamp (location *loc)
{
  if (loc->start.file != replacement_span.end.file
      || loc->start.line != replacement_span.end.line
      || loc->start.column >= replacement_span.end.column)
    {
      replacement_pending = false;
      return;
    }
  // A spelling whose blanks ran over a newline starts on an earlier line.
  int first = loc->start.line == replacement_span.start.line
                ? replacement_span.start.column
                : 1;
  if (loc->start.column < first)
    loc->start.column = first;
  if (loc->end.line == loc->start.line && loc->end.column < loc->start.column)
    loc->end.column = loc->start.column;
}

static void
match_at (size_t n, int line)
{
  yytext = buf + pos;
  yyleng = n;
  location_compute (cur_loc, &scanner_cursor, yytext, n);
  if (replacement_pending)
    replacement_clamp (cur_loc);
  pos += n;
  if (gram__flex_debug)
    trace_match (line);
}
#define MATCH(n) match_at (n, __LINE__)

static void
trace_eof (void)
{
  if (gram__flex_debug)
    fprintf (stderr, "--EOF (start condition %d)\n", static_cast<int> (sc));
}

#define STRING_GROW() obstack_grow (&obstack_for_string, yytext, yyleng)
#define STRING_1GROW(c) obstack_1grow (&obstack_for_string, c)

static char *
string_finish (void)
{
  obstack_1grow (&obstack_for_string, '\0');
  gram_last_string = static_cast<char *> (obstack_finish (&obstack_for_string));
  return gram_last_string;
}

static void
string_free (void)
{
  obstack_free (&obstack_for_string, gram_last_string);
  gram_last_string = nullptr;
}

// The match as an interned string (matches never hold a NUL here).
static uniqstr
intern_match (void)
{
  return uniqstr_new_mem (yytext, yyleng);
}

/*---------------------.
| Character classes.   |
`---------------------*/

static inline bool
is_letter (int c)
{
  return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || c == '.'
         || c == '_';
}

static inline bool
is_digit (int c)
{
  return '0' <= c && c <= '9';
}

static inline bool
is_xdigit (int c)
{
  return is_digit (c) || ('a' <= c && c <= 'f') || ('A' <= c && c <= 'F');
}

static inline bool
is_id_char (int c)
{
  return is_letter (c) || is_digit (c) || c == '-';
}

static inline bool
is_blank (int c)
{
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\n';
}

static inline bool
is_ascii_alnum (int c)
{
  return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || is_digit (c);
}

// Length of the identifier starting K bytes ahead (0 when none).
static size_t
id_length (size_t k)
{
  if (!is_letter (peek (k)))
    return 0;
  size_t i = k + 1;
  while (is_id_char (peek (i)))
    ++i;
  return i - k;
}

// Characters that may form a run of invalid characters outside brackets.
static inline bool
is_stray_char (int c)
{
  if (c < 0 || is_blank (c) || is_ascii_alnum (c))
    return false;
  switch (c)
    {
    case '_': case '[': case '%': case '<': case '>': case '{': case '}':
    case '"': case '\'': case '*': case ';': case '|': case '=': case '/':
    case ',':
      return false;
    default:
      return true;
    }
}

static size_t
stray_run_length (void)
{
  size_t i = 0;
  while (is_stray_char (peek (i)))
    ++i;
  return i;
}

// Length of (backslash newline)* starting K bytes ahead.
static size_t
splice_length (size_t k)
{
  size_t i = k;
  while (peek (i) == '\\' && peek (i + 1) == '\n')
    i += 2;
  return i - k;
}

// Matches of ordinary text inside code are cut to about this length, at
// an ASCII byte so that no character is split, which keeps the lookahead
// of the input buffer small however long a line is.
static const size_t max_text_run = 4096;

/*-------------------------------.
| Diagnostics and recovery.      |
`-------------------------------*/

// An unclosed construct that began at START: report MSGID and push
// COPIES times TOKEN_END back, so that the construct is closed by the
// next matches.
static void
unexpected_end (boundary start, const char *msgid, const char *token_end,
                size_t copies = 1)
{
  location loc;
  loc.start = start;
  loc.end = scanner_cursor;
  size_t i = strlen (token_end);
  size_t n = i * copies;
  scanner_cursor.column
    -= n < INT_MAX ? static_cast<int> (n) : INT_MAX;
  char *text = XNMALLOC (n, char);
  for (size_t k = 0; k < copies; ++k)
    memcpy (text + k * i, token_end, i);
  unput_text (text, n);
  free (text);
  const char *q = quote (token_end);
  // A quoted apostrophe reads badly; show it between double quotes.
  if (STREQ (q, "'\\''"))
    q = "\"'\"";
  complain (&loc, complaint, _(msgid), q);
}

static void
unexpected_eof (boundary start, const char *token_end, size_t copies = 1)
{
  unexpected_end (start, N_("missing %s at end of file"), token_end, copies);
}

static void
unexpected_newline (boundary start, const char *token_end)
{
  unexpected_end (start, N_("missing %s at end of line"), token_end);
}

// The value of an integer token NUMBER in BASE (with its "0x" prefix when
// hexadecimal), at most INT_MAX.
static unsigned long
scan_integer (const char *number, int base, location loc)
{
  errno = 0;
  unsigned long num = strtoul (number, nullptr, base);
  if (INT_MAX < num || errno == ERANGE)
    {
      complain (&loc, complaint, _("integer out of range: %s"),
                quote (number));
      num = INT_MAX;
    }
  return num;
}

// The byte that the universal character name UCN (a backslash, 'u' or
// 'U' and hexadecimal digits) stands for; -1 when it is above 255.
static int
convert_ucn_to_byte (const char *ucn)
{
  unsigned long code = strtoul (ucn + 2, nullptr, 16);
  return code <= UCHAR_MAX ? static_cast<int> (code) : -1;
}

// ARGS is the text after "#line ": a line number, then maybe a file
// name between double quotes.  The line after the directive gets that
// number.
static void
handle_syncline (char *args, location loc)
{
  errno = 0;
  unsigned long lineno = strtoul (args, nullptr, 10);
  if (INT_MAX <= lineno || errno == ERANGE)
    {
      complain (&loc, Wother, _("line number overflow"));
      lineno = INT_MAX;
    }
  char *file = strchr (args, '"');
  if (file)
    {
      ++file;
      char *end = strchr (file, '"');
      if (end)
        *end = '\0';
      current_file = uniqstr_new (file);
    }
  boundary_set (&scanner_cursor, current_file, static_cast<int> (lineno), 1);
}

/*------------------------------------------.
| Rules shared by several start conditions. |
`------------------------------------------*/

// Length of a "#line" line at the read position, its newline included;
// 0 when there is none.  Only at the beginning of a line.
static size_t
syncline_length (void)
{
  if (!at_bol () || peek (0) != '#')
    return 0;
  static const char head[] = "#line ";
  size_t i = 0;
  for (; head[i]; ++i)
    if (peek (i) != head[i])
      return 0;
  if (!is_digit (peek (i)))
    return 0;
  while (is_digit (peek (i)))
    ++i;
  if (peek (i) == '\n')
    return i + 1;
  if (peek (i) != ' ' || peek (i + 1) != '"')
    return 0;
  size_t open = i + 1;
  size_t j = open + 1;
  size_t last_quote = 0;
  for (int c; (c = peek (j)) != '\n'; ++j)
    {
      if (c < 0)
        return 0;
      if (c == '"')
        last_quote = j;
    }
  // The last character of the line must be a second double quote.
  return last_quote == j - 1 && last_quote > open ? j + 1 : 0;
}

// Blanks, comments, stray commas and "#line" lines, skipped in INITIAL
// and while deciding about identifiers and bracketed names.  Returns
// whether something matched.
static bool
scan_separators (void)
{
  int c = peek (0);
  if (c == ',')
    {
      MATCH (1);
      complain (cur_loc, Wother, _("stray ',' treated as white space"));
      return true;
    }
  if (is_blank (c))
    {
      size_t i = 1;
      while (is_blank (peek (i)))
        ++i;
      MATCH (i);
      return true;
    }
  if (c == '/' && peek (1) == '/')
    {
      size_t i = 2;
      for (int d; (d = peek (i)) >= 0 && d != '\n'; ++i)
        continue;
      MATCH (i);
      return true;
    }
  if (c == '/' && peek (1) == '*')
    {
      MATCH (2);
      context_state = sc;
      token_start = cur_loc->start;
      sc = SC_GRAMMAR_COMMENT;
      return true;
    }
  if (size_t n = syncline_length ())
    {
      MATCH (n);
      char *args = xmemdup0 (yytext + 6, yyleng - 7);
      handle_syncline (args, *cur_loc);
      free (args);
      return true;
    }
  return false;
}

/*---------------.
| Directives.    |
`---------------*/

struct directive
{
  const char *name;
  int token;
  const char *flag;    // GRAM_PERCENT_FLAG: the %define variable
  param_type param;    // GRAM_PERCENT_PARAM: which lists
};

// Sorted by name, for bsearch.
static const directive directives[] = {
  {"%binary", GRAM_PERCENT_NONASSOC, nullptr, param_none},
  {"%code", GRAM_PERCENT_CODE, nullptr, param_none},
  {"%debug", GRAM_PERCENT_FLAG, "parse.trace", param_none},
  {"%default-prec", GRAM_PERCENT_DEFAULT_PREC, nullptr, param_none},
  {"%define", GRAM_PERCENT_DEFINE, nullptr, param_none},
  {"%defines", GRAM_PERCENT_DEFINES, nullptr, param_none},
  {"%destructor", GRAM_PERCENT_DESTRUCTOR, nullptr, param_none},
  {"%dprec", GRAM_PERCENT_DPREC, nullptr, param_none},
  {"%empty", GRAM_PERCENT_EMPTY, nullptr, param_none},
  {"%error-verbose", GRAM_PERCENT_ERROR_VERBOSE, nullptr, param_none},
  {"%expect", GRAM_PERCENT_EXPECT, nullptr, param_none},
  {"%expect-rr", GRAM_PERCENT_EXPECT_RR, nullptr, param_none},
  {"%file-prefix", GRAM_PERCENT_FILE_PREFIX, nullptr, param_none},
  {"%fixed-output-files", GRAM_PERCENT_YACC, nullptr, param_none},
  {"%glr-parser", GRAM_PERCENT_GLR_PARSER, nullptr, param_none},
  {"%initial-action", GRAM_PERCENT_INITIAL_ACTION, nullptr, param_none},
  {"%language", GRAM_PERCENT_LANGUAGE, nullptr, param_none},
  {"%left", GRAM_PERCENT_LEFT, nullptr, param_none},
  {"%lex-param", GRAM_PERCENT_PARAM, nullptr, param_lex},
  {"%locations", GRAM_PERCENT_FLAG, "locations", param_none},
  {"%merge", GRAM_PERCENT_MERGE, nullptr, param_none},
  {"%name-prefix", GRAM_PERCENT_NAME_PREFIX, nullptr, param_none},
  {"%no-default-prec", GRAM_PERCENT_NO_DEFAULT_PREC, nullptr, param_none},
  {"%no-lines", GRAM_PERCENT_NO_LINES, nullptr, param_none},
  {"%nonassoc", GRAM_PERCENT_NONASSOC, nullptr, param_none},
  {"%nondeterministic-parser", GRAM_PERCENT_NONDETERMINISTIC_PARSER, nullptr,
   param_none},
  {"%nterm", GRAM_PERCENT_NTERM, nullptr, param_none},
  {"%output", GRAM_PERCENT_OUTPUT, nullptr, param_none},
  {"%param", GRAM_PERCENT_PARAM, nullptr, param_both},
  {"%parse-param", GRAM_PERCENT_PARAM, nullptr, param_parse},
  {"%prec", GRAM_PERCENT_PREC, nullptr, param_none},
  {"%precedence", GRAM_PERCENT_PRECEDENCE, nullptr, param_none},
  {"%printer", GRAM_PERCENT_PRINTER, nullptr, param_none},
  {"%pure-parser", GRAM_PERCENT_FLAG, "api.pure", param_none},
  {"%require", GRAM_PERCENT_REQUIRE, nullptr, param_none},
  {"%right", GRAM_PERCENT_RIGHT, nullptr, param_none},
  {"%skeleton", GRAM_PERCENT_SKELETON, nullptr, param_none},
  {"%start", GRAM_PERCENT_START, nullptr, param_none},
  {"%term", GRAM_PERCENT_TOKEN, nullptr, param_none},
  {"%token", GRAM_PERCENT_TOKEN, nullptr, param_none},
  {"%token-table", GRAM_PERCENT_TOKEN_TABLE, nullptr, param_none},
  {"%type", GRAM_PERCENT_TYPE, nullptr, param_none},
  {"%union", GRAM_PERCENT_UNION, nullptr, param_none},
  {"%verbose", GRAM_PERCENT_VERBOSE, nullptr, param_none},
  {"%yacc", GRAM_PERCENT_YACC, nullptr, param_none},
};

struct deprecated_spelling
{
  const char *name;
  const char *replacement;
  bool with_equal;     // also when followed by blanks and "="
  bool bare;           // also alone
};

static const deprecated_spelling deprecated_spellings[] = {
  {"%default_prec", "%default-prec", false, true},
  {"%error_verbose", "%define parse.error verbose", false, true},
  {"%expect_rr", "%expect-rr", false, true},
  {"%file-prefix", "%file-prefix", true, false},
  {"%fixed-output_files", "%fixed-output-files", false, true},
  {"%fixed_output-files", "%fixed-output-files", false, true},
  {"%fixed_output_files", "%fixed-output-files", false, true},
  {"%name-prefix", "%name-prefix", true, false},
  {"%name_prefix", "%name-prefix", true, true},
  {"%no-default_prec", "%no-default-prec", false, true},
  {"%no_default-prec", "%no-default-prec", false, true},
  {"%no_default_prec", "%no-default-prec", false, true},
  {"%no_lines", "%no-lines", false, true},
  {"%output", "%output", true, false},
  {"%pure_parser", "%pure-parser", false, true},
  {"%token_table", "%token-table", false, true},
};

static bool
match_name (const char *name, size_t len)
{
  if (strlen (name) != len)
    return false;
  for (size_t i = 0; i < len; ++i)
    if (peek (i) != static_cast<unsigned char> (name[i]))
      return false;
  return true;
}

static const directive *
directive_find (size_t len)
{
  size_t lo = 0;
  size_t hi = ARRAY_CARDINALITY (directives);
  char name[32];
  if (len >= sizeof name)
    return nullptr;
  for (size_t i = 0; i < len; ++i)
    name[i] = static_cast<char> (peek (i));
  name[len] = '\0';
  while (lo < hi)
    {
      size_t mid = (lo + hi) / 2;
      int cmp = strcmp (name, directives[mid].name);
      if (!cmp)
        return &directives[mid];
      if (cmp < 0)
        hi = mid;
      else
        lo = mid + 1;
    }
  return nullptr;
}

// A deprecated spelling: warn, then push the replacement back so that it
// is scanned next; its tokens end where the old spelling ended.
static void
deprecated_spelling_apply (const char *replacement)
{
  char *old = xmemdup0 (yytext, yyleng);
  deprecated_directive (cur_loc, old, replacement);
  free (old);
  size_t n = strlen (replacement);
  replacement_pending = true;
  replacement_span = *cur_loc;
  scanner_cursor.column -= mbsnwidth (replacement, n, 0);
  unput_text (replacement, n);
}

// "%" and an identifier at the read position, of total length LEN.
// Returns the token, or -1 when nothing is returned.
static int
scan_directive (GRAM_STYPE *val, size_t len)
{
  // The forms followed by blanks and "=" are the longest matches.
  for (const deprecated_spelling &d : deprecated_spellings)
    if (d.with_equal && match_name (d.name, len))
      {
        size_t i = len;
        while (is_blank (peek (i)))
          ++i;
        if (peek (i) == '=')
          {
            MATCH (i + 1);
            deprecated_spelling_apply (d.replacement);
            return -1;
          }
      }
  if (const directive *d = directive_find (len))
    {
      MATCH (len);
      if (d->token == GRAM_PERCENT_FLAG)
        val->uniqstr = uniqstr_new (d->flag);
      else if (d->token == GRAM_PERCENT_PARAM)
        val->param = d->param;
      return d->token;
    }
  for (const deprecated_spelling &d : deprecated_spellings)
    if (d.bare && match_name (d.name, len))
      {
        MATCH (len);
        deprecated_spelling_apply (d.replacement);
        return -1;
      }
  MATCH (len);
  char *text = xmemdup0 (yytext, yyleng);
  complain (cur_loc, complaint, _("invalid directive: %s"), quote (text));
  free (text);
  return -1;
}

static void
invalid_characters (const char *singular, const char *plural)
{
  complain (cur_loc, complaint, "%s: %s",
            ngettext (singular, plural, yyleng), quote_mem (yytext, yyleng));
}

/*---------------------------.
| The start conditions.      |
`---------------------------*/

static int
scan_initial (GRAM_STYPE *val)
{
  int c = peek (0);
  if (c < 0)
    {
      trace_eof ();
      cur_loc->start = cur_loc->end = scanner_cursor;
      return GRAM_EOF;
    }
  if (scan_separators ())
    return -1;

  // "#" starts no run at the beginning of a line, so that a malformed
  // "#line" reports the "#" alone.
  if (c == '#' && at_bol ())
    {
      MATCH (1);
      invalid_characters (N_("invalid character"), N_("invalid characters"));
      return -1;
    }

  switch (c)
    {
    case '%':
      {
        int d = peek (1);
        if (d == '{')
          {
            MATCH (2);
            code_start = cur_loc->start;
            sc = SC_PROLOGUE_CODE;
            return -1;
          }
        if (d == '%')
          {
            MATCH (2);
            if (++percent_percent_count == 2)
              sc = SC_EPILOGUE_CODE;
            return GRAM_PERCENT_PERCENT;
          }
        if (d == '?')
          {
            size_t i = 2;
            while (is_blank (peek (i)))
              ++i;
            if (peek (i) == '{')
              {
                MATCH (i + 1);
                nesting = 0;
                code_start = cur_loc->start;
                sc = SC_PREDICATE_CODE;
                return -1;
              }
          }
        if (size_t n = id_length (1))
          return scan_directive (val, n + 1);
        break;
      }

    case '=':
      MATCH (1);
      return GRAM_EQUAL;
    case '|':
      MATCH (1);
      return GRAM_PIPE;
    case ';':
      MATCH (1);
      return GRAM_SEMICOLON;

    case '\'':
    case '"':
      MATCH (1);
      token_start = cur_loc->start;
      sc = c == '"' ? SC_STRING_LITERAL : SC_CHAR_LITERAL;
      return -1;

    case '{':
      MATCH (1);
      STRING_GROW ();
      nesting = 0;
      code_start = cur_loc->start;
      sc = SC_BRACE_CODE;
      return -1;

    case '<':
      if (peek (1) == '*' && peek (2) == '>')
        {
          MATCH (3);
          return GRAM_TAG_ANY;
        }
      if (peek (1) == '>')
        {
          MATCH (2);
          return GRAM_TAG_NONE;
        }
      MATCH (1);
      nesting = 0;
      token_start = cur_loc->start;
      sc = SC_ANGLE_TAG;
      return -1;

    case '[':
      MATCH (1);
      bracketed_id_str = nullptr;
      bracketed_id_start = cur_loc->start;
      bracketed_id_context_state = INITIAL;
      sc = SC_BRACKET_NAME;
      return -1;

    default:
      break;
    }

  if (is_letter (c))
    {
      size_t n = id_length (0);
      // ".$" and the like are runs of invalid characters.
      if (c != '.' || stray_run_length () <= n)
        {
          MATCH (n);
          val->uniqstr = intern_match ();
          // The symbol of this name, if any, is read once the parser has
          // seen the next token: fetched now, it is there by then.
          if (void *sym = *uniqstr_user_data (val->uniqstr))
            __builtin_prefetch (sym);
          id_loc = *cur_loc;
          bracketed_id_str = nullptr;
          sc = SC_AFTER_ID;
          return -1;
        }
    }

  if (is_digit (c))
    {
      size_t dec = 1;
      while (is_digit (peek (dec)))
        ++dec;
      size_t hex = 0;
      if (c == '0' && (peek (1) == 'x' || peek (1) == 'X')
          && is_xdigit (peek (2)))
        {
          hex = 3;
          while (is_xdigit (peek (hex)))
            ++hex;
        }
      // An integer glued to an identifier is one bad identifier; at equal
      // length the integer wins (so "0x1F" is an integer).
      size_t dec_id = dec + id_length (dec);
      size_t hex_id = hex ? hex + id_length (hex) : 0;
      size_t num = dec > hex ? dec : hex;
      size_t bad = dec_id > hex_id ? dec_id : hex_id;
      if (bad > num)
        {
          MATCH (bad);
          char *text = xmemdup0 (yytext, yyleng);
          complain (cur_loc, complaint, _("invalid identifier: %s"),
                    quote (text));
          free (text);
          return -1;
        }
      MATCH (num);
      char *text = xmemdup0 (yytext, yyleng);
      val->integer = static_cast<int> (
        scan_integer (text, hex == num ? 16 : 10, *cur_loc));
      free (text);
      return GRAM_INT;
    }

  size_t n = stray_run_length ();
  MATCH (n ? n : 1);
  invalid_characters (N_("invalid character"), N_("invalid characters"));
  return -1;
}

static int
scan_grammar_comment (void)
{
  int c = peek (0);
  if (c < 0)
    {
      trace_eof ();
      // The pushed-back "*/" closes the comment on the next match.
      unexpected_eof (token_start, "*/");
      return -1;
    }
  if (c == '*' && peek (1) == '/')
    {
      MATCH (2);
      sc = context_state;
      return -1;
    }
  size_t i = 1;
  for (int d; i < max_text_run && (d = peek (i)) >= 0 && d != '*'; ++i)
    continue;
  MATCH (i);
  return -1;
}

static int
scan_after_id (void)
{
  int c = peek (0);
  if (c >= 0 && scan_separators ())
    return -1;
  if (c == '[' && !bracketed_id_str)
    {
      MATCH (1);
      bracketed_id_start = cur_loc->start;
      bracketed_id_context_state = SC_AFTER_ID;
      sc = SC_BRACKET_NAME;
      return -1;
    }
  if (c == ':')
    {
      MATCH (1);
      sc = bracketed_id_str ? SC_PENDING_BRACKET_NAME : INITIAL;
      *cur_loc = id_loc;
      return GRAM_ID_COLON;
    }
  // Anything else ends the identifier and is scanned again afterwards.
  if (c < 0)
    trace_eof ();
  sc = bracketed_id_str ? SC_PENDING_BRACKET_NAME : INITIAL;
  *cur_loc = id_loc;
  return GRAM_ID;
}

static inline bool
is_bracket_stray_char (int c)
{
  if (c < 0 || is_blank (c) || is_ascii_alnum (c))
    return false;
  return c != ',' && c != '.' && c != '_' && c != '/' && c != ']';
}

static int
scan_bracket_name (GRAM_STYPE *val)
{
  int c = peek (0);
  if (c < 0)
    {
      trace_eof ();
      // The pushed-back "]" ends the name on the next match.
      unexpected_eof (bracketed_id_start, "]");
      return -1;
    }
  if (scan_separators ())
    return -1;
  if (is_letter (c))
    {
      MATCH (id_length (0));
      if (bracketed_id_str)
        {
          char *text = xmemdup0 (yytext, yyleng);
          complain (cur_loc, complaint,
                    _("unexpected identifier in bracketed name: %s"),
                    quote (text));
          free (text);
        }
      else
        {
          bracketed_id_str = intern_match ();
          bracketed_id_loc = *cur_loc;
        }
      return -1;
    }
  if (c == ']')
    {
      MATCH (1);
      sc = bracketed_id_context_state;
      if (!bracketed_id_str)
        {
          complain (cur_loc, complaint, _("an identifier expected"));
          return -1;
        }
      if (sc == INITIAL)
        {
          val->uniqstr = bracketed_id_str;
          bracketed_id_str = nullptr;
          *cur_loc = bracketed_id_loc;
          return GRAM_BRACKETED_ID;
        }
      return -1;
    }
  size_t n = 1;
  if (!is_digit (c) && c != '/')
    while (is_bracket_stray_char (peek (n)))
      ++n;
  MATCH (n);
  invalid_characters (N_("invalid character in bracketed name"),
                      N_("invalid characters in bracketed name"));
  return -1;
}

static int
scan_pending_bracket_name (GRAM_STYPE *val)
{
  int c = peek (0);
  if (c >= 0 && scan_separators ())
    return -1;
  if (c < 0)
    {
      // The name comes first; the end of the file on the next call.
      trace_eof ();
      if (!bracketed_id_str)
        {
          sc = INITIAL;
          cur_loc->start = cur_loc->end = scanner_cursor;
          return GRAM_EOF;
        }
    }
  val->uniqstr = bracketed_id_str;
  bracketed_id_str = nullptr;
  *cur_loc = bracketed_id_loc;
  sc = INITIAL;
  return GRAM_BRACKETED_ID;
}

// The escape sequence at the read position (a backslash first) in a
// string or character literal.
static void
scan_escape (void)
{
  int c = peek (1);
  if ('0' <= c && c <= '7')
    {
      size_t n = 2;
      while (n < 4 && '0' <= peek (n) && peek (n) <= '7')
        ++n;
      MATCH (n);
      unsigned long v = 0;
      for (size_t i = 1; i < yyleng; ++i)
        v = v * 8 + (yytext[i] - '0');
      if (!v || UCHAR_MAX < v)
        {
          char *text = xmemdup0 (yytext + 1, yyleng - 1);
          complain (cur_loc, complaint,
                    _("invalid number after \\-escape: %s"), text);
          free (text);
        }
      else
        STRING_1GROW (static_cast<char> (v));
      return;
    }
  if (c == 'x' && is_xdigit (peek (2)))
    {
      size_t n = 3;
      while (is_xdigit (peek (n)))
        ++n;
      MATCH (n);
      unsigned long v = 0;
      for (size_t i = 2; i < yyleng && v <= UCHAR_MAX; ++i)
        {
          int d = yytext[i];
          v = v * 16 + (is_digit (d) ? d - '0' : (d | 0x20) - 'a' + 10);
        }
      if (!v || UCHAR_MAX < v)
        {
          char *text = xmemdup0 (yytext + 1, yyleng - 1);
          complain (cur_loc, complaint,
                    _("invalid number after \\-escape: %s"), text);
          free (text);
        }
      else
        STRING_1GROW (static_cast<char> (v));
      return;
    }
  if (c == 'u' || c == 'U')
    {
      size_t digits = c == 'u' ? 4 : 8;
      size_t n = 2;
      while (n < 2 + digits && is_xdigit (peek (n)))
        ++n;
      if (n == 2 + digits)
        {
          MATCH (n);
          char *text = xmemdup0 (yytext, yyleng);
          int v = convert_ucn_to_byte (text);
          if (v <= 0)
            complain (cur_loc, complaint,
                      _("invalid number after \\-escape: %s"), text + 1);
          else
            STRING_1GROW (static_cast<char> (v));
          free (text);
          return;
        }
    }
  static const char simple_from[] = "abfnrtv\"'?\\";
  static const char simple_to[] = "\a\b\f\n\r\t\v\"'?\\";
  if (c > 0)
    if (const char *p = strchr (simple_from, c))
      {
        MATCH (2);
        STRING_1GROW (simple_to[p - simple_from]);
        return;
      }
  if (c < 0)
    {
      // A backslash at the very end of the file stays as it is.
      MATCH (1);
      STRING_GROW ();
      return;
    }
  MATCH (2);
  const char *shown = yytext[1] == ' '
    ? quote (" ")
    : quotearg_style_mem (escape_quoting_style, yytext + 1, 1);
  complain (cur_loc, complaint, _("invalid character after \\-escape: %s"),
            shown);
}

static int
scan_literal (GRAM_STYPE *val)
{
  const char quote_char = sc == SC_STRING_LITERAL ? '"' : '\'';
  int c = peek (0);
  if (c < 0)
    {
      trace_eof ();
      char closer[2] = {quote_char, '\0'};
      unexpected_eof (token_start, closer);
      return -1;
    }
  if (c == quote_char)
    {
      MATCH (1);
      size_t len = obstack_object_size (&obstack_for_string);
      char *text = string_finish ();
      cur_loc->start = token_start;
      sc = INITIAL;
      if (quote_char == '"')
        {
          val->code = text;
          return GRAM_STRING;
        }
      if (!len)
        {
          complain (cur_loc, Wother, _("empty character literal"));
          val->character = '\'';
        }
      else
        {
          if (len > 1)
            complain (cur_loc, Wother,
                      _("extra characters in character literal"));
          val->character = static_cast<unsigned char> (text[0]);
        }
      string_free ();
      return GRAM_CHAR;
    }
  if (c == '\n')
    {
      MATCH (1);
      char closer[2] = {quote_char, '\0'};
      unexpected_newline (token_start, closer);
      return -1;
    }
  if (c == '\0')
    {
      MATCH (1);
      complain (cur_loc, complaint, _("invalid null character"));
      return -1;
    }
  if (c == '\\')
    {
      scan_escape ();
      return -1;
    }
  size_t i = 1;
  for (int d; i < max_text_run && (d = peek (i)) > 0 && d != quote_char
              && d != '\\' && d != '\n';
       ++i)
    continue;
  MATCH (i);
  STRING_GROW ();
  return -1;
}

static int
scan_angle_tag (GRAM_STYPE *val)
{
  int c = peek (0);
  if (c < 0)
    {
      trace_eof ();
      unexpected_eof (token_start, ">");
      return -1;
    }
  if (c == '<')
    {
      size_t n = 1;
      while (peek (n) == '<')
        ++n;
      MATCH (n);
      STRING_GROW ();
      nesting += static_cast<int> (n);
      return -1;
    }
  if (c == '>')
    {
      MATCH (1);
      if (--nesting < 0)
        {
          string_finish ();
          cur_loc->start = token_start;
          val->uniqstr = uniqstr_new (gram_last_string);
          string_free ();
          sc = INITIAL;
          return GRAM_TAG;
        }
      STRING_GROW ();
      return -1;
    }
  if (c == '\0')
    {
      MATCH (1);
      complain (cur_loc, complaint, _("invalid null character"));
      return -1;
    }
  size_t i = 0;
  for (int d; i < max_text_run && (d = peek (i)) > 0 && d != '<';)
    if (d == '-' && peek (i + 1) == '>')
      i += 2;
    else if (d == '>')
      break;
    else
      ++i;
  MATCH (i);
  STRING_GROW ();
  return -1;
}

// Length of a run of ordinary code text: bytes for which SPECIAL is
// false, at least one byte.
// A NUL byte in code would cut the C string that carries the code on,
// silently dropping the rest of the action: it is reported and dropped,
// as in string literals.
static bool
scan_code_null (void)
{
  if (peek (0) != '\0')
    return false;
  MATCH (1);
  complain (cur_loc, complaint, _("invalid null character"));
  return true;
}

static size_t
code_run_length (bool (*special) (int))
{
  size_t i = 1;
  for (int d; (d = peek (i)) > 0 && !special (d); ++i)
    if (i >= max_text_run && d < 0x80)
      break;
  return i;
}

static bool
special_in_braces (int c)
{
  return c == '\'' || c == '"' || c == '/' || c == '{' || c == '}'
         || c == '<' || c == '%';
}

static bool
special_in_prologue (int c)
{
  return c == '\'' || c == '"' || c == '/' || c == '%';
}

static bool
special_in_epilogue (int c)
{
  return c == '\'' || c == '"' || c == '/';
}

// Strings, character literals and comments inside code.  Returns whether
// one started at the read position.
static bool
scan_code_nested (void)
{
  int c = peek (0);
  start_condition next;
  size_t n = 1;
  if (c == '\'')
    next = SC_CODE_CHAR;
  else if (c == '"')
    next = SC_CODE_STRING;
  else if (c == '/')
    {
      size_t s = splice_length (1);
      int d = peek (1 + s);
      if (d == '*')
        next = SC_CODE_COMMENT;
      else if (d == '/')
        next = SC_CODE_LINE_COMMENT;
      else
        return false;
      n = 2 + s;
    }
  else
    return false;
  MATCH (n);
  STRING_GROW ();
  context_state = sc;
  token_start = cur_loc->start;
  sc = next;
  return true;
}

static int
scan_code (GRAM_STYPE *val)
{
  int c = peek (0);
  if (c < 0)
    {
      trace_eof ();
      switch (sc)
        {
        case SC_PROLOGUE_CODE:
          unexpected_eof (code_start, "%}");
          break;
        case SC_EPILOGUE_CODE:
          val->code = string_finish ();
          cur_loc->start = code_start;
          cur_loc->end = scanner_cursor;
          sc = INITIAL;
          return GRAM_EPILOGUE;
        default:
          // Every open level is closed at once: one report rather than
          // one per level, which for deeply nested braces would repeat
          // the same long caret line thousands of times.  ("%>" may have
          // taken the count below zero; one brace then ends the block.)
          unexpected_eof (code_start, "}",
                          nesting > 0 ? static_cast<size_t> (nesting) + 1 : 1);
          break;
        }
      return -1;
    }
  if (scan_code_null () || scan_code_nested ())
    return -1;

  if (sc == SC_PROLOGUE_CODE)
    {
      if (c == '%' && peek (1) == '}')
        {
          MATCH (2);
          val->code = string_finish ();
          cur_loc->start = code_start;
          sc = INITIAL;
          return GRAM_PROLOGUE;
        }
      MATCH (code_run_length (special_in_prologue));
      STRING_GROW ();
      return -1;
    }
  if (sc == SC_EPILOGUE_CODE)
    {
      MATCH (code_run_length (special_in_epilogue));
      STRING_GROW ();
      return -1;
    }

  // Braced code and predicates.
  switch (c)
    {
    case '{':
      MATCH (1);
      STRING_GROW ();
      ++nesting;
      return -1;
    case '<':
      {
        size_t s = splice_length (1);
        int d = peek (1 + s);
        if (d == '%' || d == '<')
          {
            MATCH (2 + s);
            STRING_GROW ();
            if (d == '%')
              ++nesting;
            return -1;
          }
        break;
      }
    case '%':
      {
        size_t s = splice_length (1);
        if (peek (1 + s) == '>')
          {
            MATCH (2 + s);
            STRING_GROW ();
            --nesting;
            return -1;
          }
        break;
      }
    case '}':
      MATCH (1);
      --nesting;
      // A predicate's text leaves out its closing brace.
      if (sc == SC_BRACE_CODE || nesting >= 0)
        STRING_GROW ();
      if (nesting < 0)
        {
          bool predicate = sc == SC_PREDICATE_CODE;
          val->code = string_finish ();
          cur_loc->start = code_start;
          sc = INITIAL;
          return predicate ? GRAM_BRACED_PREDICATE : GRAM_BRACED_CODE;
        }
      return -1;
    default:
      break;
    }
  MATCH (code_run_length (special_in_braces));
  STRING_GROW ();
  return -1;
}

static int
scan_code_literal (void)
{
  const char quote_char = sc == SC_CODE_STRING ? '"' : '\'';
  int c = peek (0);
  if (c < 0)
    {
      trace_eof ();
      char closer[2] = {quote_char, '\0'};
      unexpected_eof (token_start, closer);
      return -1;
    }
  if (scan_code_null ())
    return -1;
  if (c == quote_char)
    {
      MATCH (1);
      STRING_GROW ();
      sc = context_state;
      return -1;
    }
  if (c == '\n')
    {
      MATCH (1);
      char closer[2] = {quote_char, '\0'};
      unexpected_newline (token_start, closer);
      return -1;
    }
  if (c == '\\')
    {
      size_t s = splice_length (1);
      int d = peek (1 + s);
      MATCH (d <= 0 || d == '[' || d == ']' ? 1 : 2 + s);
      STRING_GROW ();
      return -1;
    }
  size_t i = 1;
  for (int d; i < max_text_run && (d = peek (i)) > 0 && d != quote_char
              && d != '\\' && d != '\n';
       ++i)
    continue;
  MATCH (i);
  STRING_GROW ();
  return -1;
}

static int
scan_code_comment (void)
{
  int c = peek (0);
  if (c < 0)
    {
      trace_eof ();
      unexpected_eof (token_start, "*/");
      return -1;
    }
  if (scan_code_null ())
    return -1;
  if (c == '*' && peek (1) == '/')
    {
      MATCH (2);
      STRING_GROW ();
      sc = context_state;
      return -1;
    }
  size_t i = 1;
  for (int d; i < max_text_run && (d = peek (i)) > 0 && d != '*'; ++i)
    continue;
  MATCH (i);
  STRING_GROW ();
  return -1;
}

static int
scan_code_line_comment (void)
{
  int c = peek (0);
  if (c < 0)
    {
      trace_eof ();
      sc = context_state;
      return -1;
    }
  if (scan_code_null ())
    return -1;
  if (c == '\n')
    {
      MATCH (1);
      STRING_GROW ();
      sc = context_state;
      return -1;
    }
  if (c == '\\')
    {
      MATCH (peek (1) == '\n' ? 2 : 1);
      STRING_GROW ();
      return -1;
    }
  size_t i = 1;
  for (int d; i < max_text_run && (d = peek (i)) > 0 && d != '\n'
              && d != '\\';
       ++i)
    continue;
  MATCH (i);
  STRING_GROW ();
  return -1;
}

int
gram_lex (GRAM_STYPE *val, location *loc)
{
  if (!scanner_started)
    {
      scanner_started = true;
      scanner_cursor = loc->start;
    }
  if (!buf)
    {
      buffer_reserve (read_block_size + 2);
      buf[0] = '\n';
      pos = lim = 1;
    }
  cur_loc = loc;
  nesting = 0;
  context_state = INITIAL;
  id_loc = empty_location;
  code_start = token_start = scanner_cursor;

  for (;;)
    {
      int token;
      switch (sc)
        {
        case INITIAL:
          token = scan_initial (val);
          break;
        case SC_GRAMMAR_COMMENT:
          token = scan_grammar_comment ();
          break;
        case SC_STRING_LITERAL:
        case SC_CHAR_LITERAL:
          token = scan_literal (val);
          break;
        case SC_AFTER_ID:
          token = scan_after_id ();
          break;
        case SC_ANGLE_TAG:
          token = scan_angle_tag (val);
          break;
        case SC_PROLOGUE_CODE:
        case SC_BRACE_CODE:
        case SC_EPILOGUE_CODE:
        case SC_PREDICATE_CODE:
          token = scan_code (val);
          break;
        case SC_CODE_COMMENT:
          token = scan_code_comment ();
          break;
        case SC_CODE_LINE_COMMENT:
          token = scan_code_line_comment ();
          break;
        case SC_CODE_STRING:
        case SC_CODE_CHAR:
          token = scan_code_literal ();
          break;
        case SC_BRACKET_NAME:
          token = scan_bracket_name (val);
          break;
        case SC_PENDING_BRACKET_NAME:
          token = scan_pending_bracket_name (val);
          break;
        default:
          scanner_fatal ("fatal scanner error: no start condition matched");
        }
      if (token >= 0)
        return token;
    }
}

void
gram_scanner_initialize (void)
{
  if (obstack_ready)
    obstack_free (&obstack_for_string, nullptr);
  obstack_init (&obstack_for_string);
  obstack_ready = true;
  gram_last_string = nullptr;
  sc = INITIAL;
  scanner_started = false;
  percent_percent_count = 0;
  bracketed_id_str = nullptr;
  replacement_pending = false;
  free (buf);
  buf = nullptr;
  buf_size = pos = lim = 0;
  input_eof = false;
}

void
gram_scanner_free (void)
{
  if (obstack_ready)
    obstack_free (&obstack_for_string, nullptr);
  obstack_ready = false;
  gram_last_string = nullptr;
  free (buf);
  buf = nullptr;
  buf_size = pos = lim = 0;
  input_eof = false;
  sc = INITIAL;
  scanner_started = false;
  percent_percent_count = 0;
  bracketed_id_str = nullptr;
  replacement_pending = false;
}

void
gram_scanner_last_string_free (void)
{
  if (gram_last_string)
    string_free ();
}
