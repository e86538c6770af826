/* A Java calculator with every setting at its default.  */
%language "java"
%token <Integer> NUM
%type <Integer> exp
%left '+' '-'
%left '*' '/'
%%
input: %empty | input line ;
line: '\n' | exp '\n' { System.out.println ($1); } | error '\n' { yyerrok (); } ;
exp: NUM
   | exp '+' exp { $$ = $1 + $3; }
   | exp '-' exp { $$ = $1 - $3; }
   | exp '*' exp { $$ = $1 * $3; }
   | exp '/' exp { $$ = $3 != 0 ? $1 / $3 : 0; }
   | '(' exp ')' { $$ = $2; }
   ;
%%
