// libFuzzer target over the grammar reader: each input is written to a
// grammar file and read exactly as the driver reads it, then every store
// the reader fills is released and re-created so that inputs stay
// independent.  See bench/README.md.
#include <cstdint>

#include "harness-fuzz.hh"
#include "reader.hh"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  fuzz_stores_new ();
  fuzz_grammar_set (data, size);
  fuzz_run (reader);
  fuzz_stores_free ();
  return 0;
}
