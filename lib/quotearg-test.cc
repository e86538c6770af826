// Quoting: every style the program uses, the flags, locale-dependent
// marks and multibyte text, the result slots and errno preservation.
#include "quotearg.hh"

#include <errno.h>
#include <locale.h>
#include <string.h>
#include <string>

#include <gtest/gtest.h>

namespace {

// Passing &SIZE keeps inner NULs in the result, since quotearg_alloc_mem elides them when it gets
// a null pointer. The string is then built from pointer and length for the same reason.
std::string
quoted (enum quoting_style style, std::string const &arg, int flags = 0)
{
  // Zeroing leaves no extra bytes to quote and null custom marks, so only STYLE and FLAGS decide
  // the result.
  struct quoting_options o = {};
  o.style = style;
  o.flags = flags;
  size_t size;
  char *p = quotearg_alloc_mem (arg.data (), arg.size (), &size, &o);
  std::string res (p, size);
  free (p);
  return res;
}

// Runs the test body in another locale and restores the C locale.
struct in_locale
{
  // False when the locale is not available: setlocale then returns null and leaves the current
  // locale in force, so a test must check this before it expects multibyte output.
  bool ok;
  explicit in_locale (char const *name) : ok (setlocale (LC_ALL, name)) {}
  ~in_locale () { setlocale (LC_ALL, "C"); }
};

// These rows need the C locale, which a program is in until it calls setlocale. There 0x7f and
// 0x80 are unprintable and come out as \177 and \200, and the locale styles fall back to plain
// ASCII marks.
TEST (quotearg, styles_in_the_c_locale)
{
  struct
  {
    enum quoting_style style;
    std::string arg;
    std::string expected;
  } const cases[] = {
    { literal_quoting_style, "a\"b\n\\", "a\"b\n\\" },
    { c_quoting_style, "a\"b\n", "\"a\\\"b\\n\"" },
    { c_quoting_style, "\\\a\b\f\r\t\v", "\"\\\\\\a\\b\\f\\r\\t\\v\"" },
    { c_quoting_style, "x\x7f\x80@", "\"x\\177\\200@\"" },
    { c_quoting_style, "it's", "\"it's\"" },
    { c_quoting_style, "", "\"\"" },
    { escape_quoting_style, "a\"b\n", "a\"b\\n" },
    { escape_quoting_style, "\t\x01", "\\t\\001" },
    { escape_quoting_style, "", "" },
    { c_maybe_quoting_style, "plain text", "plain text" },
    { c_maybe_quoting_style, "a\\b", "a\\b" },
    { c_maybe_quoting_style, "a\nb", "\"a\\nb\"" },
    { c_maybe_quoting_style, "say \"hi\"", "\"say \\\"hi\\\"\"" },
    { shell_quoting_style, "abc", "abc" },
    { shell_quoting_style, "a b", "'a b'" },
    { shell_quoting_style, "", "''" },
    { shell_quoting_style, "it's", "'it'\\''s'" },
    { shell_quoting_style, "~x", "'~x'" },
    { shell_quoting_style, "x~", "x~" },
    { shell_quoting_style, "{", "'{'" },
    { shell_quoting_style, "{}", "{}" },
    { shell_always_quoting_style, "abc", "'abc'" },
    { shell_always_quoting_style, "it's", "'it'\\''s'" },
    { locale_quoting_style, "abc", "'abc'" },
    { locale_quoting_style, "it's", "'it\\'s'" },
    { locale_quoting_style, "a\"b\\\n", "'a\"b\\\\\\n'" },
    { clocale_quoting_style, "abc", "\"abc\"" },
    { clocale_quoting_style, "a\"b", "\"a\\\"b\"" },
  };
  for (auto const &c : cases)
    EXPECT_EQ (quoted (c.style, c.arg), c.expected)
      << "style " << c.style << " of " << c.arg;
}

// The strings are built with an explicit length, because the constructor from a bare pointer would
// stop at the first NUL.
TEST (quotearg, nul_bytes)
{
  std::string const a0b ("a\0b", 3);
  // The literal is split in two so that the digit is not read as part of the octal escape.
  std::string const a01 ("a\0" "1", 3);
  EXPECT_EQ (quoted (c_quoting_style, a0b), "\"a\\0b\"");
  // The digit after the NUL forces the three-digit form: "\01" would read back as one byte,
  // "\0001" as a NUL and a '1'.
  EXPECT_EQ (quoted (c_quoting_style, a01), "\"a\\0001\"");
  EXPECT_EQ (quoted (escape_quoting_style, a01), "a\\0001");
  // Without backslash escapes a NUL is kept unless elided.
  EXPECT_EQ (quoted (literal_quoting_style, a0b), a0b);
  EXPECT_EQ (quoted (literal_quoting_style, a0b, quoting_flag_elide_nul_bytes),
             "ab");
  // A slot holds a C string, so its NULs are dropped.
  EXPECT_STREQ (quotearg_mem (a0b.data (), a0b.size ()), "ab");
}

// A split "?\?=" becomes two adjacent literals, with one question mark ending the first and the
// other starting the second. A pair followed by 'x' or by the end of the text is no trigraph and
// stays whole.
TEST (quotearg, trigraphs)
{
  // Test literals write "?\?" so that no trigraph is written here.
  int const split = quoting_flag_split_trigraphs;
  struct
  {
    std::string arg;
    std::string expected;
  } const cases[] = {
    { "?\?=", "\"?\"\"?=\"" },
    { "a?\?(b?\?)", "\"a?\"\"?(b?\"\"?)\"" },
    { "?\?!?\?'?\?-?\?/?\?<?\?>", "\"?\"\"?!?\"\"?'?\"\"?-?\"\"?/?\"\"?<?\"\"?>\"" },
    { "?\?x", "\"?\?x\"" },
    { "?\?", "\"?\?\"" },
    { "?", "\"?\"" },
  };
  for (auto const &c : cases)
    EXPECT_EQ (quoted (c_quoting_style, c.arg, split), c.expected) << c.arg;
  // Only on request.
  EXPECT_EQ (quoted (c_quoting_style, "?\?="), "\"?\?=\"");

  // The symbol-name table's use: a NUL-terminated argument.
  struct quoting_options o = {};
  o.style = c_quoting_style;
  o.flags = split;
  // With SIZE_MAX the engine finds the end by the NUL, so the split must also work when the length
  // is not known beforehand.
  char *p = quotearg_alloc ("x?\?=", SIZE_MAX, &o);
  EXPECT_STREQ (p, "\"x?\"\"?=\"");
  free (p);
}

TEST (quotearg, multibyte_text_depends_on_the_locale)
{
  // In the C locale each byte of the last letter is escaped by itself: 0xc3 is octal 303 and 0xa9
  // is octal 251.
  std::string const e_acute = "caf\xc3\xa9";
  EXPECT_EQ (quoted (c_quoting_style, e_acute), "\"caf\\303\\251\"");
  EXPECT_EQ (quoted (escape_quoting_style, e_acute), "caf\\303\\251");

  in_locale utf8 ("C.UTF-8");
  if (!utf8.ok)
    GTEST_SKIP () << "no UTF-8 locale";
  // The same two bytes now decode to one printable character and pass through unchanged, so the
  // result depends on the locale at the time of the call.
  EXPECT_EQ (quoted (c_quoting_style, e_acute), "\"" + e_acute + "\"");
  EXPECT_EQ (quoted (escape_quoting_style, e_acute), e_acute);
  EXPECT_EQ (quoted (locale_quoting_style, "x"), "\xe2\x80\x98x\xe2\x80\x99");
  // The closing mark inside the text is escaped, the opening one is not.
  EXPECT_EQ (quoted (locale_quoting_style, "\xe2\x80\x98y\xe2\x80\x99"),
             "\xe2\x80\x98\xe2\x80\x98y\\\xe2\x80\x99\xe2\x80\x99");
  // A bad byte and a truncated character are unprintable.
  EXPECT_EQ (quoted (escape_quoting_style, "a\xff" "b"), "a\\377b");
  // mbrtowc reports the lone lead byte as incomplete rather than invalid, which takes another
  // branch of the engine than 0xff above.
  EXPECT_EQ (quoted (escape_quoting_style, "a\xc3"), "a\\303");
  // A non-printable wide character (U+0085, NEL).
  EXPECT_EQ (quoted (escape_quoting_style, "\xc2\x85"), "\\302\\205");
}

TEST (quotearg, custom_marks_and_extra_bytes)
{
  // Only the first byte of a closing mark found in the text gets a backslash. The single '>'
  // before 'c' does not match ">>" and is left alone.
  EXPECT_STREQ (quotearg_custom ("<<", ">>", "a>>b>c"), "<<a\\>>b>c>>");
  EXPECT_STREQ (quotearg_n_custom (2, "'", "'", "it's"), "'it\\'s'");

  // ':' stays as it is in the literal style.
  EXPECT_STREQ (quotearg_colon ("a:b c"), "a:b c");
  EXPECT_STREQ (quotearg_char ("a=b", '='), "a=b");

  // Cloning from null copies the defaults to the heap, so the setters below change this copy and
  // not the options other tests rely on.
  struct quoting_options *o = clone_quoting_options (nullptr);
  EXPECT_EQ (get_quoting_style (o), literal_quoting_style);
  set_quoting_style (o, escape_quoting_style);
  // The setter returns the previous state of the character: 0 the first time, 1 once it is set.
  EXPECT_EQ (set_char_quoting (o, ':', 1), 0);
  EXPECT_EQ (set_char_quoting (o, ':', 1), 1);
  // The escape style matters here, as the literal style takes no notice of the extra characters.
  EXPECT_STREQ (quotearg_n_options (0, "a:b", SIZE_MAX, o), "a\\:b");
  EXPECT_EQ (set_char_quoting (o, ':', 0), 1);
  EXPECT_STREQ (quotearg_n_options (0, "a:b", SIZE_MAX, o), "a:b");
  EXPECT_EQ (set_quoting_flags (o, quoting_flag_split_trigraphs), 0);
  EXPECT_EQ (set_quoting_flags (o, 0), quoting_flag_split_trigraphs);
  free (o);
}

TEST (quotearg, quote_follows_the_message_marks)
{
  // The options of quote () are global, so they are put back at the end; other tests expect its
  // locale style.
  struct quoting_options const saved = quote_quoting_options;
  set_custom_quoting (&quote_quoting_options, "'", "'");
  EXPECT_STREQ (quote ("it's"), "'it\\'s'");
  EXPECT_STREQ (quote ("a\"b"), "'a\"b'");
  EXPECT_STREQ (quote_mem ("a\tb", 3), "'a\\tb'");
  // The custom marks stay stored in the options, but this style looks up its own and ignores them.
  set_quoting_style (&quote_quoting_options, locale_quoting_style);
  EXPECT_STREQ (quote ("x"), "'x'");
  {
    // The inner block ends the locale's life before the options are restored, so the tests that
    // follow find the C locale again.
    in_locale utf8 ("C.UTF-8");
    if (utf8.ok)
      {
        EXPECT_STREQ (quote ("x"), "\xe2\x80\x98x\xe2\x80\x99");
      }
  }
  quote_quoting_options = saved;
}

TEST (quotearg, slots_are_reused_and_grown)
{
  char const *a = quote_n (0, "first");
  char const *b = quote_n (1, "second");
  EXPECT_STREQ (a, "'first'");
  EXPECT_STREQ (b, "'second'");
  char const *c = quote ("third");
  // This compares pointers on purpose: a second call for slot 0 gives the same buffer, so the text
  // seen through A changes while slot 1 keeps its own.
  EXPECT_EQ (c, a);
  EXPECT_STREQ (a, "'third'");
  EXPECT_STREQ (b, "'second'");

  // A result beyond the static 256 bytes of slot 0, and a far slot.
  std::string const long_text (1000, 'x');
  // The result needs 1001 bytes with its NUL, so slot 0 moves from the static buffer to the heap.
  EXPECT_EQ (quotearg (long_text.c_str ()), long_text);
  // Slot 9 makes the table grow to ten entries, leaving those between unused until a call names
  // them.
  char const *far = quotearg_n_style (9, c_quoting_style, "far");
  EXPECT_STREQ (far, "\"far\"");
  EXPECT_STREQ (quotearg_n_style (3, escape_quoting_style, "x\ty"), "x\\ty");
  EXPECT_STREQ (quotearg_n_style_mem (3, c_quoting_style, "ab", 1), "\"a\"");
  quotearg_free ();

  // Usable again after the release, from the static slot.
  EXPECT_STREQ (quotearg_style (c_quoting_style, "ok"), "\"ok\"");
  EXPECT_STREQ (quotearg_n (4, "four"), "four");
  quotearg_free ();
}

TEST (quotearg, buffer_measures_and_truncates)
{
  char buf[4];
  memset (buf, '#', sizeof buf);
  struct quoting_options o = {};
  o.style = c_quoting_style;
  // The full form is eight characters with its quotes. Only three bytes are written and no NUL
  // fits, so the '#' in the fourth place must survive.
  EXPECT_EQ (quotearg_buffer (buf, 3, "abcdef", SIZE_MAX, &o), 8u);
  EXPECT_EQ (std::string (buf, 4), "\"ab#");
  EXPECT_EQ (quotearg_buffer (nullptr, 0, "abcdef", SIZE_MAX, &o), 8u);
  EXPECT_EQ (quotearg_buffer (buf, sizeof buf, "ab", SIZE_MAX, nullptr), 2u);
  EXPECT_STREQ (buf, "ab");
}

TEST (quotearg, errno_is_preserved)
{
  // 600 bytes exceed the static buffer of slot 0, so both slot calls below have to allocate, which
  // is where errno could change.
  std::string const long_text (600, 'y');
  errno = ENOENT;
  quote (long_text.c_str ());
  quotearg_n_style (7, c_quoting_style, long_text.c_str ());
  free (quotearg_alloc ("z", 1, nullptr));
  free (clone_quoting_options (nullptr));
  EXPECT_EQ (errno, ENOENT);
  quotearg_free ();
}

TEST (quotearg, style_names)
{
  // The names and values are parallel arrays, and the values must equal their index. The null
  // after the last name ends the loop.
  for (int i = 0; quoting_style_args[i]; i++)
    EXPECT_EQ (quoting_style_vals[i], i);
  EXPECT_STREQ (quoting_style_args[5], "escape");
}

// A negative slot, a custom style without marks and a null mark each reach abort (). The empty
// pattern accepts whatever is on standard error.
TEST (quotearg_death, misuse_aborts)
{
  EXPECT_DEATH (quotearg_n (-1, "x"), "");
  EXPECT_DEATH (quotearg_n_style (0, custom_quoting_style, "x"), "");
  EXPECT_DEATH (set_custom_quoting (nullptr, nullptr, "'"), "");
}

} // namespace
