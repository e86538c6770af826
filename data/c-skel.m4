m4_dnl c-skel.m4 - the C language's skeleton: checks the settings every C
m4_dnl parser reads, then includes the C-family layer, what C parsers share,
m4_dnl and the parser of the chosen algorithm (c/lr.m4, the deterministic
m4_dnl LR parser).

g4_percent_define_check_values([[api.push-pull], [pull], [push], [both]],
                               [[parse.error], [simple], [verbose]],
                               [[parse.lac], [none], [full]])
m4_if(g4_percent_define_get([api.pure], [false]), [], [],
      [g4_percent_define_check_values([[api.pure], [false], [true], [full]])])

g4_glr_if([g4_error([GLR parsers are not supported by this skeleton])])
g4_percent_define_keyword_if([api.value.type], [variant],
  [g4_complain_at(g4_percent_define_get_loc([api.value.type]), [complain],
                  [%define api.value.type variant requires C++])])
g4_glr_if([g4_percent_define_keyword_if([api.value.type], [union],
  [g4_complain_at(g4_percent_define_get_loc([api.value.type]), [complain],
                  [%define api.value.type union is not supported with %glr-parser])])])

m4_include([c-family.m4])
m4_include([c/common.m4])
m4_include([c/lr.m4])
