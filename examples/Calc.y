/* A Java calculator: the lexer is in the grammar (%code lexer, built
   from the %lex-param values), errors are reported with locations and
   recovered from at the end of the line.  */
%language "java"
%define api.parser.class {Calc}
%define api.parser.public
%define parse.error verbose
%locations
%token <Integer> NUM "number"
%type <Integer> exp
%left '+' '-'
%left '*' '/'
%code lexer {
  private final java.io.StreamTokenizer in;
  private Position start = new Position (1), end = start;
  YYLexer (java.io.Reader r)
  {
    in = new java.io.StreamTokenizer (r);
    in.ordinaryChar ('/');
    in.ordinaryChar ('-');
    in.eolIsSignificant (true);
  }
  public Position getStartPos () { return start; }
  public Position getEndPos () { return end; }
  public Object getLVal () { return (int) in.nval; }
  public int yylex () throws java.io.IOException
  {
    start = end = new Position (in.lineno ());
    int t = in.nextToken ();
    switch (t)
      {
      case java.io.StreamTokenizer.TT_EOF: return EOF;
      case java.io.StreamTokenizer.TT_EOL: return '\n';
      case java.io.StreamTokenizer.TT_NUMBER: return NUM;
      default: return t;
      }
  }
  public void yyerror (Calc.Location at, String msg) { System.err.println (at + ": " + msg); }
}
%lex-param {java.io.Reader r}
%%
input: %empty | input line ;
line: exp '\n' { System.out.println ($1); } | error '\n' ;
exp: NUM
   | exp '+' exp { $$ = $1 + $3; }
   | exp '-' exp { $$ = $1 - $3; }
   | exp '*' exp { $$ = $1 * $3; }
   | exp '/' exp { if ($3 == 0) { yyerror (@3, "division by zero"); return YYERROR; } $$ = $1 / $3; }
   | '(' exp ')' { $$ = $2; }
   ;
%%
class Position
{
  final int line;
  Position (int line) { this.line = line; }
  @Override public String toString () { return "line " + line; }
}

class Main
{
  public static void main (String[] args) throws java.io.IOException
  {
    Calc calc = new Calc (new java.io.InputStreamReader (System.in));
    System.exit (calc.parse () ? 0 : 1);
  }
}
