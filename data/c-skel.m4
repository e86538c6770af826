m4_dnl c-skel.m4 - the deterministic LR parser in C, driven by the packed
m4_dnl tables the program hands over as muscles.  It writes the parser file
m4_dnl and, with %defines, the header; every %define variable it reads is
m4_dnl checked here.  The C text sits in quoted chunks, where balanced
m4_dnl brackets pass through; macros that compute C write @{ and @}.

m4_dnl ------------------------------------------------------------------
m4_dnl Settings.

g4_percent_define_check_values([[api.push-pull], [pull], [push], [both]],
                               [[parse.error], [simple], [verbose]],
                               [[parse.lac], [none], [full]])
m4_if(g4_percent_define_get([api.pure], [false]), [], [],
      [g4_percent_define_check_values([[api.pure], [false], [true], [full]])])

g4_flag_if([glr], [g4_error([GLR parsers are not supported by this skeleton])])

m4_define([g4_pure_if],
[m4_case(g4_percent_define_get([api.pure], [false]),
  [false], [$2], [$1])])
m4_define([g4_locations_if], [g4_percent_define_flag_if([locations], [$1], [$2])])
m4_define([g4_trace_if], [g4_percent_define_flag_if([parse.trace], [$1], [$2])])
m4_define([g4_verbose_if],
[m4_if(g4_percent_define_get([parse.error], [simple]), [verbose], [$1], [$2])])
m4_define([g4_lac_if],
[m4_if(g4_percent_define_get([parse.lac], [none]), [full], [$1], [$2])])
m4_dnl GORSK_USE_PUSH_FOR_PULL makes a pull parser run on the push machinery.
m4_define([g4_push_pull_],
[m4_case(g4_percent_define_get([api.push-pull], [pull]),
  [pull], [g4_flag_if([use_push_for_pull], [both], [pull])],
  [g4_percent_define_get([api.push-pull])])])
m4_define([g4_push_if], [m4_case(g4_push_pull_, [pull], [$2], [$1])])
m4_define([g4_pull_if], [m4_case(g4_push_pull_, [push], [$2], [$1])])
m4_define([g4_defines_if], [g4_flag_if([defines], [$1], [$2])])
m4_define([g4_yacc_if], [g4_flag_if([yacc], [$1], [$2])])
m4_define([g4_token_table_if], [g4_flag_if([token_table], [$1], [$2])])

m4_dnl The prefix of external names: api.prefix, else -p or %name-prefix,
m4_dnl else "yy".  Macro and type names follow api.prefix only, upper-cased.
m4_define([g4_prefix_],
[g4_percent_define_ifdef([api.prefix], [g4_percent_define_get([api.prefix])],
                         [m4_ifdef([g4_prefix], [g4_prefix], [yy])])])
m4_define([g4_PREFIX_],
[g4_percent_define_ifdef([api.prefix], [m4_toupper(g4_percent_define_get([api.prefix]))], [YY])])
m4_define([g4_token_prefix_], [g4_percent_define_get([api.token.prefix])])

m4_dnl g4_p(NAME): an external lower-case name; g4_P(NAME): a macro or type.
m4_define([g4_p], [g4_prefix_[]$1])
m4_define([g4_P], [g4_PREFIX_[]$1])

m4_dnl Parameters: g4_params_(MUSCLE, decl|name|use) writes one side of the
m4_dnl %parse-param or %lex-param pairs, joined with ", ", or a YYUSE line
m4_dnl per name.  Each use walks the list once.
m4_define([g4_params_],
[m4_ifdef([g4_$1],
  [m4_pushdef([g4_sep_], [])g4_map_pair_list([g4_param_$2_], [g4_$1])m4_popdef([g4_sep_])])])
m4_define([g4_param_decl_], [m4_if([$1], [], [], [g4_param_decl_1_(g4_unsplit([$1]))])])
m4_define([g4_param_decl_1_], [g4_param_decl_2_($1, $2)])
m4_define([g4_param_decl_2_], [g4_sep_[]$1[]m4_define([g4_sep_], [, ])])
m4_define([g4_param_name_], [m4_if([$1], [], [], [g4_param_name_1_(g4_unsplit([$1]))])])
m4_define([g4_param_name_1_], [g4_param_name_2_($1, $2)])
m4_define([g4_param_name_2_], [g4_sep_[]$2[]m4_define([g4_sep_], [, ])])
m4_define([g4_param_use_], [m4_if([$1], [], [], [g4_param_use_1_(g4_unsplit([$1]))])])
m4_define([g4_param_use_1_], [g4_param_use_2_($1, $2)])
m4_define([g4_param_use_2_], [[  YYUSE (]$2[);
]])
m4_define([g4_parse_param_decls_], [g4_params_([parse_param], [decl])])
m4_define([g4_parse_param_names_], [g4_params_([parse_param], [name])])
m4_define([g4_lex_param_names_], [g4_params_([lex_param], [name])])
m4_define([g4_use_param_names_], [g4_params_([parse_param], [use])])
m4_define([g4_parse_param_if], [m4_ifdef([g4_parse_param], [$1], [$2])])
m4_define([g4_lex_param_if], [m4_ifdef([g4_lex_param], [$1], [$2])])

m4_dnl ", " followed by the parse parameters, when there are some.
m4_define([g4_comma_parse_param_decls_], [g4_parse_param_if([, g4_parse_param_decls_])])
m4_define([g4_comma_parse_param_names_], [g4_parse_param_if([, g4_parse_param_names_])])

m4_dnl The arguments of yylex and yyerror calls.
m4_define([g4_lex_args_],
[g4_pure_if([[&yylval]g4_locations_if([[, &yylloc]])g4_lex_param_if([[, ]])])g4_lex_param_names_])
m4_define([g4_error_args_],
[g4_pure_if([g4_locations_if([&yylloc, ])])g4_parse_param_if([g4_parse_param_names_, ])])

m4_dnl The declaration of yyparse, and its parameter list in a definition.
m4_define([g4_parse_decl_],
[int g4_p([parse]) (g4_parse_param_if([g4_parse_param_decls_], [void]))])

m4_dnl ------------------------------------------------------------------
m4_dnl Macros of translated actions.

m4_define([g4_lhs_value], [(yyval[]m4_if([$1], [], [], [.$1]))])
m4_define([g4_rhs_value],
[(yyvsp@{m4_eval([$2 - $1])@}[]m4_if([$3], [], [], [.$3]))])
m4_define([g4_lhs_location], [(yyloc)])
m4_define([g4_rhs_location], [(yylsp@{m4_eval([$2 - $1])@})])

m4_dnl In %destructor, %printer and %initial-action code, $$ and @$ name the
m4_dnl value and location of g4_value_var_ and g4_location_var_, of the type
m4_dnl g4_current_type_ unless the code gives one.
m4_define([g4_value_var_], [(*yyvaluep)])
m4_define([g4_location_var_], [(*yylocationp)])
m4_define([g4_current_type_], [])
m4_define([g4_dollar_dollar],
[m4_if([$1], [], [g4_dollar_dollar_(g4_current_type_)], [g4_dollar_dollar_($1)])])
m4_define([g4_dollar_dollar_],
[m4_if([$1], [], [g4_value_var_], [g4_value_var_.$1])])
m4_define([g4_at_dollar], [g4_location_var_])

m4_define([g4_case],
[  case $1:
$2
    break;

])
m4_define([g4_predicate_case], [g4_case($@)])
m4_define([g4_null], [YY_NULLPTR])

m4_dnl ------------------------------------------------------------------
m4_dnl Tables.

m4_define([g4_min_], [m4_if(m4_eval([$1 < $2]), [1], [$1], [$2])])

m4_dnl g4_int_type_(MIN, MAX): the narrowest integer type for that range.
m4_define([g4_int_type_],
[m4_if(m4_eval([0 <= $1 && $2 <= 255]), [1], [yytype_uint8],
       m4_eval([-128 <= $1 && $2 <= 127]), [1], [yytype_int8],
       m4_eval([0 <= $1 && $2 <= 65535]), [1], [yytype_uint16],
       m4_eval([-32768 <= $1 && $2 <= 32767]), [1], [yytype_int16],
       [int])])

m4_dnl g4_table_(NAME, COMMENT, [MARKER]): the C definition of the table
m4_dnl yyNAME; its type also holds MARKER, a value compared with its
m4_dnl elements, so that no comparison is always false.
m4_define([g4_table_],
[/* $2 */
static const g4_int_type_(g4_min_(m4_indir([g4_$1_min]), m4_default([$3], 0)),
                          m4_indir([g4_$1_max])) yy$1@{@} =
{
  m4_indir([g4_$1])
};
])

m4_dnl ------------------------------------------------------------------
m4_dnl Symbols.  g4_symbol_(NUM, FIELD) is one of the per-symbol muscles.

m4_define([g4_symbol_], [m4_indir([g4_symbol($1, $2)])])

m4_dnl g4_for_symbols_(MACRO, FROM, TO): MACRO(N) for N from FROM to TO - 1.
m4_dnl A counting loop: walking a list of arguments would copy the rest of
m4_dnl the list at each step, quadratic in the number of symbols.
m4_define([g4_for_symbols_],
[m4_if(m4_eval([$2 < $3]), [1], [$1([$2])$0([$1], m4_incr([$2]), [$3])])])

m4_dnl The token kinds: "ID = NUMBER" for each token that has a name.
m4_define([g4_token_enums_collect_],
[m4_define([g4_enums_], [])g4_for_symbols_([g4_token_enum_], 0, g4_tokens_number)])
m4_define([g4_token_enum_],
[m4_if(g4_symbol_([$1], [is_token])g4_symbol_([$1], [has_id]), [11],
[m4_append([g4_enums_],
  [    ]g4_token_prefix_[]g4_symbol_([$1], [id])[ = ]g4_symbol_([$1], [user_number]), [,
])])])
m4_define([g4_token_defines_],
[g4_for_symbols_([g4_token_define_], 0, g4_tokens_number)])
m4_define([g4_token_define_],
[m4_if(g4_symbol_([$1], [is_token])g4_symbol_([$1], [has_id]), [11],
[[#define ]g4_token_prefix_[]g4_symbol_([$1], [id]) g4_symbol_([$1], [user_number])
])])

m4_dnl g4_symbol_code_cases_(KIND): the cases of a switch over symbol
m4_dnl numbers running each symbol's %destructor or %printer code.
m4_define([g4_symbol_code_cases_],
[g4_for_symbols_([g4_symbol_code_case_$1_], 0, g4_symbols_number)])
m4_define([g4_symbol_code_case_destructor_], [g4_symbol_code_case_([$1], [destructor])])
m4_define([g4_symbol_code_case_printer_], [g4_symbol_code_case_([$1], [printer])])
m4_define([g4_symbol_code_case_],
[m4_if(g4_symbol_([$1], [has_$2]), [1],
[m4_define([g4_current_type_], g4_symbol_([$1], [type]))m4_dnl
[    case $1:
]g4_syncline(g4_symbol_([$1], [$2_line]), ["g4_symbol_([$1], [$2_file])"])
g4_symbol_([$1], [$2])
g4_output_syncline[]m4_dnl
[      break;

]m4_define([g4_current_type_], [])])])

m4_dnl ------------------------------------------------------------------
m4_dnl The header: what the parser shares with the rest of the program.

m4_define([g4_header_guard_],
[m4_patsubst(m4_toupper([YY_]g4_prefix_[_]m4_default(g4_muscle_value([spec_defines_file]), g4_muscle_value([file_name_all_but_ext]))),
             [[^A-Z0-9_]], [_])[_INCLUDED]])

m4_define([g4_header_],
[[#ifndef ]g4_header_guard_
[# define ]g4_header_guard_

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
g4_token_enums_collect_[]m4_dnl
m4_if(m4_defn([g4_enums_]), [], [],
[[  enum ]g4_p([tokentype])[
  {
]m4_defn([g4_enums_])[
  };
]])m4_dnl
[#endif
]g4_yacc_if([g4_token_defines_])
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
g4_pull_if([g4_parse_decl_;
])m4_dnl
g4_push_if([g4_push_decls_[]])m4_dnl
g4_percent_code_get([provides])m4_dnl
[
#endif /* !]g4_header_guard_[ */
]])

m4_dnl ------------------------------------------------------------------
m4_dnl Push parsers.

m4_define([g4_push_decls_],
[[
#ifndef YYPUSH_MORE_DEFINED
# define YYPUSH_MORE_DEFINED
enum { YYPUSH_MORE = 4 };
#endif

typedef struct ]g4_p([pstate]) g4_p([pstate])[;

int ]g4_p([push_parse]) (g4_p([pstate]) *ps, int pushed_char, g4_P([STYPE]) const *pushed_val[]g4_locations_if([, g4_P([LTYPE]) *pushed_loc])[]g4_comma_parse_param_decls_)[;
]g4_p([pstate]) *g4_p([pstate_new]) (void)[;
void ]g4_p([pstate_delete]) (g4_p([pstate]) *ps)[;
]])

m4_dnl ------------------------------------------------------------------
m4_dnl Detailed syntax error messages.


m4_define([g4_syntax_error_],
[[
/* The name of a symbol as a message shows it.  A string literal loses its
   double quotes when it holds nothing that would read ambiguously (an
   apostrophe, a comma, a backslash other than a doubled one).  Writes the
   name into YYOUT when it is not null; returns its length.  */
static size_t
yy_display_name (char *yyout, const char *yyname)
{
  size_t yylen = 0;
  if (yyname[0] == '"')
    {
      const char *yyq;
      int yyplain = 1;
      for (yyq = yyname + 1; yyplain && *yyq != '"'; yyq++)
        {
          if (*yyq == '\0' || *yyq == '\'' || *yyq == ',')
            yyplain = 0;
          else if (*yyq == '\\')
            {
              if (yyq[1] == '\\')
                yyq++;
              else
                yyplain = 0;
            }
        }
      if (yyplain && yyq[1] == '\0')
        {
          for (yyq = yyname + 1; *yyq != '"'; yyq++)
            {
              if (*yyq == '\\')
                yyq++;
              if (yyout)
                yyout[yylen] = *yyq;
              yylen++;
            }
          if (yyout)
            yyout[yylen] = '\0';
          return yylen;
        }
    }
  yylen = strlen (yyname);
  if (yyout)
    memcpy (yyout, yyname, yylen + 1);
  return yylen;
}

/* The message about the unexpected token YYTOKEN in the state on top of
   YYSSP, naming the expected tokens when there are at most four.  It is
   built in *YYMSG, which is enlarged when *YYMSG_ALLOC bytes do not
   suffice (YYMSGBUF is the caller's initial buffer).  Returns 0, or 2 when
   memory is short.  */
static int
yy_syntax_error (char **yymsg, size_t *yymsg_alloc, char *yymsgbuf,
                 yy_state_t *yyssp]g4_lac_if([[, yy_state_t *yyss, yy_state_t **yyes,
                 size_t *yyes_capacity]])[, int yytoken)
{
  enum { YYARGS_MAX = 5 };
  const char *yyarg[YYARGS_MAX];
  int yycount = 0;
  const char *yyformat = YY_NULLPTR;
  size_t yysize;
  const char *yyf;
  char *yyp;
  int yyi;
  if (yytoken != YYEMPTY)
    {
      yyarg[yycount++] = yytname[yytoken];
]g4_lac_if([[      {
        int yyx;
        for (yyx = 0; yyx < YYNTOKENS; ++yyx)
          if (yyx != YYTERROR && yyx != YYUNDEFTOK)
            {
              int yyok = yy_lac (yyss, yyssp, yyes, yyes_capacity, yyx);
              if (yyok == 2)
                return 2;
              if (yyok)
                {
                  if (yycount == YYARGS_MAX)
                    {
                      yycount = 1;
                      break;
                    }
                  yyarg[yycount++] = yytname[yyx];
                }
            }
      }
]], [[      {
        int yyn = yypact[*yyssp];
        if (!yypact_value_is_default (yyn))
          {
            /* Tokens below -YYN would index before the table; those past
               YYLAST - YYN would index beyond it.  */
            int yyxbegin = yyn < 0 ? -yyn : 0;
            int yyxend = YYLAST - yyn + 1 < YYNTOKENS ? YYLAST - yyn + 1 : YYNTOKENS;
            int yyx;
            for (yyx = yyxbegin; yyx < yyxend; ++yyx)
              if (yycheck[yyx + yyn] == yyx && yyx != YYTERROR
                  && !yytable_value_is_error (yytable[yyx + yyn]))
                {
                  if (yycount == YYARGS_MAX)
                    {
                      yycount = 1;
                      break;
                    }
                  yyarg[yycount++] = yytname[yyx];
                }
          }
      }
]])[    }
  switch (yycount)
    {
    case 0: yyformat = YY_("syntax error"); break;
    case 1: yyformat = YY_("syntax error, unexpected %s"); break;
    case 2: yyformat = YY_("syntax error, unexpected %s, expecting %s"); break;
    case 3: yyformat = YY_("syntax error, unexpected %s, expecting %s or %s"); break;
    case 4: yyformat = YY_("syntax error, unexpected %s, expecting %s or %s or %s"); break;
    default: yyformat = YY_("syntax error, unexpected %s, expecting %s or %s or %s or %s"); break;
    }
  yysize = strlen (yyformat) + 1;
  for (yyi = 0; yyi < yycount; yyi++)
    yysize += yy_display_name (YY_NULLPTR, yyarg[yyi]);
  if (*yymsg_alloc < yysize)
    {
      if (*yymsg != yymsgbuf)
        YYFREE (*yymsg);
      *yymsg = (char *) YYMALLOC (yysize);
      if (!*yymsg)
        {
          *yymsg = yymsgbuf;
          *yymsg_alloc = 0;
          return 2;
        }
      *yymsg_alloc = yysize;
    }
  yyp = *yymsg;
  yyi = 0;
  for (yyf = yyformat; *yyf; )
    if (yyf[0] == '%' && yyf[1] == 's' && yyi < yycount)
      {
        yyp += yy_display_name (yyp, yyarg[yyi++]);
        yyf += 2;
      }
    else
      *yyp++ = *yyf++;
  *yyp = '\0';
  return 0;
}
]])

m4_dnl ------------------------------------------------------------------
m4_dnl Lookahead correction.  Before the parser acts on a lookahead through
m4_dnl default reductions it simulates them on a scratch copy of the state
m4_dnl stack; the lookahead is an error at once when no shift follows, so
m4_dnl the error is found in the state where the lookahead arrived.

m4_dnl The parser's check of its lookahead before reductions, traced.
m4_define([g4_lac_check_],
[[      {
        int yylac = yy_lac (yyss, yyssp, &yyes, &yyes_capacity, yytoken);
        YYDPRINTF ((stderr, "LAC: lookahead %s %s\n", yytname[yytoken],
                    yylac == 1 ? "can be shifted after the reductions"
                    : yylac == 0 ? "is a syntax error here"
                    : "exhausts the stack"));
        if (yylac == 0)
          goto yyerrlab;
        if (yylac == 2)
          goto yyexhaustedlab;
      }
]])

m4_define([g4_lac_],
[[
/* Whether the token YYTOKEN can be shifted from the stack YYSS..YYSSP
   after the reductions it causes, without changing that stack: 1 yes, 0
   no, 2 memory exhausted.  Only the part of the stack the reductions pop
   is needed; the states they push go to the scratch stack *YYES.  */
static int
yy_lac (yy_state_t *yyss, yy_state_t *yyssp, yy_state_t **yyes,
        size_t *yyes_capacity, int yytoken)
{
  /* YYESN states pushed by the simulated reductions sit on the scratch
     stack over the real stack, of which YYRSP is the top still in force.  */
  size_t yyesn = 0;
  yy_state_t *yyrsp = yyssp;
  for (;;)
    {
      int yystate = yyesn ? (*yyes)[yyesn - 1] : *yyrsp;
      int yyrule;
      int yyn = yypact[yystate];
      if (yypact_value_is_default (yyn)
          || (yyn += yytoken) < 0 || YYLAST < yyn || yycheck[yyn] != yytoken)
        {
          yyrule = yydefact[yystate];
          if (yyrule == 0)
            return 0;
        }
      else
        {
          yyrule = yytable[yyn];
          if (yytable_value_is_error (yyrule))
            return 0;
          if (0 < yyrule)
            return 1;
          yyrule = -yyrule;
        }
      {
        int yylen = yyr2[yyrule];
        int yylhs = yyr1[yyrule] - YYNTOKENS;
        int yytop;
        int yyi;
        while (0 < yylen && yyesn)
          {
            yyesn--;
            yylen--;
          }
        if (yyrsp - yyss < yylen)
          return 0;
        yyrsp -= yylen;
        yytop = yyesn ? (*yyes)[yyesn - 1] : *yyrsp;
        yyi = yypgoto[yylhs] + yytop;
        yystate = (0 <= yyi && yyi <= YYLAST && yycheck[yyi] == yytop
                   ? yytable[yyi] : yydefgoto[yylhs]);
        if (yyesn == *yyes_capacity)
          {
            size_t yynew = *yyes_capacity ? 2 * *yyes_capacity : 20;
            yy_state_t *yyes1;
            if (YYMAXDEPTH < yynew)
              return 2;
            yyes1 = (yy_state_t *) YYMALLOC (yynew * sizeof *yyes1);
            if (!yyes1)
              return 2;
            if (yyesn)
              memcpy (yyes1, *yyes, yyesn * sizeof *yyes1);
            YYFREE (*yyes);
            *yyes = yyes1;
            *yyes_capacity = yynew;
          }
        (*yyes)[yyesn++] = (yy_state_t) yystate;
      }
    }
}
]])

m4_dnl ------------------------------------------------------------------
m4_dnl The parser itself.

m4_define([g4_loc_], [g4_locations_if([$1])])
m4_dnl Whether locations are of the skeleton's own type, with line and column.
m4_define([g4_default_location_if],
[g4_percent_define_ifdef([api.location.type], [$2], [$1])])

m4_dnl The variables that live from one token to the next: locals of
m4_dnl yyparse in a pull parser, fields of yypstate in a push parser.  Each
m4_dnl line is TYPE NAME[SIZE]; the NAMEs are listed in g4_state_names_.
m4_define([g4_state_vars_],
[g4_pure_if([[  /* The lookahead token, its value]g4_loc_([[ and location]])[.  */
  int yychar;
  YYSTYPE yylval;
]g4_loc_([[  YYLTYPE yylloc;
]])[  /* The number of syntax errors so far.  */
  int yynerrs;
]])[  int yystate;
  /* Tokens to shift before error messages are given again.  */
  int yyerrstatus;
  /* The state, value]g4_loc_([[ and location]])[ stacks, first in these
     arrays, then in memory from YYMALLOC.  */
  yy_state_t yyssa[YYINITDEPTH];
  yy_state_t *yyss;
  yy_state_t *yyssp;
  YYSTYPE yyvsa[YYINITDEPTH];
  YYSTYPE *yyvs;
  YYSTYPE *yyvsp;
]g4_loc_([[  YYLTYPE yylsa[YYINITDEPTH];
  YYLTYPE *yyls;
  YYLTYPE *yylsp;
  /* The locations an error spans: 1 first, 2 last.  */
  YYLTYPE yyerror_range[3];
]])[  size_t yystacksize;
]g4_lac_if([[  /* The scratch stack of lookahead correction.  */
  yy_state_t *yyes;
  size_t yyes_capacity;
]])])
m4_define([g4_state_names_],
[g4_pure_if([[yychar], [yylval], [yynerrs], ])g4_pure_if([g4_loc_([[yylloc], ])])m4_dnl
[yystate], [yyerrstatus], [yyssa], [yyss], [yyssp], [yyvsa], [yyvs], [yyvsp], [yystacksize]m4_dnl
g4_loc_([, [yylsa], [yyls], [yylsp], [yyerror_range]])m4_dnl
g4_lac_if([, [yyes], [yyes_capacity]])])

m4_define([g4_state_define_], [[#define $1 yyps->$1
]])
m4_define([g4_state_undef_], [[#undef $1
]])

m4_dnl Push parsers keep the state in a yypstate, with its constructor and
m4_dnl destructor, and yyparse, when there is one, pushes what yylex reads.
m4_define([g4_pstate_],
[[
struct yypstate
{
]g4_state_vars_[  /* Whether the next push starts a new parse.  */
  int yynew;
};

yypstate *
yypstate_new (void)
{
  yypstate *yyps = (yypstate *) YYMALLOC (sizeof *yyps);
  if (!yyps)
    return YY_NULLPTR;
  yyps->yynew = 1;
  yyps->yyss = yyps->yyssa;
  yyps->yyvs = yyps->yyvsa;
]g4_loc_([[  yyps->yyls = yyps->yylsa;
]])g4_lac_if([[  yyps->yyes = YY_NULLPTR;
  yyps->yyes_capacity = 0;
]])[  return yyps;
}

void
yypstate_delete (yypstate *yyps)
{
  if (!yyps)
    return;
  if (yyps->yyss != yyps->yyssa)
    {
      YYFREE (yyps->yyss);
      YYFREE (yyps->yyvs);
]g4_loc_([[      YYFREE (yyps->yyls);
]])[    }
]g4_lac_if([[  YYFREE (yyps->yyes);
]])[  YYFREE (yyps);
}
]g4_pull_if([[
]g4_parse_decl_[
{
]g4_pure_if([[  YYSTYPE yylval = yyval_default;
]g4_loc_([[  YYLTYPE yylloc]g4_default_location_if([[ = { 1, 1, 1, 1 }]], [[ = yylloc_default]])[;
]])])[  int yystatus;
  yypstate *yyps = yypstate_new ();
  if (!yyps)
    {
      yyerror (]g4_error_args_[YY_("memory exhausted"));
      return 2;
    }
  do
    yystatus = yypush_parse (yyps, yylex (]g4_lex_args_[), &yylval]g4_loc_([[, &yylloc]])[]g4_comma_parse_param_names_[);
  while (yystatus == YYPUSH_MORE);
  yypstate_delete (yyps);
  return yystatus;
}
]])
m4_map_args([g4_state_define_], g4_state_names_)])

m4_define([g4_parser_body_],
[g4_push_if([g4_pstate_[
int
yypush_parse (yypstate *yyps, int yypushed_char, YYSTYPE const *yypushed_val]g4_loc_([[, YYLTYPE *yypushed_loc]])[]g4_comma_parse_param_decls_[)
{
  /* The pushed token has not been read yet.  */
  int yytoken_pending = 1;
]], [[
]g4_parse_decl_[
{
]g4_state_vars_])[
  int yyn;
  int yyresult;
  int yytoken = 0;
  /* The value]g4_loc_([[ and location]])[ of the reduction.  */
  YYSTYPE yyval = yyval_default;
]g4_loc_([[  YYLTYPE yyloc;
]])g4_verbose_if([[  char yymsgbuf[128];
  char *yymsg = yymsgbuf;
  size_t yymsg_alloc = sizeof yymsgbuf;
]])[
  /* Symbols the current reduction pops.  */
  int yylen = 0;

#define YYPOPSTACK(N) (yyvsp -= (N), yyssp -= (N)]g4_loc_([[, yylsp -= (N)]])[)

]g4_push_if([[  if (!yyps->yynew)
    goto yybackup;
  yyps->yynew = 0;
]])[
  yyss = yyssa;
  yyssp = yyss;
  yyvs = yyvsa;
  yyvsp = yyvs;
]g4_loc_([[  yyls = yylsa;
  yylsp = yyls;
]])[  yystacksize = YYINITDEPTH;
]g4_pure_if([[  yylval = yyval_default;
]g4_loc_([g4_default_location_if([[  yylloc.first_line = yylloc.last_line = 1;
  yylloc.first_column = yylloc.last_column = 1;
]], [[  yylloc = yylloc_default;
]])])])g4_push_if([], [g4_lac_if([[  yyes = YY_NULLPTR;
  yyes_capacity = 0;
]])])[
  YYDPRINTF ((stderr, "Starting parse\n"));
  yystate = 0;
  yyerrstatus = 0;
  yynerrs = 0;
  yychar = YYEMPTY;
]g4_loc_([[  yyerror_range[0] = yylloc;
]])g4_token_table_if([[  YYUSE (yytname);
  YYUSE (yytoknum);
]])m4_ifdef([g4_initial_action], [m4_pushdef([g4_value_var_], [yylval])m4_pushdef([g4_location_var_], [yylloc])[
  /* User initialization.  */
]g4_user_code(g4_initial_action)m4_popdef([g4_value_var_])m4_popdef([g4_location_var_])])[
]g4_loc_([[  yylsp[0] = yylloc;
]])[  goto yysetstate;

/* Push a new state; the value]g4_loc_([[ and location]])[ are already pushed.  */
yynewstate:
  yyssp++;

yysetstate:
  YYDPRINTF ((stderr, "Entering state %d\n", yystate));
  *yyssp = (yy_state_t) yystate;

  if (yyss + yystacksize - 1 <= yyssp)
    {
      /* The stacks are full: make them twice as large, up to YYMAXDEPTH.  */
      size_t yysize = (size_t) (yyssp - yyss + 1);
      yy_state_t *yyss1;
      YYSTYPE *yyvs1;
]g4_loc_([[      YYLTYPE *yyls1;
]])[      if (YYMAXDEPTH <= yystacksize)
        goto yyexhaustedlab;
      yystacksize *= 2;
      if (YYMAXDEPTH < yystacksize)
        yystacksize = YYMAXDEPTH;
      yyss1 = (yy_state_t *) YYMALLOC (yystacksize * sizeof *yyss1);
      yyvs1 = (YYSTYPE *) YYMALLOC (yystacksize * sizeof *yyvs1);
]g4_loc_([[      yyls1 = (YYLTYPE *) YYMALLOC (yystacksize * sizeof *yyls1);
]])[      if (!yyss1 || !yyvs1]g4_loc_([[ || !yyls1]])[)
        {
          YYFREE (yyss1);
          YYFREE (yyvs1);
]g4_loc_([[          YYFREE (yyls1);
]])[          goto yyexhaustedlab;
        }
      memcpy (yyss1, yyss, yysize * sizeof *yyss1);
      memcpy (yyvs1, yyvs, yysize * sizeof *yyvs1);
]g4_loc_([[      memcpy (yyls1, yyls, yysize * sizeof *yyls1);
]])[      if (yyss != yyssa)
        {
          YYFREE (yyss);
          YYFREE (yyvs);
]g4_loc_([[          YYFREE (yyls);
]])[        }
      yyss = yyss1;
      yyvs = yyvs1;
]g4_loc_([[      yyls = yyls1;
]])[      yyssp = yyss + yysize - 1;
      yyvsp = yyvs + yysize - 1;
]g4_loc_([[      yylsp = yyls + yysize - 1;
]])[      YYDPRINTF ((stderr, "Stack size increased to %ld\n", (long) yystacksize));
    }

  if (yystate == YYFINAL)
    YYACCEPT;

/* Decide on the action, reading a lookahead token when one is needed.  */
]g4_push_if([[yybackup:
]])[  yyn = yypact[yystate];
  if (yypact_value_is_default (yyn))
    goto yydefault;

  if (yychar == YYEMPTY)
    {
]g4_push_if([[      if (!yytoken_pending)
        {
          yyresult = YYPUSH_MORE;
          goto yypushreturn;
        }
      yytoken_pending = 0;
      yychar = yypushed_char;
      if (yypushed_val)
        yylval = *yypushed_val;
]g4_loc_([[      if (yypushed_loc)
        yylloc = *yypushed_loc;
]])], [[      YYDPRINTF ((stderr, "Reading a token\n"));
      yychar = yylex (]g4_lex_args_[);
]])[    }

  if (yychar <= YYEOF)
    {
      yychar = yytoken = YYEOF;
      YYDPRINTF ((stderr, "Now at end of input.\n"));
    }
  else
    {
      yytoken = YYTRANSLATE (yychar);
      YY_SYMBOL_PRINT ("Next token is", yytoken, &yylval, &yylloc);
    }

  yyn += yytoken;
  if (yyn < 0 || YYLAST < yyn || yycheck[yyn] != yytoken)
    {
]g4_lac_if([[      /* A default reduction is only taken when the lookahead can
         be shifted after it.  */
]g4_lac_check_])[      goto yydefault;
    }
  yyn = yytable[yyn];
  if (yyn <= 0)
    {
      if (yytable_value_is_error (yyn))
        goto yyerrlab;
]g4_lac_if([g4_lac_check_])[      yyn = -yyn;
      goto yyreduce;
    }

  /* Shift the lookahead.  */
  if (yyerrstatus)
    yyerrstatus--;
  YY_SYMBOL_PRINT ("Shifting", yytoken, &yylval, &yylloc);
  yystate = yyn;
  *++yyvsp = yylval;
]g4_loc_([[  *++yylsp = yylloc;
]])[  yychar = YYEMPTY;
  goto yynewstate;

/* The default action of the state.  */
yydefault:
  yyn = yydefact[yystate];
  if (yyn == 0)
    goto yyerrlab;
  goto yyreduce;

/* Reduce by rule YYN - 1.  */
yyreduce:
  yylen = yyr2[yyn];
  /* $$ = $1 unless the action says otherwise.  */
  if (yylen)
    yyval = yyvsp[1 - yylen];
]g4_loc_([[  YYLLOC_DEFAULT (yyloc, (yylsp - yylen), yylen);
  yyerror_range[1] = yyloc;
]])[  YY_REDUCE_PRINT (yyn);
  switch (yyn)
    {
]g4_actions[    default:
      break;
    }
]g4_output_syncline[  YY_SYMBOL_PRINT ("-> $$ =", yyr1[yyn], &yyval, &yyloc);

  YYPOPSTACK (yylen);
  yylen = 0;
  YY_STACK_PRINT (yyss, yyssp);

  *++yyvsp = yyval;
]g4_loc_([[  *++yylsp = yyloc;
]])[
  /* The goto on the rule's left-hand side from the state now on top.  */
  {
    const int yylhs = yyr1[yyn] - YYNTOKENS;
    const int yyi = yypgoto[yylhs] + *yyssp;
    yystate = (0 <= yyi && yyi <= YYLAST && yycheck[yyi] == *yyssp
               ? yytable[yyi] : yydefgoto[yylhs]);
  }
  goto yynewstate;

/* A syntax error.  */
yyerrlab:
  yytoken = yychar == YYEMPTY ? YYEMPTY : YYTRANSLATE (yychar);
  if (!yyerrstatus)
    {
      ++yynerrs;
]g4_verbose_if([[      {
        int yystatus = yy_syntax_error (&yymsg, &yymsg_alloc, yymsgbuf, yyssp]g4_lac_if([[, yyss, &yyes, &yyes_capacity]])[, yytoken);
        if (yystatus == 2)
          goto yyexhaustedlab;
        yyerror (]g4_error_args_[yymsg);
      }
]], [[      yyerror (]g4_error_args_[YY_("syntax error"));
]])[    }
]g4_loc_([[  yyerror_range[1] = yylloc;
]])[
  if (yyerrstatus == 3)
    {
      /* The lookahead that followed an error could not be shifted either:
         discard it, or give up at the end of the input.  */
      if (yychar <= YYEOF)
        {
          if (yychar == YYEOF)
            YYABORT;
        }
      else
        {
          yydestruct ("Error: discarding", yytoken, &yylval]g4_loc_([[, &yylloc]])[]g4_comma_parse_param_names_[);
          yychar = YYEMPTY;
        }
    }
  goto yyerrlab1;

/* YYERROR from an action: the rule's right-hand side is popped.  */
yyerrorlab:
  if (0)
    YYERROR;
]g4_loc_([[  yyerror_range[1] = yylsp[1 - yylen];
]])[  YYPOPSTACK (yylen);
  yylen = 0;
  YY_STACK_PRINT (yyss, yyssp);
  yystate = *yyssp;
  goto yyerrlab1;

/* Pop states until one shifts the error token, then shift it.  */
yyerrlab1:
  yyerrstatus = 3;
  for (;;)
    {
      yyn = yypact[yystate];
      if (!yypact_value_is_default (yyn))
        {
          yyn += YYTERROR;
          if (0 <= yyn && yyn <= YYLAST && yycheck[yyn] == YYTERROR)
            {
              yyn = yytable[yyn];
              if (0 < yyn)
                break;
            }
        }
      if (yyssp == yyss)
        YYABORT;
]g4_loc_([[      yyerror_range[1] = *yylsp;
]])[      yydestruct ("Error: popping", yystos[yystate], yyvsp]g4_loc_([[, yylsp]])[]g4_comma_parse_param_names_[);
      YYPOPSTACK (1);
      yystate = *yyssp;
      YY_STACK_PRINT (yyss, yyssp);
    }
  *++yyvsp = yylval;
]g4_loc_([[  yyerror_range[2] = yylloc;
  YYLLOC_DEFAULT (yyloc, yyerror_range, 2);
  *++yylsp = yyloc;
]])[  YY_SYMBOL_PRINT ("Shifting", yystos[yyn], yyvsp, yylsp);
  yystate = yyn;
  goto yynewstate;

yyacceptlab:
  yyresult = 0;
  goto yyreturn;

yyabortlab:
  yyresult = 1;
  goto yyreturn;

yyexhaustedlab:
  yyerror (]g4_error_args_[YY_("memory exhausted"));
  yyresult = 2;
  goto yyreturn;

/* Release the lookahead and whatever the stacks still hold.  */
yyreturn:
  if (yychar != YYEMPTY)
    {
      yytoken = YYTRANSLATE (yychar);
      yydestruct ("Cleanup: discarding lookahead", yytoken, &yylval]g4_loc_([[, &yylloc]])[]g4_comma_parse_param_names_[);
    }
  YYPOPSTACK (yylen);
  YY_STACK_PRINT (yyss, yyssp);
  while (yyssp != yyss)
    {
      yydestruct ("Cleanup: popping", yystos[*yyssp], yyvsp]g4_loc_([[, yylsp]])[]g4_comma_parse_param_names_[);
      YYPOPSTACK (1);
    }
  if (yyss != yyssa)
    {
      YYFREE (yyss);
      YYFREE (yyvs);
]g4_loc_([[      YYFREE (yyls);
]])[    }
]g4_push_if([[  /* The next push starts a new parse.  */
  yyps->yynew = 1;
  yyss = yyssa;
  yyvs = yyvsa;
]g4_loc_([[  yyls = yylsa;
]])], [g4_lac_if([[  YYFREE (yyes);
]])])[
]g4_push_if([[yypushreturn:
]])g4_verbose_if([[  if (yymsg != yymsgbuf)
    YYFREE (yymsg);
]])g4_pure_if([[  YYUSE (yynerrs);
]])[  return yyresult;
}
#undef YYPOPSTACK
]g4_push_if([m4_map_args([g4_state_undef_], g4_state_names_)])])

m4_dnl ------------------------------------------------------------------
m4_dnl The parser file.

m4_divert_push(0)m4_dnl
@output(g4_parser_file_name@)m4_dnl
[/* An LR parser generated by gorsk ]g4_version[ from ]g4_file_name[.  */
]g4_percent_code_get([top])[
#define YYGORSK 1
#define YYGORSK_VERSION "]g4_version["
#define YYPURE ]g4_pure_if([1], [0])[
#define YYPUSH ]g4_push_if([1], [0])[
#define YYPULL ]g4_pull_if([1], [0])[
]m4_if(g4_prefix_, [yy], [],
[[
/* External names carry the prefix ]g4_prefix_[.  */
#define yyparse ]g4_p([parse])[
#define yylex ]g4_p([lex])[
#define yyerror ]g4_p([error])[
#define yydebug ]g4_p([debug])[
#define yynerrs ]g4_p([nerrs])[
]g4_pure_if([], [[#define yylval ]g4_p([lval])[
#define yychar ]g4_p([char])[
]g4_locations_if([[#define yylloc ]g4_p([lloc])[
]])])g4_push_if([[#define yypstate ]g4_p([pstate])[
#define yypush_parse ]g4_p([push_parse])[
#define yypstate_new ]g4_p([pstate_new])[
#define yypstate_delete ]g4_p([pstate_delete])[
]])])m4_dnl
[
]g4_user_code(m4_ifdef([g4_pre_prologue], [g4_pre_prologue]))m4_dnl
[
#ifndef YY_NULLPTR
# if defined __cplusplus && 201103L <= __cplusplus
#  define YY_NULLPTR nullptr
# else
#  define YY_NULLPTR 0
# endif
#endif

/* Detailed syntax error messages.  */
#ifdef YYERROR_VERBOSE
# undef YYERROR_VERBOSE
#endif
#define YYERROR_VERBOSE ]g4_verbose_if([1], [0])[

/* The token name table, on request.  */
#ifndef YYTOKEN_TABLE
# define YYTOKEN_TABLE ]g4_token_table_if([1], [0])[
#endif

]m4_dnl With %defines and api.header.include, the parser includes its header
m4_dnl instead of repeating it; without a header the variable is read and
m4_dnl ignored, as the parser cannot include a file it does not have.
g4_percent_define_ifdef([api.header.include],
[g4_defines_if([[#include ]g4_percent_define_get([api.header.include])[
]], [m4_if(g4_percent_define_get([api.header.include]), [], [], [])g4_header_])],
[g4_header_])[
]m4_if(g4_PREFIX_, [YY], [], [[#define YYSTYPE ]g4_P([STYPE])[
]g4_locations_if([[#define YYLTYPE ]g4_P([LTYPE])[
]])[#define YYDEBUG ]g4_P([DEBUG])[
]])m4_dnl
g4_user_code(m4_ifdef([g4_post_prologue], [g4_post_prologue]))m4_dnl
g4_yacc_if([g4_pure_if([], [g4_parse_param_if([], [g4_lex_param_if([], [[
/* POSIX Yacc leaves these to the user, who may not declare them.  */
#ifndef YYLEX_IS_DECLARED
int yylex (void);
#endif
#ifndef YYERROR_IS_DECLARED
void yyerror (const char *);
#endif
]])])])])m4_dnl
g4_percent_code_get()m4_dnl
[
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

typedef unsigned char yytype_uint8;
typedef signed char yytype_int8;
typedef unsigned short yytype_uint16;
typedef short yytype_int16;
typedef int yy_state_t;

/* Messages of the parser go through the "gorsk-runtime" catalogue when
   the program enables native language support.  */
#ifndef YY_
# if defined YYENABLE_NLS && YYENABLE_NLS
#  if ENABLE_NLS
#   include <libintl.h>
#   define YY_(Msgid) dgettext ("gorsk-runtime", Msgid)
#  endif
# endif
# ifndef YY_
#  define YY_(Msgid) Msgid
# endif
#endif

/* Silences warnings about unused values.  */
#define YYUSE(E) ((void) (E))

#ifndef YYMALLOC
# define YYMALLOC malloc
#endif
#ifndef YYFREE
# define YYFREE free
#endif

/* The stacks start with room for YYINITDEPTH entries and grow up to
   YYMAXDEPTH entries.  */
#ifndef YYINITDEPTH
# define YYINITDEPTH 200
#endif
#ifndef YYMAXDEPTH
# define YYMAXDEPTH 10000
#endif

#define YYFINAL  ]g4_final_state_number[
#define YYLAST   ]g4_last[
#define YYNTOKENS  ]g4_tokens_number[
#define YYNNTS  ]g4_nterms_number[
#define YYNRULES  ]g4_rules_number[
#define YYNSTATES  ]g4_states_number[
#define YYUNDEFTOK  ]g4_undef_token_number[
#define YYMAXUTOK   ]g4_user_token_number_max[
#define YYTERROR 1
#define YYEMPTY (-2)
#define YYEOF 0

/* The symbol number of the token number YYX.  */
#define YYTRANSLATE(YYX) \
  (0 <= (YYX) && (YYX) <= YYMAXUTOK ? (int) yytranslate[YYX] : YYUNDEFTOK)

]g4_table_([translate], [Symbol number of each token number.])[
#if YYDEBUG
]g4_table_([rline], [Source line of each rule.])[#endif

#if YYDEBUG || YYERROR_VERBOSE || YYTOKEN_TABLE
/* Name of each symbol.  */
static const char *const yytname[] =
{
  ]g4_tname[
};
#endif

#if YYTOKEN_TABLE
]g4_table_([toknum], [Token number of each token symbol.])[#endif

#define YYPACT_NINF (]g4_pact_ninf[)
#define yypact_value_is_default(Yyn) ((Yyn) == YYPACT_NINF)
#define YYTABLE_NINF (]g4_table_ninf[)
#define yytable_value_is_error(Yyn) ((Yyn) == YYTABLE_NINF)

]g4_table_([pact], [Offset in yytable of each state's actions, or YYPACT_NINF.], g4_pact_ninf)[
]g4_table_([defact], [Default reduction of each state as rule number + 1, 0 for an error.])[
]g4_table_([pgoto], [Offset in yytable of each nonterminal's gotos.])[
]g4_table_([defgoto], [Default goto of each nonterminal.])[
]g4_table_([table], [Actions and gotos: positive to shift, negative to reduce.], g4_table_ninf)[
]g4_table_([check], [Owner of each slot of yytable.])[
]g4_table_([stos], [Accessing symbol of each state.])[
]g4_table_([r1], [Left-hand side of each rule.])[
]g4_table_([r2], [Length of the right-hand side of each rule.])[

#define yyerrok (yyerrstatus = 0)
#define yyclearin (yychar = YYEMPTY)
#define YYACCEPT goto yyacceptlab
#define YYABORT goto yyabortlab
#define YYERROR goto yyerrorlab
#define YYRECOVERING() (!!yyerrstatus)

]g4_locations_if([[
/* The location of a reduction from the locations of its N right-hand
   side symbols, Rhs[1] to Rhs[N]; an empty one ends where Rhs[0] ends.  */
#ifndef YYLLOC_DEFAULT
# define YYLLOC_DEFAULT(Current, Rhs, N)                                \
  do                                                                    \
    if (N)                                                              \
      {                                                                 \
        (Current).first_line = YYRHSLOC (Rhs, 1).first_line;            \
        (Current).first_column = YYRHSLOC (Rhs, 1).first_column;        \
        (Current).last_line = YYRHSLOC (Rhs, N).last_line;              \
        (Current).last_column = YYRHSLOC (Rhs, N).last_column;          \
      }                                                                 \
    else                                                                \
      {                                                                 \
        (Current).first_line = (Current).last_line =                    \
          YYRHSLOC (Rhs, 0).last_line;                                  \
        (Current).first_column = (Current).last_column =                \
          YYRHSLOC (Rhs, 0).last_column;                                \
      }                                                                 \
  while (0)
#endif
#define YYRHSLOC(Rhs, K) ((Rhs)[K])
]])[
#if YYDEBUG
# include <stdio.h>
# ifndef YYFPRINTF
#  define YYFPRINTF fprintf
# endif
# define YYDPRINTF(Args)                        \
  do {                                          \
    if (yydebug)                                \
      YYFPRINTF Args;                           \
  } while (0)
]g4_locations_if([g4_percent_define_ifdef([api.location.type], [[
/* A location of the user's own type is printed only by a YY_LOCATION_PRINT
   of the user's.  */
# ifndef YY_LOCATION_PRINT
#  define YY_LOCATION_PRINT(File, Loc) ((void) (File), (void) (Loc))
# endif
]], [[
# ifndef YY_LOCATION_PRINT
/* Print a location as LINE.COLUMN, with the end when it differs.  */
static int
yy_location_print_ (FILE *yyo, YYLTYPE const * const yylocp)
{
  int res = 0;
  int end_col = yylocp->last_column != 0 ? yylocp->last_column - 1 : 0;
  if (0 <= yylocp->first_line)
    {
      res += YYFPRINTF (yyo, "%d", yylocp->first_line);
      if (0 <= yylocp->first_column)
        res += YYFPRINTF (yyo, ".%d", yylocp->first_column);
    }
  if (0 <= yylocp->last_line)
    {
      if (yylocp->first_line < yylocp->last_line)
        {
          res += YYFPRINTF (yyo, "-%d", yylocp->last_line);
          if (0 <= end_col)
            res += YYFPRINTF (yyo, ".%d", end_col);
        }
      else if (0 <= end_col && yylocp->first_column < end_col)
        res += YYFPRINTF (yyo, "-%d", end_col);
    }
  return res;
}
#  define YY_LOCATION_PRINT(File, Loc) yy_location_print_ (File, &(Loc))
# endif
]])])[
/* The value of a symbol, through its %printer.  */
static void
yy_symbol_value_print (FILE *yyo, int yytype, YYSTYPE const * const yyvaluep]g4_locations_if([, YYLTYPE const * const yylocationp])[]g4_comma_parse_param_decls_[)
{
  FILE *yyoutput = yyo;
  YYUSE (yyoutput);
]g4_locations_if([[  YYUSE (yylocationp);
]])g4_use_param_names_[  if (!yyvaluep)
    return;
  switch (yytype)
    {
]g4_symbol_code_cases_([printer])[    default:
      break;
    }
}

/* A symbol: its kind, its name, its location and its value.  */
static void
yy_symbol_print (FILE *yyo, int yytype, YYSTYPE const * const yyvaluep]g4_locations_if([, YYLTYPE const * const yylocationp])[]g4_comma_parse_param_decls_[)
{
  YYFPRINTF (yyo, "%s %s (",
             yytype < YYNTOKENS ? "token" : "nterm", yytname[yytype]);
]g4_locations_if([[  YY_LOCATION_PRINT (yyo, *yylocationp);
  YYFPRINTF (yyo, ": ");
]])[  yy_symbol_value_print (yyo, yytype, yyvaluep]g4_locations_if([, yylocationp])[]g4_comma_parse_param_names_[);
  YYFPRINTF (yyo, ")");
}

# define YY_SYMBOL_PRINT(Title, Type, Value, Location)                   \
  do {                                                                  \
    if (yydebug)                                                        \
      {                                                                 \
        YYFPRINTF (stderr, "%s ", Title);                               \
        yy_symbol_print (stderr, Type, Value]g4_locations_if([, Location])[]g4_comma_parse_param_names_[); \
        YYFPRINTF (stderr, "\n");                                       \
      }                                                                 \
  } while (0)

/* The states of the stack, from its bottom to its top.  */
static void
yy_stack_print (yy_state_t *yybottom, yy_state_t *yytop)
{
  YYFPRINTF (stderr, "Stack now");
  for (; yybottom <= yytop; yybottom++)
    YYFPRINTF (stderr, " %d", *yybottom);
  YYFPRINTF (stderr, "\n");
}

# define YY_STACK_PRINT(Bottom, Top)                    \
  do {                                                  \
    if (yydebug)                                        \
      yy_stack_print ((Bottom), (Top));                 \
  } while (0)

/* The rule about to be reduced, with the symbols it pops.  */
static void
yy_reduce_print (yy_state_t *yyssp, YYSTYPE *yyvsp]g4_locations_if([, YYLTYPE *yylsp])[, int yyrule]g4_comma_parse_param_decls_[)
{
  int yynrhs = yyr2[yyrule];
  int yyi;
  YYFPRINTF (stderr, "Reducing stack by rule %d (line %ld):\n",
             yyrule - 1, (long) yyrline[yyrule]);
  for (yyi = 0; yyi < yynrhs; yyi++)
    {
      YYFPRINTF (stderr, "   $%d = ", yyi + 1);
      yy_symbol_print (stderr, yystos[yyssp[yyi + 1 - yynrhs]],
                       &yyvsp[(yyi + 1) - (yynrhs)]]g4_locations_if([[,
                       &yylsp[(yyi + 1) - (yynrhs)]]])[]g4_comma_parse_param_names_[);
      YYFPRINTF (stderr, "\n");
    }
}

# define YY_REDUCE_PRINT(Rule)                                           \
  do {                                                                  \
    if (yydebug)                                                        \
      yy_reduce_print (yyssp, yyvsp]g4_locations_if([, yylsp])[, Rule]g4_comma_parse_param_names_[); \
  } while (0)

/* Nonzero turns the trace on.  */
int yydebug;
#else
# define YYDPRINTF(Args)
# define YY_SYMBOL_PRINT(Title, Type, Value, Location)
# define YY_STACK_PRINT(Bottom, Top)
# define YY_REDUCE_PRINT(Rule)
#endif

/* Release the resources of a symbol that the parser discards.  */
static void
yydestruct (const char *yymsg, int yytype, YYSTYPE *yyvaluep]g4_locations_if([, YYLTYPE *yylocationp])[]g4_comma_parse_param_decls_[)
{
  YYUSE (yyvaluep);
]g4_locations_if([[  YYUSE (yylocationp);
]])g4_use_param_names_[  if (!yymsg)
    yymsg = "Deleting";
  YY_SYMBOL_PRINT (yymsg, yytype, yyvaluep, yylocationp);
  switch (yytype)
    {
]g4_symbol_code_cases_([destructor])[    default:
      break;
    }
}
]g4_lac_if([g4_lac_])[]g4_verbose_if([g4_syntax_error_])[
]g4_pure_if([], [[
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
]])])[
]g4_parser_body_[
]m4_ifdef([g4_epilogue], [g4_user_code(g4_epilogue)])m4_dnl
m4_divert_pop()m4_dnl
g4_defines_if([m4_divert_push(0)m4_dnl
@output(g4_spec_defines_file@)m4_dnl
[/* The interface of the parser generated by gorsk ]g4_version[ from ]g4_file_name[.  */

]g4_header_[]m4_dnl
m4_divert_pop()])m4_dnl
g4_check_user_names_
