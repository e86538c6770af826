m4_dnl c/common.m4 - what every C parser shares, deterministic or not: the
m4_dnl external names and their prefix, the header with the token kinds and
m4_dnl the value and location types, the calls of yylex and yyerror, the
m4_dnl declaration of yyparse, the support macros of the parser file, the
m4_dnl trace of symbols, the stack and reductions, the release of discarded
m4_dnl values, and the parser file around the parser proper.

m4_dnl ------------------------------------------------------------------
m4_dnl The interface of yyparse, yylex and yyerror.

m4_dnl The arguments of yylex and yyerror calls.
m4_define([g4_c_lex_args],
[g4_pure_if([[&yylval]g4_locations_if([[, &yylloc]])g4_lex_param_if([[, ]])])g4_lex_param_names])
m4_define([g4_c_error_args],
[g4_pure_if([g4_locations_if([&yylloc, ])])g4_parse_param_if([g4_parse_param_names, ])])

m4_dnl The declaration of yyparse, and its parameter list in a definition.
m4_define([g4_c_parse_decl],
[int g4_p([parse]) (g4_parse_param_if([g4_parse_param_decls], [void]))])

m4_dnl g4_c_prefix_defines: with a prefix other than yy, the parser's own
m4_dnl names of everything external.
m4_define([g4_c_prefix_defines],
[m4_if(g4_api_prefix, [yy], [],
[[
/* External names carry the prefix ]g4_api_prefix[.  */
#define yyparse ]g4_p([parse])[
#define yylex ]g4_p([lex])[
#define yyerror ]g4_p([error])[
#define yydebug ]g4_p([debug])[
]g4_pure_if([], [[#define yynerrs ]g4_p([nerrs])[
#define yylval ]g4_p([lval])[
#define yychar ]g4_p([char])[
]g4_locations_if([[#define yylloc ]g4_p([lloc])[
]])])g4_push_if([[#define yypstate ]g4_p([pstate])[
#define yypush_parse ]g4_p([push_parse])[
#define yypstate_new ]g4_p([pstate_new])[
#define yypstate_delete ]g4_p([pstate_delete])[
]])])])

m4_dnl ------------------------------------------------------------------
m4_dnl The header: what the parser shares with the rest of the program.

m4_dnl The header's guard, made once: the header names it three times, and
m4_dnl its regular expression costs m4 more than the rest of the header.
m4_define([g4_c_header_guard],
[m4_define([g4_c_header_guard], m4_dquote(g4_header_guard(g4_api_prefix[_]m4_default(g4_muscle_value([spec_defines_file]), g4_muscle_value([file_name_all_but_ext])))))g4_c_header_guard])

m4_dnl The semantic value type: the %union, the typed symbols' union under
m4_dnl api.value.type union, the type api.value.type names, or int.
m4_define([g4_c_value_type_],
[m4_ifdef([g4_union_members],
[[union ]g4_P([STYPE])[
{
]g4_user_code(g4_union_members)[};
typedef union ]g4_P([STYPE]) g4_P([STYPE])[;
]],
[g4_value_type_union_if([m4_if(g4_value_union_members, [],
[[typedef int ]g4_P([STYPE])[;
]],
[[union ]g4_P([STYPE])[
{
]g4_value_union_members[};
typedef union ]g4_P([STYPE]) g4_P([STYPE])[;
]])],
[g4_percent_define_ifdef([api.value.type],
[[typedef ]g4_percent_define_get([api.value.type]) g4_P([STYPE])[;
]],
[[typedef int ]g4_P([STYPE])[;
]])])])])

m4_define([g4_c_header],
[[#ifndef ]g4_c_header_guard[
# define ]g4_c_header_guard[

]g4_debug_switch(g4_P([DEBUG]), g4_percent_define_ifdef([api.prefix], [1], [0]))[#if ]g4_P([DEBUG])[
extern int ]g4_p([debug])[;
#endif
]g4_percent_code_get([requires])[
/* Token kinds.  */
#ifndef ]g4_P([TOKENTYPE])[
# define ]g4_P([TOKENTYPE])[
]m4_pushdef([g4_enums_], g4_token_enum_list)m4_dnl
m4_if(m4_defn([g4_enums_]), [], [],
[[  enum ]g4_p([tokentype])[
  {
]m4_defn([g4_enums_])[
  };
]])m4_popdef([g4_enums_])m4_dnl
[#endif
]g4_yacc_if([g4_token_defines])[
/* Semantic values.  */
#if ! defined ]g4_P([STYPE])[ && ! defined ]g4_P([STYPE_IS_DECLARED])[
]g4_c_value_type_[# define ]g4_P([STYPE_IS_TRIVIAL])[ 1
# define ]g4_P([STYPE_IS_DECLARED])[ 1
#endif
]g4_locations_if([[
/* Locations.  */
#if ! defined ]g4_P([LTYPE])[ && ! defined ]g4_P([LTYPE_IS_DECLARED])[
]g4_percent_define_ifdef([api.location.type],
[[typedef ]g4_percent_define_get([api.location.type]) g4_P([LTYPE])[;
]],
[[typedef struct ]g4_P([LTYPE])[
{
  int first_line;
  int first_column;
  int last_line;
  int last_column;
} ]g4_P([LTYPE])[;
]])[# define ]g4_P([LTYPE_IS_DECLARED])[ 1
# define ]g4_P([LTYPE_IS_TRIVIAL])[ 1
#endif
]])[
]g4_pure_if([], [[extern ]g4_P([STYPE]) g4_p([lval])[;
]g4_locations_if([[extern ]g4_P([LTYPE]) g4_p([lloc])[;
]])])m4_dnl
g4_pull_if([g4_c_parse_decl[;
]])m4_dnl
g4_push_if([g4_pure_if([], [[
]])g4_c_push_decls[]])m4_dnl
g4_percent_code_get([provides])[
#endif /* !]g4_c_header_guard[ */
]])

m4_dnl The interface of a push parser, in the header.
m4_define([g4_c_push_decls],
[[#ifndef YYPUSH_MORE_DEFINED
# define YYPUSH_MORE_DEFINED
enum { YYPUSH_MORE = 4 };
#endif

typedef struct ]g4_p([pstate]) g4_p([pstate])[;

int ]g4_p([push_parse]) (g4_p([pstate]) *ps, int pushed_char, g4_P([STYPE]) const *pushed_val[]g4_locations_if([, g4_P([LTYPE]) *pushed_loc])[]g4_comma_parse_param_decls)[;
]g4_p([pstate]) *g4_p([pstate_new]) (void)[;
void ]g4_p([pstate_delete]) (g4_p([pstate]) *ps)[;
]])

m4_dnl ------------------------------------------------------------------
m4_dnl The parser file's support: the macros every C parser relies on.

m4_dnl g4_c_tables: the sizes of the grammar and the automaton, the packed
m4_dnl tables and the names of the symbols.
m4_define([g4_c_tables],
[g4_c_sizes[#define YYEOF 0

]g4_c_action_tables[
]g4_int_table([stos], [Accessing symbol of each state.])[
]g4_c_rule_tables])

m4_dnl The default location of a reduction.
m4_define([g4_c_lloc_default], [g4_include([c/lloc.m4])])

m4_dnl ------------------------------------------------------------------
m4_dnl The trace (parse.trace): printing a symbol with its location and
m4_dnl value, inside "#if YYDEBUG".

m4_define([g4_c_symbol_print],
[[# include <stdio.h>
# ifndef YYFPRINTF
#  define YYFPRINTF fprintf
# endif
]g4_c_continued([# define YYDPRINTF(Args)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yydebug)])[
]g4_c_continued([      YYFPRINTF Args;])[
  } while (0)
]g4_locations_if([g4_include([c/location-print.m4])])[
/* The value of a symbol, through its %printer.  */
static void
yy_symbol_value_print (FILE *yyo, int yytype, YYSTYPE const * const yyvaluep]g4_locations_if([, YYLTYPE const * const yylocationp])[]g4_comma_parse_param_decls[)
{
]m4_pushdef([g4_cases_], g4_symbol_code_cases([printer]))m4_dnl
m4_if(m4_defn([g4_cases_]), [],
[[  YYUSE (yyo);
  YYUSE (yytype);
  YYUSE (yyvaluep);
]g4_locations_if([[  YYUSE (yylocationp);
]])g4_parse_param_uses[]],
[[  FILE *yyoutput = yyo;
  YYUSE (yyoutput);
]g4_locations_if([[  YYUSE (yylocationp);
]])g4_parse_param_uses[  if (!yyvaluep)
    return;
  switch (yytype)
    {
]m4_defn([g4_cases_])[    default:
      break;
    }
]])m4_popdef([g4_cases_])[}

/* A symbol: its kind, its name, its location and its value.  */
static void
yy_symbol_print (FILE *yyo, int yytype, YYSTYPE const * const yyvaluep]g4_locations_if([, YYLTYPE const * const yylocationp])[]g4_comma_parse_param_decls[)
{
  YYFPRINTF (yyo, "%s %s (",
             yytype < YYNTOKENS ? "]g4_text_token_kind[" : "]g4_text_nterm_kind[", yytname[yytype]);
]g4_locations_if([[  YY_LOCATION_PRINT (yyo, *yylocationp);
  YYFPRINTF (yyo, ": ");
]])[  yy_symbol_value_print (yyo, yytype, yyvaluep]g4_locations_if([, yylocationp])[]g4_comma_parse_param_names[);
  YYFPRINTF (yyo, ")");
}

]g4_c_continued([# define YY_SYMBOL_PRINT(Title, Type, Value, Location)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yydebug)])[
]g4_c_continued([      {])[
]g4_c_continued([        YYFPRINTF (stderr, "%s ", Title);])[
]g4_c_continued([        yy_symbol_print (stderr, Type, Value]g4_locations_if([[, Location]])g4_comma_parse_param_names[);])[
]g4_c_continued([        YYFPRINTF (stderr, "\n");])[
]g4_c_continued([      }])[
  } while (0)
]])

m4_dnl ------------------------------------------------------------------
m4_dnl yydestruct: the release of a value the parser discards, through the
m4_dnl symbol's %destructor.

m4_define([g4_c_destruct],
[[
/* Release the resources of a symbol that the parser discards.  */
static void
yydestruct (const char *yymsg, int yytype, YYSTYPE *yyvaluep]g4_locations_if([, YYLTYPE *yylocationp])[]g4_comma_parse_param_decls[)
{
  YYUSE (yyvaluep);
]g4_locations_if([[  YYUSE (yylocationp);
]])g4_parse_param_uses[  if (!yymsg)
    yymsg = "]g4_text_deleting[";
  YY_SYMBOL_PRINT (yymsg, yytype, yyvaluep, yylocationp);
]m4_pushdef([g4_cases_], g4_symbol_code_cases([destructor]))m4_dnl
m4_if(m4_defn([g4_cases_]), [], [[  YYUSE (yytype);
]], [[  switch (yytype)
    {
]m4_defn([g4_cases_])[    default:
      break;
    }
]])m4_popdef([g4_cases_])[}
]])

m4_dnl ------------------------------------------------------------------
m4_dnl The trace of the stack and of reductions, inside "#if YYDEBUG":
m4_dnl yy_stack_print, yy_reduce_print and their macros.

m4_define([g4_c_stack_print],
[[
/* The states of the stack, from its bottom to its top.  */
static void
yy_stack_print (yy_state_t *yybottom, yy_state_t *yytop)
{
  YYFPRINTF (stderr, "]g4_text_stack_now[");
  for (; yybottom <= yytop; yybottom++)
    YYFPRINTF (stderr, " %d", *yybottom);
  YYFPRINTF (stderr, "\n");
}

]g4_c_continued([# define YY_STACK_PRINT(Bottom, Top)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yydebug)])[
]g4_c_continued([      yy_stack_print ((Bottom), (Top));])[
  } while (0)

/* The rule about to be reduced, with the symbols it pops.  */
static void
yy_reduce_print (yy_state_t *yyssp, YYSTYPE *yyvsp]g4_locations_if([, YYLTYPE *yylsp])[, int yyrule]g4_comma_parse_param_decls[)
{
  int yynrhs = yyr2[yyrule];
  int yyi;
  YYFPRINTF (stderr, "]g4_text_reducing([%d], [%ld])[\n",
             yyrule - 1, (long) yyrline[yyrule]);
  for (yyi = 0; yyi < yynrhs; yyi++)
    {
      YYFPRINTF (stderr, "]g4_text_reduce_rhs([%d])[", yyi + 1);
      yy_symbol_print (stderr, yystos[yyssp[yyi + 1 - yynrhs]],
                       &yyvsp[(yyi + 1) - (yynrhs)]]g4_locations_if([[,
                       &yylsp[(yyi + 1) - (yynrhs)]]])[]g4_comma_parse_param_names[);
      YYFPRINTF (stderr, "\n");
    }
}

]g4_c_continued([# define YY_REDUCE_PRINT(Rule)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yydebug)])[
]g4_c_continued([      yy_reduce_print (yyssp, yyvsp]g4_locations_if([[, yylsp]])[, Rule]g4_comma_parse_param_names[);])[
  } while (0)
]])

m4_dnl ------------------------------------------------------------------
m4_dnl The parser file.  A C parser writes g4_c_file_begin(WHAT), the macros
m4_dnl its actions use, g4_c_file_support, its parser, then g4_c_file_end.

m4_dnl Whether locations are of the skeleton's own type, with line and column.
m4_define([g4_default_location_test_],
[g4_percent_define_ifdef([api.location.type], [$2], [$1])])
g4_setting_if_([g4_default_location_if], [g4_default_location_test_(])

m4_dnl g4_c_file_begin(WHAT): from the first line, which says WHAT the file
m4_dnl holds, through the user's prologues, the header and the tables every
m4_dnl C parser reads.
m4_define([g4_c_file_begin],
[[/* ]$1[ generated by gorsk ]g4_version[ from ]g4_file_name[.  */
]g4_percent_code_get([top])[
#define YYGORSK 1
#define YYGORSK_VERSION "]g4_version["
#define YYPURE ]g4_pure_if([1], [0])[
#define YYPUSH ]g4_push_if([1], [0])[
#define YYPULL ]g4_pull_if([1], [0])[
]g4_c_prefix_defines[]m4_dnl
m4_ifdef([g4_pre_prologue], [[
]g4_user_code(g4_pre_prologue)])m4_dnl
g4_c_flag_defines[
]m4_dnl With %defines and api.header.include, the parser includes its header
m4_dnl instead of repeating it; without a header the variable is read and
m4_dnl ignored, as the parser cannot include a file it does not have.
g4_percent_define_ifdef([api.header.include],
[g4_defines_if([[#include ]g4_percent_define_get([api.header.include])[
]], [g4_c_header])],
[g4_c_header])[]m4_dnl
m4_if(g4_api_PREFIX, [YY], [], [[
#define YYSTYPE ]g4_P([STYPE])[
]g4_locations_if([[#define YYLTYPE ]g4_P([LTYPE])[
]])[#define YYDEBUG ]g4_P([DEBUG])[
]])m4_dnl
m4_ifdef([g4_post_prologue], [[
]g4_user_code(g4_post_prologue)])m4_dnl
g4_yacc_if([g4_pure_if([], [g4_parse_param_if([], [g4_lex_param_if([], [[
/* POSIX Yacc leaves these to the user, who may not declare them.  */
#ifndef YYLEX_IS_DECLARED
int yylex (void);
#endif
#ifndef YYERROR_IS_DECLARED
void yyerror (const char *);
#endif
]])])])])m4_dnl
g4_percent_code_ifdef([], [[
]g4_percent_code_get()])[
]g4_c_support[
]g4_c_tables])

m4_dnl g4_c_file_support: the default location of a reduction, the trace
m4_dnl functions, yydestruct, the detailed syntax-error builder, and the
m4_dnl lookahead and its value when they are global.
m4_define([g4_c_file_support],
[g4_locations_if([g4_c_lloc_default])[
#if YYDEBUG
]g4_c_symbol_print[]g4_c_stack_print[
/* Nonzero turns the trace on.  */
int yydebug;
#else
# define YYDPRINTF(Args)
# define YY_SYMBOL_PRINT(Title, Type, Value, Location)
# define YY_STACK_PRINT(Bottom, Top)
# define YY_REDUCE_PRINT(Rule)
#endif
]g4_c_destruct[]g4_lac_if([g4_lac_function])[]g4_verbose_if([g4_syntax_error_functions])[]g4_pure_if([], [[
/* The lookahead token, its value]g4_locations_if([[ and location]])[.  */
int yychar;
YYSTYPE yylval;
]g4_locations_if([[YYLTYPE yylloc]g4_default_location_if([[ = { 1, 1, 1, 1 }]])[;
]])[/* The number of syntax errors so far.  */
int yynerrs;
]])[
/* A zero value to start semantic values with.  */
static YYSTYPE yyval_default;
]g4_locations_if([g4_default_location_if([], [[static YYLTYPE yylloc_default;
]])])])

m4_dnl g4_c_file_end: the epilogue, then the header as a file of its own.
m4_define([g4_c_file_end],
[m4_ifdef([g4_epilogue], [g4_user_code(g4_epilogue)])m4_dnl
m4_divert_pop()m4_dnl
g4_defines_if([m4_divert_push(0)m4_dnl
@output(g4_spec_defines_file@)m4_dnl
[/* The interface of the parser generated by gorsk ]g4_version[ from ]g4_file_name[.  */

]g4_c_header[]m4_dnl
m4_divert_pop()])])
