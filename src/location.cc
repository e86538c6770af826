// Source locations: advancing positions over tokens (lines, display
// columns, tabs, multibyte text), printing spans, and the caret line.  Owns
// the source file kept open between caret lines.
#include "location.hh"

#include "system.hh"

#include <sys/stat.h>
#include <wchar.h>
#include <wctype.h>
#include <ctype.h>
#include <locale.h>

#include "complain.hh"
#include "quotearg.hh"

location const empty_location = {};

// The width of the character C, a single byte that is a whole character
// in the current locale, or -1 when it is not; with FLAGS as mbsnwidth's.
static int
single_byte_width (char c, int flags)
{
  mbstate_t mbstate = {};
  wchar_t wc;
  if (mbrtowc (&wc, &c, 1, &mbstate) != 1)
    return -1;
  int w = wcwidth (wc);
  if (w >= 0)
    return w;
  if (flags & 2)
    return -1;
  return iswcntrl (wc) ? 0 : 1;
}

static inline bool
special_ascii (unsigned char c)
{
  return c == '$' || c == '@' || c == '`';
}

// '$', '@' and '`' go through the decoder, but actions are full of the
// first two: their widths, in WIDTHS, are kept for the locale they were
// found in.  -1 for a character that must be decoded in place.
static void
special_ascii_widths (int flags, int widths[3])
{
  static char locale_name[64];
  static bool known;
  static int known_widths[3];
  char const *name = setlocale (LC_CTYPE, nullptr);
  if (!name || sizeof locale_name <= strlen (name) || flags)
    {
      widths[0] = widths[1] = widths[2] = -1;
      return;
    }
  if (!known || !STREQ (name, locale_name))
    {
      strcpy (locale_name, name);
      known_widths[0] = single_byte_width ('$', 0);
      known_widths[1] = single_byte_width ('@', 0);
      known_widths[2] = single_byte_width ('`', 0);
      known = true;
    }
  memcpy (widths, known_widths, sizeof known_widths);
}

// Display width.  Printable ASCII other than '$', '@' and '`' is known to
// be one column wide in every locale we support, so it skips the decoder.
int
mbsnwidth (char const *string, size_t nbytes, int flags)
{
  char const *p = string;
  char const *plimit = p + nbytes;
  int width = 0;

  if (MB_CUR_MAX > 1)
    {
      // Looked up at the first of them: the locale stays for the call.
      int special_widths[3] = { -2, -2, -2 };
      while (p < plimit)
        {
          unsigned char c = *p;
          if (location_plain_ascii (c))
            {
              p++;
              if (width == INT_MAX)
                return INT_MAX;
              width++;
              continue;
            }
          if (special_ascii (c))
            {
              if (special_widths[0] == -2)
                special_ascii_widths (flags, special_widths);
              int w = special_widths[c == '$' ? 0 : c == '@' ? 1 : 2];
              if (w >= 0)
                {
                  p++;
                  if (w > INT_MAX - width)
                    return INT_MAX;
                  width += w;
                  continue;
                }
            }
          mbstate_t mbstate = {};
          do
            {
              wchar_t wc;
              size_t bytes = mbrtowc (&wc, p, plimit - p, &mbstate);
              if (bytes == (size_t) -1)
                {
                  // An invalid byte shows as one column.
                  if (flags & 1)
                    return -1;
                  p++;
                  if (width == INT_MAX)
                    return INT_MAX;
                  width++;
                  break;
                }
              if (bytes == (size_t) -2)
                {
                  // An incomplete character at the end of the text.
                  if (flags & 1)
                    return -1;
                  p = plimit;
                  if (width == INT_MAX)
                    return INT_MAX;
                  width++;
                  break;
                }
              if (bytes == 0)
                bytes = 1;
              int w = wcwidth (wc);
              if (w >= 0)
                {
                  if (w > INT_MAX - width)
                    return INT_MAX;
                  width += w;
                }
              else if (flags & 2)
                return -1;
              else if (!iswcntrl (wc))
                {
                  if (width == INT_MAX)
                    return INT_MAX;
                  width++;
                }
              p += bytes;
            }
          while (p < plimit && !mbsinit (&mbstate));
        }
      return width;
    }

  for (; p < plimit; p++)
    {
      unsigned char c = *p;
      if (isprint (c))
        {
          if (width == INT_MAX)
            return INT_MAX;
          width++;
        }
      else if (iscntrl (c))
        {
          if (flags & 2)
            return -1;
        }
      else
        {
          if (width == INT_MAX)
            return INT_MAX;
          width++;
        }
    }
  return width;
}

int
mbswidth (char const *string, int flags)
{
  return mbsnwidth (string, strlen (string), flags);
}

// COLUMN plus the width of BUFSIZE bytes of BUF, or plus BUFSIZE itself
// when BUF is null.  Columns saturate at INT_MAX rather than wrap; the
// sum is done in a wider type so that an unknown (negative) column cannot
// overflow either.
static int
add_column_width (int column, char const *buf, size_t bufsize)
{
  long long width;
  if (buf)
    {
      if (INT_MAX / 2 <= bufsize)
        return INT_MAX;
      width = mbsnwidth (buf, bufsize, 0);
    }
  else
    width = bufsize;
  long long res = column + width;
  return INT_MAX < res ? INT_MAX : static_cast<int> (res);
}

// Advance COLUMN over N bytes of newline-free text: a tab moves to the
// next column of the form 8k + 1, everything else counts its display width.
static int
columns_advance (int column, char const *p, size_t n)
{
  char const *p0 = p;
  char const *lim = p + n;
  for (; p < lim; p++)
    if (*p == '\t')
      {
        column = add_column_width (column, p0, p - p0);
        int rem = (column - 1) % 8;
        if (rem < 0)
          rem += 8;
        column = add_column_width (column, nullptr, 8 - rem);
        p0 = p + 1;
      }
  return add_column_width (column, p0, p - p0);
}

// Whether '$', '@' and '`' are each one column wide in the current
// locale, as mbsnwidth measures them: then they count as plain text.
static bool
special_ascii_one_column (void)
{
  if (MB_CUR_MAX == 1)
    {
      for (char const *c = "$@`"; *c; ++c)
        if (!isprint (*c) && iscntrl (*c))
          return false;
      return true;
    }
  int widths[3];
  special_ascii_widths (0, widths);
  return widths[0] == 1 && widths[1] == 1 && widths[2] == 1;
}

void
location_compute_text (location *loc, boundary *cur, char const *token,
                       size_t size)
{
  int line = cur->line;
  int column = cur->column;
  char const *lim = token + size;

  loc->start = *cur;

  // Every token of the grammar and every piece of action code comes
  // here, nearly all of it plain ASCII: that is counted in one pass.  A
  // stretch between tabs that holds anything else is measured whole by
  // columns_advance from its start, so the sums are those of measuring
  // the text stretch by stretch.
  char const *p = token;
  // Actions are full of '$' and '@': looked up at the first of them, the
  // locale stays for the call.
  int special_plain = -1;
  while (p < lim)
    {
      char const *start = p;
      for (;;)
        {
          while (p < lim && location_plain_ascii (*p))
            p++;
          if (p == lim || !special_ascii (*p))
            break;
          if (special_plain < 0)
            special_plain = special_ascii_one_column ();
          if (!special_plain)
            break;
          p++;
        }
      if (p == lim || *p == '\t' || *p == '\n')
        {
          // Plain text is as wide as it is long.
          column = add_column_width (column, nullptr, p - start);
          if (INT_MAX / 2 <= size_t (p - start))
            column = INT_MAX;
          if (p == lim)
            break;
          if (*p == '\t')
            column = columns_advance (column, p, 1);
          else
            {
              if (line < INT_MAX)
                line++;
              column = 1;
            }
          p++;
          continue;
        }
      char const *end = p;
      while (end < lim && *end != '\t' && *end != '\n')
        end++;
      column = columns_advance (column, start, end - start);
      p = end;
    }

  // Stored field by field: reading *CUR back whole right after writing
  // two of its fields stalls the processor, on every token.
  cur->line = line;
  cur->column = column;
  loc->end.file = cur->file;
  loc->end.line = line;
  loc->end.column = column;

  if (line == INT_MAX && loc->start.line != INT_MAX)
    complain (loc, Wother, _("line number overflow"));
  if (column == INT_MAX && loc->start.column != INT_MAX)
    complain (loc, Wother, _("column number overflow"));
}

// Replacement text pushed back by the scanner (deprecated spellings) can
// leave columns at 0 or below.  Both columns negative means the columns
// are unknown (settings from the command line); otherwise a column below
// 1 belongs to a real span and is taken as column 1, so nothing prints a
// negative column or a fake line range such as "3-0".
static location
location_clamp (location loc)
{
  if (loc.start.column < 0 && loc.end.column < 0)
    {
      loc.start.column = -1;
      loc.end.column = -1;
      return loc;
    }
  if (loc.start.column < 1)
    loc.start.column = 1;
  bool same_line = loc.end.file == loc.start.file
                   && loc.end.line == loc.start.line;
  if (same_line && loc.end.column < loc.start.column)
    loc.end.column = loc.start.column;
  return loc;
}

unsigned
location_print (location loc, FILE *out)
{
  loc = location_clamp (loc);
  unsigned res = 0;
  int l1 = loc.start.line, c1 = loc.start.column;
  int l2 = loc.end.line, c2 = loc.end.column;
  // The column of the last character of the span; a negative column is
  // not shown, and INT_MIN must not wrap.
  int e = c2 > 0 ? c2 - 1 : c2;

  if (loc.start.file)
    res += fprintf (out, "%s",
                    quotearg_n_style (3, escape_quoting_style,
                                      loc.start.file));
  if (0 <= l1)
    {
      res += fprintf (out, ":%d", l1);
      if (0 <= c1)
        res += fprintf (out, ".%d", c1);
    }
  if (loc.start.file != loc.end.file && loc.end.file)
    {
      res += fprintf (out, "-%s",
                      quotearg_n_style (3, escape_quoting_style,
                                        loc.end.file));
      if (0 <= l2)
        {
          res += fprintf (out, ":%d", l2);
          if (0 <= e)
            res += fprintf (out, ".%d", e);
        }
    }
  else if (0 <= l2)
    {
      if (l1 < l2)
        {
          res += fprintf (out, "-%d", l2);
          if (0 <= e)
            res += fprintf (out, ".%d", e);
        }
      else if (l1 == l2 && 0 <= e && c1 < e)
        res += fprintf (out, "-%d", e);
    }
  return res;
}

// The file kept open for caret lines, with the offsets of the starts of
// the lines seen so far, so that a diagnostic on any line already passed
// costs one seek: diagnostics come in the order of their checks (symbols
// in name order, for instance), not in line order.
struct caret_info
{
  FILE *source;
  char *name;         // the file's name, owned
  off_t *lines;       // lines[i]: where line i + 1 starts
  size_t nlines;      // entries in LINES, at least 1 once open
  size_t lines_size;  // allocated entries
  bool at_eof;        // every line start is known
};

static caret_info caret_info = { nullptr, nullptr, nullptr, 0, 0, false };

void
cleanup_caret (void)
{
  if (caret_info.source)
    fclose (caret_info.source);
  free (caret_info.name);
  free (caret_info.lines);
  caret_info = { nullptr, nullptr, nullptr, 0, 0, false };
}

static void
caret_add_line (off_t offset)
{
  if (caret_info.nlines == caret_info.lines_size)
    caret_info.lines = static_cast<off_t *> (
      x2nrealloc (caret_info.lines, &caret_info.lines_size,
                  sizeof *caret_info.lines));
  caret_info.lines[caret_info.nlines++] = offset;
}

// Make FILE the open source.  Only regular files qualify: a pipe or a
// FIFO has already been consumed by the scanner, and opening a FIFO again
// could block the run.  A location in another file than the open one
// (after "#line") switches to that file.
static bool
caret_open (char const *file)
{
  if (caret_info.source && STREQ (caret_info.name, file))
    return true;
  struct stat st;
  if (stat (file, &st) != 0 || !S_ISREG (st.st_mode))
    return false;
  FILE *f = fopen (file, "r");
  if (!f)
    return false;
  cleanup_caret ();
  caret_info.source = f;
  caret_info.name = xstrdup (file);
  caret_add_line (0);
  return true;
}

// Read on from the last known line start until LINE starts, recording
// the line starts.  Line ends are counted as the grammar scanner counts
// them: LF, CRLF and a lone CR each end one line.
static void
caret_find_line (size_t line)
{
  FILE *src = caret_info.source;
  if (caret_info.nlines >= line || caret_info.at_eof)
    return;
  off_t offset = caret_info.lines[caret_info.nlines - 1];
  if (fseeko (src, offset, SEEK_SET) != 0)
    {
      caret_info.at_eof = true;
      return;
    }
  clearerr (src);
  while (caret_info.nlines < line)
    {
      int c = getc (src);
      if (c == EOF)
        {
          caret_info.at_eof = true;
          return;
        }
      ++offset;
      if (c == '\r')
        {
          int d = getc (src);
          if (d == '\n')
            ++offset;
          else if (d != EOF)
            ungetc (d, src);
        }
      if (c == '\r' || c == '\n')
        caret_add_line (offset);
    }
}

// The text of line LINE (without its line end) into a growing buffer;
// returns false when the file has no such line.
static bool
caret_read_line (size_t line, char **buf, size_t *size, size_t *len)
{
  caret_find_line (line);
  if (caret_info.nlines < line)
    return false;
  FILE *src = caret_info.source;
  if (fseeko (src, caret_info.lines[line - 1], SEEK_SET) != 0)
    return false;
  clearerr (src);
  int c = getc (src);
  if (c == EOF)
    return false;
  size_t n = 0;
  for (; c != EOF && c != '\n' && c != '\r'; c = getc (src))
    {
      while (n + 1 >= *size)
        *buf = static_cast<char *> (x2realloc (*buf, size));
      (*buf)[n++] = c;
    }
  *len = n;
  return true;
}

void
location_caret (location loc, FILE *out)
{
  loc = location_clamp (loc);
  if (!loc.start.file || loc.start.line < 1 || loc.start.column < 1)
    return;
  if (!caret_open (loc.start.file))
    return;

  size_t size = 0;
  char *buf = nullptr;
  size_t len = 0;
  if (!caret_read_line (loc.start.line, &buf, &size, &len))
    {
      free (buf);
      return;
    }

  // The marks run from the start column to the end of the span on this
  // line, or to the end of the line when the span goes on, and never past
  // the line's last character (a span starting beyond it gets one mark
  // just after it).  A NUL byte takes no column.
  int line_end = columns_advance (1, buf, len);
  int first = loc.start.column < line_end ? loc.start.column : line_end;
  int last = loc.start.line == loc.end.line && loc.start.file == loc.end.file
               ? loc.end.column
               : line_end;
  if (line_end < last)
    last = line_end;

  // Both lines are built first and written at once: the diagnostics'
  // stream is unbuffered, and a write per character made long lines
  // costly.  The line holds no carriage return (it ends the line), which
  // echoed would move the terminal back to the start of the line.
  size_t marks = static_cast<size_t> (last > first ? last : first + 1);
  size_t total = len + marks + 4;
  char *text = XNMALLOC (total, char);
  char *p = text;
  *p++ = ' ';
  if (len)
    memcpy (p, buf, len);
  p += len;
  *p++ = '\n';
  *p++ = ' ';
  for (int i = 1; i < first; i++)
    *p++ = ' ';
  *p++ = '^';
  for (int i = first + 1; i < last; i++)
    *p++ = '^';
  *p++ = '\n';
  assert (static_cast<size_t> (p - text) <= total);
  fwrite (text, 1, p - text, out);
  free (text);
  free (buf);
}

void
boundary_set_from_string (boundary *bound, char *loc_str)
{
  char *delim = strrchr (loc_str, '.');
  aver (delim);
  *delim = '\0';
  bound->column = atoi (delim + 1);
  delim = strrchr (loc_str, ':');
  aver (delim);
  *delim = '\0';
  bound->line = atoi (delim + 1);
  bound->file = uniqstr_new (loc_str);
}
