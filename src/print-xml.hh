// The XML report of the grammar and the automaton, and the helpers every
// writer of that report shares (indented lines, escaping into three
// reusable buffers).
#pragma once

#include <cstdio>

// Write LEVEL times two spaces.
void xml_indent (FILE *out, int level);

// Indentation, S and a newline.
void xml_puts (FILE *out, int level, char const *s);

// Indentation, the formatted text and a newline.
void xml_printf (FILE *out, int level, char const *fmt, ...)
  __attribute__ ((format (printf, 3, 4)));

// STR escaped for XML text and attributes, in buffer N (0, 1 or 2); valid
// until the next call with the same N.
char const *xml_escape_n (int n, char const *str);

// xml_escape_n with buffer 0.
char const *xml_escape (char const *str);

// Write the whole XML report to spec_xml_file, then release the escape
// buffers.
void print_xml (void);
