m4_dnl c/common.m4 - what every C parser shares, deterministic or not: the
m4_dnl header with the token kinds and the value and location types, the
m4_dnl calls of yylex and yyerror, and the declaration of yyparse.

m4_dnl The arguments of yylex and yyerror calls.
m4_define([g4_c_lex_args],
[g4_pure_if([[&yylval]g4_locations_if([[, &yylloc]])g4_lex_param_if([[, ]])])g4_lex_param_names])
m4_define([g4_c_error_args],
[g4_pure_if([g4_locations_if([&yylloc, ])])g4_parse_param_if([g4_parse_param_names, ])])

m4_dnl The declaration of yyparse, and its parameter list in a definition.
m4_define([g4_c_parse_decl],
[int g4_p([parse]) (g4_parse_param_if([g4_parse_param_decls], [void]))])

m4_dnl ------------------------------------------------------------------
m4_dnl The header: what the parser shares with the rest of the program.

m4_define([g4_c_header_guard],
[m4_patsubst(m4_toupper([YY_]g4_api_prefix[_]m4_default(g4_muscle_value([spec_defines_file]), g4_muscle_value([file_name_all_but_ext]))),
             [[^A-Z0-9_]], [_])[_INCLUDED]])

m4_define([g4_c_header],
[[#ifndef ]g4_c_header_guard
[# define ]g4_c_header_guard

/* Debug traces.  */
[#ifndef ]g4_P([DEBUG])
g4_percent_define_ifdef([api.prefix],
[[# if defined YYDEBUG
#  if YYDEBUG
#   define ]g4_P([DEBUG])[ 1
#  else
#   define ]g4_P([DEBUG])[ 0
#  endif
# else
#  define ]g4_P([DEBUG])[ ]g4_trace_if([1], [0])[
# endif
]],
[[# define ]g4_P([DEBUG])[ ]g4_trace_if([1], [0])[
]])m4_dnl
[#endif
#if ]g4_P([DEBUG])[
extern int ]g4_p([debug])[;
#endif
]g4_percent_code_get([requires])
/* Token kinds.  */
[#ifndef ]g4_P([TOKENTYPE])
[# define ]g4_P([TOKENTYPE])
m4_pushdef([g4_enums_], g4_token_enum_list)m4_dnl
m4_if(m4_defn([g4_enums_]), [], [],
[[  enum ]g4_p([tokentype])[
  {
]m4_defn([g4_enums_])[
  };
]])m4_popdef([g4_enums_])m4_dnl
[#endif
]g4_yacc_if([g4_token_defines])
/* Semantic values.  */
[#if ! defined ]g4_P([STYPE])[ && ! defined ]g4_P([STYPE_IS_DECLARED])
m4_ifdef([g4_union_members],
[[union ]g4_P([STYPE])[
{
]g4_user_code(g4_union_members)[};
typedef union ]g4_P([STYPE]) g4_P([STYPE])[;
]],
[g4_percent_define_ifdef([api.value.type],
[[typedef ]g4_percent_define_get([api.value.type]) g4_P([STYPE])[;
]],
[[typedef int ]g4_P([STYPE])[;
]])])m4_dnl
[# define ]g4_P([STYPE_IS_TRIVIAL])[ 1
# define ]g4_P([STYPE_IS_DECLARED])[ 1
#endif
]g4_locations_if([
/* Locations.  */
[#if ! defined ]g4_P([LTYPE])[ && ! defined ]g4_P([LTYPE_IS_DECLARED])
g4_percent_define_ifdef([api.location.type],
[[typedef ]g4_percent_define_get([api.location.type]) g4_P([LTYPE])[;
]],
[[typedef struct ]g4_P([LTYPE])[
{
  int first_line;
  int first_column;
  int last_line;
  int last_column;
} ]g4_P([LTYPE])[;
]])m4_dnl
[# define ]g4_P([LTYPE_IS_DECLARED])[ 1
# define ]g4_P([LTYPE_IS_TRIVIAL])[ 1
#endif
]])
g4_pure_if([], [[extern ]g4_P([STYPE]) g4_p([lval])[;
]g4_locations_if([[extern ]g4_P([LTYPE]) g4_p([lloc])[;
]])])m4_dnl
g4_pull_if([g4_c_parse_decl;
])m4_dnl
g4_push_if([g4_c_push_decls[]])m4_dnl
g4_percent_code_get([provides])m4_dnl
[
#endif /* !]g4_c_header_guard[ */
]])

m4_dnl ------------------------------------------------------------------
m4_dnl Push parsers.

m4_define([g4_c_push_decls],
[[
#ifndef YYPUSH_MORE_DEFINED
# define YYPUSH_MORE_DEFINED
enum { YYPUSH_MORE = 4 };
#endif

typedef struct ]g4_p([pstate]) g4_p([pstate])[;

int ]g4_p([push_parse]) (g4_p([pstate]) *ps, int pushed_char, g4_P([STYPE]) const *pushed_val[]g4_locations_if([, g4_P([LTYPE]) *pushed_loc])[]g4_comma_parse_param_decls)[;
]g4_p([pstate]) *g4_p([pstate_new]) (void)[;
void ]g4_p([pstate_delete]) (g4_p([pstate]) *ps)[;
]])
