// Source locations: positions and spans in the input files, how scanners
// advance them over tokens, how they print at the head of a diagnostic, and
// the caret line that shows the offending source text under it.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "uniqstr.hh"

// A position in an input file.  Lines and columns count from 1; a negative
// value means "not known".  Columns count display width, not bytes.
struct boundary
{
  uniqstr file;
  int line;
  int column;
};

// A span of input text; END is just past its last character.
struct location
{
  boundary start;
  boundary end;
};

// Every field zero: no file, line 0, column 0.
extern location const empty_location;

inline void
boundary_set (boundary *b, const char *f, int l, int c)
{
  b->file = f;
  b->line = l;
  b->column = c;
}

// Order by file name text, then line, then column.  A null file name sorts
// before any other, so the empty location compares without crashing.
inline int
boundary_cmp (boundary a, boundary b)
{
  int res = 0;
  if (a.file != b.file)
    res = !a.file ? -1 : !b.file ? 1 : strcmp (a.file, b.file);
  if (!res)
    res = a.line - b.line;
  if (!res)
    res = a.column - b.column;
  return res;
}

// File names compare as interned pointers here.
inline bool
equal_boundaries (boundary a, boundary b)
{
  return a.column == b.column && a.line == b.line && a.file == b.file;
}

inline int
location_cmp (location a, location b)
{
  int res = boundary_cmp (a.start, b.start);
  if (!res)
    res = boundary_cmp (a.end, b.end);
  return res;
}

// Whether byte C is one column wide whatever the locale, as mbsnwidth
// measures it: printable ASCII but '$', '@' and '`'.
inline bool
location_plain_ascii (unsigned char c)
{
  return ' ' <= c && c <= '~' && c != '$' && c != '@' && c != '`';
}

// location_compute for any text.
void location_compute_text (location *loc, boundary *cur, char const *token,
                            size_t size);

// Set *LOC to the span of TOKEN (SIZE bytes) starting at *CUR, and move
// *CUR past it.  Most tokens are a few bytes of plain text on one line:
// their columns are counted here, in the scanners' loops.
inline void
location_compute (location *loc, boundary *cur, char const *token,
                  size_t size)
{
  size_t const short_token = 16;
  int column = cur->column;
  if (size <= short_token && column < INT_MAX - int (short_token))
    {
      size_t i = 0;
      while (i < size && location_plain_ascii (token[i]))
        ++i;
      if (i == size)
        {
          // Field by field: reading *CUR back whole right after writing
          // one of its fields stalls the processor.
          loc->start = *cur;
          loc->end.file = cur->file;
          loc->end.line = cur->line;
          loc->end.column = column + int (size);
          cur->column = column + int (size);
          return;
        }
    }
  location_compute_text (loc, cur, token, size);
}

// Print LOC as FILE:L.C-L.C (see location.cc); return the number of
// characters written.
unsigned location_print (location loc, FILE *out);

// Print the source line of LOC's start and a line of '^' under the span.
void location_caret (location loc, FILE *out);

// Close the source file kept open for caret lines.
void cleanup_caret (void);

// Parse "FILE:LINE.COLUMN" (cut in place) into *BOUND.
void boundary_set_from_string (boundary *bound, char *loc_str);

// Display width of NBYTES bytes of STRING in the current locale.  FLAGS 1
// makes an invalid or incomplete sequence return -1, FLAGS 2 an
// unprintable character; the program passes 0.
int mbsnwidth (char const *string, size_t nbytes, int flags);
// The same for a null-terminated string.
int mbswidth (char const *string, int flags);
