// Source locations: positions and spans in the input files, how scanners
// advance them over tokens, how they print at the head of a diagnostic, and
// the caret line that shows the offending source text under it.
#pragma once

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

// Set *LOC to the span of TOKEN (SIZE bytes) starting at *CUR, and move
// *CUR past it.
void location_compute (location *loc, boundary *cur, char const *token,
                       size_t size);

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
