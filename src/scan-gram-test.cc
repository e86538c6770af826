// Unit tests of the grammar-file scanner: token sequences with their values
// and locations, escapes, deprecated spellings, "#line", line ends,
// unclosed constructs with their diagnostics, and hostile input.
#include "scan-gram.hh"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "progname.hh"
#include "quotearg.hh"
#include "uniqstr.hh"

namespace {

// Each test gets fresh global state here, because the scanner, the diagnostics and the string
// table all work on globals. The tables compare diagnostics letter for letter, so whatever shapes
// their text (locale, program name, quote marks, feature flags) is pinned as well.
struct ScanGram : testing::Test
{
  // Order matters at one point: uniqstrs_new has to run before the uniqstr_new call that fills
  // current_file.
  void SetUp () override
  {
    setlocale (LC_ALL, "C");
    set_program_name ("gorsk");
    uniqstrs_new ();
    complain_init ();
    complaint_status = status_none;
    // With feature_caret set, a deprecation warning leaves out the old spelling; the tables expect
    // the long form, so the flag is cleared.
    feature_flag = feature_none;
    // Plain ASCII quotes at both ends, as the expected messages spell them.
    set_custom_quoting (&quote_quoting_options, "'", "'");
    current_file = uniqstr_new ("in.y");
  }

  // Runs after a failed assertion too, so a test may change feature_flag or gram__flex_debug
  // without restoring it.
  void TearDown () override
  {
    gram__flex_debug = 0;
    // Dropped before uniqstrs_free, so that no pointer obtained from the table outlives it.
    current_file = nullptr;
    feature_flag = feature_caret;
    complaint_status = status_none;
    uniqstrs_free ();
  }
};

// Yields null for a token not listed; describe then prints the number, so an unexpected token
// shows up as a readable mismatch. GRAM_PERCENT_FLAG covers several directives, which only the
// value told apart by describe distinguishes.
const char *
name_of (int token)
{
  switch (token)
    {
    case GRAM_EOF: return "EOF";
    case GRAM_STRING: return "STRING";
    case GRAM_PERCENT_TOKEN: return "%token";
    case GRAM_PERCENT_NTERM: return "%nterm";
    case GRAM_PERCENT_TYPE: return "%type";
    case GRAM_PERCENT_LEFT: return "%left";
    case GRAM_PERCENT_NONASSOC: return "%nonassoc";
    case GRAM_PERCENT_PRECEDENCE: return "%precedence";
    case GRAM_PERCENT_CODE: return "%code";
    case GRAM_PERCENT_DEFAULT_PREC: return "%default-prec";
    case GRAM_PERCENT_DEFINE: return "%define";
    case GRAM_PERCENT_DEFINES: return "%defines";
    case GRAM_PERCENT_ERROR_VERBOSE: return "%error-verbose";
    case GRAM_PERCENT_EXPECT: return "%expect";
    case GRAM_PERCENT_EXPECT_RR: return "%expect-rr";
    case GRAM_PERCENT_FLAG: return "%<flag>";
    case GRAM_PERCENT_FILE_PREFIX: return "%file-prefix";
    case GRAM_PERCENT_NAME_PREFIX: return "%name-prefix";
    case GRAM_PERCENT_NO_DEFAULT_PREC: return "%no-default-prec";
    case GRAM_PERCENT_NO_LINES: return "%no-lines";
    case GRAM_PERCENT_OUTPUT: return "%output";
    case GRAM_PERCENT_TOKEN_TABLE: return "%token-table";
    case GRAM_PERCENT_YACC: return "%yacc";
    case GRAM_PERCENT_EMPTY: return "%empty";
    case GRAM_PERCENT_UNION: return "%union";
    case GRAM_BRACED_CODE: return "{...}";
    case GRAM_BRACED_PREDICATE: return "%?{...}";
    case GRAM_BRACKETED_ID: return "[id]";
    case GRAM_CHAR: return "CHAR";
    case GRAM_EPILOGUE: return "EPILOGUE";
    case GRAM_EQUAL: return "=";
    case GRAM_ID: return "ID";
    case GRAM_ID_COLON: return "ID:";
    case GRAM_PERCENT_PERCENT: return "%%";
    case GRAM_PIPE: return "|";
    case GRAM_PROLOGUE: return "%{...%}";
    case GRAM_SEMICOLON: return ";";
    case GRAM_TAG: return "TAG";
    case GRAM_TAG_ANY: return "<*>";
    case GRAM_TAG_NONE: return "<>";
    case GRAM_INT: return "INT";
    case GRAM_PERCENT_PARAM: return "%param";
    default: return nullptr;
    }
}

// Text with newlines and other control bytes made visible.
std::string
visible (const char *s)
{
  std::string res;
  // Stops at the first NUL. The comparison with ' ' is made on an unsigned char, so bytes from
  // 0x80 up are copied as they are rather than taken for negative, and hence control, characters.
  for (; *s; ++s)
    if (*s == '\n')
      res += "\\n";
    else if (static_cast<unsigned char> (*s) < ' ')
      {
        // Room for a backslash, three octal digits and the NUL: a tab becomes \011, a bell \007.
        char b[8];
        snprintf (b, sizeof b, "\\%03o", static_cast<unsigned char> (*s));
        res += b;
      }
    else
      res += *s;
  return res;
}

// One token as NAME[(VALUE)]@L.C-L.C, the end column as stored (one past
// the last character); a file other than "in.y" is named.
std::string
describe (int token, const GRAM_STYPE &val, const location &loc)
{
  std::string res = name_of (token) ? name_of (token) : std::to_string (token);
  // The case chosen decides which member of val is read, so it must match what the scanner stores
  // for that token. Tokens without a value must reach the default: scan hands over a val it never
  // initialized.
  switch (token)
    {
    case GRAM_STRING:
    case GRAM_BRACED_CODE:
    case GRAM_BRACED_PREDICATE:
    case GRAM_PROLOGUE:
    case GRAM_EPILOGUE:
      res += "(" + visible (val.code) + ")";
      break;
    case GRAM_ID:
    case GRAM_ID_COLON:
    case GRAM_BRACKETED_ID:
    case GRAM_TAG:
    case GRAM_PERCENT_FLAG:
      // The std::string around "(" is needed: adding two C strings would not compile.
      res += std::string ("(") + val.uniqstr + ")";
      break;
    case GRAM_CHAR:
      {
        // A one-character C string, so that visible can show a control character as an escape.
        char c[2] = {static_cast<char> (val.character), '\0'};
        res += "(" + visible (c) + ")";
        break;
      }
    case GRAM_INT:
      res += "(" + std::to_string (val.integer) + ")";
      break;
    case GRAM_PERCENT_PARAM:
      // Printed as a number; the directive table expects 1 for %lex-param, 2 for %parse-param and
      // 3 for %param.
      res += "(" + std::to_string (val.param) + ")";
      break;
    default:
      break;
    }
  res += "@";
  if (loc.start.file && strcmp (loc.start.file, "in.y"))
    res += std::string (loc.start.file) + ":";
  // Because the stored end is exclusive, it differs by one from the diagnostics: the seven
  // characters of %tokens are reported as 1.1-7, whereas a token of that width would be described
  // as 1.1-1.8.
  res += std::to_string (loc.start.line) + "." + std::to_string (loc.start.column)
         + "-" + std::to_string (loc.end.line) + "."
         + std::to_string (loc.end.column);
  return res;
}

struct scan_result
{
  std::string tokens;   // space-separated descriptions, EOF excluded
  std::string errors;   // standard error
};

// Scan INPUT (any bytes) to its end.
scan_result
scan (const std::string &input)
{
  // tmpfile opens in binary update mode, so CR, LF and NUL bytes reach the scanner unchanged, and
  // reading from a real file exercises the refilling of its buffer.
  FILE *f = tmpfile ();
  fwrite (input.data (), 1, input.size (), f);
  rewind (f);
  gram_in = f;
  // Set for each input although SetUp did it already: one test scans many inputs, and each must
  // begin in in.y whatever file an earlier #line named.
  current_file = uniqstr_new ("in.y");
  gram_scanner_initialize ();
  // Must be paired with GetCapturedStderr before the next capture starts, since Google Test allows
  // one capture of a stream at a time.
  testing::internal::CaptureStderr ();
  scan_result res;
  location loc;
  boundary_set (&loc.start, current_file, 1, 1);
  loc.end = loc.start;
  // Far more calls than any input below needs: a loop that never ends
  // is a failure, not a hang.
  for (int i = 0; i < 1000000; ++i)
    {
      GRAM_STYPE val;
      int token = gram_lex (&val, &loc);
      if (token == GRAM_EOF)
        break;
      if (!res.tokens.empty ())
        res.tokens += " ";
      // describe copies the token's text at once, so the result does not depend on strings that
      // gram_scanner_free releases later.
      res.tokens += describe (token, val, loc);
    }
  res.errors = testing::internal::GetCapturedStderr ();
  gram_scanner_free ();
  fclose (f);
  // Leaves no pointer to the closed stream behind.
  gram_in = nullptr;
  return res;
}

// The input is a C string and ends at its first NUL; inputs containing NUL bytes call scan
// directly with an explicit length.
struct scan_case
{
  const char *input;
  const char *tokens;
  const char *errors;
};

// EXPECT_EQ rather than ASSERT_EQ lets the remaining cases run after a mismatch, and the input is
// printed because the failing line is the same for each case.
void
check_cases (const scan_case *cases, size_t n)
{
  for (size_t i = 0; i < n; ++i)
    {
      scan_result r = scan (cases[i].input);
      EXPECT_EQ (r.tokens, cases[i].tokens) << "input: " << cases[i].input;
      EXPECT_EQ (r.errors, cases[i].errors) << "input: " << cases[i].input;
    }
}

// Alternative spellings come out as the token of the main one: %term as %token, %binary as
// %nonassoc, %fixed-output-files as %yacc. An invalid directive yields an error and no token, and
// scanning goes on behind it.
TEST_F (ScanGram, DirectivesAndSpellings)
{
  // Replacement columns are counted back from the end of the old spelling. "%name-prefix =" ends
  // before column 15 and its replacement is 12 wide, so that starts at 15 - 12 = 3. "%define
  // parse.error verbose" is 27 wide and would start at 15 - 27 = -12; columns below 1 are raised
  // to 1, which gives %define 1.1-1.1, parse.error 1.1-1.7 and verbose 1.8-1.15.
  static const scan_case cases[] = {
    {"%token %term %nterm", "%token@1.1-1.7 %token@1.8-1.13 %nterm@1.14-1.20",
     ""},
    {"%binary %fixed-output-files %yacc",
     "%nonassoc@1.1-1.8 %yacc@1.9-1.28 %yacc@1.29-1.34", ""},
    {"%debug %locations %pure-parser",
     "%<flag>(parse.trace)@1.1-1.7 %<flag>(locations)@1.8-1.18 "
     "%<flag>(api.pure)@1.19-1.31",
     ""},
    {"%lex-param %parse-param %param",
     "%param(1)@1.1-1.11 %param(2)@1.12-1.24 %param(3)@1.25-1.31", ""},
    {"%expect-rr %empty %union",
     "%expect-rr@1.1-1.11 %empty@1.12-1.18 %union@1.19-1.25", ""},
    // Longer identifiers are no directive.
    {"%tokens %token2 %left-x %lex_param %file_prefix", "",
     "in.y:1.1-7: error: invalid directive: '%tokens'\n"
     "in.y:1.9-15: error: invalid directive: '%token2'\n"
     "in.y:1.17-23: error: invalid directive: '%left-x'\n"
     "in.y:1.25-34: error: invalid directive: '%lex_param'\n"
     "in.y:1.36-47: error: invalid directive: '%file_prefix'\n"},
    // The replacement's tokens end where the old spelling ended and are
    // kept inside its span, never at a column below it.
    {"%error_verbose",
     "%define@1.1-1.1 ID(parse.error)@1.1-1.7 ID(verbose)@1.8-1.15",
     "in.y:1.1-14: warning: deprecated directive: '%error_verbose', use "
     "'%define parse.error verbose' [-Wdeprecated]\n"},
    {"%name_prefix \"x\"", "%name-prefix@1.1-1.13 STRING(x)@1.14-1.17",
     "in.y:1.1-12: warning: deprecated directive: '%name_prefix', use "
     "'%name-prefix' [-Wdeprecated]\n"},
    {"%name-prefix = \"x\"", "%name-prefix@1.3-1.15 STRING(x)@1.16-1.19",
     "in.y:1.1-14: warning: deprecated directive: '%name-prefix =', use "
     "'%name-prefix' [-Wdeprecated]\n"},
    {"%name-prefix\"x\"", "%name-prefix@1.1-1.13 STRING(x)@1.13-1.16", ""},
    {"  %name-prefix\n= \"x\"", "%name-prefix@2.1-2.2 STRING(x)@2.3-2.6",
     "in.y:1.3-2.1: warning: deprecated directive: '%name-prefix\\n=', use "
     "'%name-prefix' [-Wdeprecated]\n"},
    {"%output=\"o\" %file-prefix =\"p\"",
     "%output@1.2-1.9 STRING(o)@1.9-1.12 %file-prefix@1.15-1.27 "
     "STRING(p)@1.27-1.30",
     "in.y:1.1-8: warning: deprecated directive: '%output=', use '%output' "
     "[-Wdeprecated]\n"
     "in.y:1.13-26: warning: deprecated directive: '%file-prefix =', use "
     "'%file-prefix' [-Wdeprecated]\n"},
    {"%default_prec %no_default_prec %expect_rr",
     "%default-prec@1.1-1.14 %no-default-prec@1.15-1.31 "
     "%expect-rr@1.32-1.42",
     "in.y:1.1-13: warning: deprecated directive: '%default_prec', use "
     "'%default-prec' [-Wdeprecated]\n"
     "in.y:1.15-30: warning: deprecated directive: '%no_default_prec', use "
     "'%no-default-prec' [-Wdeprecated]\n"
     "in.y:1.32-41: warning: deprecated directive: '%expect_rr', use "
     "'%expect-rr' [-Wdeprecated]\n"},
    {"%no_lines %pure_parser %token_table %fixed_output-files",
     "%no-lines@1.1-1.10 %<flag>(api.pure)@1.11-1.23 "
     "%token-table@1.24-1.36 %yacc@1.37-1.56",
     "in.y:1.1-9: warning: deprecated directive: '%no_lines', use "
     "'%no-lines' [-Wdeprecated]\n"
     "in.y:1.11-22: warning: deprecated directive: '%pure_parser', use "
     "'%pure-parser' [-Wdeprecated]\n"
     "in.y:1.24-35: warning: deprecated directive: '%token_table', use "
     "'%token-table' [-Wdeprecated]\n"
     "in.y:1.37-55: warning: deprecated directive: '%fixed_output-files', "
     "use '%fixed-output-files' [-Wdeprecated]\n"},
  };
  check_cases (cases, std::size (cases));
}

TEST_F (ScanGram, DeprecatedWithCaretNamesOnlyTheReplacement)
{
  // Overrides the value from SetUp, which has already run; the next test's SetUp clears it again.
  feature_flag = feature_caret;
  scan_result r = scan ("%token_table");
  EXPECT_EQ (r.tokens, "%token-table@1.1-1.13");
  EXPECT_EQ (r.errors, "in.y:1.1-12: warning: deprecated directive, use "
                       "'%token-table' [-Wdeprecated]\n");
}

TEST_F (ScanGram, IdentifiersAndBracketedNames)
{
  // Whether a name is ID or ID_COLON depends on a colon that may follow spaces, comments, line
  // ends or a bracketed name, and the colon gives no token of its own. For exp[e]: the scanner
  // therefore returns ID:(exp) first and the bracketed name on a later call. A bracketed name's
  // location covers the name without its brackets.
  static const scan_case cases[] = {
    {"exp : a", "ID:(exp)@1.1-1.4 ID(a)@1.7-1.8", ""},
    {"exp /* c */ // d\n :", "ID:(exp)@1.1-1.4", ""},
    {"a.b-c_d", "ID(a.b-c_d)@1.1-1.8", ""},
    {"exp[e]: a[x] b",
     "ID:(exp)@1.1-1.4 [id](e)@1.5-1.6 ID(a)@1.9-1.10 [id](x)@1.11-1.12 "
     "ID(b)@1.14-1.15",
     ""},
    {"[r] a [ x ]", "[id](r)@1.2-1.3 ID(a)@1.5-1.6 [id](x)@1.9-1.10", ""},
    {"a[x][y]", "ID(a)@1.1-1.2 [id](x)@1.3-1.4 [id](y)@1.6-1.7", ""},
    {"a[x y]", "ID(a)@1.1-1.2 [id](x)@1.3-1.4",
     "in.y:1.5: error: unexpected identifier in bracketed name: 'y'\n"},
    {"a[]", "ID(a)@1.1-1.2", "in.y:1.3: error: an identifier expected\n"},
    {"[1]", "",
     "in.y:1.2: error: invalid character in bracketed name: '1'\n"
     "in.y:1.3: error: an identifier expected\n"},
    {"[x-$?]", "[id](x-)@1.2-1.4",
     "in.y:1.4-5: error: invalid characters in bracketed name: '$?'\n"},
    // A held name is not lost at the end of the file.
    {"a[x]", "ID(a)@1.1-1.2 [id](x)@1.3-1.4", ""},
    {"a[x", "ID(a)@1.1-1.2 [id](x)@1.3-1.4",
     "in.y:1.2-3: error: missing ']' at end of file\n"},
    {"a,b", "ID(a)@1.1-1.2 ID(b)@1.3-1.4",
     "in.y:1.2: warning: stray ',' treated as white space [-Wother]\n"},
    {"a/b", "ID(a)@1.1-1.2 ID(b)@1.3-1.4",
     "in.y:1.2: error: invalid character: '/'\n"},
    // "." starts an identifier unless it begins a longer run of
    // invalid characters.
    {". .$ .x", "ID(.)@1.1-1.2 ID(.x)@1.6-1.8",
     "in.y:1.3-4: error: invalid characters: '.$'\n"},
  };
  check_cases (cases, std::size (cases));
}

TEST_F (ScanGram, Literals)
{
  static const scan_case cases[] = {
    {"'a' \"a b\"", "CHAR(a)@1.1-1.4 STRING(a b)@1.5-1.10", ""},
    {"''", "CHAR(')@1.1-1.3",
     "in.y:1.1-2: warning: empty character literal [-Wother]\n"},
    {"'ab'", "CHAR(a)@1.1-1.5",
     "in.y:1.1-4: warning: extra characters in character literal "
     "[-Wother]\n"},
    {"'\\''  '\"'  \"'\"", "CHAR(')@1.1-1.5 CHAR(\")@1.7-1.10 "
     "STRING(')@1.12-1.15", ""},
    {"\"\\x41\\u0041\\U00000041\\101\\n\\t\\\\\\\"\\?\\a\"",
     "STRING(AAAA\\n\\011\\\"?\\007)@1.1-1.39", ""},
    {"\"\\0\\400\\x100\\u0100\\x0\"", "STRING()@1.1-1.23",
     "in.y:1.2-3: error: invalid number after \\-escape: 0\n"
     "in.y:1.4-7: error: invalid number after \\-escape: 400\n"
     "in.y:1.8-12: error: invalid number after \\-escape: x100\n"
     "in.y:1.13-18: error: invalid number after \\-escape: u0100\n"
     "in.y:1.19-21: error: invalid number after \\-escape: x0\n"},
    {"\"\\q\\ \\\t\\x\\u12\"", "STRING(12)@1.1-1.16",
     "in.y:1.2-3: error: invalid character after \\-escape: q\n"
     "in.y:1.4-5: error: invalid character after \\-escape: ' '\n"
     // The tab moves to column 9.
     "in.y:1.6-8: error: invalid character after \\-escape: \\t\n"
     "in.y:1.9-10: error: invalid character after \\-escape: x\n"
     "in.y:1.11-12: error: invalid character after \\-escape: u\n"},
  };
  check_cases (cases, std::size (cases));

  // A NUL cannot go through a C string: scan it apart.  Control bytes
  // have no width.
  scan_result r = scan (std::string ("\"a\0b\" <c\0>", 10));
  // Ten bytes take up eight columns: the string fills 1 to 4, the blank is 5 and the tag fills 6
  // to 8.
  EXPECT_EQ (r.tokens, "STRING(ab)@1.1-1.5 TAG(c)@1.6-1.9");
  EXPECT_EQ (r.errors, "in.y:1.3: error: invalid null character\n"
                       "in.y:1.8: error: invalid null character\n");
}

TEST_F (ScanGram, UnclosedConstructs)
{
  // A missing closer is pushed back into the input and scanned like a real one, so the token
  // appears complete. The pushed-back characters do not widen the location: "{ {" is three
  // characters, its text becomes "{ {}}", and the token still ends at 1.4. At a line end the same
  // step back from 2.1 gives the 2.0 seen in the messages. The digraph %> does not end a block
  // opened by {, so "{ %>" still gets a } added.
  static const scan_case cases[] = {
    // The string ends before the newline; the pushed-back quote sits at
    // column 0 of the next line.
    {"\"ab\nc", "STRING(ab)@1.1-2.1 ID(c)@2.1-2.2",
     "in.y:1.1-2.0: error: missing '\"' at end of line\n"},
    {"'a", "CHAR(a)@1.1-1.3",
     "in.y:1.1-2: error: missing \"'\" at end of file\n"},
    {"{ { }", "{...}({ { }})@1.1-1.6",
     "in.y:1.1-5: error: missing '}' at end of file\n"},
    // Every open level is closed by one report.
    {"{ {", "{...}({ {}})@1.1-1.4",
     "in.y:1.1-3: error: missing '}' at end of file\n"},
    {"{ <% {", "{...}({ <% {}}})@1.1-1.7",
     "in.y:1.1-6: error: missing '}' at end of file\n"},
    {"{ %>", "{...}({ %>})@1.1-1.5",
     "in.y:1.1-4: error: missing '}' at end of file\n"},
    {"%{ x", "%{...%}( x)@1.1-1.5",
     "in.y:1.1-4: error: missing '%}' at end of file\n"},
    {"%?{ x", "%?{...}( x)@1.1-1.6",
     "in.y:1.1-5: error: missing '}' at end of file\n"},
    {"<a", "TAG(a)@1.1-1.3", "in.y:1.1-2: error: missing '>' at end of file\n"},
    // Only one error: the pushed-back closer ends the comment.
    {"a /* x", "ID(a)@1.1-1.2",
     "in.y:1.3-6: error: missing '*/' at end of file\n"},
    {"{ /* x", "{...}({ /* x*/})@1.1-1.7",
     "in.y:1.3-6: error: missing '*/' at end of file\n"
     "in.y:1.1-6: error: missing '}' at end of file\n"},
    {"{ \"x\n}", "{...}({ \"x\"})@1.1-2.2",
     "in.y:1.3-2.0: error: missing '\"' at end of line\n"},
    {"{ // x", "{...}({ // x})@1.1-1.7",
     "in.y:1.1-6: error: missing '}' at end of file\n"},
  };
  check_cases (cases, std::size (cases));
}

TEST_F (ScanGram, Code)
{
  // Braces in strings, character literals and comments do not count, even if a backslash-newline
  // splits the comment opener. The text of {...} keeps its outer braces, while %{...%} and %?{...}
  // deliver only what lies between the delimiters. The epilogue begins after the second %%, so a
  // third one is ordinary text, and it is delivered even if empty, as 2.3-2.3 shows.
  static const scan_case cases[] = {
    {"{ a = '}'; \"}\" /* } */ // }\n}",
     "{...}({ a = '}'; \"}\" /* } */ // }\\n})@1.1-2.2", ""},
    {"%{ \"%}\" /* %} */ %}", "%{...%}( \"%}\" /* %} */ )@1.1-1.20", ""},
    {"%?{ x > 0 } %? \n{y}",
     "%?{...}( x > 0 )@1.1-1.12 %?{...}(y)@1.13-2.4", ""},
    // Digraphs nest; "<<%" is a shift, not a digraph.
    {"{ <% } %> a <<% }", "{...}({ <% } %> a <<% })@1.1-1.18", ""},
    {"{ '\\'' \"\\\"}\" }", "{...}({ '\\'' \"\\\"}\" })@1.1-1.15", ""},
    {"{ x /\\\n* } */ }", "{...}({ x /\\\\n* } */ })@1.1-2.9", ""},
    {"%% a: b; %% c %% d", "%%@1.1-1.3 ID:(a)@1.4-1.5 ID(b)@1.7-1.8 "
     ";@1.8-1.9 %%@1.10-1.12 EPILOGUE( c %% d)@1.12-1.19", ""},
    {"%%\n%%", "%%@1.1-1.3 %%@2.1-2.3 EPILOGUE()@2.3-2.3", ""},
    {"<a->b> <vector<int>> <*> <> < x >",
     "TAG(a->b)@1.1-1.7 TAG(vector<int>)@1.8-1.21 <*>@1.22-1.25 "
     "<>@1.26-1.28 TAG( x )@1.29-1.34",
     ""},
  };
  check_cases (cases, std::size (cases));
}

TEST_F (ScanGram, NumbersAndInvalidCharacters)
{
  // 2147483647 is the largest value accepted, in decimal or hexadecimal; anything above is
  // reported and replaced by it, so an INT token still follows. Digits running into letters, such
  // as 12ab, yield an error and no token. Adjacent invalid characters such as ?! share one report,
  // whereas in %?x the % and the ? are reported apart.
  static const scan_case cases[] = {
    {"0 42 0x7FFFFFFF 0x1F", "INT(0)@1.1-1.2 INT(42)@1.3-1.5 "
     "INT(2147483647)@1.6-1.16 INT(31)@1.17-1.21", ""},
    {"2147483648 0x80000000 99999999999999999999999",
     "INT(2147483647)@1.1-1.11 INT(2147483647)@1.12-1.22 "
     "INT(2147483647)@1.23-1.46",
     "in.y:1.1-10: error: integer out of range: '2147483648'\n"
     "in.y:1.12-21: error: integer out of range: '0x80000000'\n"
     "in.y:1.23-45: error: integer out of range: "
     "'99999999999999999999999'\n"},
    {"12ab 0x1g 0x 1-2", "INT(1)@1.14-1.15 INT(2)@1.16-1.17",
     "in.y:1.1-4: error: invalid identifier: '12ab'\n"
     "in.y:1.6-9: error: invalid identifier: '0x1g'\n"
     "in.y:1.11-12: error: invalid identifier: '0x'\n"
     "in.y:1.15: error: invalid character: '-'\n"},
    {"$ ?! % * } > %?x", "ID(x)@1.16-1.17",
     "in.y:1.1: error: invalid character: '$'\n"
     "in.y:1.3-4: error: invalid characters: '?!'\n"
     "in.y:1.6: error: invalid character: '%'\n"
     "in.y:1.8: error: invalid character: '*'\n"
     "in.y:1.10: error: invalid character: '}'\n"
     "in.y:1.12: error: invalid character: '>'\n"
     "in.y:1.14: error: invalid character: '%'\n"
     "in.y:1.15: error: invalid character: '?'\n"},
    {"= | ; %%", "=@1.1-1.2 |@1.3-1.4 ;@1.5-1.6 %%@1.7-1.9", ""},
  };
  check_cases (cases, std::size (cases));

  // The length of 4 keeps the bytes after the NUL. The two control bytes form one run and so one
  // error; their escapes come from the diagnostic itself, because visible is applied to tokens
  // only.
  scan_result r = scan (std::string ("a\0\001b", 4));
  EXPECT_EQ (r.tokens, "ID(a)@1.1-1.2 ID(b)@1.2-1.3");
  EXPECT_EQ (r.errors, "in.y:1.2: error: invalid characters: '\\0\\001'\n");
}

TEST_F (ScanGram, Syncline)
{
  static const scan_case cases[] = {
    {"a\n#line 10 \"foo.y\"\nb\n", "ID(a)@1.1-1.2 ID(b)@foo.y:10.1-10.2",
     ""},
    {"#line 7\nb", "ID(b)@7.1-7.2", ""},
    // Not at the beginning of a line, or with other spacing: text.
    {" #line 10\n", "ID(line)@1.3-1.7 INT(10)@1.8-1.10",
     "in.y:1.2: error: invalid character: '#'\n"},
    {"#line  10\n", "ID(line)@1.2-1.6 INT(10)@1.8-1.10",
     "in.y:1.1: error: invalid character: '#'\n"},
    {"#line 99999999999\nx", "ID(x)@2147483647.1-2147483647.2",
     "in.y:1.1-2.0: warning: line number overflow [-Wother]\n"},
    // After an identifier, before its colon.
    {"a\n#line 3\n: b", "ID:(a)@1.1-1.2 ID(b)@3.3-3.4", ""},
  };
  check_cases (cases, std::size (cases));
}

TEST_F (ScanGram, LineEnds)
{
  // Line ends occur between tokens, inside braced code and in the epilogue, so both the locations
  // and the text of tokens depend on how they are read.
  const char *lf = "%token A\n%%\na: 'x'\n  | \"y\" { $$ = 1;\n}\n;\n%%\nz\n";
  std::string crlf, cr;
  for (const char *p = lf; *p; ++p)
    {
      crlf += *p == '\n' ? std::string ("\r\n") : std::string (1, *p);
      // The CR variant has as many bytes as the original; the CRLF one has an extra byte for each
      // line.
      cr += *p == '\n' ? '\r' : *p;
    }
  scan_result expected = scan (lf);
  EXPECT_EQ (expected.errors, "");
  // Token text is compared too, so CR and CRLF inside code must come out as a plain newline, and a
  // CRLF must count as one line end.
  EXPECT_EQ (scan (crlf).tokens, expected.tokens);
  EXPECT_EQ (scan (cr).tokens, expected.tokens);

  // A CR ending one read block and its LF starting the next are one line
  // end; so are CRs in a string that is longer than a block.
  std::string big (8191, ' ');
  big += "\r\nb";
  EXPECT_EQ (scan (big).tokens, "ID(b)@2.1-2.2");
  // One quote and 20000 characters push the line end well past the first blocks; the error must
  // read as it does for a plain newline.
  std::string lit = "\"" + std::string (20000, 'x') + "\r\n";
  EXPECT_EQ (scan (lit).errors, "in.y:1.1-2.0: error: missing '\"' at end "
                                "of line\n");
}

TEST_F (ScanGram, BufferBoundariesAndLargeInput)
{
  // A deprecated spelling across a read-block boundary is pushed back
  // whole, and a replacement longer than the spelling fits.
  std::string s (8185, ' ');
  s += "%error_verbose";
  scan_result r = scan (s);
  // Counting back from column 8200 by the 27 characters of the replacement gives 8173, left of the
  // spelling's start, so the columns are raised to 8186. The name parse.error still ends at 8173 +
  // 7 + 1 + 11 = 8192.
  EXPECT_EQ (r.tokens,
             "%define@1.8186-1.8186 ID(parse.error)@1.8186-1.8192 "
             "ID(verbose)@1.8193-1.8200");

  // A 200,000-byte identifier, a 1 MB code block on one line, and braces
  // nested 10,000 deep.
  std::string id (200000, 'a');
  // The colon makes the scanner look past the long name before it can choose the token, so the
  // name has to survive that lookahead.
  r = scan (id + " :");
  EXPECT_EQ (r.tokens, "ID:(" + id + ")@1.1-1.200001");
  std::string code = "{" + std::string (1000000, 'x') + "}";
  r = scan (code + " b");
  // The block is 1000002 characters wide with its braces, hence the end at 1000003 and b one blank
  // further on.
  EXPECT_EQ (r.tokens, "{...}(" + code + ")@1.1-1.1000003 ID(b)@1.1000004-1.1000005");
  // Only the last of the 10000 closing braces may end the token; ending sooner would split the
  // text into several tokens.
  std::string nested = std::string (10000, '{') + std::string (10000, '}');
  r = scan (nested);
  EXPECT_EQ (r.tokens, "{...}(" + nested + ")@1.1-1.20001");
  EXPECT_EQ (r.errors, "");
}

TEST_F (ScanGram, HostileBytesNeverCrash)
{
  // Every construct cut short at every length, and binary noise: only
  // termination and a sane end are checked here (the sanitizers check
  // the rest).
  const std::string grammar =
    "%{ int x; %}\n%token <t> A 1 \"a\\n\" 'b'\n%define api.pure\n"
    "%%\nexp[e]: a[x] { $$ = \"}\"; /* } */ } %?{ 1 } | %empty\n"
    "#line 4 \"g.y\"\n; %% epi";
  // Runs from the empty input up to and including the full text, so a cut falls inside each
  // construct at each of its bytes.
  for (size_t n = 0; n <= grammar.size (); ++n)
    scan (grammar.substr (0, n));
  std::string noise;
  // A fixed seed gives the same bytes on each run, so a failure can be repeated. The arithmetic is
  // unsigned and may wrap.
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i)
    {
      seed = seed * 1103515245 + 12345;
      // Bits 16 to 23 are taken because the low bits of such a generator repeat after very short
      // periods.
      noise += static_cast<char> (seed >> 16);
    }
  scan (noise);
  SUCCEED ();
}

// Drives the scanner by hand rather than through scan, since the release has to happen between two
// tokens.
TEST_F (ScanGram, LastStringFree)
{
  FILE *f = tmpfile ();
  fputs ("{ a } \"s\"", f);
  rewind (f);
  gram_in = f;
  gram_scanner_initialize ();
  location loc;
  boundary_set (&loc.start, current_file, 1, 1);
  loc.end = loc.start;
  GRAM_STYPE val;
  ASSERT_EQ (gram_lex (&val, &loc), GRAM_BRACED_CODE);
  // From here until the next gram_lex call val.code must not be read: the text of the braced code
  // has been released.
  gram_scanner_last_string_free ();
  gram_scanner_last_string_free ();  // a second call releases nothing
  ASSERT_EQ (gram_lex (&val, &loc), GRAM_STRING);
  // The string scanned after the release must be intact, which shows that the store can be used
  // again after giving up its last entry.
  EXPECT_STREQ (val.code, "s");
  EXPECT_EQ (gram_lex (&val, &loc), GRAM_EOF);
  // Asking again after the end must give EOF again rather than read on.
  EXPECT_EQ (gram_lex (&val, &loc), GRAM_EOF);
  gram_scanner_free ();
  fclose (f);
  gram_in = nullptr;
}

TEST_F (ScanGram, Trace)
{
  // Must be set before scan, which runs the whole input; TearDown clears it.
  gram__flex_debug = 1;
  scan_result r = scan ("a");
  // Fragments are searched for instead of comparing the whole trace, because the rule's line
  // number changes with each edit of the scanner's source.
  EXPECT_NE (r.errors.find ("--accepting rule at line "), std::string::npos);
  EXPECT_NE (r.errors.find ("(\"a\")"), std::string::npos);
  // Start condition 0 is flex's INITIAL, so the scanner must have left any state it entered to
  // look behind the identifier.
  EXPECT_NE (r.errors.find ("--EOF (start condition 0)"), std::string::npos);
}

} // namespace
