m4_dnl c-family/syntax-error.m4 - the text of g4_syntax_error_functions
m4_dnl (c-family.m4): yy_syntax_error, which builds the message about the
m4_dnl unexpected token in the state on top of the stack, naming at most
m4_dnl four expected tokens, from the tables yypact, yycheck, yytable and
m4_dnl the names yytname (or, with lookahead correction, from yy_lac).
[
/* The name of a symbol as a message shows it.  A string literal loses its
   double quotes when it holds nothing that would read ambiguously (an
   apostrophe, a comma, a backslash other than a doubled one).  Writes the
   name into YYOUT when it is not null; returns its length.  */
static size_t
yy_display_name (char *yyout, const char *yyname)
{
  size_t yylen = 0;
  if (yyname[0] == '"')
    {
      const char *yyq;
      int yyplain = 1;
      for (yyq = yyname + 1; yyplain && *yyq != '"'; yyq++)
        {
          if (*yyq == '\0' || *yyq == '\'' || *yyq == ',')
            yyplain = 0;
          else if (*yyq == '\\')
            {
              if (yyq[1] == '\\')
                yyq++;
              else
                yyplain = 0;
            }
        }
      if (yyplain && yyq[1] == '\0')
        {
          for (yyq = yyname + 1; *yyq != '"'; yyq++)
            {
              if (*yyq == '\\')
                yyq++;
              if (yyout)
                yyout[yylen] = *yyq;
              yylen++;
            }
          if (yyout)
            yyout[yylen] = '\0';
          return yylen;
        }
    }
  yylen = strlen (yyname);
  if (yyout)
    memcpy (yyout, yyname, yylen + 1);
  return yylen;
}

/* The message about the unexpected token YYTOKEN in the state on top of
   YYSSP, naming the expected tokens when there are at most four.  It is
   built in *YYMSG, which is enlarged when *YYMSG_ALLOC bytes do not
   suffice (YYMSGBUF is the caller's initial buffer).  Returns 0, or 2 when
   memory is short.  */
static int
yy_syntax_error (char **yymsg, size_t *yymsg_alloc, char *yymsgbuf,
                 yy_state_t *yyssp]g4_lac_if([[, yy_state_t *yyss, yy_state_t **yyes,
                 size_t *yyes_capacity]])[, int yytoken)
{
  enum { YYARGS_MAX = 5 };
  const char *yyarg[YYARGS_MAX];
  int yycount = 0;
  const char *yyformat = YY_NULLPTR;
  size_t yysize;
  const char *yyf;
  char *yyp;
  int yyi;
  if (yytoken != YYEMPTY)
    {
      yyarg[yycount++] = yytname[yytoken];
]g4_lac_if([[      {
        int yyx;
        for (yyx = 0; yyx < YYNTOKENS; ++yyx)
          if (yyx != YYTERROR && yyx != YYUNDEFTOK)
            {
              int yyok = yy_lac (yyss, yyssp, yyes, yyes_capacity, yyx);
              if (yyok == 2)
                return 2;
              if (yyok)
                {
                  if (yycount == YYARGS_MAX)
                    {
                      yycount = 1;
                      break;
                    }
                  yyarg[yycount++] = yytname[yyx];
                }
            }
      }
]], [[      {
        int yyn = yypact[*yyssp];
        if (!yypact_value_is_default (yyn))
          {
            /* Tokens below -YYN would index before the table; those past
               YYLAST - YYN would index beyond it.  */
            int yyxbegin = yyn < 0 ? -yyn : 0;
            int yyxend = YYLAST - yyn + 1 < YYNTOKENS ? YYLAST - yyn + 1 : YYNTOKENS;
            int yyx;
            for (yyx = yyxbegin; yyx < yyxend; ++yyx)
              if (yycheck[yyx + yyn] == yyx && yyx != YYTERROR
                  && !yytable_value_is_error (yytable[yyx + yyn]))
                {
                  if (yycount == YYARGS_MAX)
                    {
                      yycount = 1;
                      break;
                    }
                  yyarg[yycount++] = yytname[yyx];
                }
          }
      }
]])[    }
  switch (yycount)
    {
    case 0: yyformat = YY_("]g4_text_syntax_error(0)["); break;
    case 1: yyformat = YY_("]g4_text_syntax_error(1)["); break;
    case 2: yyformat = YY_("]g4_text_syntax_error(2)["); break;
    case 3: yyformat = YY_("]g4_text_syntax_error(3)["); break;
    case 4: yyformat = YY_("]g4_text_syntax_error(4)["); break;
    default: yyformat = YY_("]g4_text_syntax_error(5)["); break;
    }
  yysize = strlen (yyformat) + 1;
  for (yyi = 0; yyi < yycount; yyi++)
    yysize += yy_display_name (YY_NULLPTR, yyarg[yyi]);
  if (*yymsg_alloc < yysize)
    {
      if (*yymsg != yymsgbuf)
        YYFREE (*yymsg);
      *yymsg = (char *) YYMALLOC (yysize);
      if (!*yymsg)
        {
          *yymsg = yymsgbuf;
          *yymsg_alloc = 0;
          return 2;
        }
      *yymsg_alloc = yysize;
    }
  yyp = *yymsg;
  yyi = 0;
  for (yyf = yyformat; *yyf; )
    if (yyf[0] == '%' && yyf[1] == 's' && yyi < yycount)
      {
        yyp += yy_display_name (yyp, yyarg[yyi++]);
        yyf += 2;
      }
    else
      *yyp++ = *yyf++;
  *yyp = '\0';
  return 0;
}
]m4_dnl
