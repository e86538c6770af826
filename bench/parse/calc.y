/* The grammar of the parser-speed benchmark: a calculator over a buffer
   in memory, so that reading input costs nothing.  The lexer is the same
   for the parse and for the lexing-only pass the parse is compared to.
   Built with BENCH_GRAMMAR defined, it leaves its main to driver.c, which
   reads the input that make-calc.py writes.  */

%define api.pure full

%code {
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#ifdef BENCH_GRAMMAR
# include "bench.h"
#endif

static const char *input;
static long sum;
static int yylex (YYSTYPE *lvalp);
static void yyerror (const char *msg);
}

%union { long num; }
%token <num> NUM
%token EOL
%type <num> exp

%left '+' '-'
%left '*' '/'
%precedence NEG

%%

input: %empty | input line ;

line: EOL
    | exp EOL      { sum += $1; }
    ;

exp: NUM
   | exp '+' exp   { $$ = $1 + $3; }
   | exp '-' exp   { $$ = $1 - $3; }
   | exp '*' exp   { $$ = $1 * $3; }
   | exp '/' exp   { $$ = $3 ? $1 / $3 : 0; }
   | '-' exp %prec NEG { $$ = -$2; }
   | '(' exp ')'   { $$ = $2; }
   ;

%%

static int
yylex (YYSTYPE *lvalp)
{
  while (*input == ' ')
    input++;
  if (!*input)
    return 0;
  if ('0' <= *input && *input <= '9')
    {
      long n = 0;
      while ('0' <= *input && *input <= '9')
        n = n * 10 + (*input++ - '0');
      lvalp->num = n;
      return NUM;
    }
  if (*input == '\n')
    {
      input++;
      return EOL;
    }
  return *input++;
}

static void
yyerror (const char *msg)
{
  fprintf (stderr, "%s\n", msg);
}

#ifdef BENCH_GRAMMAR
static void
start (const char *buf)
{
  input = buf;
  sum = 0;
}

static int
lex (void)
{
  YYSTYPE val;
  return yylex (&val);
}

static int
parse (void)
{
  return yyparse ();
}

static long
result (void)
{
  return sum;
}

const struct bench_grammar BENCH_GRAMMAR = { start, lex, parse, result };
#else
static double
now (void)
{
  struct timespec ts;
  clock_gettime (CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

/* Usage: calc MEGABYTES [PARSES].  Makes that much input, lexes it once
   to count the tokens, then parses it PARSES times (once by default);
   prints the parser's own share per token.  */
int
main (int argc, char **argv)
{
  size_t size = (size_t) (argc > 1 ? atof (argv[1]) : 32) * 1000 * 1000;
  int parses = argc > 2 ? atoi (argv[2]) : 1;
  char *buf = malloc (size + 64);
  size_t n = 0;
  unsigned seed = 1;
  while (n < size)
    {
      static const char *const lines[] = {
        "1 + 2 * 3\n", "(4 - 5) * -6 / 7\n", "12 * (3 + 4) - 5 / (6 - 7)\n",
        "-(1 + 2) * (3 + 4) * (5 + 6)\n", "100 / 3 - 2 * -8 + 7\n",
      };
      seed = seed * 1103515245 + 12345;
      const char *l = lines[(seed >> 16) % 5];
      size_t len = strlen (l);
      memcpy (buf + n, l, len);
      n += len;
    }
  buf[n] = '\0';

  double t0 = now ();
  long tokens = 0;
  YYSTYPE val;
  input = buf;
  while (yylex (&val))
    tokens++;
  double t1 = now ();
  int status = 0;
  for (int i = 0; i < parses; i++)
    {
      input = buf;
      status |= yyparse ();
    }
  double t2 = now ();

  double lex = (t1 - t0) * 1e9 / tokens;
  double parse = (t2 - t1) * 1e9 / tokens / parses;
  printf ("%ld tokens, sum %ld, status %d\n", tokens, sum, status);
  printf ("lexing only: %.2f ns/token; parsing: %.2f ns/token; "
          "parser's own share: %.2f ns/token\n", lex, parse, parse - lex);
  free (buf);
  return status;
}
#endif
