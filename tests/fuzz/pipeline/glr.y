%glr-parser
%expect-rr 1
%token NUM
%%
e: e '+' e %dprec 1 %merge <m> | e '*' e %dprec 2 | t ;
t: NUM | '(' e ')' | NUM ;
