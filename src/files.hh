// Output file names and checked streams: derives every output name, keeps
// the registry of the run's output files (never the grammar file, never
// one name twice), and opens and closes files so that a failure ends the run.
#pragma once

#include <cstdio>

#include "uniqstr.hh"

// Name settings from the command line, then the grammar's directives;
// they point into argv or into text the grammar parser keeps alive.
extern const char *spec_outfile;       // the parser file's name
extern const char *spec_file_prefix;   // prefix of every output name
extern const char *spec_name_prefix;   // prefix of external symbols

// Owned here, released by output_file_names_free; set by the command line
// or the grammar, else derived by compute_output_file_names.
extern char *spec_verbose_file;        // text report
extern char *spec_graph_file;          // DOT graph
extern char *spec_xml_file;            // XML report
extern char *spec_defines_file;        // header file

// Derived by compute_output_file_names, released by output_file_names_free.
extern char *parser_file_name;
extern char *all_but_ext;      // output name without extension, with ".tab"
extern char *dir_prefix;       // "" or a directory ending in "/"

// The grammar file as named on the command line (set by getargs).
extern uniqstr grammar_file;
// The file being read (getargs, then the scanner's "#line" handling);
// prefixes diagnostics without a location.
extern uniqstr current_file;

// Derive every output name and register the report, graph and XML files.
void compute_output_file_names ();

// Check *FILE_NAME (owned) as an output: register it, or, when it is the
// grammar file or already registered, complain and make it "/dev/null".
// SOURCE marks generated parser and header files.
void output_file_name_check (char **file_name, bool source);

// Open the output FILE_NAME for writing, checked like xfopen.  A
// registered output is noted as written by this run: only such files are
// ever removed again, so a file that could not be opened, or that the run
// sent to "/dev/null", is never lost.  From the first such open on, a
// fatal signal removes every output the run has written, reports too.
FILE *output_file_open (const char *file_name);

// Remove every generated source that this run wrote; reports stay.
void unlink_generated_sources ();

void output_file_names_free ();

// Checked streams: every failure ends the run with a message.
FILE *xfopen (const char *name, const char *mode);
void xfclose (FILE *ptr);
FILE *xfdopen (int fd, const char *mode);

// fopen, but never on descriptor 0, 1 or 2; null (with errno) on failure.
FILE *fopen_safer (const char *file, const char *mode);
// A duplicate of FD numbered 3 or more, or -1.
int dup_safer (int fd);

// Newly allocated STR1 followed by STR2.
char *concat2 (const char *str1, const char *str2);

// DIRECTORY/FILENAME SUFFIX (SUFFIX may be null), newly allocated; null
// when memory is short.  A DIRECTORY of exactly "." is left out.
char *concatenated_filename (const char *directory, const char *filename,
                             const char *suffix);
// The same, but "memory exhausted" instead of null.
char *xconcatenated_filename (const char *directory, const char *filename,
                              const char *suffix);
