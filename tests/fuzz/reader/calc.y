%{
#include <stdio.h>
int yylex (void);
void yyerror (const char *);
%}
%define api.pure full
%define parse.error verbose
%locations
%union { int ival; double dval; }
%token <ival> NUM "number"
%token PLUS '+' MINUS '-'
%type <ival> exp term
%left '+' '-'
%left '*' '/'
%precedence NEG
%right '^'
%destructor { printf ("%d", $$); } <ival>
%printer { fprintf (yyo, "%d", $$); } <*> <>
%start input
%%
input: %empty | input line ;
line: '\n' | exp '\n' { printf ("%d\n", $1); } ;
exp: term
   | exp[l] '+' exp[r] { $$ = $l + $r; }
   | exp '-' exp       { $$ = $1 - $3; @$ = @1; }
   | exp '*' exp       { $$ = $1 * $3; }
   | '-' exp %prec NEG { $$ = -$2; }
   | exp '^' exp       { $$ = $<ival>1; }
   ;
term: NUM | '(' exp ')' { $$ = $2; } ;
%%
int main (void) { return yyparse (); }
