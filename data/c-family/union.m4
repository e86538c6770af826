m4_dnl c-family/union.m4 - the value type of %define api.value.type union,
m4_dnl read by c-family.m4 only for it.  Each line ends in m4_dnl or inside
m4_dnl quotes, so that the file adds no text where it is read.
m4_dnl g4_value_union_members: the members of that union, a line each.
m4_define([g4_value_union_members],
[g4_value_union_init_[]m4_defn([g4_value_union_members_])])m4_dnl
m4_define([g4_value_union_init_],
[m4_ifdef([g4_value_union_members_], [],
  [m4_define([g4_value_union_members_],
             g4_symbol_loop([g4_value_union_member_], 0, g4_symbols_number))])])m4_dnl
m4_define([g4_value_union_member_],
[g4_symbol_if([$1], [has_type], [g4_symbol_if([$1], [has_id],
[[  ]g4_symbol([$1], [type])m4_if(m4_regexp(g4_symbol([$1], [type]), [\*$]), [-1], [[ ]])g4_symbol([$1], [id])[;
]m4_ifdef([g4_value_member(]g4_symbol([$1], [type])[)], [],
  [m4_define([g4_value_member(]g4_symbol([$1], [type])[)], g4_symbol([$1], [id]))])])])])m4_dnl
m4_dnl g4_value_member(TAG) under the union: the first member of that type.
m4_define([g4_value_member_union_],
[g4_value_union_init_[]m4_ifdef([g4_value_member($1)],
                                [m4_indir([g4_value_member($1)])], [$1])])m4_dnl
m4_define([g4_value_member], m4_defn([g4_value_member_union_]))m4_dnl
