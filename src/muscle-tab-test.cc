// Unit tests of the muscle table: m4 escapes and their decoding, the
// growing forms, the m4 output, and the %define and %code families with
// their diagnostics (captured from the standard error stream).
#include "muscle-tab.hh"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "complain.hh"
#include "getargs.hh"
#include "hash.hh"
#include "quotearg.hh"
#include "uniqstr.hh"

#include "config.h"
#include "test-capture.hh"

namespace
{

// The file name goes through uniqstr_new, so the string table has to exist before a location is
// made. C2 is the column after the last character: make_loc ("g.y", 2, 9, 2, 17) is reported as
// g.y:2.9-16.
location
make_loc (char const *file, int l1, int c1, int l2, int c2)
{
  location res;
  boundary_set (&res.start, uniqstr_new (file), l1, c1);
  boundary_set (&res.end, uniqstr_new (file), l2, c2);
  return res;
}

// A setting from the command line: argument word WORD, no column.
location
cmd_loc (int word)
{
  // The word number travels in the line field, and -1 in the column keeps the column out of
  // messages: cmd_loc (3) is printed as "<command line>:3".
  return make_loc ("<command line>", word, -1, word, -1);
}

std::string
find (char const *key)
{
  char const *res = muscle_find_const (key);
  return res ? res : "<none>";
}

// Reads through the %define interface: the value comes back decoded, and the variable is marked as
// used from then on. The text returned belongs to the caller, hence the copy before it is freed.
std::string
get (char const *var)
{
  char *value = muscle_percent_define_get (var);
  std::string res = value;
  free (value);
  return res;
}

// Gives each test fresh string and muscle tables and an open capture of the standard error stream,
// which diagnostics () drains piece by piece. Tests that loop over a table of cases renew the
// muscle table themselves.
class Muscle : public testing::Test
{
protected:
  // Death tests capture the standard error stream themselves.
  bool capture = true;

  void
  SetUp () override
  {
    // Tests insert keys made by uniqstr_new, so the string table comes before the muscle table
    // here and is freed after it in TearDown.
    uniqstrs_new ();
    muscle_init ();
    complain_init ();
    // The status is a global: an error provoked by one test would otherwise still be seen by the
    // tests that expect status_none.
    complaint_status = status_none;
    feature_flag = feature_none; // no caret lines: messages only
    // Plain quotes on both sides keep the expected messages independent of the locale.
    set_custom_quoting (&quote_quoting_options, "'", "'");
    if (capture)
      testing::internal::CaptureStderr ();
  }

  void
  TearDown () override
  {
    // The open capture must be ended, its text dropped, since Google Test allows a single capture
    // of the stream at a time.
    if (capture)
      testing::internal::GetCapturedStderr ();
    muscle_free ();
    uniqstrs_free ();
    quotearg_free ();
  }

  // What was written on stderr since the last call.
  static std::string
  diagnostics ()
  {
    // Reading the captured text ends the capture, so a new one is started at once. A second call
    // thus returns only newer output, and TearDown still finds a capture to end.
    std::string res = testing::internal::GetCapturedStderr ();
    testing::internal::CaptureStderr ();
    return res;
  }
};

TEST_F (Muscle, EscapesAndDecodes)
{
  // The escapes work character by character: $ becomes $][, @ becomes @@, [ becomes @{ and ]
  // becomes @}. The input's final "$][" already looks like an escape, yet it is escaped again, to
  // "$][@}@{".
  muscle_insert_string ("k", "a$b@c[d]e$][");
  EXPECT_EQ (find ("k"), "a$][b@@c@{d@}e$][@}@{");

  location l = make_loc ("g.y", 1, 9, 1, 12);
  muscle_percent_define_insert ("v", l, muscle_code, "x[$1]@y",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  // The stored form is the escaped one, while muscle_percent_define_get gives back the user's
  // text.
  EXPECT_EQ (find ("percent_define(v)"), "x@{$][1@}@@y");
  EXPECT_EQ (get ("v"), "x[$1]@y");
  EXPECT_EQ (find ("percent_define_gorsk_variables(v)"), "");
  EXPECT_EQ (find ("percent_define_kind(v)"), "code");

  // The library's prefixes are split wherever they start a name, and
  // decode back.
  muscle_percent_define_insert ("w", l, muscle_code, "m4_if g4_x(m4_) xm4_y",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  // The split goes by text, not by word: the m4_ inside xm4_y is broken up too.
  EXPECT_EQ (find ("percent_define(w)"), "m4@'_if g4@'_x(m4@'_) xm4@'_y");
  EXPECT_EQ (get ("w"), "m4_if g4_x(m4_) xm4_y");

  // So are names, which a string or -D can fill with anything.
  muscle_percent_define_insert ("n]m4_x[$", l, muscle_keyword, "k",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  // The key holds the escaped name, but callers pass the plain one: muscle_percent_define_get
  // escapes it again before the lookup.
  EXPECT_EQ (find ("percent_define(n@}m4@'_x@{$][)"), "k");
  EXPECT_EQ (get ("n]m4_x[$"), "k");
  EXPECT_EQ (diagnostics (), "");
}

TEST_F (Muscle, InsertForms)
{
  muscle_insert_bool ("b0", false);
  muscle_insert_bool ("b1", true);
  muscle_insert_int ("i", -42);
  // One more than the largest 32-bit int, so a value passed through an int would not survive.
  muscle_insert_long_int ("l", 2147483648L);
  // The raw form skips the escapes, so brackets, $ and @ are stored unchanged.
  muscle_insert_string_raw ("r", "[$@]");
  // Two layers apply in turn: C quoting handles the quote, the backslash and the newline, then the
  // m4 escapes turn [d] into @{d@}.
  muscle_insert_c_string ("c", "a\"b\\c[d]\n");
  EXPECT_EQ (find ("b0"), "0");
  EXPECT_EQ (find ("b1"), "1");
  EXPECT_EQ (find ("i"), "-42");
  EXPECT_EQ (find ("l"), "2147483648");
  EXPECT_EQ (find ("r"), "[$@]");
  EXPECT_EQ (find ("c"), "\"a\\\"b\\\\c@{d@}\\n\"");

  // The digits of muscle_decimal are those of printf, extremes included.
  for (long long v : { 0LL, 7LL, -1LL, 10LL, -2147483648LL, LLONG_MAX,
                       LLONG_MIN })
    {
      char buf[24];
      // The digits are written backwards from the end of the buffer, and the result points at the
      // first character. No null byte is added, so the text is taken as the range up to the end.
      // The longest value, LLONG_MIN, takes 20 characters and fits in the 24.
      char *p = muscle_decimal (buf + sizeof buf, v);
      char expected[24];
      snprintf (expected, sizeof expected, "%lld", v);
      EXPECT_EQ (std::string (p, buf + sizeof buf), expected);
    }
}

TEST_F (Muscle, InsertReplacesAndFindsOwnedStorage)
{
  EXPECT_EQ (muscle_find_const ("absent"), nullptr);
  EXPECT_EQ (muscle_find ("absent"), nullptr);
  // A fresh table is not empty: muscle_init has already stored the version.
  EXPECT_EQ (find ("version"), VERSION);

  // A second insertion under the same key replaces the value rather than appending to it.
  muscle_insert ("k", "one");
  muscle_insert ("k", "two");
  EXPECT_EQ (find ("k"), "two");

  // Growing copies the text into the entry, which then owns it.
  muscle_pair_list_grow ("k", "a", "b");
  ASSERT_NE (muscle_find ("k"), nullptr);
  // The pair is appended to the plain text that was there, with ",\n" between them, as it would be
  // after an earlier pair.
  EXPECT_EQ (std::string (muscle_find ("k")), "two,\n[[[a]], [[b]]]");
  muscle_insert ("k", "three");
  EXPECT_EQ (find ("k"), "three");
}

// A deferred text is made from its data whenever the definitions are
// written, and once for good when it is looked up or grown.
TEST_F (Muscle, DeferredTexts)
{
  // Static, so that the lambda can count its calls without capturing anything. It keeps its value
  // if the test is run again, hence the reset before use.
  static int made;
  muscle_writer write = [] (struct obstack *obs, void const *data) {
    ++made;
    obstack_grow (obs, static_cast<char const *> (data),
                  strlen (static_cast<char const *> (data)));
  };
  made = 0;
  char text[] = "one";
  // The table keeps the pointer to the data, not a copy, so the array must outlive the
  // definitions. The change of its first letter further down shows up in the next text made.
  muscle_insert_deferred ("d", write, text);
  muscle_insert_deferred ("e", write, "two");
  muscle_insert_deferred ("r", write, "three");
  // Inserting does not call the writer.
  EXPECT_EQ (made, 0);
  // The qualification is needed: inside the fixture, the plain name finds the bool member instead
  // of the helper function.
  std::string written = ::capture (muscles_m4_output);
  EXPECT_NE (written.find ("m4_define([g4_d],\n[[one]])\n"),
             std::string::npos);
  // One call for each of the three texts. The next output makes them again, which brings the count
  // to 6.
  EXPECT_EQ (made, 3);
  text[0] = 'O';
  ::capture (muscles_m4_output);
  EXPECT_EQ (made, 6);

  // This lookup fixes the text as "One", the seventh call, and growing "e" fixes "two", the
  // eighth. Inserting over "r" drops its writer without calling it, so the last output makes
  // nothing and the count stays at 8. The later change to 'X' is not seen.
  EXPECT_EQ (find ("d"), "One");
  muscle_pair_list_grow ("e", "a", "b");
  muscle_insert ("r", "plain");
  text[0] = 'X';
  written = ::capture (muscles_m4_output);
  EXPECT_EQ (made, 8);
  EXPECT_NE (written.find ("[[One]]"), std::string::npos);
  EXPECT_NE (written.find ("[[two,\n[[[a]], [[b]]]]]"), std::string::npos);
  EXPECT_NE (written.find ("[[plain]]"), std::string::npos);
}

TEST_F (Muscle, CodeGrowsWithSyncLines)
{
  location l1 = make_loc ("g.y", 3, 1, 3, 9);
  location l2 = make_loc ("g.y", 7, 1, 7, 9);
  // The brackets face outwards on purpose: they close one level of m4 quotes around the stored
  // text, leave the macro call outside it, and open the level again for the code.
  std::string sync3 = "]g4_syncline(3, [[\"g.y\"]])[";
  std::string sync7 = "]g4_syncline(7, [[\"g.y\"]])[";

  muscle_code_grow ("c", "first;", l1);
  muscle_code_grow ("c", "second;\n", l2); // already ends the line
  // The first piece lacks a final newline and is given one; the second has its own and gets no
  // other. Each sync line therefore starts on a new line.
  EXPECT_EQ (find ("c"), sync3 + "\nfirst;\n" + sync7 + "\nsecond;\n");

  // Empty code: the sync line and its newline, no terminator.
  muscle_code_grow ("e", "", l1);
  EXPECT_EQ (find ("e"), sync3 + "\n");

  // A plain insertion stays the prefix.
  muscle_insert ("p", "pre");
  muscle_code_grow ("p", "x", l1);
  // Code is appended with no separator after the prefix, unlike pairs, which are preceded by
  // ",\n".
  EXPECT_EQ (find ("p"), "pre" + sync3 + "\nx\n");

  // The file name is a C string, then escaped for m4.
  muscle_code_grow ("q", "y", make_loc ("d\"i[r]/g$.y", 2, 1, 2, 2));
  // C quoting comes first and turns the quote into \", then the m4 escapes treat the brackets and
  // the $. In the other order the C quoting would work on text already escaped.
  EXPECT_EQ (find ("q"), "]g4_syncline(2, [[\"d\\\"i@{r@}/g$][.y\"]])[\ny\n");
}

TEST_F (Muscle, GrowingManyTimesKeepsEveryPiece)
{
  // The storage is reallocated as it grows: every piece must survive the
  // moves, in order.
  std::string expected;
  // The pieces are numbered, so a lost, repeated or swapped one changes the text.
  for (int i = 0; i < 5000; i++)
    {
      std::string piece = "p" + std::to_string (i);
      muscle_pair_list_grow ("many", piece.c_str (), "");
      // The first piece takes no separator, the others start with ",\n". The empty second member
      // is written [] and not [[]].
      expected += (i ? ",\n[[[" : "[[[") + piece + "]], []]";
    }
  EXPECT_EQ (find ("many"), expected);
}

TEST_F (Muscle, PairLists)
{
  muscle_pair_list_grow ("parse_param", "int *x", "x");
  muscle_pair_list_grow ("parse_param", "char const *[]", "");
  // The brackets of the parameter are escaped while those of the list are not, so the pair
  // structure stays readable to m4.
  EXPECT_EQ (find ("parse_param"),
             "[[[int *x]], [[x]]],\n[[[char const *@{@}]], []]");
}

TEST_F (Muscle, LocationEncodingRoundTrip)
{
  // ":" and "." in the file name are fine: the line and column are found
  // from the right.
  char const *file = "we]ird[$@:dir.v1/m4_g.y";
  // The expected escapes: ] and [ become @} and @{, $ becomes $][, @ becomes @@ and m4_ is split.
  // The colon and the dots are left alone.
  std::string enc = "we@}ird@{$][@@:dir.v1/m4@'_g.y";
  location l = make_loc (file, 3, 5, 4, 9);

  muscle_boundary_grow ("b", l.start);
  EXPECT_EQ (find ("b"), "[[" + enc + ":3.5]]");
  muscle_location_grow ("l", l);
  EXPECT_EQ (find ("l"), "[[" + enc + ":3.5]], [[" + enc + ":4.9]]");

  muscle_percent_define_insert ("v", l, muscle_keyword, "",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  // A definition stores its location in the very text that muscle_location_grow makes, and that
  // text is what muscle_percent_define_get_loc decodes.
  EXPECT_EQ (find ("percent_define_loc(v)"), find ("l"));
  location back = muscle_percent_define_get_loc ("v");
  // This compares pointers: the decoded file name must be the interned string, not merely one with
  // the same characters.
  EXPECT_EQ (back.start.file, uniqstr_new (file));
  EXPECT_EQ (back.end.file, uniqstr_new (file));
  EXPECT_EQ (back.start.line, 3);
  EXPECT_EQ (back.start.column, 5);
  EXPECT_EQ (back.end.line, 4);
  EXPECT_EQ (back.end.column, 9);
  // The sync line takes its line from the start of the location, 3 here, not from its end.
  EXPECT_EQ (std::string (muscle_percent_define_get_syncline ("v")),
             "]g4_syncline(3, [[\"" + enc + "\"]])[");

  // Command-line locations have no column.
  muscle_percent_define_insert ("w", cmd_loc (2), muscle_keyword, "",
                                MUSCLE_PERCENT_DEFINE_D);
  // The missing column is stored as -1, so the decoding must accept a minus sign after the dot.
  back = muscle_percent_define_get_loc ("w");
  EXPECT_STREQ (back.start.file, "<command line>");
  EXPECT_EQ (back.start.line, 2);
  EXPECT_EQ (back.start.column, -1);
  EXPECT_EQ (back.end.column, -1);
}

TEST_F (Muscle, M4OutputInBucketOrder)
{
  muscle_insert ("foo", "bar");
  // The shape of one definition: the prefixed name in one pair of quotes, the value in two, then
  // three newlines.
  std::string def_foo = "m4_define([g4_foo],\n[[bar]])\n\n\n";
  std::string def_version
    = std::string ("m4_define([g4_version],\n[[") + VERSION + "]])\n\n\n";

  std::string text = ::capture (muscles_m4_output);

  // A fresh table has 331 buckets; each muscle sits in its own.
  size_t h_foo = hash_string ("foo", 331);
  size_t h_version = hash_string ("version", 331);
  // In a shared bucket the order would depend on the chain, which the comparison below does not
  // model.
  ASSERT_NE (h_foo, h_version);
  EXPECT_EQ (text, h_foo < h_version ? def_foo + def_version
                                     : def_version + def_foo);
}

// The definitions come out in the bucket order of the generic hash table
// given the same keys in the same order, through the many growths of a
// big grammar's muscles and whatever collides on the way.
TEST_F (Muscle, M4OutputInTheGenericTablesOrder)
{
  // The model orders its entries with the same hash function as the muscles. It has no function
  // for freeing entries, as it only points to strings that belong to others.
  Hash_table *model = hash_initialize (
    257, nullptr,
    [] (void const *key, size_t n) {
      return hash_string (static_cast<char const *> (key), n);
    },
    [] (void const *a, void const *b) {
      // The table expects true for equal keys, while strcmp gives 0 for them, hence the negation.
      return !strcmp (static_cast<char const *> (a),
                      static_cast<char const *> (b));
    },
    nullptr);
  ASSERT_NE (model, nullptr);
  // The fresh store holds "version".
  ASSERT_NE (hash_insert (model, "version"), nullptr);
  std::vector<std::string> keys;
  // 8000 symbols with ten fields make 80000 keys, which forces the table to grow many times from
  // its first size.
  for (int i = 0; i < 8000; ++i)
    for (char const *field :
         { "has_id", "id", "tag", "user_number", "is_token", "number",
           "has_type", "type", "has_destructor", "has_printer" })
      keys.push_back ("symbol(" + std::to_string (i) + ", " + field + ")");
  // Keys again, and short ones that share buckets.
  for (int i = 0; i < 300; ++i)
    keys.push_back (i % 2 ? keys[i * 7]
                          : std::string (1 + i % 3, char ('a' + i % 26)));
  // Of the 300 keys added last, the odd ones repeat keys among the first 2094 (299 * 7 is 2093),
  // and the even ones give just 39 different strings: 13 letters in three lengths. Inserting a key
  // again must not move it.
  for (std::string const &k : keys)
    {
      // Interned, so the pointer given to both tables stays valid until TearDown.
      char const *key = uniqstr_new (k.c_str ());
      muscle_insert (key, "");
      // For a key already present, hash_insert returns the existing entry, so a null result here
      // means a failed allocation, not a duplicate.
      ASSERT_NE (hash_insert (model, key), nullptr);
    }

  // Compared as lists of keys, so that a failure prints a few of them.
  std::vector<std::string> expected;
  for (void *key = hash_get_first (model); key;
       key = hash_get_next (model, key))
    expected.push_back (static_cast<char *> (key));
  std::vector<std::string> written;
  std::string text = ::capture (muscles_m4_output);
  std::string const head = "m4_define([g4_";
  for (size_t p = 0; (p = text.find (head, p)) != std::string::npos; )
    {
      p += head.size ();
      // Keys such as "symbol(0, id)" hold a comma and a parenthesis, so the end of the key is
      // found by the whole separator between name and value.
      size_t end = text.find ("],\n[[", p);
      ASSERT_NE (end, std::string::npos);
      written.push_back (text.substr (p, end - p));
    }
  // Guards the test itself: without growth to a large table, the comparison would say nothing
  // about the order after rehashing.
  EXPECT_GT (hash_get_n_buckets (model), 50000u);
  EXPECT_EQ (written, expected);
  hash_free (model);
}

TEST_F (Muscle, DefineStoresTheWholeFamily)
{
  location l = make_loc ("g.y", 2, 9, 2, 17);
  muscle_percent_define_insert ("api.pure", l, muscle_keyword, "full",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  EXPECT_EQ (find ("percent_define(api.pure)"), "full");
  EXPECT_EQ (find ("percent_define_loc(api.pure)"),
             "[[g.y:2.9]], [[g.y:2.17]]");
  EXPECT_EQ (find ("percent_define_syncline(api.pure)"),
             "]g4_syncline(2, [[\"g.y\"]])[");
  // The origin is stored as a number: 2 for the grammar file, 1 for -F.
  EXPECT_EQ (find ("percent_define_how(api.pure)"), "2");
  EXPECT_EQ (find ("percent_define_kind(api.pure)"), "keyword");
  // The variable is listed with its start and end, as an entry with one more level of quotes than
  // a plain pair.
  EXPECT_EQ (find ("percent_define_user_variables"),
             "[[[[api.pure]], [[g.y:2.9]], [[g.y:2.17]]]]");
  // Storing is not reading.
  EXPECT_EQ (find ("percent_define_gorsk_variables(api.pure)"), "<none>");
  // The question itself marks the variable as used, but only if it is defined: the undefined name
  // asked about next gets no such mark.
  EXPECT_TRUE (muscle_percent_define_ifdef ("api.pure"));
  EXPECT_EQ (find ("percent_define_gorsk_variables(api.pure)"), "");
  EXPECT_FALSE (muscle_percent_define_ifdef ("api.impure"));
  EXPECT_EQ (find ("percent_define_gorsk_variables(api.impure)"), "<none>");
  EXPECT_EQ (muscle_percent_define_get_kind ("api.pure"), muscle_keyword);
  EXPECT_EQ (diagnostics (), "");
}

// Each row: the earlier definitions (origin and value; GRAMMAR_FILE ones at
// g.y:1), then a grammar-file definition at g.y:2 with the value "grammar".
struct origin_case
{
  char const *name;
  // Pairs of origin and value, in the order in which the definitions are made.
  std::vector<std::pair<muscle_percent_define_how, char const *>> earlier;
  char const *value;    // the value stored in the end
  char const *how;      // its origin
  // The trailing underscore avoids the standard stderr macro.
  char const *stderr_;  // the diagnostics
};

TEST_F (Muscle, DefineOriginsAndPrecedence)
{
  auto const D = MUSCLE_PERCENT_DEFINE_D;
  auto const F = MUSCLE_PERCENT_DEFINE_F;
  auto const G = MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE;
  std::string const redefined
    = "g.y:2.9-16: error: %define variable 'api.pure' redefined\n";
  // The sub-message starts 4 columns right of "error", or right after a
  // longer location.
  std::string const d_dup
    = redefined + "<command line>:3: previous definition\n";
  std::string const g_dup
    = redefined + "g.y:1.9-16:     previous definition\n";
  // The rows show the rule: a definition in force from -F beats the grammar file without a word,
  // while one from -D or from the grammar file itself is reported as redefined and then replaced.
  // Between the two options the later one holds, so "-D -F" ends with "f" and "-F -D" ends in an
  // error.
  origin_case const cases[] = {
    { "none", {}, "grammar", "2", "" },
    { "-D", { { D, "d" } }, "grammar", "2", d_dup.c_str () },
    { "-F", { { F, "false" } }, "false", "1", "" },
    { "-D -D", { { D, "d1" }, { D, "d2" } }, "grammar", "2", d_dup.c_str () },
    { "-F -D", { { F, "f" }, { D, "d" } }, "grammar", "2", d_dup.c_str () },
    { "-D -F", { { D, "d" }, { F, "f" } }, "f", "1", "" },
    { "grammar twice", { { G, "g1" } }, "grammar", "2", g_dup.c_str () },
  };
  for (origin_case const &c : cases)
    {
      SCOPED_TRACE (c.name);
      // Each row needs an empty table, or the definition left by the row before would count as an
      // earlier one.
      muscle_free ();
      muscle_init ();
      complaint_status = status_none;
      for (auto const &[how, value] : c.earlier)
        muscle_percent_define_insert ("api.pure",
                                      how == G ? make_loc ("g.y", 1, 9, 1, 17)
                                               : cmd_loc (3),
                                      muscle_keyword, value, how);
      // The earlier definitions must be quiet among themselves, as two -D in a row are. The call
      // also empties the capture, so the next check sees the grammar's definition alone.
      EXPECT_EQ (diagnostics (), "");
      muscle_percent_define_insert ("api.pure", make_loc ("g.y", 2, 9, 2, 17),
                                    muscle_keyword, "grammar", G);
      EXPECT_EQ (diagnostics (), c.stderr_);
      EXPECT_EQ (complaint_status,
                 *c.stderr_ ? status_complaint : status_none);
      EXPECT_EQ (get ("api.pure"), c.value);
      EXPECT_EQ (find ("percent_define_how(api.pure)"), c.how);
    }
}

TEST_F (Muscle, DefineAfterDefaultIsQuiet)
{
  muscle_percent_define_default ("lr.type", "lalr");
  // A default records no origin, so a definition that follows has nothing to conflict with.
  EXPECT_EQ (find ("percent_define_how(lr.type)"), "<none>");
  muscle_percent_define_insert ("lr.type", make_loc ("g.y", 1, 9, 1, 16),
                                muscle_keyword, "ielr",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  EXPECT_EQ (diagnostics (), "");
  EXPECT_EQ (get ("lr.type"), "ielr");
}

TEST_F (Muscle, DefaultOnlyWhenUndefined)
{
  muscle_percent_define_insert ("lr.type", make_loc ("g.y", 1, 9, 1, 16),
                                muscle_keyword, "ielr",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  muscle_percent_define_default ("lr.type", "lalr");
  // The user's definition stays, whichever call comes last.
  EXPECT_EQ (get ("lr.type"), "ielr");

  muscle_percent_define_default ("lr.default-reduction", "a[b]");
  EXPECT_EQ (find ("percent_define(lr.default-reduction)"), "a@{b@}");
  EXPECT_EQ (find ("percent_define_kind(lr.default-reduction)"), "keyword");
  EXPECT_EQ (find ("percent_define_loc(lr.default-reduction)"),
             "[[<default value>:-1.-1]], [[<default value>:-1.-1]]");
  // A default comes from no source line, so its sync line is empty, though its location is stored
  // with -1 for line and column.
  EXPECT_EQ (find ("percent_define_syncline(lr.default-reduction)"), "");
  EXPECT_EQ (find ("percent_define_gorsk_variables(lr.default-reduction)"),
             "<none>");
  location l = muscle_percent_define_get_loc ("lr.default-reduction");
  EXPECT_STREQ (l.start.file, "<default value>");
  EXPECT_EQ (l.start.line, -1);
  EXPECT_EQ (l.end.column, -1);
  // Only the user's definition is listed.
  EXPECT_EQ (find ("percent_define_user_variables"),
             "[[[[lr.type]], [[g.y:1.9]], [[g.y:1.16]]]]");
}

struct rename_case
{
  char const *var;
  char const *value;
  muscle_kind kind;
  // Equal to var in the rows where no renaming is expected.
  char const *new_var;   // the name stored
  char const *new_value; // the value stored
  char const *message;   // with caret lines off; null for none
};

TEST_F (Muscle, ObsoleteNamesAreRenamed)
{
  // The value matters as well as the name: "variant" becomes a value of api.value.type when it is
  // empty or true, but stays as it is when false. "variants" shows that a longer name does not
  // match, and "a=b" that an equals sign in the value is kept.
  rename_case const cases[] = {
    { "api.push_pull", "pull", muscle_string, "api.push-pull", "pull",
      "deprecated directive: '%define api.push_pull pull', use "
      "'%define api.push-pull pull'" },
    { "stype", "int", muscle_code, "api.value.type", "int",
      "deprecated directive: '%define stype int', use "
      "'%define api.value.type int'" },
    { "variant", "", muscle_keyword, "api.value.type", "variant",
      "deprecated directive: '%define variant', use "
      "'%define api.value.type variant'" },
    { "variant", "true", muscle_keyword, "api.value.type", "variant",
      "deprecated directive: '%define variant true', use "
      "'%define api.value.type variant'" },
    { "variant", "false", muscle_keyword, "variant", "false", nullptr },
    { "variants", "", muscle_keyword, "variants", "", nullptr },
    { "lr.keep_unreachable_states", "", muscle_keyword,
      "lr.keep-unreachable-state", "",
      "deprecated directive: '%define lr.keep_unreachable_states', use "
      "'%define lr.keep-unreachable-state'" },
    { "namespace", "a=b", muscle_code, "api.namespace", "a=b",
      "deprecated directive: '%define namespace a=b', use "
      "'%define api.namespace a=b'" },
  };
  for (rename_case const &c : cases)
    {
      SCOPED_TRACE (std::string (c.var) + "=" + c.value);
      // Several rows store api.value.type, which would be reported as redefined in a shared table.
      muscle_free ();
      muscle_init ();
      muscle_percent_define_insert (c.var, make_loc ("g.y", 1, 9, 1, 20),
                                    c.kind, c.value,
                                    MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
      EXPECT_EQ (diagnostics (),
                 c.message ? std::string ("g.y:1.9-19: warning: ") + c.message
                               + " [-Wdeprecated]\n"
                           : "");
      EXPECT_TRUE (muscle_percent_define_ifdef (c.new_var));
      EXPECT_EQ (get (c.new_var), c.new_value);
      // Renaming keeps the kind the user wrote, even where the value itself is replaced.
      EXPECT_EQ (muscle_percent_define_get_kind (c.new_var), c.kind);
      if (c.message)
        {
          EXPECT_FALSE (muscle_percent_define_ifdef (c.var));
        }
      // The list of user variables holds the new name, at the location of the directive as
      // written.
      EXPECT_EQ (find ("percent_define_user_variables"),
                 std::string ("[[[[") + c.new_var
                   + "]], [[g.y:1.9]], [[g.y:1.20]]]]");
    }
}

TEST_F (Muscle, ObsoleteNameWithCaretNamesOnlyTheNewSpelling)
{
  // SetUp turns the feature off again for the next test.
  feature_flag = feature_caret; // the file does not exist: no caret line
  muscle_percent_define_insert ("api.push_pull",
                                make_loc ("no-such.y", 1, 9, 1, 22),
                                muscle_string, "pull",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  EXPECT_EQ (diagnostics (),
             "no-such.y:1.9-21: warning: deprecated directive, use "
             "'%define api.push-pull pull' [-Wdeprecated]\n");
}

TEST_F (Muscle, BooleanValues)
{
  struct
  {
    char const *value;
    bool result;
  } const cases[] = {
    { "", true }, { "true", true }, { "false", false }, { "maybe", false },
  };
  for (auto const &c : cases)
    {
      SCOPED_TRACE (c.value);
      muscle_free ();
      muscle_init ();
      complaint_status = status_none;
      muscle_percent_define_insert ("lr.keep-unreachable-state",
                                    make_loc ("g.y", 1, 9, 1, 35),
                                    muscle_keyword, c.value,
                                    MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
      // An invalid value reads as false, and the error does not stop the run.
      EXPECT_EQ (muscle_percent_define_flag_if ("lr.keep-unreachable-state"),
                 c.result);
      // Reported once, however often the variable is read.
      EXPECT_EQ (muscle_percent_define_flag_if ("lr.keep-unreachable-state"),
                 c.result);
      bool invalid = std::string (c.value) == "maybe";
      EXPECT_EQ (diagnostics (),
                 invalid ? "g.y:1.9-34: error: invalid value for %define "
                           "Boolean variable 'lr.keep-unreachable-state'\n"
                         : "");
      EXPECT_EQ (complaint_status, invalid ? status_complaint : status_none);
    }
}

TEST_F (Muscle, EnsureSetsTheFlagOnlyWhenNeeded)
{
  location l1 = make_loc ("g.y", 1, 1, 1, 11);
  location l2 = make_loc ("g.y", 2, 1, 2, 11);
  muscle_percent_define_ensure ("locations", l1, true);
  // A true flag is stored as the empty value, the same as a %define without a value, and with the
  // grammar file as its origin.
  EXPECT_EQ (find ("percent_define(locations)"), "");
  EXPECT_EQ (find ("percent_define_how(locations)"), "2");
  // Already true: nothing stored, so no redefinition either.
  muscle_percent_define_ensure ("locations", l2, true);
  EXPECT_EQ (find ("percent_define_loc(locations)"),
             "[[g.y:1.1]], [[g.y:1.11]]");
  EXPECT_EQ (diagnostics (), "");

  // A flag the user set false on the command line and the grammar wants
  // true: a conflict.
  muscle_percent_define_insert ("api.pure", cmd_loc (1), muscle_keyword,
                                "false", MUSCLE_PERCENT_DEFINE_D);
  muscle_percent_define_ensure ("api.pure", l2, true);
  EXPECT_EQ (diagnostics (),
             "g.y:2.1-10: error: %define variable 'api.pure' redefined\n"
             "<command line>:1: previous definition\n");
  // The conflict is an error, yet the value the grammar wants is stored: empty, which means true.
  EXPECT_EQ (get ("api.pure"), "");

  // Undefined is not taken for false: the value is stored explicitly.
  muscle_percent_define_ensure ("parse.trace", l1, false);
  EXPECT_EQ (get ("parse.trace"), "false");
}

TEST_F (Muscle, KindCheck)
{
  muscle_percent_define_insert ("lr.type", make_loc ("g.y", 1, 9, 1, 16),
                                muscle_string, "lalr",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  muscle_percent_define_check_kind ("lr.type", muscle_string);
  EXPECT_EQ (diagnostics (), "");
  // Each failed check warns anew, even for the same variable. These are warnings, so the status is
  // unchanged at the end.
  muscle_percent_define_check_kind ("lr.type", muscle_code);
  muscle_percent_define_check_kind ("lr.type", muscle_keyword);
  muscle_percent_define_insert ("api.value.type",
                                make_loc ("g.y", 2, 9, 2, 23), muscle_keyword,
                                "int", MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  muscle_percent_define_check_kind ("api.value.type", muscle_string);
  EXPECT_EQ (diagnostics (),
             "g.y:1.9-15: warning: %define variable 'lr.type' requires "
             "'{...}' values [-Wdeprecated]\n"
             "g.y:1.9-15: warning: %define variable 'lr.type' requires "
             "keyword values [-Wdeprecated]\n"
             "g.y:2.9-22: warning: %define variable 'api.value.type' "
             "requires '\"...\"' values [-Wdeprecated]\n");
  EXPECT_EQ (complaint_status, status_none);
}

TEST_F (Muscle, CheckValues)
{
  // Each group is a variable name followed by its accepted values and a null; a further null ends
  // the table.
  static char const *const values[] = {
    "lr.type", "lalr", "ielr", "canonical-lr", nullptr,
    "lr.default-reduction", "most", "consistent", "accepting", nullptr,
    nullptr,
  };
  location l = make_loc ("g.y", 1, 9, 1, 16);

  // A quoted but accepted value: only the kind warning.
  muscle_percent_define_insert ("lr.type", l, muscle_string, "ielr",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  // The check reads the variables named in the table, and an undefined one is fatal, so this one
  // is given a default first.
  muscle_percent_define_default ("lr.default-reduction", "most");
  muscle_percent_define_check_values (values);
  EXPECT_EQ (diagnostics (),
             "g.y:1.9-15: warning: %define variable 'lr.type' requires "
             "keyword values [-Wdeprecated]\n");
  EXPECT_EQ (complaint_status, status_none);
  // Checking is not reading.
  EXPECT_EQ (find ("percent_define_gorsk_variables(lr.type)"), "<none>");

  muscle_percent_define_insert ("lr.default-reduction",
                                make_loc ("g.y", 2, 9, 2, 29),
                                muscle_keyword, "foo",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  // This reports a redefinition, which diagnostics () takes out before the values are checked, and
  // then replaces the value.
  muscle_percent_define_insert ("lr.type", l, muscle_keyword, "foo",
                                MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  std::string redefined = diagnostics ();
  EXPECT_NE (redefined.find ("redefined"), std::string::npos);
  muscle_percent_define_check_values (values);
  // Errors follow the order of the table, not that of the definitions: lr.type comes first
  // although lr.default-reduction was given "foo" before it.
  EXPECT_EQ (diagnostics (),
             "g.y:1.9-15: error: invalid value for %define variable "
             "'lr.type': 'foo'\n"
             "g.y:1.9-15:     accepted value: 'lalr'\n"
             "g.y:1.9-15:     accepted value: 'ielr'\n"
             "g.y:1.9-15:     accepted value: 'canonical-lr'\n"
             "g.y:2.9-28: error: invalid value for %define variable "
             "'lr.default-reduction': 'foo'\n"
             "g.y:2.9-28:     accepted value: 'most'\n"
             "g.y:2.9-28:     accepted value: 'consistent'\n"
             "g.y:2.9-28:     accepted value: 'accepting'\n");
  EXPECT_EQ (complaint_status, status_complaint);
}

TEST_F (Muscle, GetUndefined)
{
  // An undefined variable reads as empty without a complaint, and unlike
  // muscle_percent_define_ifdef this marks it as used.
  EXPECT_EQ (get ("nope"), "");
  EXPECT_EQ (find ("percent_define_gorsk_variables(nope)"), "");
}

class MuscleDeathTest : public Muscle
{
protected:
  // The constructor runs before SetUp, which reads the flag, so no capture is open when a death
  // test starts its own.
  MuscleDeathTest () { capture = false; }
};

TEST_F (MuscleDeathTest, ReadingUndefinedVariablesIsFatal)
{
  static char const *const values[] = { "nope", "a", nullptr, nullptr };
  // The statement runs in a child process, so its exit leaves the test and its tables as they
  // were. The message is matched as a pattern anywhere in the child's output.
  EXPECT_EXIT (muscle_percent_define_flag_if ("nope"),
               testing::ExitedWithCode (1),
               "fatal error: muscle_percent_define_flag: undefined %define "
               "variable 'nope'");
  EXPECT_EXIT (muscle_percent_define_get_raw ("nope", "kind"),
               testing::ExitedWithCode (1),
               "fatal error: muscle_percent_define_get_raw: undefined "
               "%define variable 'nope'");
  EXPECT_EXIT (muscle_percent_define_check_values (values),
               testing::ExitedWithCode (1),
               "muscle_percent_define_get_raw: undefined %define variable "
               "'nope'");
}

TEST_F (Muscle, CodeQualifiers)
{
  // The first location is that of the qualifier and goes into the list of qualifiers; the second
  // is that of the code and gives the sync line.
  muscle_percent_code_grow ("requires", make_loc ("g.y", 1, 7, 1, 15),
                            "int x;", make_loc ("g.y", 1, 17, 1, 25));
  muscle_percent_code_grow ("requires", make_loc ("g.y", 4, 7, 4, 15),
                            "int y;", make_loc ("g.y", 4, 17, 4, 25));
  muscle_percent_code_grow ("top", make_loc ("g.y", 5, 7, 5, 10), "",
                            make_loc ("g.y", 5, 12, 5, 14));
  EXPECT_EQ (find ("percent_code(requires)"),
             "]g4_syncline(1, [[\"g.y\"]])[\nint x;\n"
             "]g4_syncline(4, [[\"g.y\"]])[\nint y;\n");
  EXPECT_EQ (find ("percent_code(top)"), "]g4_syncline(5, [[\"g.y\"]])[\n");
  // Every use is listed, "requires" twice, although its code is gathered in one muscle. The
  // entries are joined by a bare comma, without the newline used between pairs.
  EXPECT_EQ (find ("percent_code_user_qualifiers"),
             "[[[[requires]], [[g.y:1.7]], [[g.y:1.15]]]],"
             "[[[[requires]], [[g.y:4.7]], [[g.y:4.15]]]],"
             "[[[[top]], [[g.y:5.7]], [[g.y:5.10]]]]");
  EXPECT_EQ (diagnostics (), "");
}

} // namespace
