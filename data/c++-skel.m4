m4_dnl c++-skel.m4 - the C++ language's skeleton: checks the settings every
m4_dnl C++ parser reads, then includes the C-family layer, what C++ parsers
m4_dnl share, the position and location classes, the semantic values and
m4_dnl the parser class of the chosen algorithm (c++/lr.m4, the
m4_dnl deterministic LR parser).

g4_percent_define_check_values([[api.push-pull], [pull]],
                               [[parse.error], [simple], [verbose]],
                               [[parse.lac], [none], [full]])
m4_dnl A C++ parser has no global state: it is pure whatever
m4_dnl api.pure says, so the variable is read and has no effect.
g4_percent_define_ifdef([api.pure], [])

g4_glr_if([g4_error([GLR parsers are not supported by this skeleton])])

g4_conflict_tables_drop()
g4_include([c-family.m4])
g4_include([c++/common.m4])
g4_include([c++/location.m4])
g4_include([c++/value.m4])
g4_include([c++/lr.m4])
