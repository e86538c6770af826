// XML output: indented lines for the XML report and its helpers, and the
// three reusable buffers that hold escaped copies of texts.
#include "print-xml.hh"

#include "system.hh"

struct escape_buf
{
  char *ptr;     // null until first used
  size_t size;   // capacity of ptr
};

// Three buffers, so that up to three escaped texts can share one line;
// they live until the end of the run.
static escape_buf escape_bufs[3];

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
  if (SIZE_MAX / 6 <= len)
    xalloc_die ();
  size_t max_expansion = len * 6 + 1;
  if (buf->size <= max_expansion - 1)
    {
      buf->size = max_expansion;
      buf->ptr = static_cast<char *> (x2realloc (buf->ptr, &buf->size));
    }
  char *p = buf->ptr;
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
