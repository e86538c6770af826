divert(-1)
# m4base.m4 - the macro library every gorsk skeleton is read with.
# It hides every m4 builtin behind the m4_ prefix, so that words of user
# code such as index, format or divert come out untouched, switches the
# quotes to [ and ], turns comments off so that "#" is plain text, and
# provides the small list and diversion helpers the skeletons share.
#
# Until the quotes change below, this file still uses m4's default ones.

changequote([, ])

# Copy each builtin under its prefixed name, then drop the bare name.
# Each is copied in place: a helper macro would double the calls.
define([m4_builtin], defn([builtin]))
define([m4_changecom], defn([changecom]))
define([m4_changequote], defn([changequote]))
define([m4_debugfile], defn([debugfile]))
define([m4_debugmode], defn([debugmode]))
define([m4_decr], defn([decr]))
define([m4_define], defn([define]))
define([m4_defn], defn([defn]))
define([m4_divert], defn([divert]))
define([m4_divnum], defn([divnum]))
define([m4_dnl], defn([dnl]))
define([m4_dumpdef], defn([dumpdef]))
define([m4_errprint], defn([errprint]))
define([m4_esyscmd], defn([esyscmd]))
define([m4_eval], defn([eval]))
define([m4_format], defn([format]))
define([m4_ifdef], defn([ifdef]))
define([m4_ifelse], defn([ifelse]))
define([m4_include], defn([include]))
define([m4_incr], defn([incr]))
define([m4_index], defn([index]))
define([m4_indir], defn([indir]))
define([m4_len], defn([len]))
define([m4_maketemp], defn([maketemp]))
define([m4_mkstemp], defn([mkstemp]))
define([m4_patsubst], defn([patsubst]))
define([m4_popdef], defn([popdef]))
define([m4_pushdef], defn([pushdef]))
define([m4_regexp], defn([regexp]))
define([m4_shift], defn([shift]))
define([m4_sinclude], defn([sinclude]))
define([m4_substr], defn([substr]))
define([m4_syscmd], defn([syscmd]))
define([m4_sysval], defn([sysval]))
define([m4_traceoff], defn([traceoff]))
define([m4_traceon], defn([traceon]))
define([m4_translit], defn([translit]))
define([m4_undefine], defn([undefine]))
define([m4_undivert], defn([undivert]))
define([m4_exit], defn([m4exit]))
define([m4_wrap], defn([m4wrap]))
define([m4_file], defn([__file__]))
define([m4_line], defn([__line__]))
define([m4_program], defn([__program__]))

# Then drop the bare names, in one call: each call costs m4 a scan.
m4_undefine([builtin], [changecom], [changequote], [debugfile],
            [debugmode], [decr], [define], [defn], [divert], [divnum],
            [dnl], [dumpdef], [errprint], [esyscmd], [eval], [format],
            [ifdef], [ifelse], [include], [incr], [index], [indir], [len],
            [m4exit], [m4wrap], [maketemp], [mkstemp], [patsubst],
            [popdef], [pushdef], [regexp], [shift], [sinclude], [substr],
            [syscmd], [sysval], [traceoff], [traceon], [translit],
            [undefine], [undivert], [__file__], [__line__], [__program__],
            [__gnu__], [__unix__])
m4_ifdef([unix], [m4_undefine([unix])])

# "#" is ordinary text from here on, in these files and in the user's code.
m4_changecom()

m4_dnl From here on comments are m4_dnl lines: a "#" line would be scanned
m4_dnl for macros and quotes like any other text.

m4_dnl m4_init: the first line of the definition stream.  The stream's own
m4_dnl blank lines must not reach the output, so it runs in diversion -1.
m4_define([m4_init], [m4_divert(-1)])

m4_define([m4_if], m4_defn([m4_ifelse]))

m4_dnl m4_default(VALUE, DEFAULT)
m4_define([m4_default], [m4_ifelse([$1], [], [$2], [$1])])

m4_dnl m4_case(SWITCH, VAL1, IF-VAL1, VAL2, IF-VAL2, ..., DEFAULT)
m4_define([m4_case],
[m4_if([$#], 0, [],
       [$#], 1, [],
       [$#], 2, [$2],
       [$1], [$2], [$3],
       [$0([$1], m4_shift(m4_shift(m4_shift($@))))])])

m4_dnl m4_quote(ARGS...): the arguments joined by commas, quoted once.
m4_define([m4_quote], [[$*]])
m4_dnl m4_dquote(ARGS...): each argument quoted, joined by commas, quoted.
m4_define([m4_dquote], [[$@]])
m4_dnl m4_unquote(TEXT): TEXT rescanned once without its outer quotes.
m4_define([m4_unquote], [$1])
m4_define([m4_echo], [$@])
m4_define([m4_count], [$#])

m4_dnl m4_shift2, m4_shift3: drop two or three arguments.
m4_define([m4_shift2], [m4_shift(m4_shift($@))])
m4_define([m4_shift3], [m4_shift(m4_shift(m4_shift($@)))])

m4_dnl m4_map_args(MACRO, ARG...): MACRO(ARG) for each ARG, in order.
m4_define([m4_map_args],
[m4_if([$#], [1], [], [$#], [2], [$1([$2])],
       [$1([$2])[]$0([$1], m4_shift2($@))])])

m4_dnl m4_map(MACRO, LIST): LIST is a comma-separated list of quoted
m4_dnl argument lists; MACRO is called with each of them.
m4_define([m4_map],
[m4_if([$2], [], [], [m4_map_lists_([$1], $2)])])
m4_define([m4_map_lists_],
[m4_if([$#], [1], [],
       [$#], [2], [$1($2)],
       [$1($2)[]$0([$1], m4_shift2($@))])])

m4_dnl m4_foreach(VAR, [ITEM, ITEM...], BODY): BODY with VAR defined as
m4_dnl each ITEM in turn.
m4_define([m4_foreach],
[m4_pushdef([$1])m4_foreach_([$1], [$3], $2)m4_popdef([$1])])
m4_define([m4_foreach_],
[m4_if([$#], [2], [],
       [m4_define([$1], [$3])$2[]m4_if([$#], [3], [],
         [$0([$1], [$2], m4_shift3($@))])])])

m4_dnl m4_join(SEP, ARG...): the non-empty ARGs separated by SEP.
m4_define([m4_join],
[m4_if([$#], [1], [], [m4_join_([$1], [], m4_shift($@))])])
m4_define([m4_join_],
[m4_if([$#], [2], [],
       [m4_if([$3], [], [], [[$2$3]])m4_if([$#], [3], [],
         [$0([$1], m4_if([$3], [], [[$2]], [[$1]]), m4_shift3($@))])])])

m4_dnl m4_append(NAME, TEXT, [SEP]): add TEXT to the macro NAME, after SEP
m4_dnl when NAME already has some text.
m4_define([m4_append],
[m4_define([$1],
  m4_ifdef([$1], [m4_defn([$1])m4_if(m4_defn([$1]), [], [], [[$3]])])[$2])])

m4_dnl m4_divert_push(N), m4_divert_pop: a stack of diversions.
m4_define([m4_divert_push],
[m4_pushdef([m4_divert_stack_], m4_divnum)m4_divert([$1])])
m4_define([m4_divert_pop],
[m4_divert(m4_divert_stack_)m4_popdef([m4_divert_stack_])])

m4_dnl m4_bool_p(TEXT): 1 when TEXT is a true Boolean value ("" or "true").
m4_define([m4_bool_p], [m4_case([$1], [], [1], [true], [1], [0])])

m4_dnl m4_tolower, m4_toupper: ASCII case mapping.
m4_define([m4_tolower],
[m4_translit([$1], [ABCDEFGHIJKLMNOPQRSTUVWXYZ], [abcdefghijklmnopqrstuvwxyz])])
m4_define([m4_toupper],
[m4_translit([$1], [abcdefghijklmnopqrstuvwxyz], [ABCDEFGHIJKLMNOPQRSTUVWXYZ])])
