/* A desk calculator: integer arithmetic with the usual precedences, a
   unary minus, exponentiation, locations in error messages and recovery
   at the end of the line.  Build it with
     gorsk -d calc.y && cc calc.tab.c -o calc  */

%define api.pure full
%define parse.error verbose
%locations

%code {
#include <ctype.h>
#include <stdio.h>

static int yylex (YYSTYPE *lvalp, YYLTYPE *llocp);
static void yyerror (YYLTYPE *llocp, const char *msg);
}

%union { long num; }
%token <num> NUM "number"
%token EOL "end of line"
%type <num> exp

%left '+' '-'
%left '*' '/' '%'
%precedence NEG
%right '^'

%%

input: %empty | input line ;

line: EOL
    | exp EOL      { printf ("%ld\n", $1); }
    | error EOL    { yyerrok; }
    ;

exp: NUM
   | exp '+' exp   { $$ = $1 + $3; }
   | exp '-' exp   { $$ = $1 - $3; }
   | exp '*' exp   { $$ = $1 * $3; }
   | exp '/' exp
       {
         if ($3 == 0)
           {
             yyerror (&@3, "division by zero");
             YYERROR;
           }
         $$ = $1 / $3;
       }
   | exp '%' exp
       {
         if ($3 == 0)
           {
             yyerror (&@3, "division by zero");
             YYERROR;
           }
         $$ = $1 % $3;
       }
   | '-' exp %prec NEG { $$ = -$2; }
   | exp '^' exp
       {
         long i;
         $$ = 1;
         for (i = 0; i < $3; i++)
           $$ *= $1;
       }
   | '(' exp ')'   { $$ = $2; }
   ;

%%

/* The current position: the scanner moves it over each token.  */
static int line = 1;
static int column = 1;

static int
yylex (YYSTYPE *lvalp, YYLTYPE *llocp)
{
  int c = getchar ();
  while (c == ' ' || c == '\t')
    {
      column++;
      c = getchar ();
    }
  llocp->first_line = llocp->last_line = line;
  llocp->first_column = column;
  if (c == EOF)
    {
      llocp->last_column = column;
      return 0;
    }
  column++;
  if (c == '\n')
    {
      llocp->last_column = column;
      line++;
      column = 1;
      return EOL;
    }
  if (isdigit (c))
    {
      lvalp->num = c - '0';
      while (isdigit (c = getchar ()))
        {
          lvalp->num = 10 * lvalp->num + (c - '0');
          column++;
        }
      ungetc (c, stdin);
      llocp->last_column = column;
      return NUM;
    }
  llocp->last_column = column;
  return c;
}

static void
yyerror (YYLTYPE *llocp, const char *msg)
{
  fprintf (stderr, "%d.%d: %s\n", llocp->first_line, llocp->first_column, msg);
}

int
main (void)
{
  /* Results and messages in the order of the input lines.  */
  setvbuf (stdout, NULL, _IOLBF, 0);
  return yyparse ();
}
