m4_dnl c++/lr.m4 - the deterministic LR parser in C++: a parser class in a
m4_dnl namespace, driven by the packed tables the program hands over as
m4_dnl muscles, with the C parser's algorithm, tables and trace.  It writes
m4_dnl the parser file and, with %defines, the header that holds the class.

m4_define([g4_loc_], [g4_locations_if([$1])])
m4_define([g4_variant_], [g4_cxx_variant_if([$1], [$2])])

m4_dnl api.token.constructor: the scanner returns symbol_type, which the
m4_dnl class builds with make_NAME for each named token.
m4_define([g4_cxx_constructor_if],
[g4_percent_define_flag_if([api.token.constructor], [$1], [$2])])
g4_cxx_constructor_if([g4_cxx_variant_if([],
  [g4_complain_at(g4_percent_define_get_loc([api.token.constructor]), [complain],
     [%%define variable %s requires %s], ['api.token.constructor'],
     ['%define api.value.type variant'])])])

m4_dnl g4_cxx_debug: the macro that turns the trace code on.
m4_define([g4_cxx_debug], [g4_cxx_P([DEBUG])])

m4_dnl ------------------------------------------------------------------
m4_dnl Macros of translated actions.  YYVSP points to the top of the stack
m4_dnl of symbols, whose last LEN entries are the rule's right-hand side.

m4_dnl With variants, a value of a type is as< TYPE > () of the value;
m4_dnl otherwise the member that the tag names, or, under api.value.type
m4_dnl union, the member that holds that type.  Every value reference
m4_dnl expands one of these, so each form maps only what it must.
g4_cxx_variant_if([
m4_define([g4_lhs_value],
[(yylhs.value[]m4_if([$1], [], [], [.as< $1 > ()]))])
m4_define([g4_rhs_value],
[(yyvsp@{m4_eval([$2 - $1])@}.value[]m4_if([$3], [], [], [.as< $3 > ()]))])
], [g4_value_type_union_if([
m4_define([g4_lhs_value],
[(yylhs.value[]m4_if([$1], [], [], [.g4_value_member([$1])]))])
m4_define([g4_rhs_value],
[(yyvsp@{m4_eval([$2 - $1])@}.value[]m4_if([$3], [], [], [.g4_value_member([$3])]))])
], [
m4_define([g4_lhs_value], [(yylhs.value[]m4_if([$1], [], [], [.$1]))])
m4_define([g4_rhs_value],
[(yyvsp@{m4_eval([$2 - $1])@}.value[]m4_if([$3], [], [], [.$3]))])
])])
m4_define([g4_lhs_location], [(yylhs.location)])
m4_define([g4_rhs_location], [(yyvsp@{m4_eval([$2 - $1])@}.location)])

m4_dnl With variants, the value of the left-hand side is built before the
m4_dnl action, of its type, and the symbol gets its kind only then, so
m4_dnl that it never names a value that is not there.  The case knows its
m4_dnl rule, so the compiler folds yyr1@{N@} and the switch over kinds into
m4_dnl the one construction (m4 would need a macro per rule to do it).
g4_cxx_variant_if([g4_cxx_any_type_if([
m4_define([g4_cxx_case_],
[[              case $1:
                YY_RULE ($1);
                yy_construct_value_ (yyr1@{$1@}, yylhs.value);
                yylhs.yykind_ = yyr1@{$1@};
]$2[
]g4_output_syncline[                break;]])
], [
m4_define([g4_cxx_case_],
[[              case $1:
                YY_RULE ($1);
                yylhs.yykind_ = yyr1@{$1@};
]$2[
]g4_output_syncline[                break;]])
])], [
m4_define([g4_cxx_case_],
[[              case $1:
                YY_RULE ($1);
]$2[
]g4_output_syncline[                break;]])
])

m4_dnl g4_cxx_default_actions_: with variants, what a rule without an action
m4_dnl does (without them, $$ = $1 is copied before the action).  Each such
m4_dnl rule's case tests whether $1's value can become $$'s, the two types
m4_dnl numbered by yy_type_index_, which folds for $$ as the rule is a
m4_dnl constant there (YY_DEFAULT_ACTION), and goes to the move of $1 or to
m4_dnl the building of $$'s default value.  The labels are written only
m4_dnl when some case goes there (g4_cxx_default_used_ says so), so that
m4_dnl none is unused.
m4_define([g4_cxx_default_actions_],
[[              /* Never taken: every rule has its case.  */
              default:
                YY_RULE (yyn);
]m4_ifdef([g4_cxx_default_used_], [[              /* $$ of the default value of its type.  */
              yydefault_value:
]])[                yy_construct_value_ (yyrule.yylhs, yylhs.value);
                yylhs.yykind_ = yyrule.yylhs;
                break;
]m4_ifdef([g4_cxx_default_used_], [[              /* $$ = $][1, moved.  */
              yydefault_move:
                yy_move_value_ (yyrule.yylhs, yylhs.value, yyvsp@{1 - yylen@}.value);
                yylhs.yykind_ = yyrule.yylhs;
                break;
]])])

m4_dnl ------------------------------------------------------------------
m4_dnl The switch over rules.  Every rule has a case, so that YY_RULE reads
m4_dnl the length and the left-hand side of a constant rule: the compiler
m4_dnl folds them, and the pops and the goto after the switch wait for no
m4_dnl table lookup.  Only constants are set per case: the default action,
m4_dnl a copy per case, would make compilers slow on large grammars, so the
m4_dnl rules without an action share it.

m4_dnl The start of a reduction by rule N - 1.
m4_define([g4_cxx_rule_macro_],
[[  /* The length and the left-hand side of rule N - 1, which the compiler
     reads from the tables when N is a constant, as in the switch over
     rules.  */
]g4_c_continued([#define YY_RULE(N)])[
]g4_c_continued([  do {])[
]g4_c_continued([    yyrule.yylen = yyr2[N];])[
]g4_c_continued([    yyrule.yylhs = yyr1[N];])[
  } while (false)
]g4_variant_([[  /* The default action of rule N - 1, which has none: $$ = $][1, moved,
     when $][1's value can become $$'s, else $$'s default value.  */
]g4_c_continued([#define YY_DEFAULT_ACTION(N)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yyr2[N] && (yy_type_index_ (yyvsp[1 - yyr2[N]].yykind_)])[
]g4_c_continued([                    == yy_type_index_ (yyr1[N])))])[
]g4_c_continued([      goto yydefault_move;])[
]g4_c_continued([    goto yydefault_value;])[
  } while (false)
]])])

m4_dnl A rule without an action in the switch over rules (g4_rule_cases).
g4_cxx_variant_if([
m4_define([g4_cxx_rule_plain_case_],
[m4_define([g4_cxx_default_used_])[              case $1: YY_RULE ($1); YY_DEFAULT_ACTION ($1);
]])], [
m4_define([g4_cxx_rule_plain_case_],
[[              case $1: YY_RULE ($1); break;
]])])

m4_dnl ------------------------------------------------------------------
m4_dnl Code of symbols.

m4_dnl g4_cxx_symbol_code_(KIND): the switch over the symbol's kind
m4_dnl that runs the %printer or %destructor code of each symbol, nothing
m4_dnl when no symbol has one.  The cases are made first and the switch
m4_dnl written when there are some: a walk over the symbols to find out
m4_dnl would cost a few calls for each symbol.
m4_define([g4_cxx_symbol_code_],
[m4_pushdef([g4_value_var], [yysym.value])m4_pushdef([g4_location_var], [yysym.location])m4_dnl
m4_pushdef([g4_cxx_cases_], g4_symbol_code_cases([$1]))m4_dnl
m4_if(m4_defn([g4_cxx_cases_]), [], [],
[[  switch (yysym.yykind_)
    {
]m4_defn([g4_cxx_cases_])[    default:
      break;
    }
]])m4_popdef([g4_cxx_cases_])m4_popdef([g4_location_var])m4_popdef([g4_value_var])])

m4_dnl ------------------------------------------------------------------
m4_dnl Tokens.

m4_dnl g4_cxx_token_kinds: the enumerators of the token kinds, YYEOF first.
m4_define([g4_cxx_token_kinds],
[m4_pushdef([g4_enums_], g4_token_enum_list)m4_dnl
[      ]g4_token_prefix[YYEOF = 0]m4_if(m4_defn([g4_enums_]), [], [],
[[,
]m4_patsubst(m4_defn([g4_enums_]), [^    ], [      ])])m4_popdef([g4_enums_])])

m4_dnl The constructors of symbol_type from a token number, one for the
m4_dnl tokens of no value and one for the tokens of each type.
m4_define([g4_cxx_symbol_constructors],
[[
    /* The token TOK, of no value; a character token's number is the
       character.  */
    symbol_type (int tok]g4_loc_([[, location_type l]])[)
      : value (), ]g4_loc_([[location (std::move (l)), ]])[yykind_ (yytranslate_ (tok))
    {}
]g4_cxx_type_walk_([g4_cxx_symbol_constructor_])])
m4_define([g4_cxx_symbol_constructor_],
[m4_if(m4_eval([$3 < ]g4_tokens_number), [1],
[[
    /* The token TOK with the value V.  */
    symbol_type (int tok, ]$1[ v]g4_loc_([[, location_type l]])[)
      : value (), ]g4_loc_([[location (std::move (l)), ]])[yykind_ (yytranslate_ (tok))
    {
      value.emplace< ]$1[ > (std::move (v));
    }
]])])

m4_dnl g4_cxx_token_makers: make_NAME for the end of input and each named
m4_dnl token.
m4_define([g4_cxx_token_makers],
[g4_cxx_token_maker_([YYEOF], [0], [0], [])m4_dnl
g4_symbol_loop([g4_cxx_named_token_], 0, g4_tokens_number)])
m4_define([g4_cxx_named_token_],
[m4_if(g4_symbol([$1], [is_token])g4_symbol([$1], [has_id]), [11],
[g4_cxx_token_maker_(g4_symbol([$1], [id]), [$1], g4_symbol([$1], [has_type]),
                     m4_defn([g4_symbol($1, type)]))])])
m4_define([g4_cxx_token_maker_],
[[
  static symbol_type
  make_$1 (]m4_if([$3], [1], [$4[ v]g4_loc_([[, ]])])g4_loc_([[location_type l]])[)
  {
    symbol_type yysym;
]m4_if([$3], [1], [[    yysym.value.emplace< ]$4[ > (std::move (v));
]])g4_loc_([[    yysym.location = std::move (l);
]])[    yysym.yykind_ = $2;
    return yysym;
  }
]])

m4_dnl ------------------------------------------------------------------
m4_dnl Parameters of the constructor, kept as members of the same names.

m4_define([g4_cxx_param_members],
[g4_map_params([parse_param], [g4_cxx_param_member_])])
m4_define([g4_cxx_param_member_], [[  ]$1[;
]])
m4_define([g4_cxx_param_inits],
[m4_pushdef([g4_cxx_sep_], [[
  : ]])g4_map_params([parse_param], [g4_cxx_param_init_])m4_popdef([g4_cxx_sep_])])
m4_define([g4_cxx_param_init_],
[g4_cxx_sep_[]$2 ($2)m4_define([g4_cxx_sep_], [[,
    ]])])

m4_dnl The arguments of yylex.
m4_define([g4_cxx_lex_args],
[g4_cxx_constructor_if([],
  [[&yyla.value]g4_loc_([[, &yyla.location]])g4_lex_param_if([[, ]])])g4_lex_param_names])

m4_dnl The arguments of error for a message at the lookahead.
m4_define([g4_cxx_error_at_], [g4_loc_([[yyla.location, ]])])

m4_dnl ------------------------------------------------------------------
m4_dnl The header: the class, and with it the location classes and the
m4_dnl user's %code requires and provides.

m4_dnl The header's guard, made once: the header names it three times.
m4_define([g4_cxx_header_guard_],
[m4_define([g4_cxx_header_guard_], m4_dquote(g4_cxx_header_guard(m4_default(g4_muscle_value([spec_defines_file]), g4_muscle_value([file_name_all_but_ext])))))g4_cxx_header_guard_])

m4_define([g4_cxx_header_],
[[#ifndef ]g4_cxx_header_guard_[
# define ]g4_cxx_header_guard_[
]g4_percent_code_get([requires])[
#include <cstddef>
]g4_variant_([[#include <cstring>
#include <new>
]])[#include <ostream>
#include <stdexcept>
#include <string>
]g4_variant_([[#include <type_traits>
]])[#include <utility>

]g4_debug_switch(g4_cxx_debug, m4_if(g4_cxx_debug, [YYDEBUG], [0], [1]))m4_dnl
m4_if(g4_cxx_location_file, [], [], [[
#include "]g4_cxx_location_file["
]])g4_variant_([[
/* The operations on values, inlined even in large parsers.  */
#if defined __GNUC__
# define YY_VALUE_INLINE __attribute__ ((__always_inline__))
#else
# define YY_VALUE_INLINE
#endif
]])[
]g4_cxx_namespace_open[

]g4_cxx_own_location_if([m4_if(g4_cxx_location_file, [], [g4_cxx_location_classes[
]])])[/* A deterministic LR parser of the grammar of ]g4_file_name[.  */
class ]g4_cxx_class[
{
public:
]g4_cxx_value_type[  typedef semantic_type value_type;
]g4_loc_([[  typedef ]g4_percent_define_get([api.location.type], [location])[ location_type;
]])[
  /* A syntax error that an action or the scanner reports by throwing it:
     the parser reports it through error, then recovers as from any
     other.  */
  struct syntax_error : std::runtime_error
  {
    ]g4_locations_if([[syntax_error (const location_type& l, const std::string& m)
      : std::runtime_error (m), location (l)
    {}

    location_type location;]], [[explicit syntax_error (const std::string& m)
      : std::runtime_error (m)
    {}]])[
  };

  /* Token kinds.  */
  struct token
  {
    enum token_kind_type
    {
]g4_cxx_token_kinds[
    };
    typedef token_kind_type yytokentype;
  };
  typedef token::token_kind_type token_kind_type;

  /* A symbol: its kind (a symbol number, internal to the parser), its
     value and its location.  The parser's stack holds symbols, and with
     token constructors the scanner returns them.  A symbol is moved, not
     copied: its value goes along, and the moved one is left empty.  */
  struct symbol_type
  {
    /* An empty symbol, with no value.  */
    symbol_type ()
      : value (), ]g4_loc_([[location (), ]])[yykind_ (yyempty_)
    {}
]g4_cxx_constructor_if([g4_cxx_symbol_constructors])[
    symbol_type (symbol_type&& that)
      : value (), ]g4_loc_([[location (std::move (that.location)), ]])[yykind_ (yyempty_)
    {
      yymove_ (that);
    }

    symbol_type& operator= (symbol_type&& that)
    {
      if (this != &that)
        {
          clear ();
]g4_loc_([[          location = std::move (that.location);
]])[          yymove_ (that);
        }
      return *this;
    }

    ~symbol_type ()
    {
      clear ();
    }

    /* Whether the symbol is empty.  */
    bool empty () const
    {
      return yykind_ == yyempty_;
    }

    /* Destroys the value: the symbol becomes empty.  */
    void clear ()
    {
]g4_variant_([[      yy_destroy_value_ (yykind_, value);
]])[      yykind_ = yyempty_;
    }

    value_type value;
]g4_loc_([[    location_type location;
]])[
  private:
    friend class ]g4_cxx_class[;

    symbol_type (const symbol_type&) = delete;
    symbol_type& operator= (const symbol_type&) = delete;

    /* Takes the value of THAT, which becomes empty; this symbol holds
       none.  */
    void yymove_ (symbol_type& that)
    {
]g4_variant_([[      yy_move_value_ (that.yykind_, value, that.value);
]], [[      value = std::move (that.value);
]])[      yykind_ = that.yykind_;
      that.clear ();
    }

    /* The symbol number, or yyempty_.  */
    int yykind_;
  };

  ]g4_parse_param_if([[explicit ]])g4_cxx_class[ (]g4_parse_param_decls[);
  virtual ~]g4_cxx_class[ ();

  /* Parses the input: 0 when it is accepted, 1 on a syntax error that
     could not be recovered from or on YYABORT, 2 when memory is
     exhausted.  */
  int parse ();
  int operator() ();

#if ]g4_cxx_debug[
  /* The stream of the trace, std::cerr at first.  */
  std::ostream& debug_stream () const;
  void set_debug_stream (std::ostream& o);

  /* The trace is on unless the level is 0, as it is at first.  */
  typedef int debug_level_type;
  debug_level_type debug_level () const;
  void set_debug_level (debug_level_type l);
#endif

  /* Reports a syntax error: the user defines it.  */
  virtual void error (]g4_loc_([[const location_type& loc, ]])[const std::string& msg);
  /* Reports the syntax error ERR through the other.  */
  void error (const syntax_error& err);
]g4_cxx_constructor_if([g4_cxx_token_makers])[
private:
  ]g4_cxx_class[ (const ]g4_cxx_class[&) = delete;
  ]g4_cxx_class[& operator= (const ]g4_cxx_class[&) = delete;

  enum { yyempty_ = -2 };
]g4_variant_([g4_cxx_value_operations])[
  /* The symbol number of the token number TOK.  */
  static int yytranslate_ (int tok);

  /* Runs the %destructor of a symbol the parser discards, and traces it
     under the title YYMSG.  */
  void yy_destroy_ (const char* yymsg, symbol_type& yysym);

#if ]g4_cxx_debug[
  /* Prints a symbol: its kind, its name, its location and its value.  */
  void yy_print_ (std::ostream& yyo, const symbol_type& yysym);
  /* Traces a symbol under the title YYTITLE.  */
  void yy_symbol_print_ (const char* yytitle, const symbol_type& yysym);
  /* Traces the reduction by rule YYRULE - 1 of the symbols that end at
     YYVSP.  */
  void yy_reduce_print_ (int yyrule, const symbol_type* yyvsp);

  std::ostream* yycdebug_;
  debug_level_type yydebug_;
#endif
]m4_ifdef([g4_parse_param], [[
  /* The parameters of the constructor.  */
]g4_cxx_param_members])[};

]g4_cxx_namespace_close[
]g4_variant_([[#undef YY_VALUE_INLINE
]])[]g4_percent_code_get([provides])[
#endif /* !]g4_cxx_header_guard_[ */
]])

m4_dnl ------------------------------------------------------------------
m4_dnl The parser's code.

m4_dnl The parser's check of its lookahead before reductions, traced.
m4_define([g4_cxx_lac_check_],
[[          {
            int yylac = yy_lac (yyss.data (), yyssp, &yyes, &yyes_capacity, yyla.yykind_);
            YYCDEBUG ("]g4_text_lac([" << yytname@{yyla.yykind_@} << "],
                     [" << (yylac == 1 ? "]g4_text_lac_shift["
                                 : yylac == 0 ? "]g4_text_lac_error["
                                 : "]g4_text_lac_exhausted[")
                     << "])[\n");
            if (yylac == 0)
              goto yyerrlab;
            if (yylac == 2)
              goto yyexhaustedlab;
          }
]])

m4_define([g4_cxx_parse_],
[[int
]g4_cxx_class[::parse ()
{
  /* The lookahead.  */
  symbol_type yyla;
  /* The stack of states, and in step with it the symbols that led to
     them, from their bottoms to their tops YYSSP and YYVSP; the bottom
     holds no symbol, only where the input starts.  */
  std::vector<yy_state_t> yyss (YYINITDEPTH);
  std::vector<symbol_type> yyvs (YYINITDEPTH);
  yy_state_t *yyssp = yyss.data ();
  symbol_type *yyvsp = yyvs.data ();
  /* The last entry of the state stack: the stacks are full when its top
     gets there.  */
  yy_state_t *yysslast = &yyss.back ();
  int yystate = 0;
  int yyn;
  int yyresult;
  /* Tokens to shift before error messages are given again.  */
  int yyerrstatus = 0;
  /* Symbols the current reduction pops.  */
  int yylen = 0;
  /* The length and the left-hand side of the current reduction, set with
     constants by the rule's case in the switch over rules, so that the
     pops and the goto after it wait for no table lookup.  */
  struct { int yylen; int yylhs; } yyrule;
]g4_loc_([[  /* The locations an error spans: 1 first, 2 last.  */
  symbol_type yyerror_range@{3@};
]])g4_verbose_if([[  char yymsgbuf@{128@};
  char *yymsg = yymsgbuf;
  size_t yymsg_alloc = sizeof yymsgbuf;
]])g4_lac_if([[  /* The scratch stack of lookahead correction.  */
  yy_state_t *yyes = YY_NULLPTR;
  size_t yyes_capacity = 0;
]])[
]g4_c_continued([#define YYPUSH(State, Symbol)])[
]g4_c_continued([  do {])[
]g4_c_continued([    *++yyssp = (yy_state_t) (State);])[
]g4_c_continued([    *++yyvsp = std::move (Symbol);])[
  } while (false)
]g4_variant_([[  /* The symbols popped are emptied, so that their values are destroyed
     once; values that need no destruction are left for the next push to
     overwrite.  */
]g4_c_continued([#define YYPOPSTACK(N)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (semantic_type::yytrivial)])[
]g4_c_continued([      yyvsp -= (N);])[
]g4_c_continued([    else])[
]g4_c_continued([      for (int yyi = 0; yyi < (N); yyi++)])[
]g4_c_continued([        (yyvsp--)->clear ();])[
]g4_c_continued([    yyssp -= (N);])[
  } while (false)
]], [[  /* The symbols popped are left for the next push to overwrite.  */
]g4_c_continued([#define YYPOPSTACK(N)])[
]g4_c_continued([  do {])[
]g4_c_continued([    yyvsp -= (N);])[
]g4_c_continued([    yyssp -= (N);])[
  } while (false)
]])g4_cxx_rule_macro_[
  try
    {
      YYCDEBUG ("]g4_text_starting_parse[\n");
]g4_loc_([[      yyerror_range@{0@}.location = yyla.location;
]])g4_token_table_if([[      YYUSE (yytname);
      YYUSE (yytoknum);
]])m4_ifdef([g4_initial_action], [m4_pushdef([g4_value_var], [yyla.value])m4_pushdef([g4_location_var], [yyla.location])[
      /* User initialization.  */
]g4_user_code(g4_initial_action)m4_popdef([g4_value_var])m4_popdef([g4_location_var])[
]])g4_loc_([[      yyvsp->location = yyla.location;
]])[      *yyssp = (yy_state_t) yystate;

    /* A state was pushed, with the symbol that led to it.  */
    yysetstate:
      YYCDEBUG ("]g4_text_entering_state([" << yystate << "])[\n");
      if (YY_UNLIKELY (yysslast <= yyssp))
        goto yygrow;
      if (YY_UNLIKELY (yystate == YYFINAL))
        YYACCEPT;

    /* Decide on the action, reading a lookahead token when one is
       needed.  */
    yybackup:
      yyn = yypact@{yystate@};
      if (yypact_value_is_default (yyn))
        goto yydefault;

    /* The action depends on the lookahead.  */
    yylookahead:
      if (yyla.empty ())
        {
          YYCDEBUG ("]g4_text_reading_token[\n");
          try
            {
]g4_cxx_constructor_if([[              yyla = yylex (]g4_cxx_lex_args[);
]], [[              yyla.yykind_ = yytranslate_ (yylex (]g4_cxx_lex_args[));
]])[            }
          catch (const syntax_error& yyexc)
            {
              error (yyexc);
              goto yyerrlab1;
            }
        }

      if (yyla.yykind_ == 0)
        YYCDEBUG ("]g4_text_end_of_input[\n");
      else
        YY_SYMBOL_PRINT ("]g4_text_next_token[", yyla);

      yyn += yyla.yykind_;
      if (yyn < 0 || YYLAST < yyn || yycheck@{yyn@} != yyla.yykind_)
        {
]g4_lac_if([[          /* A default reduction is only taken when the lookahead can
             be shifted after it.  */
]g4_cxx_lac_check_])[          goto yydefault;
        }
      yyn = yytable@{yyn@};
      if (yyn <= 0)
        {
          if (YY_UNLIKELY (yytable_value_is_error (yyn)))
            goto yyerrlab;
]g4_lac_if([g4_cxx_lac_check_])[          yyn = -yyn;
          goto yyreduce;
        }

      /* Shift the lookahead.  */
      if (YY_UNLIKELY (yyerrstatus))
        yyerrstatus--;
      YY_SYMBOL_PRINT ("]g4_text_shifting[", yyla);
      yystate = yyn;
      YYPUSH (yystate, yyla);
      goto yysetstate;

    /* The default action of the state.  */
    yydefault:
      yyn = yydefact@{yystate@};
      if (YY_UNLIKELY (yyn == 0))
        goto yyerrlab;
      goto yyreduce;

    /* Reduce by rule YYN - 1.  */
    yyreduce:
      yylen = yyr2@{yyn@};
      {
        /* The symbol the rule makes.  */
        symbol_type yylhs;
]g4_variant_([], [[        yylhs.yykind_ = yyr1@{yyn@};
        /* $$ = $][1 unless the action says otherwise.  */
        if (yylen)
          yylhs.value = yyvsp@{1 - yylen@}.value;
]])g4_loc_([[        YYLLOC_DEFAULT (yylhs.location, yyvsp - yylen, yylen);
        yyerror_range@{1@}.location = yylhs.location;
]])[        YY_REDUCE_PRINT (yyn, yyvsp);
        try
          {
            switch (yyn)
              {
]g4_rule_cases([g4_cxx_rule_plain_case_], [g4_cxx_case_])[]g4_variant_([g4_cxx_default_actions_], [[              default:
                YY_RULE (yyn);
                break;
]])[              }
          }
        catch (const syntax_error& yyexc)
          {
            error (yyexc);
            YYERROR;
          }
        yylen = yyrule.yylen;
        const int yylhs_kind = yyrule.yylhs;
        YY_SYMBOL_PRINT ("]g4_text_reduce_result[", yylhs);

        YYPOPSTACK (yylen);
        yylen = 0;
        YY_STACK_PRINT (yyss.data (), yyssp);

        /* The goto on the rule's left-hand side from the state now on
           top.  It is pushed here, as the final state, which only the end
           of input leads to, is never entered by a goto.  */
        {
          const int yyi = yypgoto@{yylhs_kind - YYNTOKENS@} + *yyssp;
          yystate = (0 <= yyi && yyi <= YYLAST && yycheck@{yyi@} == *yyssp
                     ? yytable@{yyi@} : yydefgoto@{yylhs_kind - YYNTOKENS@});
        }
        YYPUSH (yystate, yylhs);
      }
      YYCDEBUG ("]g4_text_entering_state([" << yystate << "])[\n");
      if (YY_UNLIKELY (yysslast <= yyssp))
        goto yygrow;
      /* The decision of yybackup made again here, apart from the one after
         a shift, so that the processor predicts each on its own history.  */
      yyn = yypact@{yystate@};
      if (yypact_value_is_default (yyn))
        {
          yyn = yydefact@{yystate@};
          if (YY_UNLIKELY (yyn == 0))
            goto yyerrlab;
          goto yyreduce;
        }
      goto yylookahead;

    /* The stacks are full: make them twice as large, up to YYMAXDEPTH.  */
    yygrow:
      {
        size_t yysize = yyss.size ();
        if (YYMAXDEPTH <= yysize)
          goto yyexhaustedlab;
        yysize *= 2;
        if (YYMAXDEPTH < yysize)
          yysize = YYMAXDEPTH;
        /* The tops are set here, not by reference in yy_resize: a top
           whose address is taken lives in memory, and every action's
           read of it costs optimizing compilers time on large grammars.  */
        const ptrdiff_t yytop = yyssp - yyss.data ();
        const bool yyresized = yy_resize (yyss, yyvs, yysize);
        yyssp = yyss.data () + yytop;
        yyvsp = yyvs.data () + yytop;
        if (!yyresized)
          goto yyexhaustedlab;
        yysslast = &yyss.back ();
        YYCDEBUG ("]g4_text_stack_size([" << yysize << "])[\n");
      }
      if (YY_UNLIKELY (yystate == YYFINAL))
        YYACCEPT;
      goto yybackup;

    /* A syntax error.  */
    yyerrlab:
      if (!yyerrstatus)
        {
]g4_verbose_if([[          {
            int yystatus = yy_syntax_error (&yymsg, &yymsg_alloc, yymsgbuf, yyssp]g4_lac_if([[,
                                            yyss.data (), &yyes, &yyes_capacity]])[,
                                            yyla.empty () ? YYEMPTY : yyla.yykind_);
            if (yystatus == 2)
              goto yyexhaustedlab;
            error (]g4_cxx_error_at_[yymsg);
          }
]], [[          error (]g4_cxx_error_at_[YY_("]g4_text_syntax_error(0)["));
]])[        }
]g4_loc_([[      yyerror_range@{1@}.location = yyla.location;
]])[
      if (yyerrstatus == 3)
        {
          /* The lookahead that followed an error could not be shifted
             either: discard it, or give up at the end of the input.  */
          if (yyla.yykind_ == 0)
            YYABORT;
          if (!yyla.empty ())
            {
              yy_destroy_ ("]g4_text_error_discarding[", yyla);
              yyla.clear ();
            }
        }
      goto yyerrlab1;

    /* YYERROR from an action: the rule's right-hand side is popped.  */
    yyerrorlab:
      if (false)
        YYERROR;
]g4_loc_([[      if (yylen)
        yyerror_range@{1@}.location = yyvsp@{1 - yylen@}.location;
]])[      YYPOPSTACK (yylen);
      yylen = 0;
      YY_STACK_PRINT (yyss.data (), yyssp);
      yystate = *yyssp;
      goto yyerrlab1;

    /* Pop states until one shifts the error token, then shift it.  */
    yyerrlab1:
      yyerrstatus = 3;
      for (;;)
        {
          yyn = yypact@{yystate@};
          if (!yypact_value_is_default (yyn))
            {
              yyn += YYTERROR;
              if (0 <= yyn && yyn <= YYLAST && yycheck@{yyn@} == YYTERROR)
                {
                  yyn = yytable@{yyn@};
                  if (0 < yyn)
                    break;
                }
            }
          if (yyssp == yyss.data ())
            YYABORT;
]g4_loc_([[          yyerror_range@{1@}.location = yyvsp->location;
]])[          yy_destroy_ ("]g4_text_error_popping[", *yyvsp);
          YYPOPSTACK (1);
          yystate = *yyssp;
          YY_STACK_PRINT (yyss.data (), yyssp);
        }
      {
        symbol_type yyerror_token;
]g4_variant_([[        yy_construct_value_ (YYTERROR, yyerror_token.value);
]], [[        yyerror_token.value = yyla.value;
]])g4_loc_([[        yyerror_range@{2@}.location = yyla.location;
        YYLLOC_DEFAULT (yyerror_token.location, yyerror_range, 2);
]])[        yyerror_token.yykind_ = YYTERROR;
        YY_SYMBOL_PRINT ("]g4_text_shifting[", yyerror_token);
        yystate = yyn;
        YYPUSH (yystate, yyerror_token);
      }
      goto yysetstate;

    yyacceptlab:
      yyresult = 0;
      goto yyreturn;

    yyabortlab:
      yyresult = 1;
      goto yyreturn;

    yyexhaustedlab:
      error (]g4_cxx_error_at_[YY_("]g4_text_memory_exhausted["));
      yyresult = 2;
      goto yyreturn;

    /* Release the lookahead and whatever the stacks still hold.  */
    yyreturn:
      if (!yyla.empty ())
        yy_destroy_ ("]g4_text_cleanup_lookahead[", yyla);
      YYPOPSTACK (yylen);
      YY_STACK_PRINT (yyss.data (), yyssp);
      while (yyssp != yyss.data ())
        {
          yy_destroy_ ("]g4_text_cleanup_popping[", *yyvsp);
          YYPOPSTACK (1);
        }
    }
  catch (...)
    {
      /* Any other exception: release what the parser holds, as at its
         end, then let the exception go on.  */
      if (!yyla.empty ())
        yy_destroy_ ("]g4_text_cleanup_lookahead[", yyla);
      YYPOPSTACK (yylen);
      while (yyssp != yyss.data ())
        {
          yy_destroy_ ("]g4_text_cleanup_popping[", *yyvsp);
          YYPOPSTACK (1);
        }
]g4_lac_if([[      YYFREE (yyes);
]])g4_verbose_if([[      if (yymsg != yymsgbuf)
        YYFREE (yymsg);
]])[      throw;
    }
]g4_lac_if([[  YYFREE (yyes);
]])g4_verbose_if([[  if (yymsg != yymsgbuf)
    YYFREE (yymsg);
]])[  return yyresult;
}
#undef YYPOPSTACK
#undef YYPUSH
#undef YY_RULE
]g4_variant_([[#undef YY_DEFAULT_ACTION
]])])

m4_dnl ------------------------------------------------------------------
m4_dnl The parser file.

m4_divert_push(0)m4_dnl
@output(g4_parser_file_name@)m4_dnl
g4_cxx_title([[A C++ LR parser]])m4_dnl
g4_percent_code_get([top])[
#define YYGORSK 1
#define YYGORSK_VERSION "]g4_version["

]g4_user_code(m4_ifdef([g4_pre_prologue], [g4_pre_prologue]))m4_dnl
g4_defines_if([[#include "@basename(]g4_spec_defines_file[@)"
]], [g4_cxx_header_])[
]m4_if(g4_cxx_debug, [YYDEBUG], [], [[#define YYDEBUG ]g4_cxx_debug[
]])m4_dnl
g4_user_code(m4_ifdef([g4_post_prologue], [g4_post_prologue]))m4_dnl
g4_percent_code_get()m4_dnl
g4_c_flag_defines[
]g4_c_support[
#include <vector>

]g4_c_unlikely[#if YYDEBUG
# include <iostream>
#endif

]g4_c_sizes[
]g4_c_action_tables[
]g4_c_rule_tables[
#define yyerrok (yyerrstatus = 0)
#define yyclearin (yyla.clear ())
#define YYACCEPT goto yyacceptlab
#define YYABORT goto yyabortlab
#define YYERROR goto yyerrorlab
#define YYRECOVERING() (!!yyerrstatus)
]g4_locations_if([[
/* The location of a reduction from the locations of its N right-hand
   side symbols, Rhs@{1@} to Rhs@{N@}; an empty one is where Rhs@{0@} ends.  */
#ifndef YYLLOC_DEFAULT
]g4_c_continued([# define YYLLOC_DEFAULT(Current, Rhs, N)])[
]g4_c_continued([  do])[
]g4_c_continued([    if (N)])[
]g4_c_continued([      {])[
]g4_c_continued([        (Current).begin = YYRHSLOC (Rhs, 1).begin;])[
]g4_c_continued([        (Current).end = YYRHSLOC (Rhs, N).end;])[
]g4_c_continued([      }])[
]g4_c_continued([    else])[
]g4_c_continued([      (Current).begin = (Current).end = YYRHSLOC (Rhs, 0).end;])[
  while (false)
#endif
#define YYRHSLOC(Rhs, K) ((Rhs)@{K@}.location)
]])[
#if YYDEBUG
/* Writes ARGS to the trace when it is on.  */
]g4_c_continued([# define YYCDEBUG(Args)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yydebug_)])[
]g4_c_continued([      *yycdebug_ << Args;])[
  } while (false)
]g4_c_continued([# define YY_SYMBOL_PRINT(Title, Symbol)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yydebug_)])[
]g4_c_continued([      yy_symbol_print_ (Title, Symbol);])[
  } while (false)
]g4_c_continued([# define YY_REDUCE_PRINT(Rule, Vsp)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yydebug_)])[
]g4_c_continued([      yy_reduce_print_ (Rule, Vsp);])[
  } while (false)
]g4_c_continued([# define YY_STACK_PRINT(Bottom, Top)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yydebug_)])[
]g4_c_continued([      yy_stack_print (*yycdebug_, Bottom, Top);])[
  } while (false)
]g4_locations_if([g4_percent_define_ifdef([api.location.type], [[
/* A location of the user's own type is printed only by a
   YY_LOCATION_PRINT of the user's.  */
# ifndef YY_LOCATION_PRINT
#  define YY_LOCATION_PRINT(File, Loc) ((void) (File), (void) (Loc))
# endif
]], [[# ifndef YY_LOCATION_PRINT
#  define YY_LOCATION_PRINT(File, Loc) ((File) << (Loc))
# endif
]])])[#else
# define YYCDEBUG(Args) do {} while (false)
# define YY_SYMBOL_PRINT(Title, Symbol) do {} while (false)
# define YY_REDUCE_PRINT(Rule, Vsp) do {} while (false)
# define YY_STACK_PRINT(Bottom, Top) do {} while (false)
#endif
]g4_lac_if([g4_lac_function])[]g4_verbose_if([g4_syntax_error_functions])[
]g4_cxx_namespace_open[

/* Makes the stacks YYSIZE entries deep, keeping what they hold; false
   when memory is short, the state stack then maybe moved already.  */
static bool
yy_resize (std::vector<yy_state_t>& yyss,
           std::vector<]g4_cxx_class[::symbol_type>& yyvs, size_t yysize)
{
  try
    {
      yyss.resize (yysize);
      yyvs.resize (yysize);
    }
  catch (const std::bad_alloc&)
    {
      return false;
    }
  return true;
}

]g4_cxx_class[::]g4_cxx_class[ (]g4_parse_param_decls[)]g4_cxx_param_inits[
{
#if YYDEBUG
  yycdebug_ = &std::cerr;
  yydebug_ = 0;
#endif
}

]g4_cxx_class[::~]g4_cxx_class[ ()
{}

int
]g4_cxx_class[::yytranslate_ (int tok)
{
  return tok <= 0 ? 0 : YYTRANSLATE (tok);
}

void
]g4_cxx_class[::error (const syntax_error& err)
{
  error (]g4_loc_([[err.location, ]])[err.what ());
}

int
]g4_cxx_class[::operator() ()
{
  return parse ();
}

#if YYDEBUG
std::ostream&
]g4_cxx_class[::debug_stream () const
{
  return *yycdebug_;
}

void
]g4_cxx_class[::set_debug_stream (std::ostream& o)
{
  yycdebug_ = &o;
}

]g4_cxx_class[::debug_level_type
]g4_cxx_class[::debug_level () const
{
  return yydebug_;
}

void
]g4_cxx_class[::set_debug_level (debug_level_type l)
{
  yydebug_ = l;
}

void
]g4_cxx_class[::yy_print_ (std::ostream& yyo, const symbol_type& yysym)
{
  yyo << (yysym.yykind_ < YYNTOKENS ? "]g4_text_token_kind[" : "]g4_text_nterm_kind[")
      << ' ' << yytname@{yysym.yykind_@} << " (";
]g4_loc_([[  YY_LOCATION_PRINT (yyo, yysym.location);
  yyo << ": ";
]])g4_cxx_symbol_code_([printer])[  yyo << ')';
}

void
]g4_cxx_class[::yy_symbol_print_ (const char* yytitle, const symbol_type& yysym)
{
  *yycdebug_ << yytitle << ' ';
  yy_print_ (*yycdebug_, yysym);
  *yycdebug_ << '\n';
}

/* The states of the stack, from its bottom to its top.  */
static void
yy_stack_print (std::ostream& yyo, const yy_state_t *yybottom, const yy_state_t *yytop)
{
  yyo << "]g4_text_stack_now[";
  for (; yybottom <= yytop; yybottom++)
    yyo << ' ' << *yybottom;
  yyo << '\n';
}

void
]g4_cxx_class[::yy_reduce_print_ (int yyrule, const symbol_type* yyvsp)
{
  int yynrhs = yyr2@{yyrule@};
  *yycdebug_ << "]g4_text_reducing([" << yyrule - 1 << "], [" << long (yyrline@{yyrule@}) << "])[\n";
  for (int yyi = 0; yyi < yynrhs; yyi++)
    {
      *yycdebug_ << "]g4_text_reduce_rhs([" << yyi + 1 << "])[";
      yy_print_ (*yycdebug_, yyvsp@{yyi + 1 - yynrhs@});
      *yycdebug_ << '\n';
    }
}
#endif

void
]g4_cxx_class[::yy_destroy_ (const char* yymsg, symbol_type& yysym)
{
  YYUSE (yysym);
  if (!yymsg)
    yymsg = "]g4_text_deleting[";
  YY_SYMBOL_PRINT (yymsg, yysym);
]g4_cxx_symbol_code_([destructor])[}

]g4_cxx_parse_[
]g4_cxx_namespace_close[
]m4_ifdef([g4_epilogue], [g4_user_code(g4_epilogue)])m4_dnl
m4_divert_pop()m4_dnl
g4_defines_if([m4_divert_push(0)m4_dnl
@output(g4_spec_defines_file@)m4_dnl
g4_cxx_title([[The interface of the C++ parser]])[
]g4_cxx_header_[]m4_dnl
m4_divert_pop()])m4_dnl
m4_if(g4_cxx_location_file, [], [], [m4_divert_push(0)m4_dnl
@output(g4_cxx_location_path@)m4_dnl
g4_cxx_location_header[]m4_dnl
m4_divert_pop()])m4_dnl
g4_check_user_names_
