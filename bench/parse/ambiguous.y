/* The ambiguous benchmark of the GLR parser: a sum with N '+' (25 by
   default) has the Catalan number C(N) parses, trillions at 25; the
   rule's %merge adds their counts, so the parse only finishes quickly
   when every shared subtree is resolved once.  */

%glr-parser
%expect 1
%define api.value.type {double}

%code {
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static const char *input;
static double parses;
static int yylex (void);
static void yyerror (const char *msg);
static YYSTYPE sum (YYSTYPE x, YYSTYPE y) { return x + y; }
}

%%

top: e          { parses = $1; } ;
e: e '+' e %merge <sum> { $$ = $1 * $3; }
 | 'a'        { $$ = 1; }
 ;

%%

static int
yylex (void)
{
  return *input ? *input++ : 0;
}

static void
yyerror (const char *msg)
{
  fprintf (stderr, "%s\n", msg);
}

static double
now (void)
{
  struct timespec ts;
  clock_gettime (CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

/* Usage: ambiguous [PLUSES]: parses a+a+...+a and prints the count of
   parses and the time the parse took.  */
int
main (int argc, char **argv)
{
  int terms = (argc > 1 ? atoi (argv[1]) : 25) + 1;
  char *buf = malloc (2 * (size_t) terms + 1);
  int i, status;
  double t0, t1;
  for (i = 0; i < terms; i++)
    {
      buf[2 * i] = 'a';
      buf[2 * i + 1] = '+';
    }
  buf[2 * terms - 1] = '\0';
  input = buf;
  t0 = now ();
  status = yyparse ();
  t1 = now ();
  printf ("%d '+': %.0f parses, status %d, %.3f ms\n",
          terms - 1, parses, status, (t1 - t0) * 1e3);
  free (buf);
  return status;
}
