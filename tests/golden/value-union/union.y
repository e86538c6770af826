/* The value type built from the typed symbols.  */
%define api.value.type union
%code {
  #include <stdio.h>
  int yylex (void);
  void yyerror (const char *msg);
}
%token <int> NUM
%token <char const *> NAME
%type <int> exp
%printer { fprintf (yyo, "%d", $$); } <int>
%%
top: exp | NAME { $<int>$ = 0; } ;
exp: NUM | exp '+' NUM { $$ = $1 + $3; } ;
%%
