// The muscle table: every value handed to the skeleton, keyed by name and
// stored already escaped for m4, with the %define variables and %code bodies
// built on top of it.  Owns the table and muscle_obstack from muscle_init to
// muscle_free.
#pragma once

#include <stdio.h>
#include <string.h>

#include "location.hh"
#include "obstack.hh"

// The kind of a %define value: how the user wrote it.
enum muscle_kind
{
  muscle_code = 0,    // in braces
  muscle_keyword = 1, // a bare word, or nothing
  muscle_string = 2,  // in double quotes
};

// Where a %define value came from.
enum muscle_percent_define_how
{
  MUSCLE_PERCENT_DEFINE_D = 0,            // -D, -t
  MUSCLE_PERCENT_DEFINE_F = 1,            // -F
  MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE = 2, // the grammar file, --locations
};

// Scratch area for building values before muscle_insert; values finished
// here stay alive until muscle_free.  Started by muscle_init, freed by
// muscle_free.
extern struct obstack muscle_obstack;

void muscle_init (void);
void muscle_free (void);

// Make VALUE the text of KEY.  VALUE is not copied: keep it alive (normally
// by finishing it in muscle_obstack).
void muscle_insert (char const *key, char const *value);

// Append to OBS a muscle's text, made from DATA.
typedef void (*muscle_writer) (struct obstack *obs, void const *data);

// Make the text of KEY what WRITE appends from DATA, made only when the
// definitions are written (each time they are), or once when KEY is
// looked up or grown: the output stage's tables would otherwise be held
// as megabytes of text.  DATA, and what it points to, must live until
// then.
void muscle_insert_deferred (char const *key, muscle_writer write,
                             void const *data);

// The current text of KEY, or null.
char const *muscle_find_const (char const *key);
// The text owned by the entry of KEY (grown muscles only), or null.
char *muscle_find (char const *key);

// Append to OBS the m4 escape of STR: "$" "@" "[" "]" become "$][" "@@"
// "@{" "@}", and "m4_" and "g4_" (the library's prefixes) "m4@'_" and
// "g4@'_", so that no macro name is read in user text.  The skeleton
// scanner turns the escapes back.
void muscle_obstack_escape (struct obstack *obs, char const *str);
void muscle_obstack_escape_mem (struct obstack *obs, char const *s,
                                size_t len);

// The decimal digits of V, as "%lld" writes them, placed so that they
// end at END: returns where they begin.  END must have 20 bytes of room
// before it.  printf would dominate the cost of the hundreds of
// thousands of numbers that a big grammar's muscles hold; inline, since
// its tables alone hold a million.
inline char *
muscle_decimal (char *end, long long v)
{
  // Two digits a step, from a table: half the divisions.
  static char const pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233"
    "34353637383940414243444546474849505152535455565758596061626364656667"
    "6869707172737475767778798081828384858687888990919293949596979899";
  char *p = end;
  unsigned long long u = v < 0 ? 0ULL - (unsigned long long) v : v;
  for (; 100 <= u; u /= 100)
    {
      p -= 2;
      memcpy (p, pairs + 2 * (u % 100), 2);
    }
  if (10 <= u)
    {
      p -= 2;
      memcpy (p, pairs + 2 * u, 2);
    }
  else
    *--p = static_cast<char> ('0' + u);
  if (v < 0)
    *--p = '-';
  return p;
}

// Insert VALUE under KEY in the common forms, built in muscle_obstack.
void muscle_insert_bool (char const *key, bool value);     // "0" or "1"
void muscle_insert_int (char const *key, int value);       // "%d"
void muscle_insert_long_int (char const *key, long value); // "%ld"
void muscle_insert_string_raw (char const *key, char const *value);
void muscle_insert_string (char const *key, char const *value); // escaped
// VALUE as a C string literal (double quotes, backslash escapes), escaped.
void muscle_insert_c_string (char const *key, char const *value);

// Append a sync line for LOC, then VAL as a line of code.
void muscle_code_grow (char const *key, char const *val, location loc);
// Append the m4 pair [[A1]], [[A2]] to the list MUSCLE.
void muscle_pair_list_grow (char const *muscle, char const *a1,
                            char const *a2);
// Append the encoded [[FILE:L.C]], [[FILE:L.C]] or [[FILE:L.C]].
void muscle_location_grow (char const *key, location loc);
void muscle_boundary_grow (char const *key, boundary bound);
// Append one [[[[USER_NAME]], LOCATION]] entry to a name list.
void muscle_user_name_list_grow (char const *key, char const *user_name,
                                 location loc);

// Write every muscle as an m4 definition, in hash-bucket order.
void muscles_m4_output (FILE *out);

// %define variables.
void muscle_percent_define_insert (char const *var, location variable_loc,
                                   muscle_kind kind, char const *value,
                                   muscle_percent_define_how how);
void muscle_percent_define_ensure (char const *variable, location loc,
                                   bool value);
void muscle_percent_define_default (char const *variable, char const *value);
// Decoded copy of the value ("" when undefined), to be freed by the caller.
char *muscle_percent_define_get (char const *variable);
char const *muscle_percent_define_get_raw (char const *variable,
                                           char const *field);
muscle_kind muscle_percent_define_get_kind (char const *variable);
location muscle_percent_define_get_loc (char const *variable);
char const *muscle_percent_define_get_syncline (char const *variable);
bool muscle_percent_define_ifdef (char const *variable);
bool muscle_percent_define_flag_if (char const *variable);
void muscle_percent_define_check_kind (char const *variable,
                                       muscle_kind kind);
// VALUES: groups of a variable name, its accepted values and a null; the
// whole list ends with a null in place of a variable name.
void muscle_percent_define_check_values (char const *const *values);
void muscle_percent_define_use (char const *variable);

// %code QUALIFIER { CODE }.
void muscle_percent_code_grow (char const *qualifier, location qualifier_loc,
                               char const *code, location code_loc);
