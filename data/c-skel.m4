m4_dnl c-skel.m4 - the C language's skeleton: checks the settings every C
m4_dnl parser reads, then includes the C-family layer, what C parsers share,
m4_dnl and the parser of the chosen algorithm: c/glr.m4, the generalized LR
m4_dnl parser, for %glr-parser, c/lr.m4, the deterministic one, otherwise.

g4_percent_define_check_values([[api.push-pull], [pull], [push], [both]],
                               [[parse.error], [simple], [verbose]],
                               [[parse.lac], [none], [full]])
m4_if(g4_percent_define_get([api.pure], [false]), [], [],
      [g4_percent_define_check_values([[api.pure], [false], [true], [full]])])

g4_percent_define_keyword_if([api.value.type], [variant],
  [g4_complain_at(g4_percent_define_get_loc([api.value.type]), [complain],
                  [%define api.value.type variant requires C++])])
g4_glr_if([g4_percent_define_keyword_if([api.value.type], [union],
  [g4_complain_at(g4_percent_define_get_loc([api.value.type]), [complain],
                  [%define api.value.type union is not supported with %glr-parser])])])

m4_dnl A GLR parser has no push interface and no lookahead correction; the
m4_dnl pull parser is never run on push machinery it does not have.
g4_glr_if([m4_case(g4_percent_define_get([api.push-pull], [pull]), [pull], [],
  [g4_complain_at(g4_percent_define_get_loc([api.push-pull]), [complain],
                  [push parsers are not supported with %glr-parser])])m4_dnl
g4_lac_if([g4_complain_at(g4_percent_define_get_loc([parse.lac]), [complain],
                          [LAC is not supported with %glr-parser])])m4_dnl
m4_define([g4_use_push_for_pull_flag], [0])])

g4_include([c-family.m4])
g4_include([c/common.m4])
g4_glr_if([g4_include([c/glr.m4])],
          [g4_conflict_tables_drop()g4_include([c/lr.m4])])
