m4_dnl c++/value.m4 - the semantic values of a C++ parser: the user's
m4_dnl %union or api.value.type, an int when there is neither, or, with
m4_dnl %define api.value.type variant, a value that holds any of the
m4_dnl grammar's types in place; and, for variants, the one switch over
m4_dnl symbol kinds through which the value of a kind is built, moved and
m4_dnl destroyed.

m4_dnl g4_cxx_value_kind_: variant, union (%union), members (api.value.type
m4_dnl union: a member per typed symbol), user (api.value.type {TYPE}) or
m4_dnl int.  Only the keyword variant makes variants: a type written in
m4_dnl braces is the user's, whatever its name.
m4_define([g4_cxx_value_kind_],
g4_percent_define_keyword_if([api.value.type], [variant], [[variant]],
  [m4_ifdef([g4_union_members], [[union]],
    [g4_value_type_union_if([[members]],
      [g4_percent_define_ifdef([api.value.type], [[user]], [[int]])])])]))

m4_define([g4_cxx_variant_if],
[m4_if(g4_cxx_value_kind_, [variant], [$1], [$2])])

g4_cxx_variant_if([m4_ifdef([g4_union_members],
  [g4_complain_at(g4_percent_define_get_loc([api.value.type]), [complain],
     [%%union cannot be used with %%define variable %s], ['api.value.type'])])])

m4_dnl In %printer and %destructor code, $$ of a type is the variant's
m4_dnl value of that type.
g4_cxx_variant_if([m4_define([g4_value_member], [[as< ]$1[ > ()]])])

m4_dnl ------------------------------------------------------------------
m4_dnl The grammar's types.  The program lists the symbols in runs of one
m4_dnl type ([0, 1, 2],\n[3, 8], ...); one replacement turns them into calls
m4_dnl g4_cxx_type_run_(0 1 2)g4_cxx_type_run_(3 8)..., which a walk over
m4_dnl the types expands with its own definition of g4_cxx_type_run_, so
m4_dnl each walk is linear in the number of symbols.

m4_changequote([<%], [%>])
m4_define(<%g4_cxx_type_runs_%>,
<%g4_cxx_type_run_%>m4_patsubst(m4_translit(m4_defn(<%g4_type_names%>), <%[],%>, <%()%>),
                                <%)
(%>, <%)g4_cxx_type_run_(%>))
m4_changequote(<%[%>, <%]%>)

m4_dnl g4_cxx_type_walk_(MACRO): MACRO(TYPE, N, FIRST, SYMBOLS) for each
m4_dnl type of the grammar, the N-th from 1: TYPE its name, quoted, FIRST
m4_dnl the lowest of its symbols and SYMBOLS all of them, separated by
m4_dnl blanks.
m4_define([g4_cxx_type_walk_],
[m4_pushdef([g4_cxx_type_count_], [0])m4_dnl
m4_pushdef([g4_cxx_type_run_],
  [g4_cxx_type_run_1_([$1], m4_regexp(]$[1, [[0-9]+], [\&]), ]$[1)])m4_dnl
g4_cxx_type_runs_[]m4_popdef([g4_cxx_type_run_])m4_popdef([g4_cxx_type_count_])])
m4_define([g4_cxx_type_run_1_],
[m4_if(g4_symbol([$2], [has_type]), [1],
[m4_define([g4_cxx_type_count_], m4_incr(g4_cxx_type_count_))m4_dnl
$1(m4_defn([g4_symbol($2, type)]), g4_cxx_type_count_, [$2], [$3])])])

m4_dnl g4_cxx_any_type_if(IF-SOME, IF-NONE): whether some symbol has a type,
m4_dnl found once.
m4_define([g4_cxx_some_type_], [1])
m4_define([g4_cxx_any_type_],
m4_if(g4_cxx_type_walk_([g4_cxx_some_type_]), [], [0], [1]))
m4_define([g4_cxx_any_type_if], [m4_if(g4_cxx_any_type_, [1], [$1], [$2])])

m4_dnl g4_cxx_type_sizes: the members of the union whose size is that of
m4_dnl the largest type; g4_cxx_type_aligns: the alignment of every type;
m4_dnl g4_cxx_type_trivial_: a term of the test that every type is
m4_dnl trivially copyable.
m4_define([g4_cxx_type_sizes],
[g4_cxx_type_walk_([g4_cxx_type_size_])])
m4_define([g4_cxx_type_size_],
[[      char yysize$2_@{sizeof (]$1[)@};
]])
m4_define([g4_cxx_type_aligns],
[g4_cxx_type_walk_([g4_cxx_type_align_])])
m4_define([g4_cxx_type_align_], [[alignas (]$1[) ]])
m4_define([g4_cxx_type_trivial_],
[m4_if([$2], [1], [], [[
                                   && ]])[std::is_trivially_copyable< ]$1[ >::value]])

m4_dnl ------------------------------------------------------------------
m4_dnl The type semantic_type, in the parser class.

m4_define([g4_cxx_value_type],
[m4_case(g4_cxx_value_kind_,
[variant], [g4_cxx_variant_],
[user], [[  /* Semantic values.  */
  typedef ]g4_percent_define_get([api.value.type])[ semantic_type;
]],
[union], [[  /* Semantic values.  */
  union semantic_type
  {
]g4_user_code(g4_union_members)[  };
]],
[members], [m4_if(g4_value_union_members, [], [[  /* Semantic values.  */
  typedef int semantic_type;
]], [[  /* Semantic values: a member for each typed symbol.  */
  union semantic_type
  {
]m4_patsubst(g4_value_union_members, [^  ], [    ])[  };
]])],
[[  /* Semantic values.  */
  typedef int semantic_type;
]])])

m4_define([g4_cxx_variant_],
[[  /* A semantic value: a value of any of the grammar's types, held in
     place.  Which type it holds, the parser knows from the symbol.  */
  class semantic_type
  {
  public:
    /* A value that holds none; its bytes are zero, so that no compiler
       takes the copy of a value for a read of uninitialized memory.  */
    semantic_type ()
      : yybuffer_ ()
    {}

    /* Builds a T in the value from ARGS; the value held none.  */
    template <typename T, typename... Args>
    T& emplace (Args&&... args)
    {
      return *new (yyraw_ ()) T (std::forward<Args> (args)...);
    }

    /* The same, under the names of older interfaces.  */
    template <typename T>
    T& build ()
    {
      return emplace<T> ();
    }

    template <typename T>
    T& build (const T& t)
    {
      return emplace<T> (t);
    }

    /* The T the value holds.  */
    template <typename T>
    T& as ()
    {
      return *static_cast<T*> (yyraw_ ());
    }

    template <typename T>
    const T& as () const
    {
      return *static_cast<const T*> (yyraw_ ());
    }

    /* Destroys the T the value holds.  */
    template <typename T>
    void destroy ()
    {
      as<T> ().~T ();
    }

    /* Whether every type is trivially copyable.  */
    static const bool yytrivial = ]g4_cxx_any_type_if([[(]g4_cxx_type_walk_([g4_cxx_type_trivial_])[)]], [[true]])[;

    /* Copies the bytes of THAT.  */
    void yycopy_ (const semantic_type& that)
    {
      std::memcpy (yybuffer_, that.yybuffer_, sizeof yybuffer_);
    }

  private:
    semantic_type (const semantic_type&) = delete;
    semantic_type& operator= (const semantic_type&) = delete;

    void* yyraw_ ()
    {
      return yybuffer_;
    }

    const void* yyraw_ () const
    {
      return yybuffer_;
    }

    /* As large as the largest type.  */
    union yysizes_
    {
      char yysize0_@{1@};
]g4_cxx_type_sizes[    };

    /* Aligned for every type.  */
    ]g4_cxx_type_aligns[unsigned char yybuffer_@{sizeof (yysizes_)@};
  };
]])

m4_dnl ------------------------------------------------------------------
m4_dnl The operations on the value of a symbol of a given kind, private to
m4_dnl the parser class: one switch over the kinds, yy_visit_, which calls
m4_dnl a function object with the type, and the objects that destroy,
m4_dnl move and build values and number their types.

m4_dnl In a grammar of few rules (g4_small_rules_if_) the building of $$
m4_dnl and the numbering of types are inlined in the case of each rule, where
m4_dnl they fold for the rule's left-hand side.  In larger grammars, forced
m4_dnl into thousands of cases, they make the compiler's inlining decisions
m4_dnl over the parse function grow slow (3,800 rules: three times the
m4_dnl compile time).

m4_define([g4_cxx_value_operations],
[[
  /* Calls YYF.visit<T> (N), T being the type of the values of the
     symbols of kind YYKIND and N its number among the grammar's types,
     or YYF.untyped () for the symbols of no declared type, whose value,
     set by $<TYPE>$ in a mid-rule action, is moved as bytes.  The
     operations are inlined where they are used (in large grammars all
     but building $$ and numbering types), so that the switch folds where
     the kind is known, as in the case of a rule, and vanishes where no
     type needs the operation (destroying values that need no
     destruction).  */
  template <typename F>
]g4_cxx_any_type_if([[  YY_VALUE_INLINE static void yy_visit_ (int yykind, F& yyf)
  {
    switch (yykind)
      {
]g4_cxx_type_walk_([g4_cxx_visit_case_])[      default:
        yyf.untyped ();
        break;
      }
  }
]], [[  YY_VALUE_INLINE static void yy_visit_ (int, F& yyf)
  {
    yyf.untyped ();
  }
]])[
  struct yy_destroy_f_
  {
    semantic_type& yyvalue;
    template <typename T>
    void visit (int)
    {
      yyvalue.destroy< T > ();
    }

    void untyped ()
    {}
  };

  struct yy_move_f_
  {
    semantic_type& yyto;
    semantic_type& yyfrom;
    template <typename T>
    void visit (int)
    {
      yyto.emplace< T > (std::move (yyfrom.as< T > ()));
    }

    void untyped ()
    {
      yyto.yycopy_ (yyfrom);
    }
  };

  struct yy_construct_f_
  {
    semantic_type& yyvalue;
    template <typename T>
    void visit (int)
    {
      yyvalue.emplace< T > ();
    }

    void untyped ()
    {}
  };

  struct yy_type_index_f_
  {
    int yyindex;
    template <typename T>
    void visit (int yyn)
    {
      yyindex = yyn;
    }

    void untyped ()
    {}
  };

  /* Destroys YYVALUE, of a symbol of kind YYKIND.  */
  YY_VALUE_INLINE static void yy_destroy_value_ (int yykind, semantic_type& yyvalue)
  {
    yy_destroy_f_ yyf = { yyvalue };
    yy_visit_ (yykind, yyf);
  }

  /* Builds in YYTO, which holds no value, the value of a symbol of kind
     YYKIND moved from YYFROM.  When every type is trivially copyable, the
     bytes are copied, whatever the kind.  */
  YY_VALUE_INLINE static void yy_move_value_ (int yykind, semantic_type& yyto, semantic_type& yyfrom)
  {
    if (semantic_type::yytrivial)
      yyto.yycopy_ (yyfrom);
    else
      {
        yy_move_f_ yyf = { yyto, yyfrom };
        yy_visit_ (yykind, yyf);
      }
  }

  /* Builds in YYVALUE, which holds no value, the default value of a
     symbol of kind YYKIND.  */
  ]g4_small_rules_if_([[YY_VALUE_INLINE ]])[static void yy_construct_value_ (int yykind, semantic_type& yyvalue)
  {
    yy_construct_f_ yyf = { yyvalue };
    yy_visit_ (yykind, yyf);
  }

  /* The number of the type of the symbols of kind YYKIND, 0 for none.  */
  ]g4_small_rules_if_([[YY_VALUE_INLINE ]])[static int yy_type_index_ (int yykind)
  {
    yy_type_index_f_ yyf = { 0 };
    yy_visit_ (yykind, yyf);
    return yyf.yyindex;
  }
]])
m4_define([g4_cxx_visit_case_],
[m4_patsubst([$4], [\([0-9]+\) ?], [      case \1:
])[        yyf.template visit< ]$1[ > ($2);
        break;
]])
