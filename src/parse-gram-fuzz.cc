// The grammar parser of the fuzz targets: the same parser, with its heap
// stacks allocated through the harness, which releases them when a
// parser action ends the run through exit.  Linked before the core
// archive, so the archive's own copy of the parser is not pulled in.
#include <cstddef>

#include "harness-fuzz.hh"

#define YYMALLOC fuzz_parser_malloc
#define YYFREE fuzz_parser_free
#include "parse-gram.cc"
