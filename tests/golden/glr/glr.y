/* Statements that read as declarations or expressions, settled by
   %dprec; sums that merge their parses; a predicate on type names.  */
%glr-parser
%expect 1
%expect-rr 1
%locations
%define parse.error verbose
%code {
int yylex (void);
void yyerror (const char *msg);
int is_type (int name);
int both (YYSTYPE x, YYSTYPE y);
void use (int value);
}
%union { int n; }
%token <n> ID TYPENAME NUM
%type <n> stmt expr sum
%destructor { $$ = 0; } <n>
%right '='
%%
prog: %empty | prog stmt { use ($2); } ;
stmt: expr ';' %dprec 1
    | TYPENAME { use ($1); } declarator ';' %dprec 2 { $$ = $1; }
    | error ';' { $$ = 0; }
    ;
declarator: ID | '(' declarator ')' ;
expr: ID
    | type '(' expr ')' { $$ = $3; }
    | expr '=' expr { use ($1); $$ = $3; }
    | sum
    ;
type: TYPENAME %?{ is_type ($1) } ;
sum: NUM
   | sum '+' sum %merge <both> { $$ = $1 + $3; }
   ;
