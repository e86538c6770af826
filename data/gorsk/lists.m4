m4_dnl gorsk/lists.m4 - the list walks of gorsk.m4, with the steps of the
m4_dnl parameters and of the closing checks, read at the first walk.  Each
m4_dnl line ends in m4_dnl or inside quotes: the file may be read where m4
m4_dnl collects an argument, which its newlines must not grow.
m4_dnl
m4_dnl Walking the program's lists in linear time.  Walking a list through
m4_dnl its arguments copies the rest of the list at each step; with tens of
m4_dnl thousands of %param or %define entries that is quadratic.  Instead the
m4_dnl list's text is cut into calls with one regular-expression replacement
m4_dnl at the separators between entries, which hold quote characters: the
m4_dnl replacement runs with other quotes, <% and %>, for the time being.
m4_dnl
m4_dnl g4_map_name_list(MACRO, LIST): LIST a name list ([[[[NAME]], LOC]]
m4_dnl entries separated by ","); g4_map_pair_list(MACRO, LIST): a pair list
m4_dnl ([[[A]], [[B]]] entries separated by ",\n").  MACRO is called once per
m4_dnl entry, with the entry as its argument, in which the commas are
m4_dnl replaced by the byte 1 until g4_unsplit puts them back (the entries
m4_dnl must not split the arguments of the replacement); an empty list gives
m4_dnl one call with an empty argument.
m4_changequote([<%], [%>])m4_dnl
m4_define(<%g4_map_name_list%>,
<%m4_define([g4_split_list_], $2)m4_changequote([<%], [%>])m4_dnl
m4_define(<%g4_split_calls_%>,
  <%$1(%>m4_patsubst(m4_translit(m4_defn(<%g4_split_list_%>), <%,%>, <%%>),
                       <%]]]]\[\[\[\[%>, <%]]]]<%)$1(%>[[[[%>)<%)%>)m4_dnl
m4_changequote(<%[%>, <%]%>)g4_split_calls_[]%>)m4_dnl
m4_define(<%g4_map_pair_list%>,
<%m4_define([g4_split_list_], $2)m4_changequote([<%], [%>])m4_dnl
m4_define(<%g4_split_calls_%>,
  <%$1(%>m4_patsubst(m4_translit(m4_defn(<%g4_split_list_%>), <%,%>, <%%>),
                       <%]]]
\[\[\[%>, <%]]]<%)$1(%>[[[%>)<%)%>)m4_dnl
m4_changequote(<%[%>, <%]%>)g4_split_calls_[]%>)m4_dnl
m4_changequote(<%[%>, <%]%>)m4_dnl
m4_dnl g4_unsplit(TEXT): TEXT with the commas of an entry back in place.
m4_define([g4_unsplit], [m4_translit([$1], [], [,])])m4_dnl
m4_define([g4_map_param_], [m4_if([$1], [], [], [g4_map_param_1_(g4_unsplit([$1]))])])m4_dnl
m4_define([g4_map_param_1_], [g4_param_macro_($1, $2)])m4_dnl
m4_define([g4_check_user_variable_],
[m4_if([$1], [], [], [g4_check_user_variable_0_(g4_unsplit([$1]))])])m4_dnl
m4_define([g4_check_user_variable_0_], [g4_check_user_variable_1_($1)])m4_dnl
m4_define([g4_check_user_variable_1_], [g4_check_user_variable_2_($1, $2, $3)])m4_dnl
m4_define([g4_check_user_variable_2_],
[m4_ifdef([g4_percent_define_gorsk_variables($1)], [],
 [m4_ifdef([g4_percent_define_used($1)], [],
  [g4_complain_([complain], $2, $3,
     [%%define variable %s is not used], ['$1'])])])])m4_dnl
m4_define([g4_check_user_qualifier_],
[m4_if([$1], [], [], [g4_check_user_qualifier_0_(g4_unsplit([$1]))])])m4_dnl
m4_define([g4_check_user_qualifier_0_], [g4_check_user_qualifier_1_($1)])m4_dnl
m4_define([g4_check_user_qualifier_1_], [g4_check_user_qualifier_2_($1, $2, $3)])m4_dnl
m4_define([g4_check_user_qualifier_2_],
[m4_ifdef([g4_percent_code_used($1)], [],
  [g4_complain_([complain], $2, $3,
     [%%code qualifier %s is not used], ['$1'])])])m4_dnl
