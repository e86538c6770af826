%require "0.1"
%language "c"
%skeleton "lalr1.cc"
%defines "out.h"
%file-prefix "pre"
%name-prefix "xx_"
%output "out.c"
%no-lines
%define lr.type ielr
%define lr.default-reduction consistent
%define api.value.type {union { int i; }}
%define "api.prefix" {my_}
%error-verbose
%pure-parser
%token_table
%name-prefix = "yy"
%default_prec
#line 40 "other.y"
%token A 'a' B "b\x41\101\u0041\n" C 0x10
%left <t> '+' "plus" 43
%nonassoc '<' '>'
%%
s: A B C | s '+' s | s '<' s | '\'' | '\\' | '\t' | "\"" ;
