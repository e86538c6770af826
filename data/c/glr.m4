m4_dnl c/glr.m4 - the generalized LR parser in C.  It runs as the
m4_dnl deterministic parser does, on arrays, until the lookahead meets a
m4_dnl conflicted action; then the stack splits into a graph-structured
m4_dnl stack that follows every action at once, one token at a time, and the
m4_dnl parser goes back to the arrays when one stack is left.  It writes the
m4_dnl parser file and, with %defines, the same header as c/lr.m4.

m4_dnl ------------------------------------------------------------------
m4_dnl Macros of translated actions.  Every action runs in yyuser_action,
m4_dnl on the array stack or, for an action deferred while the stack was
m4_dnl split, on a copy of its right-hand side and left context; that copy
m4_dnl must reach g4_back_ symbols below the top, the deepest reference
m4_dnl below the top of the stack that any action makes.

m4_define([g4_back_], [0])
m4_define([g4_note_back_],
[m4_if(m4_eval([$1 > ]g4_back_), [1], [m4_define([g4_back_], [$1])])])
m4_define([g4_lhs_value], [(*yyvalp)m4_if([$1], [], [], [.$1])])
m4_define([g4_rhs_value],
[g4_note_back_(m4_eval([$1 - $2]))(yyvsp@{m4_eval([$2 - $1])@}[]m4_if([$3], [], [], [.$3]))])
m4_define([g4_lhs_location], [(*yylocp)])
m4_define([g4_rhs_location],
[g4_note_back_(m4_eval([$1 - $2]))(yylsp@{m4_eval([$2 - $1])@})])

m4_dnl A predicate %?{ EXPR }: when EXPR is false, the stack that tried the
m4_dnl reduction fails.  The sync line stays right before the expression.
m4_define([g4_predicate_case],
[g4_case([$1], [[    if (! (
]$2[))
      return yyfalse;]])])

m4_dnl ------------------------------------------------------------------
m4_dnl The parser file.

m4_dnl Whether some rule has %merge; the definition is compared unexpanded.
m4_define([g4_has_mergers_], m4_if(m4_defn([g4_mergers]), [[]], [0], [1]))

m4_divert_push(0)m4_dnl
@output(g4_parser_file_name@)m4_dnl
g4_c_file_begin([A GLR parser])[
]g4_int_table([dprec], [%dprec of each rule, 0 for none.])[
]g4_int_table([merger], [%merge function of each rule, 0 for none.])[
]g4_int_table([immediate], [Whether each rule is a predicate, run as soon as it is reduced.])[
]g4_int_table([conflict_list_heads], [Start in yyconflicting_rules of the further rules of each slot of yytable, 0 for none.])[
]g4_int_table([conflicting_rules], [Runs of further rules to reduce, as rule number + 1, each ended by 0.])[]m4_dnl
g4_c_file_support[
]g4_c_unlikely[
/* How an action, a resolution or a split parse ends.  */
enum
{
  yyok,
  yyaccepted,   /* YYACCEPT */
  yyaborted,    /* YYABORT */
  yyerrored,    /* YYERROR */
  yyfalse,      /* a predicate does not hold */
  yyambiguous,  /* two parses of one symbol that nothing chooses between */
  yyexhausted,  /* memory exhausted */
  yyfailed      /* every stack failed on the lookahead */
};

typedef struct yyparser yyparser;
typedef struct yycell yycell;
typedef struct yynode yynode;
typedef struct yyedge yyedge;
typedef struct yyderiv yyderiv;
typedef union yyblock yyblock;

/* Every allocation of the graph is rounded to this unit, so that any record
   may follow any other.  */
typedef union
{
  YYSTYPE yyv;
]g4_locations_if([[  YYLTYPE yyl;
]])[  void *yyp;
  long double yyd;
  long yyi;
} yyalign;

/* A block of the graph's memory; the records follow the header.  */
union yyblock
{
  yyblock *yynext;
  yyalign yyunit;
};

/* The value]g4_locations_if([[ and location]])[ of one symbol of the graph: a token, shared by every
   stack that shifted it, a symbol of the array stack the graph reached, or
   a nonterminal reduced while the stack was split.  */
struct yycell
{
  YYSTYPE yyval;
]g4_locations_if([[  YYLTYPE yyloc;
]])[  yycell *yynext;       /* every cell of the graph, newest first */
  int yysym;
  int yyslot;           /* the index in the array stack of its copy, or -1 */
  int yystatus;
};

/* What a cell holds.  A held value belongs to the cell; a used one was
   given to an action; a moved one went back to the array stack.  */
enum { YYCELL_PENDING, YYCELL_RESOLVING, YYCELL_HELD, YYCELL_USED, YYCELL_MOVED };

/* A state of some stack at one position of the input.  Two stacks that
   reach the same state after the same token share the node.  */
struct yynode
{
  yyedge *yyedges;      /* links down to the nodes below, newest first */
  yynode *yynext;       /* the next node of the same level */
  int yylevel;          /* tokens shifted since the split; -1 below it */
  int yyslot;           /* the index in the array stack, or -1 */
  int yydone;           /* reductions taken over the links older than this */
  int yysingle;         /* one path down to the array stack: 0 unknown, 1 yes, 2 no */
  int yychained;        /* a node of the array stack whose link is not made yet */
  size_t yydepth;       /* the entries of its stack, along the oldest links */
  yy_state_t yystate;
};

/* A symbol between two nodes.  Each way of reducing it is a derivation,
   run only when the split is resolved.  */
struct yyedge
{
  yynode *yyfrom;
  yynode *yyto;
  yyedge *yynext;       /* the next link of yyfrom */
  yyedge *yylater;      /* the next link a reduction made on this level */
  yycell *yyvalue;      /* its value */
  yyderiv *yyderivs;    /* first to last */
  int yyseq;            /* the order of reductions' links; 0 for the others */
};

/* One reduction that made a nonterminal; the links of its right-hand side,
   first to last, follow it.  */
struct yyderiv
{
  yyderiv *yynext;
  int yyrule;
  int yygroup;          /* chosen when the split is resolved */
};

/* The left context of a derivation being resolved: the right-hand side of
   the derivation it is part of, up to it, then that one's left context; at
   the bottom, the array stack up to yyslot.  */
typedef struct yyframe yyframe;
struct yyframe
{
  const yyframe *yyup;
  yyedge **yykids;
  int yycount;
  int yyslot;
};

#define YYMAXRHS ]g4_r2_max[
]m4_divert_push(1)g4_pure_if([[
/* A pure parser keeps the lookahead and the number of errors in its
   state; the parser and the actions name them as the globals of an impure
   one.  */
#define yychar (yyp->yychar)
#define yylval (yyp->yylval)
]g4_locations_if([[#define yylloc (yyp->yylloc)
]])[#define yynerrs (yyp->yynerrs)
]])[
#define yyerrok (yyp->yyerrstatus = 0)
#define yyclearin (yychar = YYEMPTY)
#define YYACCEPT return yyaccepted
#define YYABORT return yyaborted
#define YYERROR return yyerrored
#define YYRECOVERING() (!!yyp->yyerrstatus)

]g4_small_rules_if_([[/* The one-stack loop reaches the actions' switch without a call, whose
   pointer arguments would keep its value]g4_locations_if([[ and location]])[ in memory; the
   split stack calls yyuser_action, a second copy of the switch.  */
#if defined __GNUC__
# define YY_ACTION_INLINE __inline__ __attribute__ ((__always_inline__))
#else
# define YY_ACTION_INLINE
#endif]], [[/* One copy of the actions' switch, called from both loops: a second
   would double the compile time of many actions.  */
#define YY_ACTION_INLINE]])[

/* Runs the action of rule YYN - 1, whose right-hand side ends at YYVSP]g4_locations_if([[ and
   YYLSP]])[, into *YYVALP]g4_locations_if([[ and *YYLOCP]])[.  */
static YY_ACTION_INLINE int
yyuser_action_inline (yyparser *yyp, int yyn, YYSTYPE *yyvsp]g4_locations_if([[, YYLTYPE *yylsp]])[, YYSTYPE *yyvalp]g4_locations_if([[, YYLTYPE *yylocp]])[]g4_comma_parse_param_decls[)
{
  YYUSE (yyp);
  YYUSE (yyn);
  YYUSE (yyvsp);
  YYUSE (yyvalp);
]g4_locations_if([[  YYUSE (yylsp);
  YYUSE (yylocp);
]])g4_parse_param_uses[]g4_action_cases([[  switch (yyn)
    {
]], [[    default:
      break;
    }
]g4_output_syncline[]])[  return yyok;
}

static int
yyuser_action (yyparser *yyp, int yyn, YYSTYPE *yyvsp]g4_locations_if([[, YYLTYPE *yylsp]])[, YYSTYPE *yyvalp]g4_locations_if([[, YYLTYPE *yylocp]])[]g4_comma_parse_param_decls[)
{
  return yyuser_action_inline (yyp, yyn, yyvsp]g4_locations_if([[, yylsp]])[, yyvalp]g4_locations_if([[, yylocp]])[]g4_comma_parse_param_names[);
}
]m4_divert_pop()[
/* How far below the top of the stack an action reads.  */
#define YYMAXBACK ]g4_back_[

/* Room for a right-hand side with the left context its action reads.  */
#define YYRHSROOM (YYMAXBACK + YYMAXRHS + 1)

/* The whole state of a parse.  */
struct yyparser
{
]g4_pure_if([[  /* The lookahead token, its value]g4_locations_if([[ and location]])[.  */
  int yychar;
  YYSTYPE yylval;
]g4_locations_if([[  YYLTYPE yylloc;
]])[  /* The number of syntax errors so far.  */
  int yynerrs;
]])[  /* Tokens to shift before error messages are given again.  */
  int yyerrstatus;
  /* The array stack, first in the arrays below, then in memory from
     YYMALLOC; while the stack is split its top is yytop.  */
  yy_state_t *yyss;
  YYSTYPE *yyvs;
]g4_locations_if([[  YYLTYPE *yyls;
]])[  size_t yystacksize;
  size_t yytop;
  yy_state_t yyssa[YYINITDEPTH];
  YYSTYPE yyvsa[YYINITDEPTH];
]g4_locations_if([[  YYLTYPE yylsa[YYINITDEPTH];
  /* The locations an error spans: 1 first, 2 last.  */
  YYLTYPE yyerror_range[3];
]])[  /* The graph of the split stack: the nodes of the current level, and the
     links that reductions made on it, in order.  */
  int yytoken;
  int yylevel;
  int yyseq;
  int yyeps;            /* a link joins two nodes of the level */
  int yynomem;
  yynode *yyfront;
  yynode *yyback;
  yyedge *yynew;
  yyedge *yynew_last;
  /* The stack that YYERROR leaves in an action run from the graph.  */
  yyedge **yykept;
  size_t yynkept;
  size_t yykept_slot;
  yynode *yyfail;       /* the first node with no action on the lookahead */
  yynode *yypredfail;   /* the first node whose predicate did not hold */
  yycell *yycells;
  yyblock *yyblocks;    /* newest first */
  char *yyavail;
  size_t yyleft;
  size_t yyroom;        /* the size of the newest block */
  /* A right-hand side with its left context, for an action run from the
     graph.  */
  yy_state_t yyrhss[YYRHSROOM];
  YYSTYPE yyrhsv[YYRHSROOM];
]g4_locations_if([[  YYLTYPE yyrhsl[YYRHSROOM];
]])[};
]m4_undivert(1)m4_if(g4_has_mergers_, [1], [[
/* Combines two values of one symbol with the %merge function of its rules.  */
static void
yymerge (int yyn, YYSTYPE *yy0, YYSTYPE *yy1)
{
  switch (yyn)
  {
]g4_mergers[  default:
    break;
  }
}
]])[
/* The action of state YYSTATE on the token YYTOKEN: positive to shift to
   that state, negative to reduce by the rule minus that number + 1, 0 for
   an error.  *YYCONFL receives where the further rules to reduce start in
   yyconflicting_rules.  */
static int
yyaction (int yystate, int yytoken, int *yyconfl)
{
  int yyn = yypact[yystate];
  *yyconfl = 0;
  if (!yypact_value_is_default (yyn))
    {
      yyn += yytoken;
      if (0 <= yyn && yyn <= YYLAST && yycheck[yyn] == yytoken)
        {
          *yyconfl = yyconflict_list_heads[yyn];
          yyn = yytable[yyn];
          return yytable_value_is_error (yyn) ? 0 : yyn;
        }
    }
  return -yydefact[yystate];
}

/* The state after the nonterminal YYLHS in the state YYSTATE.  */
static int
yygoto (int yystate, int yylhs)
{
  int yyi = yypgoto[yylhs - YYNTOKENS] + yystate;
  return (0 <= yyi && yyi <= YYLAST && yycheck[yyi] == yystate
          ? yytable[yyi] : yydefgoto[yylhs - YYNTOKENS]);
}

/* Makes room in the array stack for YYNEED entries, of which YYUSED are in
   use: 0, or 2 when that passes YYMAXDEPTH or memory is short.  */
static int
yygrow (yyparser *yyp, size_t yyused, size_t yyneed)
{
  size_t yysize = yyp->yystacksize;
  yy_state_t *yyss1;
  YYSTYPE *yyvs1;
]g4_locations_if([[  YYLTYPE *yyls1;
]])[  if (yyneed <= yysize)
    return 0;
  if (YYMAXDEPTH < yyneed)
    return 2;
  while (yysize < yyneed)
    yysize *= 2;
  if (YYMAXDEPTH < yysize)
    yysize = YYMAXDEPTH;
  yyss1 = (yy_state_t *) YYMALLOC (yysize * sizeof *yyss1);
  yyvs1 = (YYSTYPE *) YYMALLOC (yysize * sizeof *yyvs1);
]g4_locations_if([[  yyls1 = (YYLTYPE *) YYMALLOC (yysize * sizeof *yyls1);
]])[  if (!yyss1 || !yyvs1]g4_locations_if([[ || !yyls1]])[)
    {
      YYFREE (yyss1);
      YYFREE (yyvs1);
]g4_locations_if([[      YYFREE (yyls1);
]])[      return 2;
    }
  memcpy (yyss1, yyp->yyss, yyused * sizeof *yyss1);
  memcpy (yyvs1, yyp->yyvs, yyused * sizeof *yyvs1);
]g4_locations_if([[  memcpy (yyls1, yyp->yyls, yyused * sizeof *yyls1);
]])[  if (yyp->yyss != yyp->yyssa)
    {
      YYFREE (yyp->yyss);
      YYFREE (yyp->yyvs);
]g4_locations_if([[      YYFREE (yyp->yyls);
]])[    }
  yyp->yyss = yyss1;
  yyp->yyvs = yyvs1;
]g4_locations_if([[  yyp->yyls = yyls1;
]])[  yyp->yystacksize = yysize;
  YYDPRINTF ((stderr, "]g4_text_stack_size([%ld])[\n", (long) yysize));
  return 0;
}

/* The symbol of the lookahead token, read first when there is none.  */
static int
yylookahead (yyparser *yyp]g4_comma_parse_param_decls[)
{
  int yytoken;
  YYUSE (yyp);
]g4_parse_param_uses[  if (yychar == YYEMPTY)
    {
      YYDPRINTF ((stderr, "]g4_text_reading_token[\n"));
      yychar = yylex (]g4_c_lex_args[);
    }
  if (yychar <= YYEOF)
    {
      yychar = yytoken = YYEOF;
      YYDPRINTF ((stderr, "]g4_text_end_of_input[\n"));
    }
  else
    {
      yytoken = YYTRANSLATE (yychar);
      YY_SYMBOL_PRINT ("]g4_text_next_token[", yytoken, &yylval, &yylloc);
    }
  return yytoken;
}

/* ------------------------------------------------------------------
   The split stack.  Its nodes are grouped by level, the number of tokens
   shifted since the split; the nodes of the current level are in yyfront.
   For each lookahead, every node of the level takes its reductions, along
   every path of links down (Tomita's graph-structured stack: a reduction
   that reaches a state already on the level adds a link to that node, or,
   when the link is there already, a derivation to the link); then every
   node that can shifts the lookahead, and the nodes it reaches make the
   next level.  A link made on a node whose reductions were taken already
   is followed by the reductions whose path takes it, and only those: each
   path is reduced once, when its newest link exists (Rekers' correction
   of Tomita's algorithm for empty rules).

   Values of nonterminals are not computed while the stack is split; the
   derivations of each link are resolved when one stack is left: the
   highest %dprec wins, rules with one %merge function are combined, and
   anything else is ambiguous.  Shared subtrees are resolved once.

   The array stack below the split is reached through nodes made as the
   reductions go down into it.  The graph's records come from blocks that
   all go when the stack is whole again.  */

static void *
yygraph_alloc (yyparser *yyp, size_t yysize)
{
  char *yyr;
  yysize = (yysize + sizeof (yyalign) - 1) / sizeof (yyalign) * sizeof (yyalign);
  if (yyp->yyleft < yysize)
    {
      size_t yyroom = yyp->yyblocks ? 2 * yyp->yyroom : 16384;
      yyblock *yyb;
      while (yyroom < yysize)
        yyroom *= 2;
      yyb = (yyblock *) YYMALLOC (sizeof *yyb + yyroom);
      if (!yyb)
        {
          yyp->yynomem = 1;
          return YY_NULLPTR;
        }
      yyb->yynext = yyp->yyblocks;
      yyp->yyblocks = yyb;
      yyp->yyroom = yyroom;
      yyp->yyavail = (char *) (yyb + 1);
      yyp->yyleft = yyroom;
    }
  yyr = yyp->yyavail;
  yyp->yyavail += yysize;
  yyp->yyleft -= yysize;
  return yyr;
}

/* Gives the graph's memory back, but for the newest block when YYKEEP, kept
   for the next split.  */
static void
yyrelease (yyparser *yyp, int yykeep)
{
  yyblock *yyb = yyp->yyblocks;
  if (yyb && yykeep)
    {
      yyb = yyb->yynext;
      yyp->yyblocks->yynext = YY_NULLPTR;
      yyp->yyavail = (char *) (yyp->yyblocks + 1);
      yyp->yyleft = yyp->yyroom;
    }
  else
    {
      yyp->yyblocks = YY_NULLPTR;
      yyp->yyleft = 0;
    }
  while (yyb)
    {
      yyblock *yynext = yyb->yynext;
      YYFREE (yyb);
      yyb = yynext;
    }
  yyp->yycells = YY_NULLPTR;
}

static yycell *
yynew_cell (yyparser *yyp, int yysym, int yyslot, int yystatus)
{
  yycell *yyc = (yycell *) yygraph_alloc (yyp, sizeof *yyc);
  if (yyc)
    {
      yyc->yysym = yysym;
      yyc->yyslot = yyslot;
      yyc->yystatus = yystatus;
      yyc->yynext = yyp->yycells;
      yyp->yycells = yyc;
    }
  return yyc;
}

/* A node of state YYSTATE; a node of the graph, whose slot is -1, is put
   above YYBELOW, and like the array stack it may not hold more than
   YYMAXDEPTH entries.  */
static yynode *
yynew_node (yyparser *yyp, int yystate, int yylevel, int yyslot, yynode *yybelow)
{
  size_t yydepth = yyslot < 0 ? yybelow->yydepth + 1 : (size_t) yyslot + 1;
  yynode *yyv;
  if (YYMAXDEPTH <= yydepth)
    {
      yyp->yynomem = 1;
      return YY_NULLPTR;
    }
  yyv = (yynode *) yygraph_alloc (yyp, sizeof *yyv);
  if (yyv)
    {
      yyv->yydepth = yydepth;
      yyv->yystate = (yy_state_t) yystate;
      yyv->yyedges = YY_NULLPTR;
      yyv->yynext = YY_NULLPTR;
      yyv->yylevel = yylevel;
      yyv->yyslot = yyslot;
      yyv->yydone = 0;
      yyv->yysingle = 0;
      yyv->yychained = 0 < yyslot;
    }
  return yyv;
}

static yyedge *
yynew_edge (yyparser *yyp, yynode *yyfrom, yynode *yyto, yycell *yyc, int yyseq)
{
  yyedge *yye = (yyedge *) yygraph_alloc (yyp, sizeof *yye);
  if (yye)
    {
      yye->yyfrom = yyfrom;
      yye->yyto = yyto;
      yye->yyvalue = yyc;
      yye->yyderivs = YY_NULLPTR;
      yye->yyseq = yyseq;
      yye->yylater = YY_NULLPTR;
      yye->yynext = yyfrom->yyedges;
      yyfrom->yyedges = yye;
    }
  return yye;
}

/* The links of YYV, made first for a node of the array stack.  */
static yyedge *
yylinks (yyparser *yyp, yynode *yyv)
{
  if (yyv->yychained)
    {
      int yyslot = yyv->yyslot;
      yynode *yyu = yynew_node (yyp, yyp->yyss[yyslot - 1], -1, yyslot - 1, YY_NULLPTR);
      yycell *yyc = yynew_cell (yyp, yystos[yyp->yyss[yyslot]], yyslot, YYCELL_HELD);
      if (!yyu || !yyc || !yynew_edge (yyp, yyv, yyu, yyc, 0))
        return YY_NULLPTR;
      yyc->yyval = yyp->yyvs[yyslot];
]g4_locations_if([[      yyc->yyloc = yyp->yyls[yyslot];
]])[      yyv->yychained = 0;
    }
  return yyv->yyedges;
}

/* The oldest link of the graph node YYV: it leads to a node made before
   YYV, so following such links always reaches the array stack.  */
static yyedge *
yyoldest (yynode *yyv)
{
  yyedge *yye = yyv->yyedges;
  while (yye->yynext)
    yye = yye->yynext;
  return yye;
}

/* The node of state YYSTATE among YYV and the nodes after it.  */
static yynode *
yyfind (yynode *yyv, int yystate)
{
  for (; yyv; yyv = yyv->yynext)
    if (yyv->yystate == yystate)
      return yyv;
  return YY_NULLPTR;
}

/* Fills YYVALS[0] to YYVALS[YYN - 1] with the values of the YYN symbols
   below YYV, following the oldest link of each node, the nearest last.  A
   value not computed yet, or below the bottom, is the zero value.  */
static void
yyleft_of_node (yyparser *yyp, yynode *yyv, int yyn, YYSTYPE *yyvals]g4_locations_if([[, YYLTYPE *yylocs]])[)
{
  while (0 < yyn && yyv->yyslot < 0)
    {
      yyedge *yye = yyoldest (yyv);
      yycell *yyc = yye->yyvalue;
      yyn--;
      yyvals[yyn] = yyc->yystatus < YYCELL_HELD ? yyval_default : yyc->yyval;
]g4_locations_if([[      yylocs[yyn] = yyc->yyloc;
]])[      yyv = yye->yyto;
    }
  if (0 < yyn)
    {
      int yys = yyv->yyslot;
      for (; 0 < yyn; yyn--, yys--)
        {
          yyvals[yyn - 1] = 0 <= yys ? yyp->yyvs[yys] : yyval_default;
]g4_locations_if([[          yylocs[yyn - 1] = yyp->yyls[0 <= yys ? yys : 0];
]])[        }
    }
}

/* Whether the predicate of YYRULE holds after the path YYKIDS from YYU.
   The values it reads are those of tokens and of symbols reduced before the
   split; the others are not computed yet and read as the zero value.  */
static int
yypredicate (yyparser *yyp, yynode *yyu, int yyrule, yyedge **yykids]g4_comma_parse_param_decls[)
{
  int yylen = yyr2[yyrule];
  int yytop = yylen - 1 < YYMAXBACK ? YYMAXBACK : yylen - 1;
  int yyi;
  YYSTYPE yyval;
]g4_locations_if([[  YYLTYPE yyloc;
]])[  yyleft_of_node (yyp, yyu, yytop + 1 - yylen, yyp->yyrhsv]g4_locations_if([[, yyp->yyrhsl]])[);
  for (yyi = 0; yyi < yylen; yyi++)
    {
      yycell *yyc = yykids[yyi]->yyvalue;
      yyp->yyrhsv[yytop + 1 - yylen + yyi] = yyc->yystatus < YYCELL_HELD ? yyval_default : yyc->yyval;
]g4_locations_if([[      yyp->yyrhsl[yytop + 1 - yylen + yyi] = yyc->yyloc;
]])[    }
  yyval = yylen ? yyp->yyrhsv[yytop + 1 - yylen] : yyval_default;
]g4_locations_if([[  yyloc = yyp->yyrhsl[yytop];
]])[  return yyuser_action (yyp, yyrule, yyp->yyrhsv + yytop]g4_locations_if([[, yyp->yyrhsl + yytop]])[, &yyval]g4_locations_if([[, &yyloc]])[]g4_comma_parse_param_names[) != yyfalse;
}
]g4_locations_if([[
/* The location of the symbol below the node YYV.  */
static YYLTYPE *
yyloc_below (yyparser *yyp, yynode *yyv)
{
  return yyv->yyslot < 0 ? &yyoldest (yyv)->yyvalue->yyloc : &yyp->yyls[yyv->yyslot];
}
]])[
#if YYDEBUG
/* Traces a reduction of the split stack, whose values are not known yet.  */
static void
yy_split_reduce_print (yyedge **yykids, int yyrule, yycell *yyresult]g4_comma_parse_param_decls[)
{
  int yynrhs = yyr2[yyrule];
  int yyi;
  YYFPRINTF (stderr, "]g4_text_reducing([%d], [%ld])[\n",
             yyrule - 1, (long) yyrline[yyrule]);
  for (yyi = 0; yyi < yynrhs; yyi++)
    {
      yycell *yyc = yykids[yyi]->yyvalue;
      YYFPRINTF (stderr, "]g4_text_reduce_rhs([%d])[", yyi + 1);
      yy_symbol_print (stderr, yyc->yysym,
                       yyc->yystatus < YYCELL_HELD ? YY_NULLPTR : &yyc->yyval]g4_locations_if([[,
                       &yyc->yyloc]])[]g4_comma_parse_param_names[);
      YYFPRINTF (stderr, "\n");
    }
  YY_SYMBOL_PRINT ("]g4_text_reduce_result[", yyresult->yysym, YY_NULLPTR, &yyresult->yyloc);
}
#endif

/* Reduces by YYRULE the path YYKIDS down from the node above its first
   link to YYU.  */
static void
yyreduce_path (yyparser *yyp, yynode *yyu, int yyrule, yyedge **yykids]g4_comma_parse_param_decls[)
{
  int yylen = yyr2[yyrule];
  int yystate = yygoto (yyu->yystate, yyr1[yyrule]);
  yynode *yyw;
  yyedge *yye;
  yyderiv *yyd;
  yyderiv **yytail;
  int yyi;
  if (yyimmediate[yyrule]
      && !yypredicate (yyp, yyu, yyrule, yykids]g4_comma_parse_param_names[))
    {
      if (!yyp->yypredfail)
        yyp->yypredfail = yylen ? yykids[yylen - 1]->yyfrom : yyu;
      return;
    }
  yyw = yyfind (yyp->yyfront, yystate);
  if (!yyw)
    {
      yyw = yynew_node (yyp, yystate, yyp->yylevel, -1, yyu);
      if (!yyw)
        return;
      yyp->yyback->yynext = yyw;
      yyp->yyback = yyw;
    }
  for (yye = yyw->yyedges; yye && yye->yyto != yyu; yye = yye->yynext)
    continue;
  if (!yye)
    {
      yycell *yyc = yynew_cell (yyp, yyr1[yyrule], -1, YYCELL_PENDING);
      if (!yyc)
        return;
      yye = yynew_edge (yyp, yyw, yyu, yyc, ++yyp->yyseq);
      if (!yye)
        return;
]g4_locations_if([[      {
        YYLTYPE yyrhsloc[YYMAXRHS + 1];
        yyrhsloc[0] = *yyloc_below (yyp, yyu);
        for (yyi = 0; yyi < yylen; yyi++)
          yyrhsloc[yyi + 1] = yykids[yyi]->yyvalue->yyloc;
        YYLLOC_DEFAULT (yyc->yyloc, yyrhsloc, yylen);
      }
]])[      if (yyu->yylevel == yyp->yylevel)
        yyp->yyeps = 1;
      if (yyp->yynew_last)
        yyp->yynew_last->yylater = yye;
      else
        yyp->yynew = yye;
      yyp->yynew_last = yye;
    }
  yyd = (yyderiv *) yygraph_alloc (yyp, sizeof *yyd + (size_t) yylen * sizeof (yyedge *));
  if (!yyd)
    return;
  yyd->yynext = YY_NULLPTR;
  yyd->yyrule = yyrule;
  yyd->yygroup = 0;
  for (yyi = 0; yyi < yylen; yyi++)
    ((yyedge **) (yyd + 1))[yyi] = yykids[yyi];
  for (yytail = &yye->yyderivs; *yytail; yytail = &(*yytail)->yynext)
    continue;
  *yytail = yyd;
#if YYDEBUG
  if (yydebug)
    {
      yy_split_reduce_print (yykids, yyrule, yye->yyvalue]g4_comma_parse_param_names[);
      if (!yyw->yyedges->yynext)
        YYFPRINTF (stderr, "]g4_text_entering_state([%d])[\n", yystate);
    }
#endif
}

/* Reduces by YYRULE along every path of YYK more links down from YYV, over
   the links older than YYLIMIT and YYVIA; YYKIDS[YYK] on hold the links
   taken so far.  When YYVIA is not null, a path must take it, which it did
   already when YYTAKEN.  */
static void
yyreduce_paths (yyparser *yyp, yynode *yyv, int yyrule, int yyk, yyedge **yykids,
                int yylimit, yyedge *yyvia, int yytaken]g4_comma_parse_param_decls[)
{
  yyedge *yye;
  if (yyk == 0)
    {
      if (!yyvia || yytaken)
        yyreduce_path (yyp, yyv, yyrule, yykids]g4_comma_parse_param_names[);
      return;
    }
  /* Below the current level no path meets YYVIA.  */
  if (yyvia && !yytaken && yyv->yylevel < yyp->yylevel)
    return;
  for (yye = yylinks (yyp, yyv); yye; yye = yye->yynext)
    if (yye == yyvia || yye->yyseq < yylimit)
      {
        yykids[yyk - 1] = yye;
        yyreduce_paths (yyp, yye->yyto, yyrule, yyk - 1, yykids, yylimit,
                        yyvia, yytaken || yye == yyvia]g4_comma_parse_param_names[);
      }
}

/* The reductions of YYV on the lookahead, over the links older than
   YYLIMIT, or only along the paths that take YYVIA.  */
static void
yyreduce_node (yyparser *yyp, yynode *yyv, yyedge *yyvia, int yylimit]g4_comma_parse_param_decls[)
{
  yyedge *yykids[YYMAXRHS + 1];
  int yyconfl;
  int yyact = yyaction (yyv->yystate, yyp->yytoken, &yyconfl);
  if (yyact < 0 && !(yyvia && yyr2[-yyact] == 0))
    yyreduce_paths (yyp, yyv, -yyact, yyr2[-yyact], yykids, yylimit, yyvia, 0]g4_comma_parse_param_names[);
  for (; yyconflicting_rules[yyconfl]; yyconfl++)
    if (!(yyvia && yyr2[yyconflicting_rules[yyconfl]] == 0))
      yyreduce_paths (yyp, yyv, yyconflicting_rules[yyconfl],
                      yyr2[yyconflicting_rules[yyconfl]], yykids, yylimit, yyvia, 0]g4_comma_parse_param_names[);
}

/* Takes every reduction of the current level on the lookahead.  */
static void
yyreduce_level (yyparser *yyp]g4_comma_parse_param_decls[)
{
  yynode *yydone = YY_NULLPTR;
  yyedge *yyretried = YY_NULLPTR;
  while (!yyp->yynomem)
    {
      yyedge *yye = yyretried ? yyretried->yylater : yyp->yynew;
      yynode *yyv;
      if (yye)
        {
          /* The paths through the new link YYE from the nodes whose
             reductions did not see it: from its own node, or from any
             node when links join nodes of the level.  */
          yyretried = yye;
          for (yyv = yyp->yyeps ? yyp->yyfront : yye->yyfrom; yyv;
               yyv = yyp->yyeps ? yyv->yynext : YY_NULLPTR)
            if (yyv->yydone && yyv->yydone <= yye->yyseq)
              yyreduce_node (yyp, yyv, yye, yye->yyseq]g4_comma_parse_param_names[);
          continue;
        }
      yyv = yydone ? yydone->yynext : yyp->yyfront;
      if (!yyv)
        break;
      yydone = yyv;
      yyv->yydone = yyp->yyseq + 1;
      yyreduce_node (yyp, yyv, YY_NULLPTR, yyv->yydone]g4_comma_parse_param_names[);
    }
}

/* Shifts the lookahead from every node of the level that can; the nodes it
   reaches make the next level, empty when no node could.  */
static void
yyshift_level (yyparser *yyp]g4_comma_parse_param_decls[)
{
  yynode *yyfirst = YY_NULLPTR;
  yynode *yylast = YY_NULLPTR;
  yynode *yyv;
  yycell *yyc = YY_NULLPTR;
]g4_parse_param_uses[  yyp->yyfail = YY_NULLPTR;
  for (yyv = yyp->yyfront; yyv; yyv = yyv->yynext)
    {
      int yyconfl;
      int yyact = yyaction (yyv->yystate, yyp->yytoken, &yyconfl);
      if (0 < yyact)
        {
          yynode *yyw = yyfind (yyfirst, yyact);
          if (!yyc)
            {
              yyc = yynew_cell (yyp, yyp->yytoken, -1, YYCELL_HELD);
              if (!yyc)
                break;
              yyc->yyval = yylval;
]g4_locations_if([[              yyc->yyloc = yylloc;
]])[              YY_SYMBOL_PRINT ("]g4_text_shifting[", yyp->yytoken, &yylval, &yylloc);
            }
          if (!yyw)
            {
              yyw = yynew_node (yyp, yyact, yyp->yylevel + 1, -1, yyv);
              if (!yyw)
                break;
              if (yylast)
                yylast->yynext = yyw;
              else
                yyfirst = yyw;
              yylast = yyw;
              YYDPRINTF ((stderr, "]g4_text_entering_state([%d])[\n", yyact));
            }
          if (!yynew_edge (yyp, yyw, yyv, yyc, 0))
            break;
        }
      else if (yyact == 0 && !yyconfl && !yyp->yyfail)
        yyp->yyfail = yyv;
    }
  if (yyp->yynomem)
    {
      /* The lookahead stays the parser's.  */
      if (yyc)
        yyc->yystatus = YYCELL_USED;
      return;
    }
  yyp->yylevel++;
  yyp->yyfront = yyfirst;
  yyp->yyback = yylast;
  yyp->yynew = yyp->yynew_last = YY_NULLPTR;
  yyp->yyeps = 0;
}

/* Whether one path leads down from YYV to the array stack.  A node of the
   array stack is on it alone unless reductions on the first level of the
   split came back to its state.  */
static int
yysingle (yynode *yyv)
{
  yynode *yyu;
  int yyr;
  for (yyu = yyv;; yyu = yyu->yyedges->yyto)
    {
      if (0 <= yyu->yyslot)
        {
          yyedge *yye;
          yyr = 1;
          for (yye = yyu->yyedges; yye; yye = yye->yynext)
            if (yye->yyseq)
              yyr = 2;
          break;
        }
      if (yyu->yysingle || yyu->yyedges->yynext)
        {
          yyr = yyu->yysingle ? yyu->yysingle : 2;
          yyu->yysingle = yyr;
          break;
        }
    }
  for (; yyv != yyu; yyv = yyv->yyedges->yyto)
    yyv->yysingle = yyr;
  return yyr == 1;
}

/* Destroys the values the graph holds, but for the copies of the array
   stack up to YYSLOT, and gives the graph's memory back.  */
static void
yydiscard (yyparser *yyp, size_t yyslot, const char *yymsg]g4_comma_parse_param_decls[)
{
  yycell *yyc;
  for (yyc = yyp->yycells; yyc; yyc = yyc->yynext)
    if (yyc->yystatus == YYCELL_HELD && (yyc->yyslot < 0 || yyslot < (size_t) yyc->yyslot))
      yydestruct (yymsg, yyc->yysym, &yyc->yyval]g4_locations_if([[, &yyc->yyloc]])[]g4_comma_parse_param_names[);
  yyrelease (yyp, 1);
}

/* Fills the first YYN entries of the scratch right-hand side with the
   values of the YYN symbols left of a derivation resolved in YYF.  */
static void
yygather (yyparser *yyp, const yyframe *yyf, int yyn)
{
  while (0 < yyn && yyf->yykids)
    {
      int yyk = yyf->yycount;
      while (0 < yyn && 0 < yyk)
        {
          yycell *yyc = yyf->yykids[--yyk]->yyvalue;
          yyn--;
          yyp->yyrhsv[yyn] = yyc->yyval;
]g4_locations_if([[          yyp->yyrhsl[yyn] = yyc->yyloc;
]])[        }
      yyf = yyf->yyup;
    }
  if (0 < yyn)
    {
      int yys = yyf->yyslot;
      for (; 0 < yyn; yyn--, yys--)
        {
          yyp->yyrhsv[yyn - 1] = 0 <= yys ? yyp->yyvs[yys] : yyval_default;
]g4_locations_if([[          yyp->yyrhsl[yyn - 1] = yyp->yyls[0 <= yys ? yys : 0];
]])[        }
    }
}

/* After YYERROR in an action run from the graph, the stack is what lies
   left of the rule's right-hand side, as on the array stack: the links the
   frames from YYF out hold, above the array stack up to its slot.  */
static void
yykeep (yyparser *yyp, const yyframe *yyf)
{
  const yyframe *yyg;
  size_t yyn = 0;
  for (yyg = yyf; yyg->yykids; yyg = yyg->yyup)
    yyn += (size_t) yyg->yycount;
  yyp->yykept = (yyedge **) yygraph_alloc (yyp, (yyn + 1) * sizeof *yyp->yykept);
  yyp->yynkept = yyp->yykept ? yyn : 0;
  yyp->yykept_slot = (size_t) yyg->yyslot;
  for (yyg = yyf; yyp->yykept && yyg->yykids; yyg = yyg->yyup)
    {
      int yyk;
      for (yyk = yyg->yycount; 0 < yyk; yyk--)
        yyp->yykept[--yyn] = yyg->yykids[yyk - 1];
    }
}

static int yyresolve (yyparser *yyp, yyedge *yye, const yyframe *yyf]g4_comma_parse_param_decls[);

/* Resolves the right-hand side of the derivation YYD of the link YYE, left
   context YYF, then runs its action into *YYVALP.  */
static int
yyrun (yyparser *yyp, yyedge *yye, yyderiv *yyd, const yyframe *yyf, YYSTYPE *yyvalp]g4_comma_parse_param_decls[)
{
  int yyrule = yyd->yyrule;
  int yylen = yyr2[yyrule];
  yyedge **yykids = (yyedge **) (yyd + 1);
  int yytop = yylen - 1 < YYMAXBACK ? YYMAXBACK : yylen - 1;
  int yystatus = yyok;
  int yyi;
  yyframe yyinner;
  yy_state_t *yyssp = yyp->yyrhss + yytop;
  YYSTYPE *yyvsp = yyp->yyrhsv + yytop;
]g4_locations_if([[  YYLTYPE *yylsp = yyp->yyrhsl + yytop;
]])[  YYUSE (yye);
  YYUSE (yyssp);
  yyinner.yyup = yyf;
  yyinner.yykids = yykids;
  yyinner.yyslot = -1;
  for (yyi = 0; yyi < yylen; yyi++)
    {
      yyinner.yycount = yyi;
      yystatus = yyresolve (yyp, yykids[yyi], &yyinner]g4_comma_parse_param_names[);
      if (yystatus)
        return yystatus;
    }
  yygather (yyp, yyf, yytop + 1 - yylen);
  for (yyi = 0; yyi < yylen; yyi++)
    {
      yycell *yyc = yykids[yyi]->yyvalue;
      yyp->yyrhss[yytop + 1 - yylen + yyi] = yykids[yyi]->yyfrom->yystate;
      yyp->yyrhsv[yytop + 1 - yylen + yyi] = yyc->yyval;
]g4_locations_if([[      yyp->yyrhsl[yytop + 1 - yylen + yyi] = yyc->yyloc;
]])[    }
  *yyvalp = yylen ? yyvsp[1 - yylen] : yyval_default;
  /* A predicate was run when the stack was split.  */
  if (!yyimmediate[yyrule])
    {
      YY_REDUCE_PRINT (yyrule);
      yystatus = yyuser_action (yyp, yyrule, yyvsp]g4_locations_if([[, yylsp]])[, yyvalp]g4_locations_if([[, &yye->yyvalue->yyloc]])[]g4_comma_parse_param_names[);
      if (yystatus && yystatus != yyerrored)
        return yystatus;
      if (!yystatus)
        {
          YY_SYMBOL_PRINT ("]g4_text_reduce_result[", yyr1[yyrule], yyvalp, &yye->yyvalue->yyloc);
        }
    }
  /* The action owns the right-hand side, as it does on the array stack:
     it was popped without destructor even by YYERROR.  */
  for (yyi = 0; yyi < yylen; yyi++)
    yykids[yyi]->yyvalue->yystatus = YYCELL_USED;
  if (yystatus)
    {
]g4_locations_if([[      yyp->yyerror_range[1] = yye->yyvalue->yyloc;
]])[      yykeep (yyp, yyf);
    }
  return yystatus;
}

/* Whether the derivation by YYR0 of a symbol wins over one by YYR1 (1),
   loses (2), is merged with it (3), or is as good and cannot be (0).  */
static int
yypreference (int yyr0, int yyr1)
{
  int yyp0 = yydprec[yyr0];
  int yyp1 = yydprec[yyr1];
  if (yyp0 && yyp1 && yyp0 != yyp1)
    return yyp0 < yyp1 ? 2 : 1;
  if (yymerger[yyr0] && yymerger[yyr0] == yymerger[yyr1])
    return 3;
  return 0;
}

/* Marks the derivations that resolve a symbol, among YYDS: one, or several
   that %merge combines.  Returns the first, or null when the parse is
   ambiguous.  */
static yyderiv *
yyselect (yyderiv *yyds)
{
  yyderiv *yyfirst = yyds;
  yyderiv *yyd;
  yyds->yygroup = 1;
  for (yyd = yyds->yynext; yyd; yyd = yyd->yynext)
    {
      int yycount[4] = { 0, 0, 0, 0 };
      int yyn = 0;
      yyderiv *yyg;
      for (yyg = yyfirst; yyg != yyd; yyg = yyg->yynext)
        if (yyg->yygroup)
          {
            yycount[yypreference (yyg->yyrule, yyd->yyrule)]++;
            yyn++;
          }
      if (yycount[2] == yyn)
        {
          for (yyg = yyfirst; yyg != yyd; yyg = yyg->yynext)
            yyg->yygroup = 0;
          yyd->yygroup = 1;
          yyfirst = yyd;
        }
      else if (yycount[3] == yyn)
        yyd->yygroup = 1;
      else if (yycount[1] != yyn)
        return YY_NULLPTR;
    }
  return yyfirst;
}

/* Resolves the value of the link YYE, whose left context is YYF.  */
static int
yyresolve (yyparser *yyp, yyedge *yye, const yyframe *yyf]g4_comma_parse_param_decls[)
{
  yycell *yyc = yye->yyvalue;
  yyderiv *yyd;
  int yystatus;
  if (yyc->yystatus != YYCELL_PENDING)
    return yyc->yystatus == YYCELL_RESOLVING ? yyambiguous : yyok;
  yyd = yyselect (yye->yyderivs);
  if (!yyd)
    return yyambiguous;
  yyc->yystatus = YYCELL_RESOLVING;
  yystatus = yyrun (yyp, yye, yyd, yyf, &yyc->yyval]g4_comma_parse_param_names[);
]m4_if(g4_has_mergers_, [1], [[  for (yyd = yyd->yynext; yyd && !yystatus; yyd = yyd->yynext)
    if (yyd->yygroup)
      {
        YYSTYPE yyval;
        yystatus = yyrun (yyp, yye, yyd, yyf, &yyval]g4_comma_parse_param_names[);
        if (!yystatus)
          yymerge (yymerger[yyd->yyrule], &yyc->yyval, &yyval);
        else
          /* The value computed so far is destroyed with the graph.  */
          yyc->yystatus = YYCELL_HELD;
      }
]])[  if (yyc->yystatus == YYCELL_RESOLVING)
    yyc->yystatus = yystatus ? YYCELL_PENDING : YYCELL_HELD;
  return yystatus;
}

/* Resolves the stack whose top is YYTOP, following the oldest link of each
   node, and moves it to the array stack, whose top it becomes.  When an
   action does not succeed, the stack is kept below the symbol it was
   resolving for YYERROR, and down to the array stack otherwise; the graph
   is then discarded.  */
static int
yycollapse (yyparser *yyp, yynode *yytop]g4_comma_parse_param_decls[)
{
  yynode *yyv;
  yyedge **yypath;
  size_t yyn = 0;
  size_t yyi;
  size_t yyslot;
  int yystatus = yyok;
  yyframe yybottom;
  yyframe yyf;
  for (yyv = yytop; yyv->yyslot < 0; yyv = yyoldest (yyv)->yyto)
    yyn++;
  yyslot = (size_t) yyv->yyslot;
  yypath = (yyedge **) yygraph_alloc (yyp, (yyn + 1) * sizeof *yypath);
  if (!yypath)
    {
      yydiscard (yyp, yyp->yytop, "]g4_text_cleanup_popping["]g4_comma_parse_param_names[);
      return yyexhausted;
    }
  yyi = yyn;
  for (yyv = yytop; yyv->yyslot < 0; yyv = yyoldest (yyv)->yyto)
    yypath[--yyi] = yyoldest (yyv);
  yybottom.yyup = YY_NULLPTR;
  yybottom.yykids = YY_NULLPTR;
  yybottom.yycount = 0;
  yybottom.yyslot = (int) yyslot;
  yyf.yyup = &yybottom;
  yyf.yykids = yypath;
  yyf.yyslot = -1;
  for (yyi = 0; yyi < yyn; yyi++)
    {
      yyf.yycount = (int) yyi;
      yystatus = yyresolve (yyp, yypath[yyi], &yyf]g4_comma_parse_param_names[);
      if (yystatus)
        break;
    }
  /* What goes back to the array stack: the whole stack, what YYERROR
     left, or nothing when the parse ends.  */
  yyn = yystatus ? 0 : yyn;
  if (yystatus == yyerrored)
    {
      yypath = yyp->yykept;
      yyn = yyp->yynkept;
      yyslot = yyp->yykept_slot;
    }
  if (yygrow (yyp, yyslot + 1, yyslot + yyn + 1))
    {
      yystatus = yyexhausted;
      yyn = 0;
    }
  for (yyi = 0; yyi < yyn; yyi++)
    {
      yycell *yyc = yypath[yyi]->yyvalue;
      yyp->yyss[yyslot + 1 + yyi] = yypath[yyi]->yyfrom->yystate;
      yyp->yyvs[yyslot + 1 + yyi] = yyc->yyval;
]g4_locations_if([[      yyp->yyls[yyslot + 1 + yyi] = yyc->yyloc;
]])[      yyc->yystatus = YYCELL_MOVED;
    }
  yyp->yytop = yyslot + yyn;
  yydiscard (yyp, yyslot,
             yystatus == yyerrored ? "]g4_text_error_popping[" : "]g4_text_cleanup_popping["]g4_comma_parse_param_names[);
  return yystatus;
}

/* Parses with a split stack, from the top of the array stack and the
   lookahead already read, until one stack is left, which goes back to the
   array stack.  Returns yyok then, yyfailed when every stack failed on the
   lookahead (the array stack then holds the first that failed), yyfalse
   when only predicates failed, or what ended an action or the resolution.  */
static int
yysplit_parse (yyparser *yyp]g4_comma_parse_param_decls[)
{
  yynode *yyv = yynew_node (yyp, yyp->yyss[yyp->yytop], 0, (int) yyp->yytop, YY_NULLPTR);
  yyp->yylevel = 0;
  yyp->yyseq = 0;
  yyp->yyeps = 0;
  yyp->yynew = yyp->yynew_last = YY_NULLPTR;
  yyp->yyfront = yyp->yyback = yyv;
  while (yyv)
    {
      yynode *yyold;
      yyp->yypredfail = YY_NULLPTR;
      yyreduce_level (yyp]g4_comma_parse_param_names[);
      if (yyp->yynomem)
        break;
      yyold = yyp->yyfront;
      yyshift_level (yyp]g4_comma_parse_param_names[);
      if (yyp->yynomem)
        break;
      if (!yyp->yyfront)
        {
          int yystatus;
          yyv = yyp->yyfail ? yyp->yyfail : yyp->yypredfail ? yyp->yypredfail : yyold;
          yystatus = yycollapse (yyp, yyv]g4_comma_parse_param_names[);
          return yystatus ? yystatus : yyp->yyfail ? yyfailed : yyfalse;
        }
      yychar = YYEMPTY;
      if (yyp->yyerrstatus)
        yyp->yyerrstatus--;
      if (!yyp->yyfront->yynext && yysingle (yyp->yyfront))
        return yycollapse (yyp, yyp->yyfront]g4_comma_parse_param_names[);
      yyp->yytoken = yylookahead (yyp]g4_comma_parse_param_names[);
    }
  yyp->yynomem = 0;
  yydiscard (yyp, yyp->yytop, "]g4_text_cleanup_popping["]g4_comma_parse_param_names[);
  return yyexhausted;
}

]g4_c_parse_decl[
{
  yyparser yyctx;
  yyparser *yyp = &yyctx;
  int yystate;
  int yyn;
  int yyresult;
  int yytoken = 0;
]g4_verbose_if([[  /* The token a syntax error message names.  */
  int yyerrtoken;
]])[  /* The tops of the array stack.  */
  yy_state_t *yyssp;
  YYSTYPE *yyvsp;
]g4_locations_if([[  YYLTYPE *yylsp;
]])[  /* The value]g4_locations_if([[ and location]])[ of the reduction.  */
  YYSTYPE yyval = yyval_default;
]g4_locations_if([[  YYLTYPE yyloc;
]])g4_verbose_if([[  char yymsgbuf[128];
  char *yymsg = yymsgbuf;
  size_t yymsg_alloc = sizeof yymsgbuf;
]])[
  /* Symbols the current reduction pops.  */
  int yylen = 0;

#define YYPOPSTACK(N) (yyvsp -= (N), yyssp -= (N)]g4_locations_if([[, yylsp -= (N)]])[)

  yyp->yyss = yyp->yyssa;
  yyp->yyvs = yyp->yyvsa;
]g4_locations_if([[  yyp->yyls = yyp->yylsa;
]])[  yyp->yystacksize = YYINITDEPTH;
  yyp->yytop = 0;
  yyp->yynomem = 0;
  yyp->yycells = YY_NULLPTR;
  yyp->yyblocks = YY_NULLPTR;
  yyp->yyavail = YY_NULLPTR;
  yyp->yyleft = 0;
  yyp->yyroom = 0;
  yyssp = yyp->yyss;
  yyvsp = yyp->yyvs;
]g4_locations_if([[  yylsp = yyp->yyls;
]])g4_pure_if([[  yylval = yyval_default;
]g4_locations_if([g4_default_location_if([[  yylloc.first_line = yylloc.last_line = 1;
  yylloc.first_column = yylloc.last_column = 1;
]], [[  yylloc = yylloc_default;
]])])])[
  YYDPRINTF ((stderr, "]g4_text_starting_parse[\n"));
  yystate = 0;
  yyp->yyerrstatus = 0;
  yynerrs = 0;
  yychar = YYEMPTY;
]g4_locations_if([[  yyp->yyerror_range[0] = yylloc;
]])g4_token_table_if([[  YYUSE (yytname);
  YYUSE (yytoknum);
]])m4_ifdef([g4_initial_action], [m4_pushdef([g4_value_var], [yylval])m4_pushdef([g4_location_var], [yylloc])[
  /* User initialization.  */
]g4_user_code(g4_initial_action)m4_popdef([g4_value_var])m4_popdef([g4_location_var])])[
  yyvsp[0] = yyval_default;
]g4_locations_if([[  yylsp[0] = yylloc;
]])[  goto yysetstate;

/* Push a new state; the value]g4_locations_if([[ and location]])[ are already pushed.  */
yynewstate:
  yyssp++;

yysetstate:
  YYDPRINTF ((stderr, "]g4_text_entering_state([%d])[\n", yystate));
  *yyssp = (yy_state_t) yystate;

yystack:
  if (YY_UNLIKELY (yyp->yyss + yyp->yystacksize - 1 <= yyssp))
    {
      /* The stacks are full: make them twice as large, up to YYMAXDEPTH.  */
      size_t yysize = (size_t) (yyssp - yyp->yyss + 1);
      if (yygrow (yyp, yysize, yysize + 1))
        goto yyexhaustedlab;
      yyssp = yyp->yyss + yysize - 1;
      yyvsp = yyp->yyvs + yysize - 1;
]g4_locations_if([[      yylsp = yyp->yyls + yysize - 1;
]])[    }

  if (YY_UNLIKELY (yystate == YYFINAL))
    goto yyacceptlab;

/* Decide on the action, reading a lookahead token when one is needed.  */
  yyn = yypact[yystate];
  if (yypact_value_is_default (yyn))
    goto yydefault;

  yytoken = yylookahead (yyp]g4_comma_parse_param_names[);

  yyn += yytoken;
  if (yyn < 0 || YYLAST < yyn || yycheck[yyn] != yytoken)
    goto yydefault;
  if (YY_UNLIKELY (yyconflict_list_heads[yyn]))
    goto yysplit;
  yyn = yytable[yyn];
  if (yyn <= 0)
    {
      if (YY_UNLIKELY (yytable_value_is_error (yyn)))
        goto yyerrlab;
      yyn = -yyn;
      goto yyreduce;
    }

  /* Shift the lookahead.  */
  if (YY_UNLIKELY (yyp->yyerrstatus))
    yyp->yyerrstatus--;
  YY_SYMBOL_PRINT ("]g4_text_shifting[", yytoken, &yylval, &yylloc);
  yystate = yyn;
  *++yyvsp = yylval;
]g4_locations_if([[  *++yylsp = yylloc;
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
  yylen = yyr2[yyn];
  /* $$ = $1 unless the action says otherwise.  */
  if (yylen)
    yyval = yyvsp[1 - yylen];
]g4_locations_if([[  YYLLOC_DEFAULT (yyloc, (yylsp - yylen), yylen);
  yyp->yyerror_range[1] = yyloc;
]])[  YY_REDUCE_PRINT (yyn);
  switch (yyuser_action_inline (yyp, yyn, yyvsp]g4_locations_if([[, yylsp]])[, &yyval]g4_locations_if([[, &yyloc]])[]g4_comma_parse_param_names[))
    {
    case yyaccepted:
      goto yyacceptlab;
    case yyaborted:
      goto yyabortlab;
    case yyerrored:
      goto yyerrorlab;
    case yyfalse:
      yylen = 0;
      goto yyfalselab;
    default:
      break;
    }
  YY_SYMBOL_PRINT ("]g4_text_reduce_result[", yyr1[yyn], &yyval, &yyloc);

  YYPOPSTACK (yylen);
  yylen = 0;
  YY_STACK_PRINT (yyp->yyss, yyssp);

  *++yyvsp = yyval;
]g4_locations_if([[  *++yylsp = yyloc;
]])[
  /* The goto on the rule's left-hand side from the state now on top.  */
  yystate = yygoto (*yyssp, yyr1[yyn]);
  goto yynewstate;

/* A conflicted action: parse on a split stack until one stack is left.  */
yysplit:
  yyp->yytop = (size_t) (yyssp - yyp->yyss);
  yyp->yytoken = yytoken;
  yyn = yysplit_parse (yyp]g4_comma_parse_param_names[);
  yyssp = yyp->yyss + yyp->yytop;
  yyvsp = yyp->yyvs + yyp->yytop;
]g4_locations_if([[  yylsp = yyp->yyls + yyp->yytop;
]])[  yystate = *yyssp;
  YY_STACK_PRINT (yyp->yyss, yyssp);
  switch (yyn)
    {
    case yyok:
      goto yystack;
    case yyfailed:
      goto yyerrlab;
    case yyfalse:
      goto yyfalselab;
    case yyerrored:
      goto yyerrlab1;
    case yyaccepted:
      goto yyacceptlab;
    case yyaborted:
      goto yyabortlab;
    case yyambiguous:
      goto yyambiguouslab;
    default:
      goto yyexhaustedlab;
    }

/* A syntax error: the lookahead is unexpected, or, from yyfalselab, a
   predicate does not hold, which blames no token.  */
yyerrlab:
]g4_verbose_if([[  yyerrtoken = yychar == YYEMPTY ? YYEMPTY : YYTRANSLATE (yychar);
  goto yyerrmsg;
yyfalselab:
  yyerrtoken = YYEMPTY;
yyerrmsg:
]], [[yyfalselab:
]])[  yytoken = yychar == YYEMPTY ? YYEMPTY : YYTRANSLATE (yychar);
  if (!yyp->yyerrstatus)
    {
      ++yynerrs;
]g4_verbose_if([[      if (yy_syntax_error (&yymsg, &yymsg_alloc, yymsgbuf, yyssp, yyerrtoken) == 2)
        goto yyexhaustedlab;
      yyerror (]g4_c_error_args[yymsg);
]], [[      yyerror (]g4_c_error_args[YY_("]g4_text_syntax_error(0)["));
]])[    }
]g4_locations_if([[  yyp->yyerror_range[1] = yylloc;
]])[
  if (yyp->yyerrstatus == 3)
    {
      /* The lookahead that followed an error could not be shifted either:
         discard it, or give up at the end of the input.  */
      if (yychar <= YYEOF)
        {
          if (yychar == YYEOF)
            goto yyabortlab;
        }
      else
        {
          yydestruct ("]g4_text_error_discarding[", yytoken, &yylval]g4_locations_if([[, &yylloc]])[]g4_comma_parse_param_names[);
          yychar = YYEMPTY;
        }
    }
  goto yyerrlab1;

/* YYERROR from an action: the rule's right-hand side is popped.  */
yyerrorlab:
]g4_locations_if([[  yyp->yyerror_range[1] = yylsp[1 - yylen];
]])[  YYPOPSTACK (yylen);
  yylen = 0;
  YY_STACK_PRINT (yyp->yyss, yyssp);
  yystate = *yyssp;
  goto yyerrlab1;

/* Pop states until one shifts the error token, then shift it.  */
yyerrlab1:
  yyp->yyerrstatus = 3;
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
      if (yyssp == yyp->yyss)
        goto yyabortlab;
]g4_locations_if([[      yyp->yyerror_range[1] = *yylsp;
]])[      yydestruct ("]g4_text_error_popping[", yystos[yystate], yyvsp]g4_locations_if([[, yylsp]])[]g4_comma_parse_param_names[);
      YYPOPSTACK (1);
      yystate = *yyssp;
      YY_STACK_PRINT (yyp->yyss, yyssp);
    }
  *++yyvsp = yylval;
]g4_locations_if([[  yyp->yyerror_range[2] = yylloc;
  YYLLOC_DEFAULT (yyloc, yyp->yyerror_range, 2);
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

yyambiguouslab:
  yyerror (]g4_c_error_args[YY_("]g4_text_ambiguous["));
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
      yydestruct ("]g4_text_cleanup_lookahead[", yytoken, &yylval]g4_locations_if([[, &yylloc]])[]g4_comma_parse_param_names[);
    }
  YYPOPSTACK (yylen);
  YY_STACK_PRINT (yyp->yyss, yyssp);
  while (yyssp != yyp->yyss)
    {
      yydestruct ("]g4_text_cleanup_popping[", yystos[*yyssp], yyvsp]g4_locations_if([[, yylsp]])[]g4_comma_parse_param_names[);
      YYPOPSTACK (1);
    }
  if (yyp->yyss != yyp->yyssa)
    {
      YYFREE (yyp->yyss);
      YYFREE (yyp->yyvs);
]g4_locations_if([[      YYFREE (yyp->yyls);
]])[    }
  yyrelease (yyp, 0);
]g4_verbose_if([[  if (yymsg != yymsgbuf)
    YYFREE (yymsg);
]])[  return yyresult;
}
#undef YYPOPSTACK
]g4_pure_if([[#undef yychar
#undef yylval
]g4_locations_if([[#undef yylloc
]])[#undef yynerrs
]])[
]g4_c_file_end[]m4_dnl
g4_check_user_names_
