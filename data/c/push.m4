m4_dnl c/push.m4 - the text of g4_pstate_ (c/lr.m4), which only push
m4_dnl parsers write: the yypstate with its constructor and destructor, the
m4_dnl yyparse that pushes what yylex reads, and the names of the state's
m4_dnl fields for the parser's body.
[
struct yypstate
{
]g4_state_vars_[  /* Whether the next push starts a new parse.  */
  int yynew;
};

yypstate *
yypstate_new (void)
{
  yypstate *yyps = (yypstate *) YYMALLOC (sizeof *yyps);
  if (!yyps)
    return YY_NULLPTR;
  yyps->yynew = 1;
  yyps->yyss = yyps->yyssa;
  yyps->yyvs = yyps->yyvsa;
]g4_loc_([[  yyps->yyls = yyps->yylsa;
]])g4_lac_if([[  yyps->yyes = YY_NULLPTR;
  yyps->yyes_capacity = 0;
]])[  return yyps;
}

void
yypstate_delete (yypstate *yyps)
{
  if (!yyps)
    return;
  if (yyps->yyss != yyps->yyssa)
    {
      YYFREE (yyps->yyss);
      YYFREE (yyps->yyvs);
]g4_loc_([[      YYFREE (yyps->yyls);
]])[    }
]g4_lac_if([[  YYFREE (yyps->yyes);
]])[  YYFREE (yyps);
}
]g4_pull_if([[
]g4_c_parse_decl[
{
]g4_pure_if([[  YYSTYPE yylval = yyval_default;
]g4_loc_([[  YYLTYPE yylloc]g4_default_location_if([[ = { 1, 1, 1, 1 }]], [[ = yylloc_default]])[;
]])])[  int yystatus;
  yypstate *yyps = yypstate_new ();
  if (!yyps)
    {
      yyerror (]g4_c_error_args[YY_("]g4_text_memory_exhausted["));
      return 2;
    }
  do
    yystatus = yypush_parse (yyps, yylex (]g4_c_lex_args[), &yylval]g4_loc_([[, &yylloc]])[]g4_comma_parse_param_names[);
  while (yystatus == YYPUSH_MORE);
  yypstate_delete (yyps);
  return yystatus;
}
]])
m4_map_args([g4_state_define_], g4_state_names_)[]m4_dnl
