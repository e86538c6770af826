// The command line: the option globals every stage reads, the table of
// output languages with the priority rule between the command line and
// the grammar file, and the lookup of the data directory.
#pragma once

#include "location.hh"

// Where a language or skeleton choice came from; a setting is taken only
// from a source of strictly smaller number than the current one.
enum setting_prio
{
  command_line_prio = 0,
  grammar_prio = 1,
  default_prio = 2
};

// Bits of trace_flag (-T, --trace).
enum trace
{
  trace_none = 0,
  trace_scan = 1 << 0,       // grammar scanner
  trace_parse = 1 << 1,      // grammar parser
  trace_resource = 1 << 2,   // memory consumption
  trace_sets = 1 << 3,       // firsts, nullable, ...
  trace_bitsets = 1 << 4,    // bitset statistics
  trace_tools = 1 << 5,      // m4 invocation
  trace_automaton = 1 << 6,  // construction of the automaton
  trace_grammar = 1 << 7,    // reading, reducing the grammar
  trace_time = 1 << 8,       // phase timing
  trace_skeleton = 1 << 9,   // skeleton postprocessing
  trace_m4 = 1 << 10,        // m4 traces
  trace_muscles = 1 << 11,   // m4 definitions passed to the skeleton
  trace_ielr = 1 << 12,      // IELR conversion
  trace_all = ~0
};

// Bits of report_flag (-r, --report, -v).
enum report
{
  report_none = 0,
  report_states = 1 << 0,
  report_itemsets = 1 << 1,
  report_lookahead_tokens = 1 << 2,
  report_solved_conflicts = 1 << 3,
  report_all = ~0
};

// Bits of feature_flag (-f, --feature).
enum feature
{
  feature_none = 0,
  feature_caret = 1 << 0,    // caret lines under diagnostics
  feature_all = ~0
};

// One output language; valid_languages ends with a row of empty fields.
struct gorsk_language
{
  char language[sizeof "java"];
  char skeleton[sizeof "java-skel.m4"];   // default skeleton file
  char src_extension[sizeof ".java"];
  char header_extension[sizeof ".java"];
  bool add_tab;                           // ".tab" in derived output names
};

extern const gorsk_language valid_languages[];

// The option globals: set by getargs, some also by the grammar parser;
// they live for the whole run and own nothing.
extern bool defines_flag;            // write a header file
extern bool graph_flag;              // write the DOT graph
extern bool xml_flag;                // write the XML report
extern bool no_lines_flag;           // no sync lines in generated code
extern bool token_table_flag;        // include the token name table
extern bool yacc_flag;               // POSIX Yacc output names
extern bool glr_parser;              // set by the grammar parser
extern bool nondeterministic_parser; // set by the grammar parser
extern int feature_flag;             // enum feature bits
extern int report_flag;              // enum report bits
extern int trace_flag;               // enum trace bits

// Skeleton chosen by the user (points into argv or the grammar's text),
// null when none, and the priority it was set with.
extern const char *skeleton;
extern int skeleton_prio;

// Output language (a row of valid_languages) and its priority.
extern const gorsk_language *language;
extern int language_prio;

// Parse the whole command line; returns only when exactly one grammar
// file was given.  Help, version, the directory queries and usage errors
// end the process.
void getargs (int argc, char *argv[]);

// With STATUS 0, the help text on stdout; otherwise the hint to try
// --help on stderr.  Then exit with STATUS.
[[noreturn]] void usage (int status);

// Choose the skeleton ARG (kept as a pointer) from source PRIO.
void skeleton_arg (const char *arg, int prio, location loc);

// Choose the language named ARG (case of ASCII letters ignored) from
// source PRIO.
void language_argmatch (const char *arg, int prio, location loc);

// The location of the command-line word just processed by getargs.
location command_line_location ();

// Replace every FROM by TO in S, in place.
void tr (char *s, char from, char to);

// The data directory (skeletons, m4 library); not to be freed.
const char *pkgdatadir ();
