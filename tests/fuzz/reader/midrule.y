%token ID "identifier" 300
%token <s> STR
%nterm <n> list
%code requires { struct s { int n; }; }
%code { static int count; }
%param {int *count} {void *scanner}
%initial-action { @$.first_line = 1; }
%%
list[res]: list[l] { $<n>$ = 1; } ID[id] { $res = $l + $<n>2; }
    | { count++; } %empty { $$ = 0; }
    | list ',' STR[s.x] { $$ = $[s.x]; }
    ;
%%
/* epilogue %% with more %% */
