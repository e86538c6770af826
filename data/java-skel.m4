m4_dnl java-skel.m4 - the Java language's skeleton: checks the settings every
m4_dnl Java parser reads, then includes what Java parsers share and the
m4_dnl parser of the chosen algorithm (java/lr.m4, the deterministic LR
m4_dnl parser).

g4_percent_define_check_values([[parse.error], [simple], [verbose]],
                               [[parse.lac], [none], [full]],
                               [[api.push-pull], [pull]])

g4_glr_if([g4_error([GLR parsers are not supported by this skeleton])])

g4_conflict_tables_drop()
g4_include([java/common.m4])
g4_include([java/lr.m4])
