%tokens FOO
%token 12ab
%% 
a: b c { $$ = $4; $x; @y; $<t>$ } [ d ] ;
b: 'xy' | '' | "unterminated
c: { { } <%  %> /* comment
