%token A
%require "99.0"
%%
s: A;
