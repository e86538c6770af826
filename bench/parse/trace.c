/* Parses one file once with the parser it is linked with and prints the
   parser's status and the figure of what its actions made; a parser built
   with parse.trace also writes its trace to standard error when
   BENCH_TRACE is set.  compare-traces.sh compares two builds' parsers by
   this output.

   Usage: trace FILE  */

#include <stdio.h>
#include <stdlib.h>

#include "bench.h"

extern const struct bench_grammar bench_grammar;

int
main (int argc, char **argv)
{
  static char buf[1 << 20];
  FILE *f;
  size_t n;
  int status;
  if (argc != 2 || !(f = fopen (argv[1], "rb")))
    {
      fprintf (stderr, "usage: trace FILE\n");
      return 2;
    }
  n = fread (buf, 1, sizeof buf - 1, f);
  fclose (f);
  buf[n] = '\0';
  bench_grammar.start (buf);
  status = bench_grammar.parse ();
  printf ("status %d, result %ld\n", status, bench_grammar.result ());
  return 0;
}
