%glr-parser
%expect 1
%expect-rr 2
%nondeterministic-parser
%token-table
%verbose
%yacc
%debug
%no-default-prec
%%
stmt: expr ';' %merge <stmt_merge> %dprec 1
    | decl %merge <stmt_merge> %dprec 2
    | %?{ is_ok () } expr
    ;
expr: ID | TYPENAME '(' expr ')' ;
decl: TYPENAME declarator ';' ;
declarator: ID | '(' declarator ')' ;
