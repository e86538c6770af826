/* A calculator with every setting at its default.  */
%{
#include <stdio.h>
int yylex (void);
void yyerror (const char *msg);
%}
%token NUM
%left '+' '-'
%left '*' '/'
%%
input: %empty | input line ;
line: '\n' | exp '\n' { printf ("%d\n", $1); } | error '\n' { yyerrok; } ;
exp: NUM
   | exp '+' exp { $$ = $1 + $3; }
   | exp '-' exp { $$ = $1 - $3; }
   | exp '*' exp { $$ = $1 * $3; }
   | exp '/' exp { $$ = $3 ? $1 / $3 : 0; }
   | '(' exp ')' { $$ = $2; }
   ;
%%
