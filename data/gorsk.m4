m4_dnl gorsk.m4 - what every skeleton shares, whatever its language: reading
m4_dnl %define variables with defaults and accepted values, the settings
m4_dnl every parser reads, the symbols, the texts every parser prints, the
m4_dnl final report of the variables and %code qualifiers no one used,
m4_dnl diagnostics through @complain and the placement of user code.  The
m4_dnl program's definitions (the g4_ muscles) are read before this file; the
m4_dnl skeleton, with the layers it includes, is read after it.

m4_dnl ------------------------------------------------------------------
m4_dnl g4_include(FILE): read FILE of the data directory.  m4 looks for a
m4_dnl relative name in the current directory before the -I directory, so
m4_dnl a file of that name there would be read, and run, in its place: the
m4_dnl name is made absolute from the data directory the program passes.
m4_define([g4_include],
[m4_include(m4_if(g4_pkgdatadir, [], [], g4_pkgdatadir, [.], [],
                  [g4_pkgdatadir/])[$1])])

m4_dnl ------------------------------------------------------------------
m4_dnl Diagnostics.  Arguments of an @-directive are separated by "@," and
m4_dnl the directive ends with "@)"; the directive has to reach m4's output,
m4_dnl so it is written in diversion 0 whatever the current diversion is.

m4_dnl g4_directive_args_(ARG...): the arguments joined by "@,".
m4_define([g4_directive_args_],
[m4_if([$#], [1], [[$1]], [[$1@,]$0(m4_shift($@))])])

m4_dnl g4_complain_(KIND, START, END, FORMAT, ARG...): START and END are
m4_dnl boundaries FILE:LINE.COLUMN, both empty for a message without location.
m4_define([g4_complain_],
[m4_divert_push(0)@complain(g4_directive_args_($@)@)m4_divert_pop()])

m4_dnl g4_complain_at(LOCATION, KIND, FORMAT, ARG...): LOCATION is an
m4_dnl encoded location [[START]], [[END]] as the program writes it.
m4_define([g4_complain_at],
[g4_complain_at_([$2], $1, m4_shift2($@))])
m4_define([g4_complain_at_],
[g4_complain_([$1], m4_unquote($2), m4_unquote($3), m4_shift3($@))])

m4_dnl g4_error(FORMAT, ARG...), g4_warn, g4_fatal, g4_note: without location.
m4_define([g4_error], [g4_complain_([complain], [], [], $@)])
m4_define([g4_warn], [g4_complain_([warn], [], [], $@)])
m4_define([g4_fatal], [g4_complain_([fatal], [], [], $@)m4_exit(1)])
m4_define([g4_note], [g4_complain_([note], [], [], $@)])

m4_dnl ------------------------------------------------------------------
m4_dnl User code.  The language defines g4_syncline(LINE, FILE), which the
m4_dnl program's code muscles call before each piece of user code, and
m4_dnl g4_output_syncline, the way back into the output file after it.

m4_dnl g4_user_code(CODE): CODE (a grown code muscle, with its sync lines)
m4_dnl followed by the way back into the output file.
m4_define([g4_user_code],
[m4_if([$1], [], [], [$1[]g4_output_syncline[]])])

m4_dnl g4_muscle_value(NAME): the text of the muscle g4_NAME, "" if none.
m4_define([g4_muscle_value],
[m4_ifdef([g4_$1], [m4_indir([g4_$1])])])

m4_dnl g4_flag_if(FLAG, IF-TRUE, IF-FALSE): FLAG is a 0/1 muscle name.
m4_define([g4_flag_if],
[m4_if(m4_indir([g4_$1_flag]), [1], [$2], [$3])])

m4_dnl ------------------------------------------------------------------
m4_dnl Walking the program's lists: g4_map_name_list(MACRO, LIST), LIST a
m4_dnl name list ([[[[NAME]], LOC]] entries separated by ","), and
m4_dnl g4_map_pair_list(MACRO, LIST), a pair list ([[[A]], [[B]]] entries
m4_dnl separated by ",\n"), call MACRO once per entry.  Most grammars have no
m4_dnl list to walk: the walks (gorsk/lists.m4) are read at the first call.
m4_define([g4_map_name_list], [g4_include([gorsk/lists.m4])$0($@)])
m4_define([g4_map_pair_list], [g4_include([gorsk/lists.m4])$0($@)])

m4_dnl ------------------------------------------------------------------
m4_dnl %define variables.  The value of VAR is the muscle
m4_dnl g4_percent_define(VAR); its location g4_percent_define_loc(VAR).  A
m4_dnl variable the skeleton reads is marked g4_percent_define_used(VAR).

m4_define([g4_percent_define_use],
[m4_define([g4_percent_define_used($1)])])

m4_dnl g4_percent_define_ifdef(VAR, IF-DEFINED, IF-NOT)
m4_define([g4_percent_define_ifdef],
[m4_ifdef([g4_percent_define($1)],
          [g4_percent_define_use([$1])$2], [$3])])

m4_dnl g4_percent_define_get(VAR, [DEFAULT]): the value, DEFAULT if undefined.
m4_define([g4_percent_define_get],
[m4_ifdef([g4_percent_define($1)],
          [g4_percent_define_use([$1])m4_indir([g4_percent_define($1)])],
          [$2])])

m4_dnl g4_percent_define_get_loc(VAR): the encoded location of VAR.
m4_define([g4_percent_define_get_loc],
[m4_ifdef([g4_percent_define_loc($1)],
          [m4_indir([g4_percent_define_loc($1)])],
          [[[]], [[]]])])

m4_dnl g4_percent_define_keyword_if(VAR, WORD, IF-TRUE, IF-FALSE): VAR was
m4_dnl given the keyword WORD (not the string or the code of that text).
m4_dnl The value is compared quoted: a type in braces may hold commas.
m4_define([g4_percent_define_keyword_if],
[m4_ifdef([g4_percent_define($1)],
  [g4_percent_define_use([$1])m4_dnl
m4_if(m4_defn([g4_percent_define($1)])g4_muscle_value([percent_define_kind($1)]),
      [[$2]keyword], [$3], [$4])],
  [$4])])

m4_dnl g4_percent_define_default(VAR, VALUE): give VAR a value when neither
m4_dnl the command line nor the grammar did.
m4_define([g4_percent_define_default],
[m4_ifdef([g4_percent_define($1)], [],
[m4_define([g4_percent_define($1)], [[$2]])m4_dnl
m4_define([g4_percent_define_kind($1)], [[keyword]])m4_dnl
m4_define([g4_percent_define_loc($1)],
  [[[[<skeleton default value>:-1.-1]], [[<skeleton default value>:-1.-1]]]])])])

m4_dnl g4_percent_define_flag_if(VAR, IF-TRUE, IF-FALSE): a Boolean
m4_dnl variable; an invalid value is reported once and counts as false.
m4_dnl The value is read once and compared by one m4_if: m4_case would copy
m4_dnl the arguments, the complaint among them, at each comparison.
m4_define([g4_percent_define_flag_if],
[g4_percent_define_flag_if_(g4_percent_define_get([$1], [false]), [$1], [$2], [$3])])
m4_define([g4_percent_define_flag_if_],
[m4_if([$1], [false], [$4], [$1], [true], [$3], [$1], [], [$3],
  [m4_ifdef([g4_percent_define_invalid_boolean($2)], [],
     [m4_define([g4_percent_define_invalid_boolean($2)])m4_dnl
g4_complain_at(g4_percent_define_get_loc([$2]), [complain],
  [invalid value for %%define Boolean variable %s], ['$2'])])$4])])

m4_dnl g4_percent_define_check_values([VAR, VALUE...]...): each listed
m4_dnl variable must have one of its VALUEs.
m4_define([g4_percent_define_check_values],
[m4_map_args([g4_percent_define_check_values_], $@)])
m4_define([g4_percent_define_check_values_],
[g4_percent_define_check_value_($1)])
m4_define([g4_percent_define_check_value_],
[m4_ifdef([g4_percent_define($1)],
[g4_percent_define_use([$1])m4_dnl
m4_if(g4_value_in_(m4_indir([g4_percent_define($1)]), m4_shift($@)), [1], [],
[g4_complain_at(g4_percent_define_get_loc([$1]), [complain],
  [invalid value for %%define variable %s: %s],
  ['$1'], [']m4_indir([g4_percent_define($1)])['])m4_dnl
m4_pushdef([g4_note_loc_], g4_percent_define_get_loc([$1]))m4_dnl
m4_map_args([g4_accepted_value_], m4_shift($@))m4_popdef([g4_note_loc_])])])])
m4_define([g4_accepted_value_],
[g4_complain_at(m4_defn([g4_note_loc_]), [note], [accepted value: %s], ['$1'])])
m4_define([g4_value_in_],
[m4_if([$#], [1], [0], [$1], [$2], [1], [$#], [2], [0],
       [$0([$1], m4_shift2($@))])])

m4_dnl ------------------------------------------------------------------
m4_dnl %code.  g4_percent_code_get([QUALIFIER]) expands the code of that
m4_dnl qualifier (unqualified %code without argument) and marks it used.

m4_define([g4_percent_code_get],
[m4_define([g4_percent_code_used($1)])m4_dnl
g4_user_code(m4_ifdef([g4_percent_code($1)], [m4_indir([g4_percent_code($1)])]))])

m4_dnl g4_percent_code_ifdef(QUALIFIER, IF-DEFINED, IF-NOT)
m4_define([g4_percent_code_ifdef],
[m4_ifdef([g4_percent_code($1)], [$2], [$3])])

m4_dnl ------------------------------------------------------------------
m4_dnl Settings that every language reads.  Each g4_NAME_if(IF-TRUE,
m4_dnl IF-FALSE) expands one of its arguments.

m4_dnl g4_setting_if_(NAME, TEST): defines NAME(IF-TRUE, IF-FALSE), which
m4_dnl makes its choice at its first call, through TEST followed by its two
m4_dnl arguments and ")" (TEST is a call's start, up to a comma), and then
m4_dnl becomes a plain choice of its first or second argument: skeletons
m4_dnl test their settings a hundred times, each test a chain of macros
m4_dnl copying both arguments, and no setting changes once read.
m4_define([g4_first_], [$1])
m4_define([g4_second_], [$2])
m4_define([g4_setting_if_],
[m4_define([$1],
[$2[m4_define([$1], m4_defn([g4_first_]))],
    [m4_define([$1], m4_defn([g4_second_]))])$1($][@)])])

g4_setting_if_([g4_locations_if], [g4_percent_define_flag_if([locations],])
g4_setting_if_([g4_trace_if], [g4_percent_define_flag_if([parse.trace],])
g4_setting_if_([g4_verbose_if],
               [m4_if(g4_percent_define_get([parse.error], [simple]), [verbose],])
g4_setting_if_([g4_lac_if],
               [m4_if(g4_percent_define_get([parse.lac], [none]), [full],])
g4_setting_if_([g4_defines_if], [g4_flag_if([defines],])
g4_setting_if_([g4_yacc_if], [g4_flag_if([yacc],])
g4_setting_if_([g4_token_table_if], [g4_flag_if([token_table],])
g4_setting_if_([g4_glr_if], [g4_flag_if([glr],])

m4_dnl g4_conflict_tables_drop: the tables of conflicting rules, which only
m4_dnl GLR parsers write.  A skeleton without them drops their definitions
m4_dnl first: on large grammars they are among the largest texts m4 holds.
m4_define([g4_conflict_tables_drop],
[m4_undefine([g4_conflict_list_heads], [g4_conflicting_rules])])

m4_dnl api.push-pull: g4_push_if for the push interface (push or both),
m4_dnl g4_pull_if for the pull one (pull or both).  GORSK_USE_PUSH_FOR_PULL
m4_dnl makes a pull parser run on the push machinery.
m4_define([g4_push_pull_],
[m4_case(g4_percent_define_get([api.push-pull], [pull]),
  [pull], [g4_flag_if([use_push_for_pull], [both], [pull])],
  [g4_percent_define_get([api.push-pull])])])
m4_define([g4_push_test_], [m4_if(g4_push_pull_, [pull], [$2], [$1])])
m4_define([g4_pull_test_], [m4_if(g4_push_pull_, [push], [$2], [$1])])
g4_setting_if_([g4_push_if], [g4_push_test_(])
g4_setting_if_([g4_pull_if], [g4_pull_test_(])

m4_dnl g4_token_prefix: api.token.prefix, put before every token name; read
m4_dnl once, as every token asks for it.
m4_define([g4_token_prefix],
[m4_ifdef([g4_percent_define(api.token.prefix)],
  [g4_percent_define_use([api.token.prefix])m4_dnl
m4_define([g4_token_prefix], m4_defn([g4_percent_define(api.token.prefix)]))],
  [m4_define([g4_token_prefix], [])])g4_token_prefix])

m4_dnl ------------------------------------------------------------------
m4_dnl Symbols.  g4_symbol(NUM, FIELD) is one of the per-symbol muscles
m4_dnl (has_id, id, tag, user_number, is_token, number, has_type, type,
m4_dnl has_destructor, destructor, destructor_file, destructor_line, and the
m4_dnl same for printer).

m4_define([g4_symbol], [m4_indir([g4_symbol($1, $2)])])

m4_dnl g4_symbol_loop(MACRO, FROM, TO): MACRO(N) for N from FROM to TO - 1.
m4_dnl A counting loop (walking a list of arguments would copy the rest of
m4_dnl the list at each step, quadratic in the number of symbols), and one
m4_dnl that goes ten numbers a step, each a block's prefix followed by a
m4_dnl digit: every macro call costs m4 thousands of instructions, and
m4_dnl grammars have tens of thousands of symbols.
m4_define([g4_symbol_loop],
[m4_if(m4_eval([$2 < $3 && $2 % 10]), [1],
       [$1([$2])$0([$1], m4_incr([$2]), [$3])],
       m4_eval([$2 + 10 <= $3]), [1],
       [g4_symbol_loop_ten_([$1], m4_if([$2], [0], [], [m4_eval([$2 / 10])]))m4_dnl
$0([$1], m4_eval([$2 + 10]), [$3])],
       m4_eval([$2 < $3]), [1],
       [$1([$2])$0([$1], m4_incr([$2]), [$3])])])
m4_define([g4_symbol_loop_ten_], [$1($2[]0)$1($2[]1)$1($2[]2)$1($2[]3)$1($2[]4)$1($2[]5)$1($2[]6)$1($2[]7)$1($2[]8)$1($2[]9)])

m4_dnl g4_symbol_code_loop(KIND, MACRO): MACRO(N) for each symbol N, in
m4_dnl order, that has a KIND (printer or destructor), whose code is the
m4_dnl muscle symbol(N, KIND), defined only for the symbols that have one.
m4_dnl Most symbols have neither: the symbols are walked once for both
m4_dnl kinds, ten a step, the twenty names of a step tested at once by one
m4_dnl m4_defn, empty when none of them is defined (a muscle's text is
m4_dnl never empty: it holds its quotes); the walk keeps the steps that have
m4_dnl some code, and each loop tests only their names one by one.  Each
m4_dnl name is one quoted string, as m4 pays for every token: a step's
m4_dnl argument is its prefix of the symbol numbers, read as $* ($1 followed
m4_dnl by a digit would be another argument); the macro that tests a kept
m4_dnl step is written for KIND and MACRO when the loop starts, its writer
m4_dnl given an argument "$", as its own $* would be replaced.
m4_define([g4_symbol_code_loop],
[m4_pushdef([g4_symbol_code_step_], g4_symbol_code_step_text_([$1], [$2], [$]))m4_dnl
g4_symbol_code_steps_[]m4_popdef([g4_symbol_code_step_])])
m4_define([g4_symbol_code_steps_],
[m4_define([g4_symbol_code_steps_], [])g4_symbol_code_walk_()g4_symbol_code_steps_])
m4_define([g4_symbol_code_walk_],
[m4_if(m4_defn([g4_symbol($*0, printer)],[g4_symbol($*0, destructor)],[g4_symbol($*1, printer)],[g4_symbol($*1, destructor)],[g4_symbol($*2, printer)],[g4_symbol($*2, destructor)],[g4_symbol($*3, printer)],[g4_symbol($*3, destructor)],[g4_symbol($*4, printer)],[g4_symbol($*4, destructor)],[g4_symbol($*5, printer)],[g4_symbol($*5, destructor)],[g4_symbol($*6, printer)],[g4_symbol($*6, destructor)],[g4_symbol($*7, printer)],[g4_symbol($*7, destructor)],[g4_symbol($*8, printer)],[g4_symbol($*8, destructor)],[g4_symbol($*9, printer)],[g4_symbol($*9, destructor)]),,,[m4_define([g4_symbol_code_steps_], m4_defn([g4_symbol_code_steps_])[g4_symbol_code_step_($*)])])m4_ifdef([g4_symbol($*9, number)], [g4_symbol_code_walk_(m4_incr(0$*))])])
m4_define([g4_symbol_code_step_text_],
[[m4_ifdef([g4_symbol($3*0, $1)], [$2($3*0)])m4_ifdef([g4_symbol($3*1, $1)], [$2($3*1)])m4_ifdef([g4_symbol($3*2, $1)], [$2($3*2)])m4_ifdef([g4_symbol($3*3, $1)], [$2($3*3)])m4_ifdef([g4_symbol($3*4, $1)], [$2($3*4)])m4_ifdef([g4_symbol($3*5, $1)], [$2($3*5)])m4_ifdef([g4_symbol($3*6, $1)], [$2($3*6)])m4_ifdef([g4_symbol($3*7, $1)], [$2($3*7)])m4_ifdef([g4_symbol($3*8, $1)], [$2($3*8)])m4_ifdef([g4_symbol($3*9, $1)], [$2($3*9)])]])

m4_dnl g4_symbol_if(NUM, FIELD, IF-TRUE, IF-FALSE): a 0/1 field of a symbol.
m4_define([g4_symbol_if],
[m4_if(g4_symbol([$1], [$2]), [1], [$3], [$4])])

m4_dnl g4_named_tokens(MACRO, [FIRST]): MACRO(ID, NUMBER) for each token that
m4_dnl has an identifier (not error nor $undefined), in symbol order, or
m4_dnl FIRST(ID, NUMBER) for the first of them when FIRST is given; ID
m4_dnl without api.token.prefix.
m4_dnl MACRO's text is called under another name, and each field is read
m4_dnl with one call: a grammar may have thousands of tokens.  The tokens
m4_dnl come first among the symbols; they are walked ten a step, the step's
m4_dnl argument the prefix of their numbers, read as $* ($1 followed by a
m4_dnl digit would be another argument), so that each muscle's name is one
m4_dnl quoted string.  The two flags are read by one m4_defn, which quotes
m4_dnl each muscle's text ([1] for true), and empty for a number past the
m4_dnl last symbol; the tests have no blanks, each of which would cost m4 a
m4_dnl token.
m4_define([g4_named_tokens],
[m4_pushdef([g4_named_token_call_], m4_if([$2], [], [m4_defn([$1])],
  [[m4_define([g4_named_token_call_], m4_defn([$1]))]m4_defn([$2])]))m4_dnl
g4_named_tokens_ten_()m4_popdef([g4_named_token_call_])])
m4_define([g4_named_tokens_ten_],
[m4_if(m4_defn([g4_symbol($*0, is_token)],[g4_symbol($*0, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*0, id)]),m4_indir([g4_symbol($*0, user_number)]))])m4_if(m4_defn([g4_symbol($*1, is_token)],[g4_symbol($*1, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*1, id)]),m4_indir([g4_symbol($*1, user_number)]))])m4_if(m4_defn([g4_symbol($*2, is_token)],[g4_symbol($*2, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*2, id)]),m4_indir([g4_symbol($*2, user_number)]))])m4_if(m4_defn([g4_symbol($*3, is_token)],[g4_symbol($*3, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*3, id)]),m4_indir([g4_symbol($*3, user_number)]))])m4_if(m4_defn([g4_symbol($*4, is_token)],[g4_symbol($*4, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*4, id)]),m4_indir([g4_symbol($*4, user_number)]))])m4_if(m4_defn([g4_symbol($*5, is_token)],[g4_symbol($*5, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*5, id)]),m4_indir([g4_symbol($*5, user_number)]))])m4_if(m4_defn([g4_symbol($*6, is_token)],[g4_symbol($*6, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*6, id)]),m4_indir([g4_symbol($*6, user_number)]))])m4_if(m4_defn([g4_symbol($*7, is_token)],[g4_symbol($*7, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*7, id)]),m4_indir([g4_symbol($*7, user_number)]))])m4_if(m4_defn([g4_symbol($*8, is_token)],[g4_symbol($*8, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*8, id)]),m4_indir([g4_symbol($*8, user_number)]))])m4_if(m4_defn([g4_symbol($*9, is_token)],[g4_symbol($*9, has_id)]),[[1][1]],[g4_named_token_call_(m4_indir([g4_symbol($*9, id)]),m4_indir([g4_symbol($*9, user_number)]))])m4_if(m4_defn([g4_symbol($*9, is_token)]),[[1]],[g4_named_tokens_ten_(m4_eval([$* + 1]))])])

m4_dnl ------------------------------------------------------------------
m4_dnl Parameters.  %parse-param and %lex-param are lists of pairs: the
m4_dnl declaration as written and the name it declares.

m4_dnl g4_map_params(MUSCLE, MACRO): MACRO(DECL, NAME) for each pair of
m4_dnl %parse-param (MUSCLE parse_param) or %lex-param (lex_param), in
m4_dnl order, walking the list once; nothing when the list is empty.
m4_define([g4_map_params],
[m4_ifdef([g4_$1],
  [m4_pushdef([g4_param_macro_], m4_defn([$2]))m4_dnl
g4_map_pair_list([g4_map_param_], [g4_$1])m4_popdef([g4_param_macro_])])])

m4_dnl The declarations and the names of the %parse-param or %lex-param
m4_dnl parameters, joined with ", ".
m4_define([g4_params_],
[m4_pushdef([g4_sep_], [])g4_map_params([$1], [g4_param_$2_])m4_popdef([g4_sep_])])
m4_define([g4_param_decl_], [g4_sep_[][$1]m4_define([g4_sep_], [[, ]])])
m4_define([g4_param_name_], [g4_sep_[][$2]m4_define([g4_sep_], [[, ]])])
m4_define([g4_parse_param_decls], [g4_params_([parse_param], [decl])])
m4_define([g4_parse_param_names], [g4_params_([parse_param], [name])])
m4_define([g4_lex_param_decls], [g4_params_([lex_param], [decl])])
m4_define([g4_lex_param_names], [g4_params_([lex_param], [name])])
m4_define([g4_parse_param_if], [m4_ifdef([g4_parse_param], [$1], [$2])])
m4_define([g4_lex_param_if], [m4_ifdef([g4_lex_param], [$1], [$2])])

m4_dnl ------------------------------------------------------------------
m4_dnl Texts that every generated parser prints the same way, whatever its
m4_dnl language.  A text with holes takes what fills them as arguments: a C
m4_dnl parser passes printf conversions, a Java parser string concatenations.

m4_dnl g4_text_syntax_error(N): the detailed message for a syntax error on
m4_dnl an unexpected token with N - 1 expected ones, each name where a %s
m4_dnl stands (N from 1 to 5); 0 gives the message without a token.
m4_define([g4_text_syntax_error], [m4_indir([g4_text_syntax_error_$1])])
m4_define([g4_text_syntax_error_0], [[syntax error]])
m4_define([g4_text_syntax_error_1], [[syntax error, unexpected %s]])
m4_define([g4_text_syntax_error_2], [[syntax error, unexpected %s, expecting %s]])
m4_define([g4_text_syntax_error_3], [[syntax error, unexpected %s, expecting %s or %s]])
m4_define([g4_text_syntax_error_4], [[syntax error, unexpected %s, expecting %s or %s or %s]])
m4_define([g4_text_syntax_error_5], [[syntax error, unexpected %s, expecting %s or %s or %s or %s]])
m4_define([g4_text_memory_exhausted], [[memory exhausted]])
m4_define([g4_text_ambiguous], [[syntax is ambiguous]])

m4_dnl The trace of a parse (parse.trace), line by line.
m4_define([g4_text_starting_parse], [[Starting parse]])
m4_define([g4_text_entering_state], [[Entering state ]$1])
m4_define([g4_text_stack_size], [[Stack size increased to ]$1])
m4_define([g4_text_reading_token], [[Reading a token]])
m4_define([g4_text_end_of_input], [[Now at end of input.]])
m4_define([g4_text_next_token], [[Next token is]])
m4_define([g4_text_shifting], [[Shifting]])
m4_define([g4_text_reducing], [[Reducing stack by rule ]$1[ (line ]$2[):]])
m4_define([g4_text_reduce_rhs], [[   $]$1[ = ]])
m4_define([g4_text_reduce_result], [[-> $$ =]])
m4_define([g4_text_stack_now], [[Stack now]])
m4_define([g4_text_error_discarding], [[Error: discarding]])
m4_define([g4_text_error_popping], [[Error: popping]])
m4_define([g4_text_cleanup_lookahead], [[Cleanup: discarding lookahead]])
m4_define([g4_text_cleanup_popping], [[Cleanup: popping]])
m4_define([g4_text_deleting], [[Deleting]])
m4_dnl A symbol is printed as KIND NAME (LOCATION: VALUE); KIND is one of:
m4_define([g4_text_token_kind], [[token]])
m4_define([g4_text_nterm_kind], [[nterm]])
m4_dnl Lookahead correction: "LAC: lookahead TOKEN VERDICT".
m4_define([g4_text_lac], [[LAC: lookahead ]$1[ ]$2])
m4_define([g4_text_lac_shift], [[can be shifted after the reductions]])
m4_define([g4_text_lac_error], [[is a syntax error here]])
m4_define([g4_text_lac_exhausted], [[exhausts the stack]])

m4_dnl ------------------------------------------------------------------
m4_dnl The closing checks: every %define variable of the user that neither
m4_dnl the program nor the skeleton read, and every %code qualifier that the
m4_dnl skeleton did not place, is an error at the place it was written.

m4_define([g4_check_user_names_],
[m4_ifdef([g4_percent_define_user_variables],
  [g4_map_name_list([g4_check_user_variable_], [g4_percent_define_user_variables])])m4_dnl
m4_ifdef([g4_percent_code_user_qualifiers],
  [g4_map_name_list([g4_check_user_qualifier_], [g4_percent_code_user_qualifiers])])])
