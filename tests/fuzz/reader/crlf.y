%token A
%%
s: A
  | s A { $$ = $1; }
  ;
