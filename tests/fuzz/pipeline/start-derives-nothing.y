%%
s: s 'a' ;
u: 'b' ;
