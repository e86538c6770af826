// Source locations: advancing positions over tokens (lines, display
// columns, tabs, multibyte text), printing spans, and the caret line.  Owns
// the source file kept open between caret lines.
#include "location.hh"

#include "system.hh"

#include <sys/stat.h>
#include <wchar.h>
#include <wctype.h>
#include <ctype.h>

#include "complain.hh"
#include "quotearg.hh"

location const empty_location = {};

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
      while (p < plimit)
        {
          unsigned char c = *p;
          if (c >= ' ' && c <= '~' && c != '$' && c != '@' && c != '`')
            {
              p++;
              if (width == INT_MAX)
                return INT_MAX;
              width++;
              continue;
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

void
location_compute (location *loc, boundary *cur, char const *token,
                  size_t size)
{
  int line = cur->line;
  int column = cur->column;
  char const *p0 = token;
  char const *lim = token + size;

  loc->start = *cur;

  for (char const *p = token; p < lim; p++)
    if (*p == '\n')
      {
        if (line < INT_MAX)
          line++;
        column = 1;
        p0 = p + 1;
      }
  column = columns_advance (column, p0, lim - p0);

  cur->line = line;
  cur->column = column;
  loc->end = *cur;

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
  // The column of the last character of the span.
  int e = c2 != 0 ? c2 - 1 : 0;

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

// The file kept open for caret lines, and where in it the line LINE
// starts (OFFSET), so that diagnostics in increasing line order cost one
// forward pass.
struct caret_info
{
  FILE *source;
  char *name;   // the file's name, owned
  size_t line;
  size_t offset;
};

static caret_info caret_info = { nullptr, nullptr, 1, 0 };

void
cleanup_caret (void)
{
  if (caret_info.source)
    fclose (caret_info.source);
  free (caret_info.name);
  caret_info.source = nullptr;
  caret_info.name = nullptr;
  caret_info.line = 1;
  caret_info.offset = 0;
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
  return true;
}

// Read the rest of the current line of the source (without its newline)
// into a growing buffer; return its length.
static size_t
caret_read_line (char **buf, size_t *size)
{
  size_t n = 0;
  for (int c; (c = getc (caret_info.source)) != EOF && c != '\n';)
    {
      while (n + 1 >= *size)
        *buf = static_cast<char *> (x2realloc (*buf, size));
      (*buf)[n++] = c;
    }
  return n;
}

void
location_caret (location loc, FILE *out)
{
  loc = location_clamp (loc);
  if (!loc.start.file || loc.start.line < 1 || loc.start.column < 1)
    return;
  if (!caret_open (loc.start.file))
    return;

  FILE *src = caret_info.source;
  size_t start_line = loc.start.line;
  if (start_line < caret_info.line)
    {
      caret_info.line = 1;
      caret_info.offset = 0;
    }
  if (fseeko (src, caret_info.offset, SEEK_SET) != 0)
    return;
  clearerr (src);
  while (caret_info.line < start_line)
    {
      int c = getc (src);
      if (c == EOF)
        break;
      if (c == '\n')
        caret_info.line++;
    }
  off_t here = ftello (src);
  if (here < 0)
    return;
  caret_info.offset = here;

  int c = getc (src);
  if (c == EOF || caret_info.line != start_line)
    return;
  ungetc (c, src);

  size_t size = 0;
  char *buf = nullptr;
  size_t len = caret_read_line (&buf, &size);

  // Carriage returns (CRLF or stray CR) are not echoed: they would move
  // the terminal back to the start of the line, and they take no column.
  fputc (' ', out);
  for (size_t i = 0; i < len; i++)
    if (buf[i] != '\r')
      fputc (buf[i], out);
  fputc ('\n', out);

  // The marks run from the start column to the end of the span on this
  // line, or to the end of the line when the span goes on, and never past
  // the line's last character (a span starting beyond it gets one mark
  // just after it).  A carriage return or a NUL byte takes no column.
  int line_end = columns_advance (1, buf, len);
  int first = loc.start.column < line_end ? loc.start.column : line_end;
  int last = loc.start.line == loc.end.line && loc.start.file == loc.end.file
               ? loc.end.column
               : line_end;
  if (line_end < last)
    last = line_end;

  fputc (' ', out);
  for (int i = 1; i < first; i++)
    fputc (' ', out);
  fputc ('^', out);
  for (int i = first + 1; i < last; i++)
    fputc ('^', out);
  fputc ('\n', out);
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
