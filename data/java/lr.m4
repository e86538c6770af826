m4_dnl java/lr.m4 - the deterministic LR parser in Java: one class, driven
m4_dnl by the packed tables the program hands over as muscles, that reads
m4_dnl its tokens through the Lexer interface.  It writes the parser file.

m4_dnl ------------------------------------------------------------------
m4_dnl Macros of translated actions.  The stacks are the parser's arrays
m4_dnl yyss, yyvs and yyls, of which yysp is the top; the reduction's value
m4_dnl and location are the fields yyval and yyloc.

m4_define([g4_lhs_value], [yyval])
m4_define([g4_rhs_value], [g4_java_cast($3, [yyvs]g4_java_slot_([$1], [$2]))])
m4_define([g4_lhs_location], [yyloc])
m4_define([g4_rhs_location], [[yyls]g4_java_slot_([$1], [$2])])
m4_define([g4_java_slot_],
[m4_if(m4_eval([$1 - $2]), [0], [@{yysp@}], [@{yysp - m4_eval([$1 - $2])@}])])

m4_dnl In %printer code $$ and @$ are the printed value, cast to the
m4_dnl symbol's type, and its location; in %initial-action they are the
m4_dnl first lookahead's.
m4_define([g4_dollar_dollar],
[g4_java_cast(m4_if([$1], [], [g4_symbol(g4_java_symbol_, [type])], [$1]), [yyvalue])])
m4_define([g4_at_dollar], [yylocation])
m4_define([g4_java_symbol_], [0])

m4_define([g4_null], [null])

m4_dnl ------------------------------------------------------------------
m4_dnl The actions.  A class file allows 64 KB of code per method, so the
m4_dnl cases of the switch over rules are cut into methods of at most 200
m4_dnl cases and 20000 characters of action text; yyaction calls the method
m4_dnl that holds the rule.  The program separates the cases of g4_actions
m4_dnl with blank lines; they are expanded in a diversion that drops them,
m4_dnl each case writing itself into diversion 1, a full method moving to
m4_dnl diversion 2.

m4_define([g4_java_actions_],
[m4_define([g4_java_methods_], [0])m4_define([g4_java_dispatch_], [])m4_dnl
g4_java_method_begin_[]m4_divert_push(-1)g4_actions[]m4_divert_pop()m4_dnl
m4_if(g4_java_methods_, [0],
[g4_java_action_head_[]m4_if(g4_java_cases_, [0], [],
[[    switch (yyn)
      {
]m4_undivert(1)[      default:
        break;
      }
]])[    return YYGOTO;
  }
]],
[g4_java_method_end_([last])m4_define([g4_java_unchecked_], [0])m4_dnl
g4_java_action_head_[]m4_defn([g4_java_dispatch_])[    return yyaction_]g4_java_methods_[ (yyn);
  }
]m4_undivert(2)])])

m4_dnl The start of yyaction, whose own casts are those of $$ = $1, and of
m4_dnl the actions it holds when they fit in it.
m4_define([g4_java_action_head_],
[g4_java_generic_if(g4_java_value_type, [m4_define([g4_java_unchecked_], [1])])[
  /* Run the action of the rule YYN - 1 on the YYLEN symbols on top of the
     stacks.  The result is where the parse goes on: YYGOTO, or what the
     action returned: YYACCEPT, YYABORT or YYERROR.  $$ is yyval]g4_loc_([[, @@$ yyloc]])[.]m4_if(m4_index(m4_defn([g4_actions]), [case(]), [-1], [],
[[
     Each action sits under a test of YYN that always holds, so that the
     break after an action that returns stays reachable.]])[  */
]g4_java_unchecked_annotation[  private int yyaction (int yyn, int yylen)]g4_java_action_throws[
  {
    /* $$ = $][1 unless the action says otherwise.  */
    yyval = 0 < yylen ? ]g4_java_cast([], [yyvs@{yysp + 1 - yylen@}])[ : ]g4_java_value_none[;
]g4_locations_if([[    yyloc = (0 < yylen
             ? new ]g4_java_location_type[ (yyls@{yysp + 1 - yylen@}.begin, yyls@{yysp@}.end)
             : new ]g4_java_location_type[ (yyls@{yysp@}.end));
]])g4_trace_if([[    yy_reduce_print (yyn);
]])])

m4_dnl A method of cases starts with no unchecked cast; g4_java_method_end_
m4_dnl writes the one whose cases are in diversion 1 and, unless it is the
m4_dnl last, the line of yyaction that calls it.
m4_define([g4_java_method_begin_],
[m4_define([g4_java_cases_], [0])m4_define([g4_java_text_], [0])m4_dnl
m4_define([g4_java_unchecked_], [0])])
m4_define([g4_java_method_end_],
[m4_define([g4_java_methods_], m4_incr(g4_java_methods_))m4_dnl
m4_if([$1], [last], [], [m4_append([g4_java_dispatch_],
[    if (yyn <= ]g4_java_last_case_[)
      return yyaction_]g4_java_methods_[ (yyn);
])])m4_dnl
m4_divert_push(2)[
  /* The actions of the rules up to ]m4_eval(g4_java_last_case_ - 1)[.  */
]g4_java_unchecked_annotation[  private int yyaction_]g4_java_methods_[ (int yyn)]g4_java_action_throws[
  {
    switch (yyn)
      {
]m4_undivert(1)[      default:
        break;
      }
    return YYGOTO;
  }
]m4_divert_pop()g4_java_method_begin_[]])

m4_dnl A case: the action sits under "if (yyn == N)" so that the "break"
m4_dnl after it stays reachable when the action ends with a return.  The
m4_dnl program writes each action on the line after its sync line, indented
m4_dnl by four; the sync line of a case ends with "@" and a newline, which
m4_dnl joins the two lines, and the blanks before the "@" indent the action.
m4_define([g4_case],
[m4_if(m4_eval(g4_java_cases_ > 0
               && (g4_java_cases_ >= 200 || g4_java_text_ + m4_len([$2]) > 20000)), [1],
       [g4_java_method_end_[]])m4_dnl
m4_define([g4_java_cases_], m4_incr(g4_java_cases_))m4_dnl
m4_define([g4_java_text_], m4_eval(g4_java_text_ + m4_len([$2])))m4_dnl
m4_define([g4_java_last_case_], [$1])m4_dnl
m4_divert_push(1)m4_pushdef([g4_syncline], [g4_java_case_syncline_($][@)])m4_dnl
[      case $1:]$2[
        break;

]m4_popdef([g4_syncline])m4_divert_pop()])
m4_define([g4_predicate_case], [g4_case($@)])
m4_define([g4_java_case_syncline_],
[m4_if(g4_synclines_flag, [1], [[ // ]$2[:]$1])[
        if (yyn == ]g4_java_last_case_[)
      @]])

m4_dnl ------------------------------------------------------------------
m4_dnl The trace.

m4_dnl The cases of %printer code, in diversion 3; g4_java_printers_ says
m4_dnl whether there is one.
m4_define([g4_java_printer_cases_],
[m4_define([g4_java_printers_], [0])m4_define([g4_java_unchecked_], [0])m4_divert_push(3)m4_dnl
g4_symbol_loop([g4_java_printer_case_], 0, g4_symbols_number)m4_divert_pop()])
m4_define([g4_java_printer_case_],
[g4_symbol_if([$1], [has_printer],
[m4_define([g4_java_printers_], [1])m4_define([g4_java_symbol_], [$1])m4_dnl
[      case $1:]g4_java_code_syncline_([$1], [printer])[
        if (yytype == $1)
          ]g4_symbol([$1], [printer])[
        break;

]])])
m4_dnl g4_java_code_syncline_(SYMBOL, KIND): the place of a symbol's code
m4_dnl of KIND, printer or destructor, as a comment.
m4_define([g4_java_code_syncline_],
[m4_if(g4_synclines_flag, [1],
       [[ // "]g4_java_string(m4_defn([g4_symbol($1, $2_file)]))[":]g4_symbol([$1], [$2_line])])])

m4_define([g4_java_trace_],
[g4_java_printer_cases_[
  /* Where the trace goes, and whether it is on: a level above 0.  */
  private java.io.PrintStream yydebug_stream = System.err;
  private int yydebug = 0;

  /** The stream the trace goes to, System.err unless set.  */
  public final java.io.PrintStream getDebugStream ()
  {
    return yydebug_stream;
  }

  /** Send the trace to S.  */
  public final void setDebugStream (java.io.PrintStream s)
  {
    yydebug_stream = s;
  }

  /** The level of the trace; the parser traces its work above 0.  */
  public final int getDebugLevel ()
  {
    return yydebug;
  }

  /** Set the level of the trace; 0 turns it off.  */
  public final void setDebugLevel (int level)
  {
    yydebug = level;
  }

  /* A line of the trace.  */
  private void yycdebug (String yymsg)
  {
    if (0 < yydebug)
      yydebug_stream.println (yymsg);
  }
]m4_if(g4_java_printers_, [1], [[
  /* The value of a symbol, through its %printer.  */
]g4_java_unchecked_annotation[  private void yy_symbol_value_print (java.io.PrintStream yyo, int yytype,
                                      Object yyvalue]g4_locations_if([[, ]g4_java_location_type[ yylocation]])[)
  {
    switch (yytype)
      {
]m4_undivert(3)[      default:
        break;
      }
  }
]])[
  /* YYPREFIX, then a symbol: its kind, its name, its location and its
     value.  */
  private void yy_symbol_print (String yyprefix, int yytype,
                                Object yyvalue]g4_locations_if([[, ]g4_java_location_type[ yylocation]])[)
  {
    if (0 < yydebug)
      {
        yydebug_stream.print (yyprefix + (yytype < YYNTOKENS ? "]g4_text_token_kind[" : "]g4_text_nterm_kind[")
                              + " " + yytname@{yytype@} + " (");
]g4_locations_if([[        yydebug_stream.print (yylocation + ": ");
]])m4_if(g4_java_printers_, [1], [[        yy_symbol_value_print (yydebug_stream, yytype, yyvalue]g4_locations_if([[, yylocation]])[);
]])[        yydebug_stream.println (")");
      }
  }

  /* The states of the stack, from its bottom to its top.  */
  private void yy_stack_print ()
  {
    if (0 < yydebug)
      {
        yydebug_stream.print ("]g4_text_stack_now[");
        for (int yyi = 0; yyi <= yysp; yyi++)
          yydebug_stream.print (" " + yyss@{yyi@});
        yydebug_stream.println ();
      }
  }

  /* The rule about to be reduced, with the symbols it pops.  */
  private void yy_reduce_print (int yyrule)
  {
    if (0 < yydebug)
      {
        int yynrhs = yyr2@{yyrule@};
        yycdebug ("]g4_text_reducing([" + (yyrule - 1) + "], [" + yyrline@{yyrule@} + "])[");
        for (int yyi = 0; yyi < yynrhs; yyi++)
          {
            int yyk = yysp + yyi + 1 - yynrhs;
            yy_symbol_print ("]g4_text_reduce_rhs([" + (yyi + 1) + "])[", yystos@{yyss@{yyk@}@}, yyvs@{yyk@}]g4_locations_if([[, yyls@{yyk@}]])[);
          }
      }
  }
]])

m4_dnl g4_java_symbol_print_(TITLE, SYMBOL, VALUE, LOCATION): the trace of
m4_dnl a symbol, a line of parse.
m4_define([g4_java_symbol_print_],
[[yy_symbol_print ("]$1[ ", ]$2[, ]$3[]g4_locations_if([[, ]$4])[);]])

m4_dnl ------------------------------------------------------------------
m4_dnl Lookahead correction.  Before the parser acts on a lookahead through
m4_dnl default reductions it simulates them on a scratch stack; the
m4_dnl lookahead is an error at once when no shift follows, so the error is
m4_dnl found in the state where the lookahead arrived.

m4_define([g4_java_lac_],
[[
  /* Whether the token YYTOKEN can be shifted after the reductions it
     causes, without changing the stacks: 1 yes, 0 no, 2 when the scratch
     stack would need more than YYMAXDEPTH entries.  Only the part of the
     state stack the reductions pop is read; the states they push go to
     the scratch stack yyes.  */
  private int yylac (int yytoken)
  {
    /* YYESN states pushed by the simulated reductions sit on the scratch
       stack over the real stack, of which YYRSP is the top still in force.  */
    int yyesn = 0;
    int yyrsp = yysp;
    for (;;)
      {
        int yystate = 0 < yyesn ? yyes@{yyesn - 1@} : yyss@{yyrsp@};
        int yyrule;
        int yyn = yypact@{yystate@};
        if (yyn == YYPACT_NINF
            || (yyn += yytoken) < 0 || YYLAST < yyn || yycheck@{yyn@} != yytoken)
          {
            yyrule = yydefact@{yystate@};
            if (yyrule == 0)
              return 0;
          }
        else
          {
            yyrule = yytable@{yyn@};
            if (yyrule == YYTABLE_NINF)
              return 0;
            if (0 < yyrule)
              return 1;
            yyrule = -yyrule;
          }
        int yylen = yyr2@{yyrule@};
        while (0 < yylen && 0 < yyesn)
          {
            yyesn--;
            yylen--;
          }
        if (yyrsp < yylen)
          return 0;
        yyrsp -= yylen;
        int yytop = 0 < yyesn ? yyes@{yyesn - 1@} : yyss@{yyrsp@};
        int yylhs = yyr1@{yyrule@} - YYNTOKENS;
        int yyi = yypgoto@{yylhs@} + yytop;
        if (yyesn == yyes.length)
          {
            int yynew = 0 < yyes.length ? 2 * yyes.length : 20;
            if (YYMAXDEPTH < yynew)
              return 2;
            yyes = java.util.Arrays.copyOf (yyes, yynew);
          }
        yyes@{yyesn++@} = (0 <= yyi && yyi <= YYLAST && yycheck@{yyi@} == yytop
                           ? yytable@{yyi@} : yydefgoto@{yylhs@});
      }
  }

  /* YYLABEL when the lookahead YYTOKEN can be shifted after the reductions
     it causes, else where the parse goes instead.  */
  private int yylac_check (int yytoken, int yylabel)
  {
    int yylac = yylac (yytoken);
]g4_trace_if([[    String yyverdict = (yylac == 1 ? "]g4_text_lac_shift["
                        : yylac == 0 ? "]g4_text_lac_error["
                        : "]g4_text_lac_exhausted[");
    yycdebug ("]g4_text_lac([" + yytname@{yytoken@} + "], [" + yyverdict])[);
]])[    return yylac == 1 ? yylabel : yylac == 0 ? YYERRLAB : YYEXHAUSTED;
  }
]])

m4_dnl ------------------------------------------------------------------
m4_dnl Detailed syntax error messages.

m4_define([g4_java_syntax_error_],
[[
  /* The message about the unexpected token YYTOKEN in the state YYSTATE,
     naming the expected tokens when there are at most four]g4_lac_if([[; null
     when lookahead correction exhausts the stack]])[.  */
  private String yysyntax_error (int yystate, int yytoken)
  {
    String@{@} yyarg = new String@{yyformats.length - 1@};
    int yycount = 0;
    if (yytoken != YYEMPTY)
      {
        yyarg@{yycount++@} = yytname@{yytoken@};
]g4_lac_if([[        for (int yyx = 0; yyx < YYNTOKENS; ++yyx)
          if (yyx != YYTERROR && yyx != YYUNDEFTOK)
            {
              int yyok = yylac (yyx);
              if (yyok == 2)
                return null;
              if (yyok == 1)
                {
                  if (yycount == yyarg.length)
                    {
                      yycount = 1;
                      break;
                    }
                  yyarg@{yycount++@} = yytname@{yyx@};
                }
            }
]], [[        int yyn = yypact@{yystate@};
        if (yyn != YYPACT_NINF)
          {
            /* Tokens below -YYN would index before the table; those past
               YYLAST - YYN would index beyond it.  */
            int yyxbegin = yyn < 0 ? -yyn : 0;
            int yyxend = Math.min (YYLAST - yyn + 1, YYNTOKENS);
            for (int yyx = yyxbegin; yyx < yyxend; ++yyx)
              if (yycheck@{yyx + yyn@} == yyx && yyx != YYTERROR
                  && yytable@{yyx + yyn@} != YYTABLE_NINF)
                {
                  if (yycount == yyarg.length)
                    {
                      yycount = 1;
                      break;
                    }
                  yyarg@{yycount++@} = yytname@{yyx@};
                }
          }
]])[      }
    String yyformat = yyformats@{yycount@};
    StringBuilder yyres = new StringBuilder ();
    int yyi = 0;
    for (int yyf = 0; yyf < yyformat.length (); yyf++)
      if (yyformat.startsWith ("%s", yyf) && yyi < yycount)
        {
          yyres.append (yydisplay_name (yyarg@{yyi++@}));
          yyf++;
        }
      else
        yyres.append (yyformat.charAt (yyf));
    return yyres.toString ();
  }

  /* The messages of a syntax error by the number of tokens they name: the
     unexpected one, then those expected.  */
  private static final String@{@} yyformats =
  {
    "]g4_text_syntax_error(0)[",
    "]g4_text_syntax_error(1)[",
    "]g4_text_syntax_error(2)[",
    "]g4_text_syntax_error(3)[",
    "]g4_text_syntax_error(4)[",
    "]g4_text_syntax_error(5)["
  };

  /* The name of a symbol as a message shows it.  A string literal loses
     its double quotes when it holds nothing that would read ambiguously
     (an apostrophe, a comma, a backslash other than a doubled one).  */
  private static String yydisplay_name (String yyname)
  {
    if (yyname.startsWith ("\""))
      {
        StringBuilder yyres = new StringBuilder ();
        for (int yyi = 1; yyi < yyname.length (); yyi++)
          {
            char yyc = yyname.charAt (yyi);
            if (yyc == '"')
              return yyi == yyname.length () - 1 ? yyres.toString () : yyname;
            if (yyc == '\'' || yyc == ',')
              return yyname;
            if (yyc == '\\')
              {
                if (yyi + 1 == yyname.length () || yyname.charAt (yyi + 1) != '\\')
                  return yyname;
                yyi++;
              }
            yyres.append (yyc);
          }
      }
    return yyname;
  }
]])

m4_dnl ------------------------------------------------------------------
m4_dnl The parser file.

m4_define([g4_loc_], [g4_locations_if([$1])])
m4_dnl g4_java_error_args_: the location a syntax error is reported at.
m4_define([g4_java_error_loc_], [g4_loc_([[yylloc, ]])])

g4_java_destructor_check[]m4_dnl
m4_divert_push(0)m4_dnl
@output(g4_parser_file_name@)m4_dnl
[/* An LR parser generated by gorsk ]g4_version[ from ]g4_file_name[.  */
]m4_ifdef([g4_percent_code(top)], [g4_percent_code_get([top])])m4_dnl
m4_if(g4_java_package, [], [], [[
package ]g4_java_package[;
]])m4_dnl
g4_percent_code_ifdef([imports], [[
]g4_percent_code_get([imports])])m4_dnl
m4_ifdef([g4_pre_prologue], [[
]g4_user_code(g4_pre_prologue)])m4_dnl
m4_ifdef([g4_post_prologue], [[
]g4_user_code(g4_post_prologue)])[
/**
 * The parser of ]g4_file_name[.
 */
]g4_percent_define_ifdef([api.parser.annotations],
  [g4_percent_define_get([api.parser.annotations])[
]])m4_dnl
g4_java_modifiers[class ]g4_java_class[]m4_dnl
g4_percent_define_ifdef([api.parser.extends], [[ extends ]g4_percent_define_get([api.parser.extends])])m4_dnl
g4_percent_define_ifdef([api.parser.implements], [[ implements ]g4_percent_define_get([api.parser.implements])])[
{]g4_java_lexer_interface[]m4_dnl
g4_locations_if([g4_percent_define_ifdef([api.location.type], [], [g4_java_location_class])])[
  /* The lexer the parser reads from.  */
  private final Lexer yylexer;
]g4_map_params([parse_param], [g4_java_param_field_])[
  /** A parser ]g4_java_lexer_if([[reading from a YYLexer built with the %lex-param values]], [[that reads its tokens from YYLEXER]])[.  */
  public ]g4_java_class[ (]g4_java_constructor_params[)]g4_java_init_throws[
  {
    this.yylexer = ]g4_java_lexer_if([[new YYLexer (]g4_lex_param_names[)]], [[yylexer]])[;
]g4_map_params([parse_param], [g4_java_param_set_])m4_dnl
g4_percent_code_ifdef([init], [g4_percent_code_get([init])])[  }
]g4_percent_code_ifdef([], [[
]g4_percent_code_get()])[
  /* The state, value]g4_loc_([[ and location]])[ stacks, and the index of their top.  */
  private int@{@} yyss;
  private Object@{@} yyvs;
]g4_loc_([[  private ]g4_java_location_type[@{@} yyls;
]])[  private int yysp;
]g4_lac_if([[  /* The scratch stack of lookahead correction.  */
  private int@{@} yyes;
]])[  /* The value]g4_loc_([[ and location]])[ of the reduction: $$]g4_loc_([[ and @@$]])[ in actions.  */
  private ]g4_java_value_type[ yyval;
]g4_loc_([[  private ]g4_java_location_type[ yyloc;
  /* The location of the lookahead.  */
  private ]g4_java_location_type[ yylloc;
]])[  /* Tokens to shift before error messages are given again.  */
  private int yyerrstatus;
  /* The number of syntax errors of the last parse.  */
  private int yynerrs;

  /** Whether the parser is recovering from a syntax error.  */
  public final boolean recovering ()
  {
    return yyerrstatus != 0;
  }

  /** Leave error recovery at once: report the next syntax error, even
      if fewer than three tokens were shifted since the last one.  */
  public final void yyerrok ()
  {
    yyerrstatus = 0;
  }

  /** The number of syntax errors the last parse reported.  */
  public final int getNumberOfErrors ()
  {
    return yynerrs;
  }

  /** Report the error message MSG]g4_loc_([[ at the lookahead's location]])[.  */
  public final void yyerror (String msg)
  {
    yylexer.yyerror (]g4_java_error_loc_[msg);
  }
]g4_loc_([[
  /** Report the error message MSG at LOC.  */
  public final void yyerror (]g4_java_location_type[ loc, String msg)
  {
    yylexer.yyerror (loc, msg);
  }
]])g4_trace_if([g4_java_trace_])[
  /* The stacks start with room for YYINITDEPTH entries and grow up to
     YYMAXDEPTH entries.  */
  private static final int YYINITDEPTH = 200;
  private static final int YYMAXDEPTH = 10000;

  private static final int YYFINAL = ]g4_final_state_number[;
  private static final int YYLAST = ]g4_last[;
  private static final int YYNTOKENS = ]g4_tokens_number[;
  private static final int YYUNDEFTOK = ]g4_undef_token_number[;
  private static final int YYMAXUTOK = ]g4_user_token_number_max[;
  private static final int YYTERROR = 1;
  private static final int YYEMPTY = -2;
  private static final int YYPACT_NINF = ]g4_pact_ninf[;
  private static final int YYTABLE_NINF = ]g4_table_ninf[;

  /* Where the parse goes next.  The first three are also what an action
     may return.  */
  private static final int YYACCEPT = 0;
  private static final int YYABORT = 1;
  private static final int YYERROR = 2;
  private static final int YYNEWSTATE = 3;
  private static final int YYDEFAULT = 4;
  private static final int YYREDUCE = 5;
  private static final int YYGOTO = 6;
  private static final int YYERRLAB = 7;
  private static final int YYERRLAB1 = 8;
  private static final int YYEXHAUSTED = 9;
  private static final int YYRETURN = 10;

  /**
   * Parse the input read from the lexer.
   * @@return whether the input was accepted.
   */
  public boolean parse ()]g4_java_parse_throws[
  {
    /* The lookahead: its token number, its symbol number and its value.  */
    int yychar = YYEMPTY;
    int yytoken = 0;
    ]g4_java_value_type[ yylval = ]g4_java_value_none[;
    int yystate = 0;
    int yyn = 0;
    /* Symbols the current reduction pops.  */
    int yylen = 0;
]g4_loc_([[    /* Where the error being recovered from begins.  */
    ]g4_java_location_type[ yyerrloc = null;
]])[    boolean yyresult = false;
    int yylabel = YYNEWSTATE;

]g4_trace_if([[    yycdebug ("]g4_text_starting_parse[");
]])[    yyss = new int@{YYINITDEPTH@};
]g4_lac_if([[    yyes = new int@{0@};
]])[    yyvs = new Object@{YYINITDEPTH@};
]g4_loc_([[    yyls = new ]g4_java_location_type[@{YYINITDEPTH@};
]])[    yysp = 0;
    yyerrstatus = 0;
    yynerrs = 0;
]g4_loc_([[    yylloc = new ]g4_java_location_type[ (yylexer.getStartPos (), yylexer.getEndPos ());
]])m4_ifdef([g4_initial_action],
[m4_pushdef([g4_dollar_dollar], [yylval])m4_pushdef([g4_at_dollar], [yylloc])[
    /* User initialization.  */
]g4_user_code(g4_initial_action)m4_popdef([g4_dollar_dollar])m4_popdef([g4_at_dollar])])g4_loc_([[    yyls@{0@} = yylloc;
]])[
    for (;;)
      switch (yylabel)
        {
        /* Put the state yystate on top of the stack, then decide on the
           action, reading a lookahead token when one is needed.  */
        case YYNEWSTATE:
]g4_trace_if([[          yycdebug ("]g4_text_entering_state([" + yystate])[);
]])[          yyss@{yysp@} = yystate;
          if (yyss.length - 1 <= yysp)
            {
              /* The stacks are full: make them twice as large, up to
                 YYMAXDEPTH.  */
              if (YYMAXDEPTH <= yyss.length)
                {
                  yylabel = YYEXHAUSTED;
                  break;
                }
              int yysize = Math.min (2 * yyss.length, YYMAXDEPTH);
              yyss = java.util.Arrays.copyOf (yyss, yysize);
              yyvs = java.util.Arrays.copyOf (yyvs, yysize);
]g4_loc_([[              yyls = java.util.Arrays.copyOf (yyls, yysize);
]])g4_trace_if([[              yycdebug ("]g4_text_stack_size([" + yysize])[);
]])[            }
          if (yystate == YYFINAL)
            {
              yylabel = YYACCEPT;
              break;
            }
          yyn = yypact@{yystate@};
          if (yyn == YYPACT_NINF)
            {
              yylabel = YYDEFAULT;
              break;
            }
          if (yychar == YYEMPTY)
            {
]g4_trace_if([[              yycdebug ("]g4_text_reading_token[");
]])[              yychar = yylexer.yylex ();
              yylval = yylexer.getLVal ();
]g4_loc_([[              yylloc = new ]g4_java_location_type[ (yylexer.getStartPos (), yylexer.getEndPos ());
]])[            }
          if (yychar <= Lexer.EOF)
            {
              yychar = yytoken = Lexer.EOF;
]g4_trace_if([[              yycdebug ("]g4_text_end_of_input[");
]])[            }
          else
            {
              yytoken = yytranslate_token (yychar);
]g4_trace_if([[              ]g4_java_symbol_print_(g4_text_next_token, [yytoken], [yylval], [yylloc])[
]])[            }
          yyn += yytoken;
          if (yyn < 0 || YYLAST < yyn || yycheck@{yyn@} != yytoken)
            {
]g4_lac_if([[              /* A default reduction is only taken when the lookahead can
                 be shifted after it.  */
              yylabel = yylac_check (yytoken, YYDEFAULT);
]], [[              yylabel = YYDEFAULT;
]])[              break;
            }
          yyn = yytable@{yyn@};
          if (yyn <= 0)
            {
]g4_lac_if([[              if (yyn == YYTABLE_NINF)
                yylabel = YYERRLAB;
              else
                yylabel = yylac_check (yytoken, YYREDUCE);
]], [[              yylabel = yyn == YYTABLE_NINF ? YYERRLAB : YYREDUCE;
]])[              yyn = -yyn;
              break;
            }
          /* Shift the lookahead.  */
          if (yyerrstatus > 0)
            yyerrstatus--;
]g4_trace_if([[          ]g4_java_symbol_print_(g4_text_shifting, [yytoken], [yylval], [yylloc])[
]])[          yystate = yyn;
          yysp++;
          yyvs@{yysp@} = yylval;
]g4_loc_([[          yyls@{yysp@} = yylloc;
]])[          yychar = YYEMPTY;
          break;

        /* The default action of the state.  */
        case YYDEFAULT:
          yyn = yydefact@{yystate@};
          yylabel = yyn == 0 ? YYERRLAB : YYREDUCE;
          break;

        /* Reduce by the rule yyn - 1.  */
        case YYREDUCE:
          yylen = yyr2@{yyn@};
          yylabel = yyaction (yyn, yylen);
          break;

        /* The rule's action is done: pop its right-hand side and go to the
           state of its left-hand side.  */
        case YYGOTO:
]g4_trace_if([[          ]g4_java_symbol_print_(g4_text_reduce_result, [yyr1@{yyn@}], [yyval], [yyloc])[
]])[          yysp -= yylen;
          yylen = 0;
]g4_trace_if([[          yy_stack_print ();
]])[          {
            int yylhs = yyr1@{yyn@} - YYNTOKENS;
            int yyi = yypgoto@{yylhs@} + yyss@{yysp@};
            yystate = (0 <= yyi && yyi <= YYLAST && yycheck@{yyi@} == yyss@{yysp@}
                       ? yytable@{yyi@} : yydefgoto@{yylhs@});
          }
          yysp++;
          yyvs@{yysp@} = yyval;
]g4_loc_([[          yyls@{yysp@} = yyloc;
]])[          yylabel = YYNEWSTATE;
          break;

        /* A syntax error.  */
        case YYERRLAB:
          yytoken = yychar == YYEMPTY ? YYEMPTY : yytranslate_token (yychar);
          if (yyerrstatus == 0)
            {
              ++yynerrs;
]g4_verbose_if([g4_lac_if([[              String yymsg = yysyntax_error (yystate, yytoken);
              if (yymsg == null)
                {
                  yylabel = YYEXHAUSTED;
                  break;
                }
              yyerror (]g4_java_error_loc_[yymsg);
]], [[              yyerror (]g4_java_error_loc_[yysyntax_error (yystate, yytoken));
]])], [[              yyerror (]g4_java_error_loc_["]g4_text_syntax_error(0)[");
]])[            }
]g4_loc_([[          yyerrloc = yylloc;
]])[          if (yyerrstatus == 3)
            {
              /* The lookahead that followed an error could not be shifted
                 either: discard it, or give up at the end of the input.  */
              if (yychar == Lexer.EOF)
                {
                  yylabel = YYABORT;
                  break;
                }
]g4_trace_if([[              if (yychar != YYEMPTY)
                ]g4_java_symbol_print_(g4_text_error_discarding, [yytoken], [yylval], [yylloc])[
]])[              yychar = YYEMPTY;
            }
          yylabel = YYERRLAB1;
          break;

        /* YYERROR from an action: pop the rule's right-hand side.  */
        case YYERROR:
]g4_loc_([[          yyerrloc = 0 < yylen ? yyls@{yysp + 1 - yylen@} : yyloc;
]])[          yysp -= yylen;
          yylen = 0;
]g4_trace_if([[          yy_stack_print ();
]])[          yystate = yyss@{yysp@};
          yylabel = YYERRLAB1;
          break;

        /* Pop states until one shifts the error token, then shift it.  */
        case YYERRLAB1:
          yyerrstatus = 3;
          yyn = yyerror_shift (yystate);
          while (yyn == 0 && 0 < yysp)
            {
]g4_loc_([[              yyerrloc = yyls@{yysp@};
]])g4_trace_if([[              ]g4_java_symbol_print_(g4_text_error_popping, [yystos@{yystate@}], [yyvs@{yysp@}], [yyls@{yysp@}])[
]])[              yysp--;
              yystate = yyss@{yysp@};
]g4_trace_if([[              yy_stack_print ();
]])[              yyn = yyerror_shift (yystate);
            }
          if (yyn == 0)
            {
              yylabel = YYABORT;
              break;
            }
          yysp++;
          yyvs@{yysp@} = yylval;
]g4_loc_([[          yyls@{yysp@} = new ]g4_java_location_type[ (yyerrloc.begin, yylloc.end);
]])g4_trace_if([[          ]g4_java_symbol_print_(g4_text_shifting, [yystos@{yyn@}], [yylval], [yyls@{yysp@}])[
]])[          yystate = yyn;
          yylabel = YYNEWSTATE;
          break;

        case YYACCEPT:
          yyresult = true;
          yylabel = YYRETURN;
          break;

        case YYABORT:
          yylabel = YYRETURN;
          break;

        case YYEXHAUSTED:
          yyerror (]g4_java_error_loc_["]g4_text_memory_exhausted[");
          yylabel = YYRETURN;
          break;

        default:
]g4_trace_if([[          if (yychar != YYEMPTY)
            ]g4_java_symbol_print_(g4_text_cleanup_lookahead, [yytranslate_token (yychar)], [yylval], [yylloc])[
          yysp -= yylen;
          yy_stack_print ();
          for (; 0 < yysp; yysp--)
            ]g4_java_symbol_print_(g4_text_cleanup_popping, [yystos@{yyss@{yysp@}@}], [yyvs@{yysp@}], [yyls@{yysp@}])[
]])[          return yyresult;
        }
  }
]g4_java_actions_[
  /* The state that shifts the error token from YYSTATE, 0 if none.  */
  private static int yyerror_shift (int yystate)
  {
    int yyn = yypact@{yystate@};
    if (yyn != YYPACT_NINF)
      {
        yyn += YYTERROR;
        if (0 <= yyn && yyn <= YYLAST && yycheck@{yyn@} == YYTERROR
            && 0 < yytable@{yyn@})
          return yytable@{yyn@};
      }
    return 0;
  }

  /* The symbol number of the token number YYCHAR.  */
  private static int yytranslate_token (int yychar)
  {
    if (0 <= yychar && yychar <= YYMAXUTOK)
      return yytranslate@{yychar@};
    return YYUNDEFTOK;
  }
]g4_lac_if([g4_java_lac_])[]g4_verbose_if([g4_java_syntax_error_])[]m4_dnl
g4_java_table([translate], [Symbol number of each token number.])[]m4_dnl
g4_java_table([pact], [Offset in yytable of each state's actions, or YYPACT_NINF.])[]m4_dnl
g4_java_table([defact], [Default reduction of each state as rule number + 1, 0 for an error.])[]m4_dnl
g4_java_table([pgoto], [Offset in yytable of each nonterminal's gotos.])[]m4_dnl
g4_java_table([defgoto], [Default goto of each nonterminal.])[]m4_dnl
g4_java_table([table], [Actions and gotos: positive to shift, negative to reduce.])[]m4_dnl
g4_java_table([check], [Owner of each slot of yytable.])[]m4_dnl
g4_java_table([stos], [Accessing symbol of each state.])[]m4_dnl
g4_java_table([r1], [Left-hand side of each rule.])[]m4_dnl
g4_java_table([r2], [Length of the right-hand side of each rule.])[]m4_dnl
g4_trace_if([g4_java_table([rline], [Source line of each rule.])])[]m4_dnl
m4_if(g4_trace_if([1])g4_verbose_if([1]), [], [], [g4_java_names])[]m4_dnl
g4_java_unpack[}
]m4_ifdef([g4_epilogue], [g4_user_code(g4_epilogue)])m4_dnl
m4_divert_pop()m4_dnl
g4_defines_if([m4_divert_push(0)m4_dnl
@output(g4_spec_defines_file@)m4_dnl
m4_divert_pop()])m4_dnl
g4_check_user_names_
