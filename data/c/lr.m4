m4_dnl c/lr.m4 - the deterministic LR parser in C, driven by the packed
m4_dnl tables the program hands over as muscles.  It writes the parser file
m4_dnl and, with %defines, the header.

m4_dnl ------------------------------------------------------------------
m4_dnl Macros of translated actions.

m4_dnl The type tags name the members of the value type; under
m4_dnl api.value.type union they are mapped to the members.  Every value
m4_dnl reference expands one of these, so the choice is made here, once: in
m4_dnl a grammar with %union or type tags every reference has a type (the
m4_dnl program reports those that lack one), in the others none has.
m4_dnl Their text is quoted: m4 reads quoted text faster than words.  The
m4_dnl closing parenthesis after a member stands bare, one token less, as
m4_dnl the actions are expanded only where the switch over rules is written,
m4_dnl never inside a macro's arguments.
m4_if(m4_ifdef([g4_union_members], [1], [g4_tag_seen_flag]), [1],
[g4_value_type_union_if([
m4_define([g4_lhs_value], [[(yyval.]g4_value_member($1))])
m4_define([g4_rhs_value], [[(yyvsp@{]m4_eval([$2 - $1])[@}.]g4_value_member($3))])], [
m4_define([g4_lhs_value], [[(yyval.]$1)])
m4_define([g4_rhs_value], [[(yyvsp@{]m4_eval([$2 - $1])[@}.]$3)])])], [
m4_define([g4_lhs_value], [[(yyval)]])
m4_define([g4_rhs_value], [[(yyvsp@{]m4_eval([$2 - $1])[@})]])])
m4_define([g4_lhs_location], [[(yyloc)]])
m4_define([g4_rhs_location], [[(yylsp@{]m4_eval([$2 - $1])[@})]])

m4_dnl ------------------------------------------------------------------
m4_dnl Lookahead correction.  Before the parser acts on a lookahead through
m4_dnl default reductions it simulates them on a scratch copy of the state
m4_dnl stack; the lookahead is an error at once when no shift follows, so
m4_dnl the error is found in the state where the lookahead arrived.

m4_dnl The parser's check of its lookahead before reductions, traced.
m4_define([g4_lac_check_],
[[      {
        int yylac = yy_lac (yyss, yyssp, &yyes, &yyes_capacity, yytoken);
        YYDPRINTF ((stderr, "]g4_text_lac([%s], [%s])[\n", yytname[yytoken],
                    yylac == 1 ? "]g4_text_lac_shift["
                    : yylac == 0 ? "]g4_text_lac_error["
                    : "]g4_text_lac_exhausted["));
        if (yylac == 0)
          goto yyerrlab;
        if (yylac == 2)
          goto yyexhaustedlab;
      }
]])

m4_dnl ------------------------------------------------------------------
m4_dnl The parser itself.

m4_dnl g4_loc_(TEXT): TEXT with locations, a setting of its own (one call).
g4_setting_if_([g4_loc_], [g4_locations_if(])

m4_dnl The variables that live from one token to the next: locals of
m4_dnl yyparse in a pull parser, fields of yypstate in a push parser.  Each
m4_dnl line is TYPE NAME[SIZE]; the NAMEs are listed in g4_state_names_.
m4_define([g4_state_vars_],
[g4_pure_if([[  /* The lookahead token, its value]g4_loc_([[ and location]])[.  */
  int yychar;
  YYSTYPE yylval;
]g4_loc_([[  YYLTYPE yylloc;
]])[  /* The number of syntax errors so far.  */
  int yynerrs;
]])[  int yystate;
  /* Tokens to shift before error messages are given again.  */
  int yyerrstatus;
  /* The state, value]g4_loc_([[ and location]])[ stacks, first in these
     arrays, then in memory from YYMALLOC.  */
  yy_state_t yyssa[YYINITDEPTH];
  yy_state_t *yyss;
  yy_state_t *yyssp;
  YYSTYPE yyvsa[YYINITDEPTH];
  YYSTYPE *yyvs;
  YYSTYPE *yyvsp;
]g4_loc_([[  YYLTYPE yylsa[YYINITDEPTH];
  YYLTYPE *yyls;
  YYLTYPE *yylsp;
  /* The locations an error spans: 1 first, 2 last.  */
  YYLTYPE yyerror_range[3];
]])[  size_t yystacksize;
  /* The last entry of the state stack: the stacks are full when its top
     gets there.  */
  yy_state_t *yysslast;
]g4_lac_if([[  /* The scratch stack of lookahead correction.  */
  yy_state_t *yyes;
  size_t yyes_capacity;
]])])
m4_define([g4_state_names_],
[g4_pure_if([[yychar], [yylval], [yynerrs], ])g4_pure_if([g4_loc_([[yylloc], ])])m4_dnl
[yystate], [yyerrstatus], [yyssa], [yyss], [yyssp], [yyvsa], [yyvs], [yyvsp], [yystacksize], [yysslast]m4_dnl
g4_loc_([, [yylsa], [yyls], [yylsp], [yyerror_range]])m4_dnl
g4_lac_if([, [yyes], [yyes_capacity]])])

m4_define([g4_state_define_], [[#define $1 yyps->$1
]])
m4_define([g4_state_undef_], [[#undef $1
]])

m4_dnl Push parsers keep the state in a yypstate, with its constructor and
m4_dnl destructor, and yyparse, when there is one, pushes what yylex reads.
m4_define([g4_pstate_], [g4_include([c/push.m4])])

m4_define([g4_parser_body_],
[g4_push_if([g4_pstate_[
int
yypush_parse (yypstate *yyps, int yypushed_char, YYSTYPE const *yypushed_val]g4_loc_([[, YYLTYPE *yypushed_loc]])[]g4_comma_parse_param_decls[)
{
  /* The pushed token has not been read yet.  */
  int yytoken_pending = 1;
]], [[
]g4_c_parse_decl[
{
]g4_state_vars_])[
  int yyn;
  int yyresult;
  int yytoken = 0;
  /* The value]g4_loc_([[ and location]])[ of the reduction.  */
  YYSTYPE yyval = yyval_default;
]g4_loc_([[  YYLTYPE yyloc;
]])g4_verbose_if([[  char yymsgbuf[128];
  char *yymsg = yymsgbuf;
  size_t yymsg_alloc = sizeof yymsgbuf;
]])[
  /* The length and the left-hand side of the current reduction.  */
  int yylen = 0;
  int yylhs;
]g4_small_rules_if_([], [[  /* The same, set with constants by the case of a rule with an action,
     so that the pops and the goto after it wait for no table lookup.
     Volatile: where the constants reach the code after the actions,
     optimizing compilers grow slow with the square of the rules.  */
  volatile struct { int yylen; int yylhs; } yyrule;
]])[
#define YYPOPSTACK(N) (yyvsp -= (N), yyssp -= (N)]g4_loc_([[, yylsp -= (N)]])[)
]g4_rule_macro_[

]g4_push_if([[  if (!yyps->yynew)
    goto yybackup;
  yyps->yynew = 0;

]])[  yyss = yyssa;
  yyssp = yyss;
  yyvs = yyvsa;
  yyvsp = yyvs;
]g4_loc_([[  yyls = yylsa;
  yylsp = yyls;
]])[  yystacksize = YYINITDEPTH;
  yysslast = yyss + yystacksize - 1;
]g4_pure_if([[  yylval = yyval_default;
]g4_loc_([g4_default_location_if([[  yylloc.first_line = yylloc.last_line = 1;
  yylloc.first_column = yylloc.last_column = 1;
]], [[  yylloc = yylloc_default;
]])])])g4_push_if([], [g4_lac_if([[  yyes = YY_NULLPTR;
  yyes_capacity = 0;
]])])[
  YYDPRINTF ((stderr, "]g4_text_starting_parse[\n"));
  yystate = 0;
  yyerrstatus = 0;
  yynerrs = 0;
  yychar = YYEMPTY;
]g4_loc_([[  yyerror_range[0] = yylloc;
]])g4_token_table_if([[  YYUSE (yytname);
  YYUSE (yytoknum);
]])m4_ifdef([g4_initial_action], [m4_pushdef([g4_value_var], [yylval])m4_pushdef([g4_location_var], [yylloc])[
  /* User initialization.  */
]g4_user_code(g4_initial_action)m4_popdef([g4_value_var])m4_popdef([g4_location_var])])[
]g4_loc_([[  yylsp[0] = yylloc;
]])[  goto yysetstate;

/* Push a new state, whose value]g4_loc_([[ and location]])[ the stacks already hold.  */
yynewstate:
  yyssp++;

yysetstate:
  YYDPRINTF ((stderr, "]g4_text_entering_state([%d])[\n", yystate));
  *yyssp = (yy_state_t) yystate;

  if (YY_UNLIKELY (yysslast <= yyssp))
    goto yygrow;
  if (YY_UNLIKELY (yystate == YYFINAL))
    YYACCEPT;

/* Decide on the action, reading a lookahead token when one is needed.  */
yybackup:
  yyn = yypact[yystate];
  if (yypact_value_is_default (yyn))
    goto yydefault;

/* The action depends on the lookahead.  */
yylookahead:
  if (yychar == YYEMPTY)
    {
]g4_push_if([[      if (!yytoken_pending)
        {
          yyresult = YYPUSH_MORE;
          goto yypushreturn;
        }
      yytoken_pending = 0;
      yychar = yypushed_char;
      if (yypushed_val)
        yylval = *yypushed_val;
]g4_loc_([[      if (yypushed_loc)
        yylloc = *yypushed_loc;
]])], [[      YYDPRINTF ((stderr, "]g4_text_reading_token[\n"));
      yychar = yylex (]g4_c_lex_args[);
]])[    }

  if (YY_UNLIKELY (yychar <= YYEOF))
    {
      yychar = yytoken = YYEOF;
      YYDPRINTF ((stderr, "]g4_text_end_of_input[\n"));
    }
  else
    {
      yytoken = YYTRANSLATE (yychar);
      YY_SYMBOL_PRINT ("]g4_text_next_token[", yytoken, &yylval, &yylloc);
    }

  yyn += yytoken;
  if (yyn < 0 || YYLAST < yyn || yycheck[yyn] != yytoken)
    {
]g4_lac_if([[      /* A default reduction is only taken when the lookahead can
         be shifted after it.  */
]g4_lac_check_])[      goto yydefault;
    }
  yyn = yytable[yyn];
  if (yyn <= 0)
    {
      if (YY_UNLIKELY (yytable_value_is_error (yyn)))
        goto yyerrlab;
]g4_lac_if([g4_lac_check_])[      yyn = -yyn;
      goto yyreduce;
    }

  /* Shift the lookahead.  */
  if (YY_UNLIKELY (yyerrstatus))
    yyerrstatus--;
  YY_SYMBOL_PRINT ("]g4_text_shifting[", yytoken, &yylval, &yylloc);
  yystate = yyn;
  *++yyvsp = yylval;
]g4_loc_([[  *++yylsp = yylloc;
]])[  yychar = YYEMPTY;
  goto yynewstate;

/* The default action of the state.  */
yydefault:
  yyn = yydefact[yystate];
  if (YY_UNLIKELY (yyn == 0))
    goto yyerrlab;
  goto yyreduce;

/* Reduce by rule YYN - 1.  */
yyreduce:
]g4_small_rules_if_([], [[  yylen = yyr2[yyn];
]g4_reduce_defaults_])[  YY_REDUCE_PRINT (yyn);
  switch (yyn)
    {
]g4_small_rules_if_([g4_rule_cases([g4_rule_plain_goto_case_], [g4_rule_action_goto_case_])],
  [g4_rule_cases([g4_rule_plain_case_], [g4_rule_action_case_])])[    default:
      YY_PLAIN_RULE (yyn);
      ]g4_small_rules_if_([[YY_GOTO (yyn);]], [[goto yyreduced;]])[
    }
]g4_small_rules_if_([], [[  yylen = yyrule.yylen;
  yylhs = yyrule.yylhs;
]])[
/* A rule without an action sets the two itself and comes here]g4_small_rules_if_([[ when its
   goto needs the tables]])[.  */
yyreduced:
]g4_reduced_pops_([g4_pops_line_])[
  /* The goto on the rule's left-hand side from the state now on top.  It
     is pushed here, as the final state, which only the end of input leads
     to, is never entered by a goto.  */
  {
    const int yyi = yypgoto[yylhs - YYNTOKENS] + *yyssp;
    yystate = (0 <= yyi && yyi <= YYLAST && yycheck[yyi] == *yyssp
               ? yytable[yyi] : yydefgoto[yylhs - YYNTOKENS]);
  }
  yyssp++;
  YYDPRINTF ((stderr, "]g4_text_entering_state([%d])[\n", yystate));
  *yyssp = (yy_state_t) yystate;
  if (YY_UNLIKELY (yysslast <= yyssp))
    goto yygrow;
  /* The decision of yybackup made again here, apart from the one after a
     shift, so that the processor predicts each on its own history.  */
  yyn = yypact[yystate];
  if (yypact_value_is_default (yyn))
    {
      yyn = yydefact[yystate];
      if (YY_UNLIKELY (yyn == 0))
        goto yyerrlab;
      goto yyreduce;
    }
  goto yylookahead;

]g4_small_rules_if_([[/* YY_GOTO comes here with the state of a goto that needs no lookup.  */
yypopgoto:
]g4_reduced_pops_([g4_pops_line_])[  goto yynewstate;

]])[/* The stacks are full: make them twice as large, up to YYMAXDEPTH.  */
yygrow:
  {
    size_t yysize = (size_t) (yyssp - yyss + 1);
    yy_state_t *yyss1;
    YYSTYPE *yyvs1;
]g4_loc_([[    YYLTYPE *yyls1;
]])[    if (YYMAXDEPTH <= yystacksize)
      goto yyexhaustedlab;
    yystacksize *= 2;
    if (YYMAXDEPTH < yystacksize)
      yystacksize = YYMAXDEPTH;
    yyss1 = (yy_state_t *) YYMALLOC (yystacksize * sizeof *yyss1);
    yyvs1 = (YYSTYPE *) YYMALLOC (yystacksize * sizeof *yyvs1);
]g4_loc_([[    yyls1 = (YYLTYPE *) YYMALLOC (yystacksize * sizeof *yyls1);
]])[    if (!yyss1 || !yyvs1]g4_loc_([[ || !yyls1]])[)
      {
        YYFREE (yyss1);
        YYFREE (yyvs1);
]g4_loc_([[        YYFREE (yyls1);
]])[        goto yyexhaustedlab;
      }
    memcpy (yyss1, yyss, yysize * sizeof *yyss1);
    memcpy (yyvs1, yyvs, yysize * sizeof *yyvs1);
]g4_loc_([[    memcpy (yyls1, yyls, yysize * sizeof *yyls1);
]])[    if (yyss != yyssa)
      {
        YYFREE (yyss);
        YYFREE (yyvs);
]g4_loc_([[        YYFREE (yyls);
]])[      }
    yyss = yyss1;
    yyvs = yyvs1;
]g4_loc_([[    yyls = yyls1;
]])[    yysslast = yyss + yystacksize - 1;
    yyssp = yyss + yysize - 1;
    yyvsp = yyvs + yysize - 1;
]g4_loc_([[    yylsp = yyls + yysize - 1;
]])[    YYDPRINTF ((stderr, "]g4_text_stack_size([%ld])[\n", (long) yystacksize));
  }
  if (YY_UNLIKELY (yystate == YYFINAL))
    YYACCEPT;
  goto yybackup;

/* A syntax error.  */
yyerrlab:
  yytoken = yychar == YYEMPTY ? YYEMPTY : YYTRANSLATE (yychar);
  if (!yyerrstatus)
    {
      ++yynerrs;
]g4_verbose_if([[      {
        int yystatus = yy_syntax_error (&yymsg, &yymsg_alloc, yymsgbuf, yyssp]g4_lac_if([[, yyss, &yyes, &yyes_capacity]])[, yytoken);
        if (yystatus == 2)
          goto yyexhaustedlab;
        yyerror (]g4_c_error_args[yymsg);
      }
]], [[      yyerror (]g4_c_error_args[YY_("]g4_text_syntax_error(0)["));
]])[    }
]g4_loc_([[  yyerror_range[1] = yylloc;
]])[
  if (yyerrstatus == 3)
    {
      /* The lookahead that followed an error could not be shifted either:
         discard it, or give up at the end of the input.  */
      if (yychar <= YYEOF)
        {
          if (yychar == YYEOF)
            YYABORT;
        }
      else
        {
          yydestruct ("]g4_text_error_discarding[", yytoken, &yylval]g4_loc_([[, &yylloc]])[]g4_comma_parse_param_names[);
          yychar = YYEMPTY;
        }
    }
  goto yyerrlab1;

/* YYERROR from an action: the rule's right-hand side is popped.  */
yyerrorlab:
  if (0)
    YYERROR;
]g4_loc_([[  /* An empty rule's right-hand side has no entry on the stack: it
     starts at the rule's default location.  */
  yyerror_range[1] = yylen ? yylsp[1 - yylen] : yyloc;
]])[  YYPOPSTACK (yylen);
  yylen = 0;
  YY_STACK_PRINT (yyss, yyssp);
  yystate = *yyssp;
  goto yyerrlab1;

/* Pop states until one shifts the error token, then shift it.  */
yyerrlab1:
  yyerrstatus = 3;
  for (;;)
    {
      yyn = yypact[yystate];
      if (!yypact_value_is_default (yyn))
        {
          yyn += YYTERROR;
          if (0 <= yyn && yyn <= YYLAST && yycheck[yyn] == YYTERROR)
            {
              yyn = yytable[yyn];
              if (0 < yyn)
                break;
            }
        }
      if (yyssp == yyss)
        YYABORT;
]g4_loc_([[      yyerror_range[1] = *yylsp;
]])[      yydestruct ("]g4_text_error_popping[", yystos[yystate], yyvsp]g4_loc_([[, yylsp]])[]g4_comma_parse_param_names[);
      YYPOPSTACK (1);
      yystate = *yyssp;
      YY_STACK_PRINT (yyss, yyssp);
    }
  *++yyvsp = yylval;
]g4_loc_([[  yyerror_range[2] = yylloc;
  YYLLOC_DEFAULT (yyloc, yyerror_range, 2);
  *++yylsp = yyloc;
]])[  YY_SYMBOL_PRINT ("]g4_text_shifting[", yystos[yyn], yyvsp, yylsp);
  yystate = yyn;
  goto yynewstate;

yyacceptlab:
  yyresult = 0;
  goto yyreturn;

yyabortlab:
  yyresult = 1;
  goto yyreturn;

yyexhaustedlab:
  yyerror (]g4_c_error_args[YY_("]g4_text_memory_exhausted["));
  yyresult = 2;
  goto yyreturn;

/* Release the lookahead and whatever the stacks still hold.  */
yyreturn:
  if (yychar != YYEMPTY)
    {
      yytoken = YYTRANSLATE (yychar);
      yydestruct ("]g4_text_cleanup_lookahead[", yytoken, &yylval]g4_loc_([[, &yylloc]])[]g4_comma_parse_param_names[);
    }
  YYPOPSTACK (yylen);
  YY_STACK_PRINT (yyss, yyssp);
  while (yyssp != yyss)
    {
      yydestruct ("]g4_text_cleanup_popping[", yystos[*yyssp], yyvsp]g4_loc_([[, yylsp]])[]g4_comma_parse_param_names[);
      YYPOPSTACK (1);
    }
  if (yyss != yyssa)
    {
      YYFREE (yyss);
      YYFREE (yyvs);
]g4_loc_([[      YYFREE (yyls);
]])[    }
]g4_push_if([[  /* The next push starts a new parse.  */
  yyps->yynew = 1;
  yyss = yyssa;
  yyvs = yyvsa;
]g4_loc_([[  yyls = yylsa;
]])], [g4_lac_if([[  YYFREE (yyes);
]])])[
]g4_push_if([[yypushreturn:
]])g4_verbose_if([[  if (yymsg != yymsgbuf)
    YYFREE (yymsg);
]])g4_pure_if([[  YYUSE (yynerrs);
]])[  return yyresult;
}
#undef YYPOPSTACK
#undef YY_RULE
#undef YY_PLAIN_RULE
]g4_small_rules_if_([[#undef YY_GOTO
#undef YY_PLAIN_GOTO
]])g4_push_if([m4_map_args([g4_state_undef_], g4_state_names_)])])

m4_dnl ------------------------------------------------------------------
m4_dnl The switch over rules.  Every rule has a case, so that YY_RULE reads
m4_dnl the length and the left-hand side of a constant rule: the compiler
m4_dnl folds them, and the pops and the goto after the switch wait for no
m4_dnl table lookup.  In a large grammar only constants are set per case:
m4_dnl the value and location defaults, a copy per case, would make
m4_dnl compilers slow.  A rule without an action sets them in plain
m4_dnl variables, which lets the compiler fold them into its own copy of the
m4_dnl code after the switch: cheap to compile with no action before it,
m4_dnl and the pops and the goto of such a rule need no load either.

m4_dnl A grammar of few rules (g4_small_rules_if_) has the defaults set in
m4_dnl each case too, with the rule's length a constant, so that their loads
m4_dnl wait for no table lookup, and every case passes the constants on in
m4_dnl plain variables.  That compile time grows with the square of the
m4_dnl rules (1.5 times as long with 300 rules, 2.8 times with 500), so
m4_dnl larger grammars keep one copy of the defaults before the switch.

m4_dnl The pops of a reduction and the push of its value and location, each
m4_dnl line written by LINE (an empty one parts groups): the code after the
m4_dnl switch takes them as statements (g4_pops_line_), YY_PLAIN_GOTO as
m4_dnl continued lines of its definition (g4_pops_continued_).
m4_define([g4_reduced_pops_],
[$1([YY_SYMBOL_PRINT ("]g4_text_reduce_result[", yylhs, &yyval, &yyloc);])$1()m4_dnl
$1([YYPOPSTACK (yylen);])$1([yylen = 0;])$1([YY_STACK_PRINT (yyss, yyssp);])$1()m4_dnl
$1([*++yyvsp = yyval;])g4_loc_([$1([*++yylsp = yyloc;])])])
m4_define([g4_pops_line_], [m4_if([$1], [], [[
]], [[  $1
]])])
m4_define([g4_pops_continued_], [m4_if([$1], [], [],
[g4_c_continued([    $1])[
]])])

m4_dnl The value and location defaults of a reduction of yylen symbols.
m4_define([g4_reduce_defaults_],
[[  /* $$ = $][1 unless the action says otherwise.  */
  if (yylen)
    yyval = yyvsp[1 - yylen];
]g4_loc_([[  YYLLOC_DEFAULT (yyloc, (yylsp - yylen), yylen);
  yyerror_range[1] = yyloc;
]])])

m4_dnl The start of a reduction by rule N - 1.
m4_define([g4_rule_macro_],
[g4_small_rules_if_([g4_rule_macro_small_], [g4_rule_macro_large_])])
m4_define([g4_rule_macro_small_],
[[/* The length and the left-hand side of rule N - 1, which the compiler
   reads from the tables when N is a constant, as in the switch over rules,
   and the defaults of the reduction.  */
]g4_c_continued([#define YY_RULE(N)])[
]g4_c_continued([  do {])[
]g4_c_continued([    yylen = yyr2[N];])[
]g4_c_continued([    yylhs = yyr1[N];])[
]g4_c_continued([    if (yylen)])[
]g4_c_continued([      yyval = yyvsp[1 - yylen];])[
]g4_loc_([g4_c_continued([    YYLLOC_DEFAULT (yyloc, (yylsp - yylen), yylen);])[
]g4_c_continued([    yyerror_range[1] = yyloc;])[
]])[  } while (0)
/* The same for a rule without an action.  */
#define YY_PLAIN_RULE(N) YY_RULE (N)
/* The end of rule N - 1.  Where the left-hand side has one goto target,
   which the compiler finds in the tables as N is a constant, the case
   goes on with that state, with no lookup of the goto.  */
]g4_c_continued([#define YY_GOTO(N)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yypgoto[yyr1[N] - YYNTOKENS] != YYPACT_NINF)])[
]g4_c_continued([      goto yyreduced;])[
]g4_c_continued([    yystate = yydefgoto[yyr1[N] - YYNTOKENS];])[
]g4_c_continued([    goto yypopgoto;])[
  } while (0)
/* The same for a rule without an action, whose case also pops and enters
   the state as a shift does: with the length a constant too, that costs
   no load, where after an action it would cost compile time.  */
]g4_c_continued([#define YY_PLAIN_GOTO(N)])[
]g4_c_continued([  do {])[
]g4_c_continued([    if (yypgoto[yyr1[N] - YYNTOKENS] != YYPACT_NINF)])[
]g4_c_continued([      goto yyreduced;])[
]g4_reduced_pops_([g4_pops_continued_])g4_c_continued([    yystate = yydefgoto[yyr1[N] - YYNTOKENS];])[
]g4_c_continued([    goto yynewstate;])[
  } while (0)]])
m4_define([g4_rule_macro_large_],
[[/* The length and the left-hand side of rule N - 1, which the compiler
   reads from the tables when N is a constant, as in the switch over rules.  */
]g4_c_continued([#define YY_RULE(N)])[
]g4_c_continued([  do {])[
]g4_c_continued([    yyrule.yylen = yyr2[N];])[
]g4_c_continued([    yyrule.yylhs = yyr1[N];])[
  } while (0)
/* The same for a rule without an action, which goes to yyreduced.  */
]g4_c_continued([#define YY_PLAIN_RULE(N)])[
]g4_c_continued([  do {])[
]g4_c_continued([    yylen = yyr2[N];])[
]g4_c_continued([    yylhs = yyr1[N];])[
  } while (0)]])

m4_dnl The cases of the switch over rules (g4_rule_cases): a rule without
m4_dnl an action takes one line; a rule's action has its sync line back into
m4_dnl the output written in.
m4_define([g4_rule_plain_case_], [[    case $1: YY_PLAIN_RULE ($1); goto yyreduced;
]])
m4_define([g4_rule_action_case_],
[[    case $1:
      YY_RULE ($1);
]$2]m4_dquote([
]g4_output_syncline[      break;]))
m4_dnl The same in a grammar of few rules, each case ending in its goto.
m4_define([g4_rule_plain_goto_case_], [[    case $1: YY_PLAIN_RULE ($1); YY_PLAIN_GOTO ($1);
]])
m4_define([g4_rule_action_goto_case_],
[[    case $1:
      YY_RULE ($1);
]$2]m4_dquote([
]g4_output_syncline[      YY_GOTO (]$1[);]))

m4_dnl ------------------------------------------------------------------
m4_dnl The parser file.

m4_divert_push(0)m4_dnl
@output(g4_parser_file_name@)m4_dnl
g4_c_file_begin([An LR parser])[
#define yyerrok (yyerrstatus = 0)
#define yyclearin (yychar = YYEMPTY)
#define YYACCEPT goto yyacceptlab
#define YYABORT goto yyabortlab
#define YYERROR goto yyerrorlab
#define YYRECOVERING() (!!yyerrstatus)
]g4_c_file_support[
]g4_c_unlikely[]g4_parser_body_[
]g4_c_file_end[]m4_dnl
g4_check_user_names_
