// What the fuzz targets (src/*-fuzz.cc) share: a run that ends through
// exit comes back to the harness, the stores every input fills are
// released and made afresh, and the grammar file an input is read from.
// Built only into the fuzz targets and their replay programs.
#pragma once

#include <cstddef>
#include <cstdint>

// The harness defines LLVMFuzzerInitialize for every target: start-up as
// main does it before the command line (the program name, ASCII quotes,
// the allocation failure handlers).  Diagnostics go to /dev/null unless
// GORSK_FUZZ_VERBOSE is set (to replay one input).

// Run BODY.  An exit inside it (a fatal diagnostic, %require of a newer
// version) returns here with its status, 0 when BODY returned; the
// grammar file and the grammar parser's stacks are released then.
int fuzz_run (void (*body) (void));

// Make DATA the contents of the run's grammar file (grammar_file).
void fuzz_grammar_set (const uint8_t *data, size_t size);

// Create the stores the reader fills, as main does before getargs.
void fuzz_stores_new (void);
// Release everything the reader filled and put the option globals back
// to their start values.
void fuzz_stores_free (void);

// The grammar parser's allocator in these programs (src/parse-gram-fuzz.cc):
// an exit out of a parser action leaves its stacks behind.
void *fuzz_parser_malloc (size_t size);
void fuzz_parser_free (void *ptr);
