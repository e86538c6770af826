%define lr.type ielr
%define lr.default-reduction consistent
%left '+' '-'
%left '*'
%right '^'
%nonassoc '<'
%%
s: 'a' e 'b' | 'c' e 'd' | 'a' f 'd' | 'c' f 'b' ;
e: e '+' e | e '*' e | e '^' e | e '<' e | '-' e %prec '*' | 'x' ;
f: 'x' ;
