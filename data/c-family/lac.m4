m4_dnl c-family/lac.m4 - the text of g4_lac_function (c-family.m4): yy_lac.
m4_dnl Before the parser acts on a lookahead through default reductions it
m4_dnl simulates them on a scratch copy of the state stack; the lookahead is
m4_dnl an error at once when no shift follows, so the error is found in the
m4_dnl state where the lookahead arrived.
[
/* Whether the token YYTOKEN can be shifted from the stack YYSS..YYSSP
   after the reductions it causes, without changing that stack: 1 yes, 0
   no, 2 memory exhausted.  Only the part of the stack the reductions pop
   is needed; the states they push go to the scratch stack *YYES.  */
static int
yy_lac (yy_state_t *yyss, yy_state_t *yyssp, yy_state_t **yyes,
        size_t *yyes_capacity, int yytoken)
{
  /* YYESN states pushed by the simulated reductions sit on the scratch
     stack over the real stack, of which YYRSP is the top still in force.  */
  size_t yyesn = 0;
  yy_state_t *yyrsp = yyssp;
  for (;;)
    {
      int yystate = yyesn ? (*yyes)[yyesn - 1] : *yyrsp;
      int yyrule;
      int yyn = yypact[yystate];
      if (yypact_value_is_default (yyn)
          || (yyn += yytoken) < 0 || YYLAST < yyn || yycheck[yyn] != yytoken)
        {
          yyrule = yydefact[yystate];
          if (yyrule == 0)
            return 0;
        }
      else
        {
          yyrule = yytable[yyn];
          if (yytable_value_is_error (yyrule))
            return 0;
          if (0 < yyrule)
            return 1;
          yyrule = -yyrule;
        }
      {
        int yylen = yyr2[yyrule];
        int yylhs = yyr1[yyrule] - YYNTOKENS;
        int yytop;
        int yyi;
        while (0 < yylen && yyesn)
          {
            yyesn--;
            yylen--;
          }
        if (yyrsp - yyss < yylen)
          return 0;
        yyrsp -= yylen;
        yytop = yyesn ? (*yyes)[yyesn - 1] : *yyrsp;
        yyi = yypgoto[yylhs] + yytop;
        yystate = (0 <= yyi && yyi <= YYLAST && yycheck[yyi] == yytop
                   ? yytable[yyi] : yydefgoto[yylhs]);
        if (yyesn == *yyes_capacity)
          {
            size_t yynew = *yyes_capacity ? 2 * *yyes_capacity : 20;
            yy_state_t *yyes1;
            if (YYMAXDEPTH < yynew)
              return 2;
            yyes1 = (yy_state_t *) YYMALLOC (yynew * sizeof *yyes1);
            if (!yyes1)
              return 2;
            if (yyesn)
              memcpy (yyes1, *yyes, yyesn * sizeof *yyes1);
            YYFREE (*yyes);
            *yyes = yyes1;
            *yyes_capacity = yynew;
          }
        (*yyes)[yyesn++] = (yy_state_t) yystate;
      }
    }
}
]m4_dnl
