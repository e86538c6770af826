/* Detailed syntax errors with lookahead correction, destructors,
   printers and the trace.  */
%define parse.error verbose
%define parse.lac full
%define parse.trace
%code {
  #include <stdio.h>
  #include <stdlib.h>
  #include <string.h>
  int yylex (void);
  void yyerror (const char *msg);
}
%union { char *text; int num; }
%token <text> WORD "word"
%token <num> NUM "number"
%token END 0 "end of input"
%type <text> words
%destructor { free ($$); } <text>
%printer { fprintf (yyo, "%s", $$); } <text>
%printer { fprintf (yyo, "%d", $$); } <num>
%%
input: %empty | input item ;
item: words ';' { puts ($1); free ($1); }
    | NUM ';'   { printf ("%d\n", $1); }
    | error ';' { yyerrok; }
    ;
words: WORD
     | words WORD
         {
           $$ = realloc ($1, strlen ($1) + strlen ($2) + 2);
           strcat (strcat ($$, " "), $2);
           free ($2);
         }
     ;
%%
