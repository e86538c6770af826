/* The driver of the parser-speed benchmark.  It reads an input file into
   memory, then, round after round, lexes it alone and parses it with each
   parser it is linked with (one, or two to compare: "bench_grammar" and
   "bench_baseline", parsers of the same grammar), the parsers taking turns
   so that they see the same state of the machine.  It prints the best
   round of each per token and in megabytes a second; with two parsers,
   also the median over the rounds of the ratio of their parse times.

   Usage: driver FILE [ROUNDS]  */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "bench.h"

extern const struct bench_grammar bench_grammar;
#ifdef BENCH_BASELINE
extern const struct bench_grammar bench_baseline;
#endif

/* Processor time, so that the rest of a loaded machine's work is not
   counted.  */
static double
now (void)
{
  struct timespec ts;
  clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

static int
by_value (const void *a, const void *b)
{
  double x = *(const double *) a, y = *(const double *) b;
  return (x > y) - (x < y);
}

struct run
{
  const char *name;
  const struct bench_grammar *g;
  double lex, parse;            /* Best times.  */
  long tokens, result;
  int status;
};

static void
round_of (struct run *r, const char *buf, int first, double *parse)
{
  double t0, t1, t2;
  long tokens = 0;
  r->g->start (buf);
  t0 = now ();
  while (r->g->lex ())
    tokens++;
  t1 = now ();
  r->g->start (buf);
  r->status = r->g->parse ();
  t2 = now ();
  r->tokens = tokens;
  r->result = r->g->result ();
  if (first || t1 - t0 < r->lex)
    r->lex = t1 - t0;
  if (first || t2 - t1 < r->parse)
    r->parse = t2 - t1;
  *parse = t2 - t1;
}

int
main (int argc, char **argv)
{
  struct run runs[2];
  int nruns = 1;
  int rounds = argc > 2 ? atoi (argv[2]) : 5;
  double *ratios;
  FILE *f;
  char *buf;
  long size;
  int i, k;

  if (argc < 2 || rounds < 1 || !(f = fopen (argv[1], "rb")))
    {
      fprintf (stderr, "usage: driver FILE [ROUNDS]\n");
      return 2;
    }
  fseek (f, 0, SEEK_END);
  size = ftell (f);
  rewind (f);
  buf = (char *) malloc ((size_t) size + 1);
  if (!buf || fread (buf, 1, (size_t) size, f) != (size_t) size)
    {
      fprintf (stderr, "cannot read %s\n", argv[1]);
      return 2;
    }
  buf[size] = '\0';
  fclose (f);

  runs[0].name = "parser";
  runs[0].g = &bench_grammar;
#ifdef BENCH_BASELINE
  runs[0].name = "new";
  runs[1].name = "baseline";
  runs[1].g = &bench_baseline;
  nruns = 2;
#endif
  ratios = (double *) malloc (rounds * sizeof *ratios);
  for (i = 0; i < rounds; i++)
    {
      double t[2];
      /* Who goes first alternates too.  */
      for (k = 0; k < nruns; k++)
        {
          int j = (i + k) % nruns;
          round_of (&runs[j], buf, i == 0, &t[j]);
        }
      ratios[i] = nruns == 2 ? t[1] / t[0] : 1;
    }

  for (k = 0; k < nruns; k++)
    {
      struct run *r = &runs[k];
      printf ("%s: %ld tokens, result %ld, status %d; lexing only %.2f ns/token;"
              " parsing %.2f ns/token, %.1f MB/s; parser's own share %.2f ns/token\n",
              r->name, r->tokens, r->result, r->status, r->lex * 1e9 / r->tokens,
              r->parse * 1e9 / r->tokens, size / r->parse * 1e-6,
              (r->parse - r->lex) * 1e9 / r->tokens);
    }
  if (nruns == 2)
    {
      qsort (ratios, rounds, sizeof *ratios, by_value);
      printf ("baseline/new parse time: median %.3f over %d rounds (%.3f to %.3f)\n",
              rounds % 2 ? ratios[rounds / 2]
              : (ratios[rounds / 2 - 1] + ratios[rounds / 2]) / 2,
              rounds, ratios[0], ratios[rounds - 1]);
      if (runs[0].result != runs[1].result || runs[0].status != runs[1].status)
        {
          printf ("the two parsers disagree\n");
          return 1;
        }
    }
  free (ratios);
  free (buf);
  return runs[0].status;
}
