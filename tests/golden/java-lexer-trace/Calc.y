/* A public Java calculator in a package, with its lexer in the grammar,
   parameters, locations, detailed syntax errors with lookahead
   correction, and the trace with a %printer.  */
%language "java"
%define package {org.example.calc}
%define api.parser.class {Calc}
%define api.parser.public
%define parse.error verbose
%define parse.lac full
%define parse.trace
%locations
%lex-param {java.io.Reader in}
%parse-param {java.util.List<Integer> results}
%code imports {
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
}
%code lexer {
  private final java.io.StreamTokenizer st;
  private Position start = new Position (1, 0), end = start;
  private Integer value;

  YYLexer (java.io.Reader in)
  {
    st = new java.io.StreamTokenizer (in);
    st.ordinaryChar ('/');
    st.ordinaryChar ('-');
    st.eolIsSignificant (true);
  }

  public Position getStartPos () { return start; }
  public Position getEndPos () { return end; }
  public Integer getLVal () { return value; }

  public int yylex () throws IOException
  {
    int t = st.nextToken ();
    start = end;
    end = new Position (st.lineno (), end.column + 1);
    switch (t)
      {
      case java.io.StreamTokenizer.TT_EOF:
        return EOF;
      case java.io.StreamTokenizer.TT_EOL:
        end = new Position (st.lineno (), 0);
        return '\n';
      case java.io.StreamTokenizer.TT_NUMBER:
        value = (int) st.nval;
        return NUM;
      default:
        return t;
      }
  }

  public void yyerror (Calc.Location loc, String msg)
  {
    System.err.println (loc + ": " + msg);
  }
}
%code {
  /** The results of the lines read so far.  */
  public List<Integer> results () { return results; }
}
%token <Integer> NUM "number"
%type <Integer> exp
%type <List<Integer>> args
%printer { yyo.print ($$); } NUM exp
%printer { yyo.print ($$.size () + " arguments"); } args
%left '+' '-'
%left '*' '/'
%%
input: %empty | input line ;
line: '\n'
    | exp '\n' { results.add ($1); }
    | error '\n' { yyerrok (); }
    ;
exp: NUM
   | exp '+' exp { $$ = $1 + $3; }
   | exp '-' exp { $$ = $1 - $3; }
   | exp '*' exp { $$ = $1 * $3; }
   | exp '/' exp
       {
         if ($3 == 0)
           {
             yyerror (@3, "division by zero");
             return YYERROR;
           }
         $$ = $1 / $3;
       }
   | '(' exp ')' { $$ = $2; }
   | '[' args ']' { $$ = $2.size (); }
   ;
args: %empty { $$ = new ArrayList<Integer> (); }
    | args exp { $1.add ($2); $$ = $1; }
    ;
%%
class Position
{
  final int line, column;
  Position (int line, int column) { this.line = line; this.column = column; }
  @Override public String toString () { return line + "." + column; }
}
