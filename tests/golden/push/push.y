/* A pure push parser: the caller hands it one token at a time.  */
%define api.pure full
%define api.push-pull push
%code {
  #include <stdio.h>
  void yyerror (const char *msg);
}
%union { int num; }
%token <num> NUM
%type <num> sum
%%
top: sum { printf ("%d\n", $1); } ;
sum: NUM | sum '+' NUM { $$ = $1 + $3; } ;
%%
