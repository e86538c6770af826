/* A pure calculator with locations, a prefix and parameters.  */
%define api.pure full
%define api.prefix {calc_}
%locations
%parse-param {int *result}
%param {void *scanner}
%code requires { typedef int number; }
%code provides { int calc_lex (CALC_STYPE *, CALC_LTYPE *, void *); }
%code {
  void calc_error (CALC_LTYPE *, int *, void *, const char *);
}
%union { number num; }
%token <num> NUM "number"
%type <num> exp
%left '+' '-'
%left '*' '/'
%initial-action { @$.first_line = 1; }
%%
input: exp { *result = $1; } ;
exp: NUM
   | exp '+' exp { $$ = $1 + $3; }
   | exp '-' exp { $$ = $1 - $3; }
   | exp '*' exp { $$ = $1 * $3; }
   | exp '/' exp { if ($3 == 0) { calc_error (&@3, result, scanner, "division by zero"); YYERROR; } $$ = $1 / $3; }
   | '(' exp ')' { $$ = $2; }
   ;
%%
