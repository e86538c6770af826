m4_dnl c-family.m4 - what every skeleton that writes C or C++ shares: sync
m4_dnl lines, api.pure, the prefixes of external names, the parameters, the
m4_dnl switch cases of actions, destructors and printers, the header guard
m4_dnl and the debug switch, the parser file's support definitions, the
m4_dnl packed tables with their integer types, the token kinds, the builder
m4_dnl of detailed syntax-error messages and lookahead correction.  Included by the
m4_dnl entry points c-skel.m4 and c++-skel.m4; the C text sits in quoted
m4_dnl chunks, where balanced brackets pass through, and macros that compute
m4_dnl C write @{ and @}.

m4_dnl ------------------------------------------------------------------
m4_dnl Sync lines.  g4_syncline(LINE, FILE), FILE a C string literal.

m4_dnl g4_output_syncline: points the compiler back at the output file;
m4_dnl written on a line of its own, right after inserted user code.  Both
m4_dnl are chosen once, as every action calls them.
m4_if(g4_synclines_flag, [1], [
m4_define([g4_syncline], [[#line $1 ]$2])
m4_define([g4_output_syncline], [[#line @oline@ @ofile@
]])], [
m4_define([g4_syncline], [])
m4_define([g4_output_syncline], [])])

m4_dnl g4_c_continued(LINE): LINE of a macro definition, continued on the
m4_dnl next: padded with blanks so that its "\" stands in column 73, as in
m4_dnl every macro the generated code defines.  Whatever LINE's macros
m4_dnl expand to must be quoted, as it is read as one argument.
m4_define([g4_c_continued], [m4_format([[%-71s \]], [$1])])

m4_dnl g4_small_rules_if_(IF-FEW, IF-MANY): whether the grammar has few
m4_dnl enough rules (at most 400) for a parser loop to give each rule code
m4_dnl of its own: the compile time of that code grows faster than the rules.
m4_define([g4_small_rules_if_],
[m4_if(m4_eval(g4_rules_number <= 400), [1], [$1], [$2])])

m4_dnl ------------------------------------------------------------------
m4_dnl Settings of the C family.

m4_dnl g4_pure_if(IF-PURE, IF-NOT): api.pure, true or full.
m4_define([g4_pure_test_],
[m4_if(g4_percent_define_get([api.pure], [false]), [false], [$2], [$1])])
g4_setting_if_([g4_pure_if], [g4_pure_test_(])

m4_dnl The prefix of external names: api.prefix, else -p or %name-prefix,
m4_dnl else "yy"; g4_api_PREFIX, for macro and type names, follows
m4_dnl api.prefix only, upper-cased.
m4_dnl Both are read once, as every external name asks for them.
m4_define([g4_api_prefix],
[g4_percent_define_ifdef([api.prefix],
  [m4_define([g4_api_prefix], m4_defn([g4_percent_define(api.prefix)]))],
  [m4_ifdef([g4_prefix], [m4_define([g4_api_prefix], m4_defn([g4_prefix]))],
            [m4_define([g4_api_prefix], [yy])])])g4_api_prefix])
m4_define([g4_api_PREFIX],
[m4_define([g4_api_PREFIX], m4_dquote(g4_percent_define_ifdef([api.prefix],
  [m4_toupper(g4_percent_define_get([api.prefix]))], [YY])))g4_api_PREFIX])

m4_dnl g4_p(NAME): an external lower-case name; g4_P(NAME): a macro or type.
m4_define([g4_p], [g4_api_prefix[]$1])
m4_define([g4_P], [g4_api_PREFIX[]$1])

m4_dnl ------------------------------------------------------------------
m4_dnl Parameters: a YYUSE line per %parse-param name, for functions that
m4_dnl may not read them.

m4_define([g4_parse_param_uses], [g4_map_params([parse_param], [g4_param_use_])])
m4_define([g4_param_use_], [[  YYUSE (]$2[);
]])

m4_dnl ", " followed by the parse parameters, when there are some.
m4_define([g4_comma_parse_param_decls], [g4_parse_param_if([[, ]g4_parse_param_decls])])
m4_define([g4_comma_parse_param_names], [g4_parse_param_if([[, ]g4_parse_param_names])])

m4_dnl ------------------------------------------------------------------
m4_dnl Semantic values.  With %union the type tags name its members.  With
m4_dnl %define api.value.type union, the value type is a union of one member
m4_dnl per typed symbol, named after the symbol and of its tag's type; as the
m4_dnl value macros carry only the tag, a value of a tag is reached through
m4_dnl the first member of that type, which shares its storage with the
m4_dnl others of the same type.

m4_dnl g4_value_type_union_if(IF-UNION, IF-NOT): the keyword union.
m4_define([g4_value_type_union_if],
[g4_percent_define_keyword_if([api.value.type], [union], [$1], [$2])])

m4_dnl g4_value_union_members: the members of that union, a line each, and
m4_dnl g4_value_member(TAG): the member of the value type that holds a
m4_dnl value of the type tag TAG.  Every value reference of every action
m4_dnl calls the latter: the choice is made once, here, and the union's
m4_dnl macros are read only for the union (c-family/union.m4).
m4_define([g4_value_member_tag_], [$1])
g4_value_type_union_if([g4_include([c-family/union.m4])],
  [m4_define([g4_value_member], m4_defn([g4_value_member_tag_]))])

m4_dnl ------------------------------------------------------------------
m4_dnl Code of symbols and rules.

m4_dnl In %destructor, %printer and %initial-action code, $$ and @$ name the
m4_dnl value and location of g4_value_var and g4_location_var, of the type
m4_dnl g4_current_type_ unless the code gives one; a skeleton pushes other
m4_dnl definitions where the value lives elsewhere.  A type may hold commas
m4_dnl (a C++ template), so it is passed on quoted.
m4_define([g4_value_var], [(*yyvaluep)])
m4_define([g4_location_var], [(*yylocationp)])
m4_define([g4_current_type_], [])
m4_define([g4_dollar_dollar],
[m4_if([$1], [], [g4_dollar_dollar_(g4_current_type_)], [g4_dollar_dollar_($1)])])
m4_define([g4_dollar_dollar_],
[m4_if([$1], [], [g4_value_var], [g4_value_var.g4_value_member([$1])])])
m4_define([g4_at_dollar], [g4_location_var])

m4_dnl g4_action_cases(OPEN, CLOSE, [NONE]): the cases of the switch over
m4_dnl rules that runs the actions, OPEN before the first and CLOSE after
m4_dnl the last, or NONE when no rule has an action.  Testing g4_actions
m4_dnl itself would copy all the actions once more, so the first case
m4_dnl announces itself.
m4_dnl The program ends each case with two newlines, so a case ends without
m4_dnl one: the cases stand a blank line apart.
m4_define([g4_action_cases],
[m4_pushdef([g4_cases_open_], [$1])m4_pushdef([g4_cases_seen_], [0])m4_dnl
m4_pushdef([g4_case], m4_defn([g4_case_first_]))m4_dnl
g4_actions[]m4_if(g4_cases_seen_, [1], [$2], [m4_popdef([g4_case])$3])m4_dnl
m4_popdef([g4_cases_seen_])m4_popdef([g4_cases_open_])])
m4_define([g4_case_first_],
[m4_popdef([g4_case])m4_define([g4_cases_seen_], [1])g4_cases_open_[]g4_case($@)])
m4_define([g4_case],
[  case $1:
$2
    break;])
m4_define([g4_predicate_case], [g4_case($@)])

m4_dnl g4_rule_cases(PLAIN, ACTION): the cases of a switch over every rule,
m4_dnl in rule order: ACTION(N, CODE) for each g4_case the program writes
m4_dnl (a rule with an action), PLAIN(N) for each rule before it that has
m4_dnl none.  Large grammars have tens of thousands of actions: a case
m4_dnl follows the one before it in most, which one comparison of the numbers
m4_dnl as text finds.  ACTION's text becomes the end of g4_case itself, so
m4_dnl that the code, the largest argument, is not copied into another call.
m4_dnl In this, the hottest macro of large grammars, the arguments go
m4_dnl without blanks: m4 pays for every token, and a blank is one.
m4_define([g4_rule_cases],
[m4_pushdef([g4_rule_next_], [2])m4_pushdef([g4_rule_plain_], m4_defn([$1]))m4_dnl
m4_pushdef([g4_case], m4_defn([g4_rule_case_], [$2]))m4_dnl
g4_actions[]m4_if(m4_eval(g4_rule_next_ <= g4_rules_number), [1],
  [g4_rule_plain_cases_(m4_incr(g4_rules_number))])m4_dnl
m4_popdef([g4_case])m4_popdef([g4_rule_plain_])m4_dnl
m4_popdef([g4_rule_next_])])
m4_define([g4_rule_plain_cases_],
[g4_symbol_loop([g4_rule_plain_], g4_rule_next_, [$1])
])
m4_define([g4_rule_case_],
[m4_if([$1],g4_rule_next_,,[g4_rule_plain_cases_([$1])])]m4_dnl
[m4_define([g4_rule_next_],m4_incr([$1]))])
m4_define([g4_null], [YY_NULLPTR])

m4_dnl g4_symbol_code_cases(KIND): the cases of a switch over symbol
m4_dnl numbers running each symbol's %destructor or %printer code.
m4_define([g4_symbol_code_cases],
[g4_symbol_code_loop([$1], [g4_symbol_code_case_$1_])])
m4_define([g4_symbol_code_case_destructor_], [g4_symbol_code_case_([$1], [destructor])])
m4_define([g4_symbol_code_case_printer_], [g4_symbol_code_case_([$1], [printer])])
m4_define([g4_symbol_code_case_],
[m4_define([g4_current_type_], m4_defn([g4_symbol($1, type)]))m4_dnl
[    case $1:
]g4_syncline(g4_symbol([$1], [$2_line]), ["g4_symbol([$1], [$2_file])"])
g4_symbol([$1], [$2])
g4_output_syncline[]m4_dnl
[      break;
]m4_define([g4_current_type_], [])])

m4_dnl ------------------------------------------------------------------
m4_dnl Tables.

m4_define([g4_min_], [m4_if(m4_eval([$1 < $2]), [1], [$1], [$2])])

m4_dnl g4_int_type(MIN, MAX): the narrowest integer type for that range.
m4_dnl One short m4_eval finds it, the number of the first range that holds:
m4_dnl each macro call costs m4 thousands of instructions, and m4_eval some
m4_dnl hundred more for each byte of its expression.
m4_define([g4_int_type],
[m4_defn([g4_int_type_]m4_eval([($1<0)*(1+2*($1<-128||$2>127)+($1<-32768||$2>32767))+($1>=0)*2*(($2>255)+($2>65535))]))])
m4_define([g4_int_type_0], [yytype_uint8])
m4_define([g4_int_type_1], [yytype_int8])
m4_define([g4_int_type_2], [yytype_uint16])
m4_define([g4_int_type_3], [yytype_int16])
m4_define([g4_int_type_4], [int])

m4_dnl g4_int_table_type(NAME, [MARKER]): the type of the table muscle NAME; it
m4_dnl also holds MARKER, a value compared with its elements, so that no
m4_dnl comparison is always false.  A table's muscles are called by name,
m4_dnl which is cheaper than m4_indir.
m4_define([g4_int_table_type],
[g4_int_type(m4_if([$2], [], [g4_$1_min], [g4_min_(g4_$1_min, [$2])]), g4_$1_max)])

m4_dnl g4_int_table(NAME, COMMENT, [MARKER]): the C definition of the table
m4_dnl yyNAME, its words quoted, which m4 reads faster.
m4_define([g4_int_table],
[[/* $2 */
static const ]g4_int_table_type([$1], [$3])[ yy$1@{@} =
{
  ]g4_$1[
};
]])

m4_dnl ------------------------------------------------------------------
m4_dnl Headers and the parser file around the parser proper.

m4_dnl g4_header_guard(NAME): the macro that guards the header NAME (a file
m4_dnl name with what tells parsers apart), upper-cased, every character
m4_dnl that cannot be part of a macro name made "_".
m4_define([g4_header_guard],
[m4_patsubst(m4_toupper([YY_$1]), [[^A-Z0-9_]], [_])[_INCLUDED]])

m4_dnl g4_debug_switch(MACRO, RENAMED): the definition of MACRO, which turns
m4_dnl the trace code on, from parse.trace; when RENAMED is 1, MACRO stands
m4_dnl for YYDEBUG under a prefix and a YYDEBUG the user defines still
m4_dnl decides.
m4_define([g4_debug_switch],
[[/* Debug traces.  */
#ifndef $1
]m4_if([$2], [1],
[[# if defined YYDEBUG
#  if YYDEBUG
#   define $1 1
#  else
#   define $1 0
#  endif
# else
#  define $1 ]g4_trace_if([1], [0])[
# endif
]],
[[# define $1 ]g4_trace_if([1], [0])[
]])[#endif
]])

m4_dnl g4_c_flag_defines: before the header, the null pointer and the
m4_dnl features the user's code may test.
m4_define([g4_c_flag_defines],
[[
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
]])

m4_dnl g4_c_support: after the user's code, what the parser itself needs.
m4_define([g4_c_support],
[[#include <stddef.h>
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
]])

m4_dnl g4_c_unlikely: YY_UNLIKELY, which marks the tests of an LR parse
m4_dnl loop that rarely hold.
m4_define([g4_c_unlikely],
[[/* The tests of the parse loop that rarely hold, so marked for the
   compiler's layout of the code.  */
#if defined __GNUC__
# define YY_UNLIKELY(E) __builtin_expect (!!(E), 0)
#else
# define YY_UNLIKELY(E) (E)
#endif
]])

m4_dnl g4_c_sizes: the sizes of the grammar and the automaton and the
m4_dnl numbers of the special symbols; g4_c_action_tables: the token
m4_dnl translation, the names of the symbols and the packed action and goto
m4_dnl tables; g4_c_rule_tables: the left-hand side and the length of each
m4_dnl rule.
m4_define([g4_c_sizes],
[[#define YYFINAL  ]g4_final_state_number[
#define YYLAST   ]g4_last[
#define YYNTOKENS  ]g4_tokens_number[
#define YYNNTS  ]g4_nterms_number[
#define YYNRULES  ]g4_rules_number[
#define YYNSTATES  ]g4_states_number[
#define YYUNDEFTOK  ]g4_undef_token_number[
#define YYMAXUTOK   ]g4_user_token_number_max[
#define YYTERROR 1
#define YYEMPTY (-2)
]])
m4_define([g4_c_action_tables],
[[/* The symbol number of the token number YYX.  */
#define YYTRANSLATE(YYX) \
  (0 <= (YYX) && (YYX) <= YYMAXUTOK ? (int) yytranslate[YYX] : YYUNDEFTOK)

]g4_int_table([translate], [Symbol number of each token number.])[
#if YYDEBUG
]g4_int_table([rline], [Source line of each rule.])[#endif

#if YYDEBUG || YYERROR_VERBOSE || YYTOKEN_TABLE
/* Name of each symbol.  */
static const char *const yytname[] =
{
  ]g4_tname[
};
#endif

#if YYTOKEN_TABLE
]g4_int_table([toknum], [Token number of each token symbol.])[#endif

#define YYPACT_NINF (]g4_pact_ninf[)
#define yypact_value_is_default(Yyn) ((Yyn) == YYPACT_NINF)
#define YYTABLE_NINF (]g4_table_ninf[)
#define yytable_value_is_error(Yyn) ((Yyn) == YYTABLE_NINF)

]g4_int_table([pact], [Offset in yytable of each state's actions, or YYPACT_NINF.], g4_pact_ninf)[
]g4_int_table([defact], [Default reduction of each state as rule number + 1, 0 for an error.])[
]g4_int_table([pgoto], [Offset in yytable of each nonterminal's gotos.])[
]g4_int_table([defgoto], [Default goto of each nonterminal.])[
]g4_int_table([table], [Actions and gotos: positive to shift, negative to reduce.], g4_table_ninf)[
]g4_int_table([check], [Owner of each slot of yytable.])])
m4_define([g4_c_rule_tables],
[g4_int_table([r1], [Left-hand side of each rule.])[
]g4_int_table([r2], [Length of the right-hand side of each rule.])])

m4_dnl ------------------------------------------------------------------
m4_dnl Token kinds.

m4_dnl g4_token_enum_list: "ID = NUMBER," for each token that has a name,
m4_dnl one per line, indented for the body of an enum; empty when none has.
m4_dnl Each entry is written as it comes: growing one macro by appending
m4_dnl would copy the list at every token.
m4_dnl An entry is one quoted string, the prefix written in, and the
m4_dnl separator before each entry but the first.
m4_define([g4_token_enum_list],
[m4_pushdef([g4_token_enum_first_], m4_dquote([    ]g4_token_prefix[$][1 = $][2]))m4_dnl
m4_pushdef([g4_token_enum_], m4_dquote([,
    ]g4_token_prefix[$][1 = $][2]))m4_dnl
g4_named_tokens([g4_token_enum_], [g4_token_enum_first_])m4_dnl
m4_popdef([g4_token_enum_])m4_popdef([g4_token_enum_first_])])

m4_dnl g4_token_defines: a #define of each named token to its number.
m4_define([g4_token_defines], [g4_named_tokens([g4_token_define_])])
m4_define([g4_token_define_], [[#define ]g4_token_prefix[$1 $2
]])

m4_dnl ------------------------------------------------------------------
m4_dnl Detailed syntax error messages and lookahead correction: texts that
m4_dnl only some parsers write, each in a file of its own, read only by
m4_dnl those (m4 pays for every byte it reads).
m4_define([g4_syntax_error_functions], [g4_include([c-family/syntax-error.m4])])
m4_define([g4_lac_function], [g4_include([c-family/lac.m4])])
