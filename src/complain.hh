// Diagnostics: the one way to report a problem in the grammar, with its
// location, severity, warning category and caret line; also owns the
// user's warning settings (the -W keys) and the run's complaint status.
#pragma once

#include <cstddef>

#include "location.hh"

// The bit set passed with every diagnostic: warning categories in bits 0 to
// 7, then markers that change how the diagnostic is handled.
enum warnings : int
{
  Wnone = 0,
  Wmidrule_values = 1 << 0,
  Wyacc = 1 << 1,
  Wconflicts_sr = 1 << 2,
  Wconflicts_rr = 1 << 3,
  Wempty_rule = 1 << 4,
  Wdeprecated = 1 << 5,
  Wprecedence = 1 << 6,
  Wother = 1 << 7,

  Werror = 1 << 10,     // value of the -W key "error"; not a category
  complaint = 1 << 11,  // an error
  fatal = 1 << 12,      // an error that ends the process
  silent = 1 << 13,     // no category suffix
  no_caret = 1 << 14,   // no caret line

  Weverything = ~complaint & ~fatal & ~silent,
  Wall = Weverything & ~Wyacc
};

constexpr warnings
operator| (warnings a, warnings b)
{
  return static_cast<warnings> (static_cast<int> (a) | static_cast<int> (b));
}

constexpr warnings
operator& (warnings a, warnings b)
{
  return static_cast<warnings> (static_cast<int> (a) & static_cast<int> (b));
}

constexpr warnings
operator~ (warnings a)
{
  return static_cast<warnings> (~static_cast<int> (a));
}

inline warnings &
operator|= (warnings &a, warnings b)
{
  return a = a | b;
}

inline warnings &
operator&= (warnings &a, warnings b)
{
  return a = a & b;
}

// How bad the run went so far; it only ever rises.
enum err_status
{
  status_none = 0,
  status_warning_as_error = 1,
  status_complaint = 2
};

// Raised by complain; read by the driver's stops, the exit status and the
// output stage.
extern err_status complaint_status;

// Set by the -W key "error", cleared by "no-error".
extern bool warnings_are_errors;

// The -W key table, in the order that decides matching and the category
// suffix of messages: keys (null-terminated) and their values.
extern char const *const warnings_args[];
extern warnings const warnings_types[];

// Default warning settings; called once by main before the command line.
void complain_init (void);

// Apply one -W argument, a comma-separated list of keys (split in place);
// null for a bare -W, which means "all".
void warnings_argmatch (char *args);

// Apply one key: ARG is the whole word, NO is 3 when it starts with "no-",
// ERR is 6 when it then starts with "error=".
void warning_argmatch (char const *arg, size_t no, size_t err);

// Whether every category in FLAGS is still untouched by the user.
bool warning_is_unset (warnings flags);

// Report one diagnostic at LOC (or at the current file when null).
void complain (location const *loc, warnings flags, char const *message, ...)
  __attribute__ ((format (printf, 3, 4)));

// The same, as part of a group: *INDENT is 0 for the main message (which
// records its column), nonzero for sub-messages aligned under it.
void complain_indent (location const *loc, warnings flags, unsigned *indent,
                      char const *message, ...)
  __attribute__ ((format (printf, 4, 5)));

// A complaint from the skeleton: ARGV[0] is a format (translated), the
// following ARGC - 1 elements its string arguments (at most 4).
void complain_args (location const *loc, warnings w, unsigned *indent,
                    int argc, char *argv[]);

// Warn that OBSOLETE is a deprecated spelling of UPDATED.
void deprecated_directive (location const *loc, char const *obsolete,
                           char const *updated);

// Error for a directive given twice in one rule.
void duplicate_directive (char const *directive, location first,
                          location second);
