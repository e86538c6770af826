%define lr.type canonical-lr
%define lr.keep-unreachable-state true
%expect 1
%%
s: 'i' s | 'i' s 'e' s | a 'x' | b 'y' | %empty ;
a: 'z' ;
b: 'z' ;
