m4_dnl java/common.m4 - what every Java parser shares: the settings of the
m4_dnl class (name, package, modifiers, value, position and location types,
m4_dnl exceptions), the Lexer interface, the Location class, the fields and
m4_dnl constructor, Java string literals, and the tables, written as decimal
m4_dnl text in string constants that the class decodes once, since a class
m4_dnl file limits each method, static initialisers included, to 64 KB.

m4_dnl ------------------------------------------------------------------
m4_dnl User code.  Java has no #line: a comment names the place instead, and
m4_dnl nothing leads back into the output file.  The program puts the code
m4_dnl on the line after its sync line; without sync lines, an "@" at the
m4_dnl end of that empty line joins the two.

m4_define([g4_syncline],
[m4_if(g4_synclines_flag, [1], [[// ]$2[:]$1], [[@]])])
m4_define([g4_output_syncline], [])

m4_dnl g4_java_string(TEXT): TEXT as the body of a Java string literal.
m4_dnl Doubling every backslash also keeps "\u" from reading as a Unicode
m4_dnl escape, which javac would decode before anything else.
m4_define([g4_java_string], [m4_patsubst([$1], [\(["\\]\)], [\\\1])])

m4_dnl ------------------------------------------------------------------
m4_dnl Settings.  Each type macro expands to its text quoted once, so it is
m4_dnl one argument even when it holds commas (Map<K, V>).

m4_define([g4_java_class], [g4_percent_define_get([api.parser.class], [[YYParser]])])
m4_define([g4_java_package],
[g4_percent_define_get([api.package], [g4_percent_define_get([package])])])
m4_define([g4_java_value_type], [g4_percent_define_get([api.value.type], [[Object]])])
m4_define([g4_java_position_type], [g4_percent_define_get([api.position.type], [[Position]])])
m4_define([g4_java_location_type], [g4_percent_define_get([api.location.type], [[Location]])])

m4_dnl g4_java_value_none: the value of a symbol that has none, such as the
m4_dnl $$ of an empty rule: null, or zero for a primitive value type.
m4_define([g4_java_value_none],
[m4_case(g4_java_value_type, [boolean], [false], [char], [(char) 0],
         [byte], [0], [short], [0], [int], [0], [long], [0],
         [float], [0], [double], [0], [null])])

m4_dnl g4_java_modifiers: the class's modifiers, each followed by a space.
m4_define([g4_java_modifiers],
[g4_percent_define_flag_if([api.parser.public], [[public ]])m4_dnl
g4_percent_define_flag_if([api.parser.abstract], [[abstract ]])m4_dnl
g4_percent_define_flag_if([api.parser.final], [[final ]])m4_dnl
g4_percent_define_flag_if([api.parser.strictfp], [[strictfp ]])])

m4_dnl What yylex, parse, the actions and the constructor declare: yylex
m4_dnl and parse the lexer's java.io.IOException, then the exceptions of
m4_dnl lex_throws, throws and init_throws.
m4_define([g4_java_lex_throws],
[[ throws java.io.IOException]g4_java_throws_([lex_throws], [[, ]])])
m4_define([g4_java_parse_throws],
[g4_java_lex_throws[]g4_java_throws_([throws], [[, ]])])
m4_define([g4_java_action_throws], [g4_java_throws_([throws], [[ throws ]])])
m4_define([g4_java_init_throws], [g4_java_throws_([init_throws], [[ throws ]])])
m4_define([g4_java_throws_],
[m4_if(g4_percent_define_get([$1]), [], [], [$2[]g4_percent_define_get([$1])])])

m4_dnl g4_java_lexer_if(IF-USER-LEXER, IF-NOT): whether %code lexer gives
m4_dnl the lexer's body.
m4_define([g4_java_lexer_if], [g4_percent_code_ifdef([lexer], [$1], [$2])])

m4_dnl g4_java_generic_if(TYPE, IF-GENERIC, IF-NOT): whether TYPE is generic,
m4_dnl so that casting an Object to it is unchecked.
m4_define([g4_java_generic_if],
[m4_if(m4_index([$1], [<]), [-1], [$3], [$2])])

m4_dnl ------------------------------------------------------------------
m4_dnl Values.  The value stack holds Objects; g4_java_cast(TYPE, EXPR) is
m4_dnl EXPR seen as a TYPE (the value type when TYPE is empty).  A cast to a
m4_dnl generic type sets g4_java_unchecked_ to 1, so that the method being
m4_dnl written can say it knows.

m4_define([g4_java_unchecked_], [0])
m4_define([g4_java_cast],
[m4_if([$1], [], [g4_java_cast_(g4_java_value_type, [$2])],
       [g4_java_cast_([$1], [$2])])])
m4_define([g4_java_cast_],
[m4_if([$1], [Object], [$2],
       [g4_java_generic_if([$1], [m4_define([g4_java_unchecked_], [1])])[((]$1[) ]$2[)]])])

m4_dnl g4_java_unchecked_annotation: the annotation of a method that makes
m4_dnl unchecked casts; the method resets g4_java_unchecked_ to 0 before
m4_dnl its code is expanded.
m4_define([g4_java_unchecked_annotation],
[m4_if(g4_java_unchecked_, [1], [[  @@SuppressWarnings ("unchecked")
]])])

m4_dnl ------------------------------------------------------------------
m4_dnl Parameters: %parse-param become fields set by the constructor;
m4_dnl %lex-param, with %code lexer, are passed on to the lexer's.

m4_define([g4_java_param_field_], [[  private final $1;
]])
m4_define([g4_java_param_set_], [[    this.$2 = $2;
]])

m4_dnl The constructor's parameters: the lexer, or with %code lexer the
m4_dnl %lex-param ones; then the %parse-param ones, but for those that
m4_dnl %param declared for both, whose name is already taken.
m4_define([g4_java_constructor_params],
[m4_pushdef([g4_java_sep_], [])m4_dnl
g4_java_lexer_if([g4_map_params([lex_param], [g4_java_lex_param_decl_])],
                 [g4_java_param_decl_([Lexer yylexer])])m4_dnl
g4_map_params([parse_param], [g4_java_parse_param_decl_])m4_popdef([g4_java_sep_])])
m4_define([g4_java_param_decl_],
[g4_java_sep_[]$1[]m4_define([g4_java_sep_], [[, ]])])
m4_define([g4_java_lex_param_decl_],
[m4_define([g4_java_lex_param_($2)])g4_java_param_decl_([$1])])
m4_define([g4_java_parse_param_decl_],
[m4_ifdef([g4_java_lex_param_($2)], [], [g4_java_param_decl_([$1])])])

m4_dnl ------------------------------------------------------------------
m4_dnl Long string constants.  A string constant holds at most 65535 bytes
m4_dnl of modified UTF-8, and javac folds "a" + "b" into one constant, so a
m4_dnl long text is written as lines joined by "+" in parts that each fit
m4_dnl in a constant, passed to a decoder as separate arguments.

m4_dnl The names of the symbols: g4_java_parts_begin_ starts the text;
m4_dnl g4_java_part_(BYTES), before a name of at most BYTES bytes, is what
m4_dnl goes between it and the previous one: " +" and a new line, or ","
m4_dnl to start a new part.
m4_define([g4_java_parts_begin_], [m4_define([g4_java_part_bytes_], [0])])
m4_define([g4_java_part_],
[m4_define([g4_java_part_bytes_], m4_eval(g4_java_part_bytes_ + [$1]))m4_dnl
m4_if(m4_eval(g4_java_part_bytes_ > 60000), [1],
[m4_define([g4_java_part_bytes_], [$1])[,
      ]], [[
    + ]])])

m4_dnl g4_java_table(NAME, COMMENT): the int array yyNAME from the table
m4_dnl muscle NAME, ten numbers a line as the program writes them.  One
m4_dnl regular-expression pass turns each line break of the muscle, whose
m4_dnl text is in m4 quotes, into the end of the quotes, a call of
m4_dnl g4_java_join_ and new quotes (the quotes change for the time it takes
m4_dnl to read that replacement).  g4_java_join_ writes " +" and a new line
m4_dnl 512 times, then "," to start a new part: 513 lines of at most ten
m4_dnl numbers of 11 characters with their commas fit in a part.  Counting
m4_dnl costs a macro call per line, so it is done with a stack of
m4_dnl definitions that each line pops, refilled once a part.
m4_changequote([<%], [%>])
m4_define(<%g4_java_table%>,
<%g4_java_join_begin_[
  /* $2  */
  private static final int@{@} yy$1 = yyunpack (
      "]m4_patsubst(m4_defn([g4_$1]), [
  ], m4_changequote([<%], [%>])<%"]g4_java_join_["%>m4_changequote(<%[%>, <%]%>))[");
]m4_undefine([g4_java_join_])%>)
m4_changequote(<%[%>, <%]%>)

m4_define([g4_java_join_begin_],
[m4_define([g4_java_join_], [[,
      ]g4_java_join_refill_[]])g4_java_join_refill_[]])

m4_dnl g4_java_join_refill_: 512 definitions that join a line to the next.
m4_define([g4_java_join_refill_],
[m4_pushdef([g4_java_join_], [m4_popdef([g4_java_join_])[
    + ]])])
m4_define([g4_java_join_double_],
[m4_define([g4_java_join_refill_], m4_defn([g4_java_join_refill_])m4_defn([g4_java_join_refill_]))])
g4_java_join_double_[]g4_java_join_double_[]g4_java_join_double_[]m4_dnl
g4_java_join_double_[]g4_java_join_double_[]g4_java_join_double_[]m4_dnl
g4_java_join_double_[]g4_java_join_double_[]g4_java_join_double_[]m4_dnl
m4_undefine([g4_java_join_double_])

m4_dnl The decoder of those tables.
m4_define([g4_java_unpack],
[[
  /* A table from its text: decimal numbers separated by commas and blanks,
     in parts that each fit in a string constant.  */
  private static int@{@} yyunpack (String... yyparts)
  {
    int yysize = 1;
    for (String yypart : yyparts)
      for (int yyi = 0; yyi < yypart.length (); yyi++)
        if (yypart.charAt (yyi) == ',')
          yysize++;
    int@{@} yyres = new int@{yysize@};
    int yyk = 0;
    int yyv = 0;
    boolean yyneg = false;
    for (String yypart : yyparts)
      for (int yyi = 0; yyi < yypart.length (); yyi++)
        {
          char yyc = yypart.charAt (yyi);
          if (yyc == ',')
            {
              yyres@{yyk++@} = yyneg ? -yyv : yyv;
              yyv = 0;
              yyneg = false;
            }
          else if (yyc == '-')
            yyneg = true;
          else if (yyc != ' ')
            yyv = 10 * yyv + (yyc - '0');
        }
    yyres@{yyk@} = yyneg ? -yyv : yyv;
    return yyres;
  }
]])

m4_dnl g4_java_names: the names of the symbols as written in the grammar,
m4_dnl one a line, each ended by a null character.
m4_define([g4_java_names],
[g4_java_parts_begin_[
  /* Name of each symbol, as written in the grammar.  */
  private static final String@{@} yytname = yynames (
      "]g4_java_tag_(0)[\0"]g4_symbol_loop([g4_java_name_], 1, g4_symbols_number)[);

  /* The strings that YYPARTS hold one after the other, each ended by a
     null character.  */
  private static String@{@} yynames (String... yyparts)
  {
    java.util.ArrayList<String> yyres = new java.util.ArrayList<String> ();
    for (String yypart : yyparts)
      for (int yyi = 0; yyi < yypart.length (); )
        {
          int yyj = yypart.indexOf ('\0', yyi);
          yyres.add (yypart.substring (yyi, yyj));
          yyi = yyj + 1;
        }
    return yyres.toArray (new String@{0@});
  }
]])
m4_dnl A name takes at most twice its bytes in the grammar once escaped,
m4_dnl and its null character two bytes.
m4_define([g4_java_name_],
[g4_java_part_(m4_eval(2 * m4_len(m4_defn([g4_symbol($1, tag)])) + 2))["]g4_java_tag_([$1])[\0"]])
m4_define([g4_java_tag_],
[g4_java_string(m4_defn([g4_symbol($1, tag)]))])

m4_dnl ------------------------------------------------------------------
m4_dnl The Lexer interface and the Location class.

m4_define([g4_java_token_constant_],
[m4_if(g4_token_prefix[$1], [EOF], [],
[[    static final int ]g4_token_prefix[$1 = $2;
]])])

m4_define([g4_java_lexer_interface],
[[
  /** The source of the tokens: the parser's side of the lexer.  */
  public interface Lexer
  {
    /** The token number of the end of input.  */
    static final int EOF = 0;
]m4_pushdef([g4_tokens_], g4_named_tokens([g4_java_token_constant_]))m4_dnl
m4_if(m4_defn([g4_tokens_]), [], [],
[[    /** The token numbers.  */
]m4_defn([g4_tokens_])])m4_popdef([g4_tokens_])m4_dnl
g4_locations_if([[
    /** The position where the last token read begins.  */
    ]g4_java_position_type[ getStartPos ();

    /** The position where the last token read ends.  */
    ]g4_java_position_type[ getEndPos ();
]])[
    /** The semantic value of the last token read.  */
    ]g4_java_value_type[ getLVal ();

    /** The next token: its number, EOF at the end of input.  */
    int yylex ()]g4_java_lex_throws[;

    /** Report the error message MSG]g4_locations_if([[ at LOC]])[.  */
    void yyerror (]g4_locations_if([g4_java_location_type[ loc, ]])[String msg);
  }
]g4_java_lexer_if([[
  /** The lexer of the grammar's %code lexer.  */
  class YYLexer implements Lexer
  {
]g4_percent_code_get([lexer])[  }
]])])

m4_define([g4_java_location_class],
[[
  /** A stretch of the input, from the position BEGIN to END.  */
  public static class Location
  {
    public ]g4_java_position_type[ begin;
    public ]g4_java_position_type[ end;

    /** The empty stretch at LOC.  */
    public Location (]g4_java_position_type[ loc)
    {
      this.begin = this.end = loc;
    }

    public Location (]g4_java_position_type[ begin, ]g4_java_position_type[ end)
    {
      this.begin = begin;
      this.end = end;
    }

    /** BEGIN when both ends are equal, else BEGIN-END.  */
    @@Override
    public String toString ()
    {
      if (java.util.Objects.equals (begin, end))
        return String.valueOf (begin);
      return begin + "-" + end;
    }
  }
]])

m4_dnl ------------------------------------------------------------------
m4_dnl %destructor: the collector releases what the parser drops, so the
m4_dnl code is not used; the warning is given once, at the first one in the
m4_dnl grammar (the muscles give its line, not its column).

m4_define([g4_java_destructor_check],
[m4_define([g4_java_dline_], [0])m4_dnl
g4_symbol_loop([g4_java_destructor_line_], 0, g4_symbols_number)m4_dnl
m4_if(g4_java_dline_, [0], [],
[g4_complain_at([[[]m4_defn([g4_java_dfile_]):g4_java_dline_.-1[]], [[]m4_defn([g4_java_dfile_]):g4_java_dline_.-1[]]],
                [warn], [%destructor has no effect in Java])])])
m4_define([g4_java_destructor_line_],
[g4_symbol_if([$1], [has_destructor],
[m4_if(m4_eval(g4_java_dline_ == 0 || g4_symbol([$1], [destructor_line]) < g4_java_dline_), [1],
[m4_define([g4_java_dline_], g4_symbol([$1], [destructor_line]))m4_dnl
m4_define([g4_java_dfile_], m4_defn([g4_symbol($1, destructor_file)]))])])])
