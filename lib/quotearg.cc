// Quoting of byte strings in the styles the program needs (messages,
// C string literals, file names), with the numbered result slots that let
// one message hold several quoted strings.  Owns the slots and the
// message quoting options.
#include "quotearg.hh"

#include <ctype.h>
#include <errno.h>
#include <langinfo.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <wchar.h>
#include <wctype.h>

#include "system.hh"

// Parallel to quoting_style_vals, so a style added here needs its value at the same index there.
// The final null ends a scan and has no counterpart. The custom style is absent, as it needs two
// marks that a name cannot carry.
char const *const quoting_style_args[] = {
  "literal", "shell", "shell-always", "c", "c-maybe", "escape", "locale",
  "clocale", nullptr
};

enum quoting_style const quoting_style_vals[] = {
  literal_quoting_style, shell_quoting_style, shell_always_quoting_style,
  c_quoting_style,       c_maybe_quoting_style, escape_quoting_style,
  locale_quoting_style,  clocale_quoting_style
};

// The options used when a caller passes none: literal, no flags.
static struct quoting_options default_quoting_options;

// Read afresh by every call of the quote family, so a change takes effect from the next message
// on. The null marks are fine for the locale style, which looks up its own.
struct quoting_options quote_quoting_options
  = { locale_quoting_style, 0, { 0 }, nullptr, nullptr };

// The caller frees the copy. It is shallow: the custom marks are still the strings that the source
// options point to.
struct quoting_options *
clone_quoting_options (struct quoting_options *o)
{
  // Callers often quote a name while composing a message about errno, so the allocation must not
  // disturb it.
  int e = errno;
  struct quoting_options *p = static_cast<struct quoting_options *> (
    xmemdup (o ? o : &default_quoting_options, sizeof *o));
  errno = e;
  return p;
}

// As in the setters below, a null O stands for the shared default options.
enum quoting_style
get_quoting_style (struct quoting_options const *o)
{
  return (o ? o : &default_quoting_options)->style;
}

void
set_quoting_style (struct quoting_options *o, enum quoting_style s)
{
  (o ? o : &default_quoting_options)->style = s;
}

int
set_char_quoting (struct quoting_options *o, char c, int i)
{
  // Going through unsigned char keeps bytes from 0x80 up from giving a negative index where char
  // is signed. For ':' (58) this selects word 1, bit 26.
  unsigned char uc = c;
  uint32_t *p = (o ? o : &default_quoting_options)->quote_these_too + uc / 32;
  int shift = uc % 32;
  // The exclusive or below flips the bit only when the old and the wanted state differ, and leaves
  // the other 31 alone.
  int r = (*p >> shift) & 1;
  *p ^= (uint32_t) ((i & 1) ^ r) << shift;
  return r;
}

// Replaces the whole set of flags rather than adding to it, and returns the former set.
int
set_quoting_flags (struct quoting_options *o, int i)
{
  if (!o)
    o = &default_quoting_options;
  int r = o->flags;
  o->flags = i;
  return r;
}

// Only the pointers are stored, so both marks must outlive every use of these options. Neither may
// be null; an empty string is accepted and gives no mark on that side.
void
set_custom_quoting (struct quoting_options *o, char const *left_quote,
                    char const *right_quote)
{
  if (!o)
    o = &default_quoting_options;
  o->style = custom_quoting_style;
  if (!left_quote || !right_quote)
    abort ();
  o->left_quote = left_quote;
  o->right_quote = right_quote;
}

// Starts from a clean set instead of the defaults, so flags and extra characters set on the
// defaults have no effect on the calls that name a style.
static struct quoting_options
quoting_options_from_style (enum quoting_style style)
{
  struct quoting_options o = { literal_quoting_style, 0, { 0 }, nullptr,
                               nullptr };
  // A style alone brings no marks, and the custom one cannot work without them.
  if (style == custom_quoting_style)
    abort ();
  o.style = style;
  return o;
}

// The quotation mark MSGID (a grave accent for the left one, an
// apostrophe for the right one): its translation if the catalogue has one,
// else what the locale's character set offers.
static char const *
gettext_quote (char const *msgid, enum quoting_style s)
{
  char const *translation = _(msgid);
  // gettext returns the very pointer it was given when it has no translation, so comparing
  // addresses is enough.
  if (translation != msgid)
    return translation;

  char const *locale_code = nl_langinfo (CODESET);
  if (strcasecmp (locale_code, "UTF-8") == 0)
    return msgid[0] == '`' ? "\xe2\x80\x98" : "\xe2\x80\x99";
  if (strcasecmp (locale_code, "GB18030") == 0)
    return msgid[0] == '`' ? "\xa1\xae" : "\xa1\xaf";
  // Character sets without curly marks here get ASCII ones, and this is the only place where the
  // two locale styles differ: "abc" becomes 'abc' in one and "abc" in double quotes in the other.
  return s == clocale_quoting_style ? "\"" : "'";
}

// The set holds one bit per byte value, in words of 32. A null pointer counts as the empty set,
// which is what the restart with outer quotes passes.
static bool
quote_these_too_has (uint32_t const *quote_these_too, unsigned char c)
{
  return quote_these_too && ((quote_these_too[c / 32] >> (c % 32)) & 1);
}

// The quoting engine.  Writes at most BUFFERSIZE bytes of the quoted form
// of ARG (ARGSIZE bytes, or up to its NUL when ARGSIZE is SIZE_MAX) into
// BUFFER, NUL-terminated when there is room, and returns the full length.
//
// The styles that leave the outer quotes out when they can (c-maybe,
// shell) start optimistically without them; the first byte that needs
// quoting restarts the whole job in the quoted style, overwriting what was
// written so far.
static size_t
quotearg_buffer_restyled (char *buffer, size_t buffersize, char const *arg,
                          size_t argsize, enum quoting_style quoting_style,
                          int flags, uint32_t const *quote_these_too,
                          char const *left_quote, char const *right_quote)
{
  size_t i;
  size_t len = 0;
  // Serves twice: during the loop it is the closing mark to look for in the text, after it the
  // mark to append. It stays null in the escape and literal styles, which therefore close with
  // nothing.
  char const *quote_string = nullptr;
  size_t quote_string_len = 0;
  bool backslash_escapes = false;
  // Asked on each call, since the program may have changed its locale since the last one.
  bool const unibyte_locale = MB_CUR_MAX == 1;
  bool elide_outer_quotes = (flags & quoting_flag_elide_outer_quotes) != 0;

// LEN counts on past the end of the buffer, so the same code measures with BUFFERSIZE 0 and a null
// BUFFER, and writes when there is room.
#define STORE(c)                                                        \
  do                                                                    \
    {                                                                   \
      if (len < buffersize)                                             \
        buffer[len] = (c);                                              \
      len++;                                                            \
    }                                                                   \
  while (0)

  // A backslash escape cannot be written without the outer quotes.
#define START_ESC()                                                     \
  do                                                                    \
    {                                                                   \
      if (elide_outer_quotes)                                           \
        goto force_outer_quoting_style;                                 \
    }                                                                   \
  while (0)

  // The two optimistic styles are turned into their always-quoting partners plus
  // elide_outer_quotes. The loop then needs to test just that pair, and a restart passes on a
  // style that already stands for the quoted form.
  switch (quoting_style)
    {
    case c_maybe_quoting_style:
      quoting_style = c_quoting_style;
      elide_outer_quotes = true;
      [[fallthrough]];
    case c_quoting_style:
      if (!elide_outer_quotes)
        STORE ('"');
      backslash_escapes = true;
      quote_string = "\"";
      quote_string_len = 1;
      break;

    case escape_quoting_style:
      backslash_escapes = true;
      // This style has no outer quotes to fall back on, so the flag must be cleared; otherwise the
      // first escape would restart the job for nothing.
      elide_outer_quotes = false;
      break;

    case locale_quoting_style:
    case clocale_quoting_style:
    case custom_quoting_style:
      if (quoting_style != custom_quoting_style)
        {
          // A restart comes through here too and looks the marks up again, whatever was passed in.
          left_quote = gettext_quote ("`", quoting_style);
          right_quote = gettext_quote ("'", quoting_style);
        }
      if (!left_quote || !right_quote)
        abort ();
      // quote_string is borrowed to walk the opening mark, and is set to the closing one right
      // after.
      if (!elide_outer_quotes)
        for (quote_string = left_quote; *quote_string; quote_string++)
          STORE (*quote_string);
      backslash_escapes = true;
      quote_string = right_quote;
      quote_string_len = strlen (quote_string);
      break;

    case shell_quoting_style:
      quoting_style = shell_always_quoting_style;
      elide_outer_quotes = true;
      [[fallthrough]];
    case shell_always_quoting_style:
      if (!elide_outer_quotes)
        STORE ('\'');
      // backslash_escapes stays false, because a backslash means nothing inside single quotes.
      // Apostrophes get their own treatment in the loop.
      quote_string = "'";
      quote_string_len = 1;
      break;

    case literal_quoting_style:
      elide_outer_quotes = false;
      break;

    default:
      abort ();
    }

  // The end is tested against ARGSIZE each time because the body may replace SIZE_MAX by the real
  // length midway. Both tests stop at the same byte.
  for (i = 0; !(argsize == SIZE_MAX ? arg[i] == '\0' : i == argsize); i++)
    {
      unsigned char c;
      unsigned char esc;
      bool is_right_quote = false;

      // Looks for the closing mark at this position. A mark of several bytes needs the real length
      // first, or memcmp could read past the NUL; for a mark of one byte, the loop test has
      // already shown that byte to exist.
      if (backslash_escapes && quote_string_len
          && (i + quote_string_len
              <= (argsize == SIZE_MAX && 1 < quote_string_len
                    ? (argsize = strlen (arg))
                    : argsize))
          && memcmp (arg + i, quote_string, quote_string_len) == 0)
        {
          // A C-maybe text such as: say "hi" reaches this at its first double quote and is redone
          // with outer quotes.
          if (elide_outer_quotes)
            goto force_outer_quoting_style;
          is_right_quote = true;
        }

      c = arg[i];
      switch (c)
        {
        case '\0':
          if (backslash_escapes)
            {
              // In a C-maybe result even a NUL calls for the outer quotes, as its escape has
              // meaning only inside a literal.
              START_ESC ();
              STORE ('\\');
              // "\0" followed by a digit would read as a longer escape.
              if (i + 1 < argsize && '0' <= arg[i + 1] && arg[i + 1] <= '9')
                {
                  // A NUL followed by '1' is written as a backslash and two zeros here. The third
                  // zero is left in C for the end of the loop, and the '1' comes next: \0001.
                  STORE ('0');
                  STORE ('0');
                }
              c = '0';
            }
          else if (flags & quoting_flag_elide_nul_bytes)
            continue;
          break;

        case '?':
          switch (quoting_style)
            {
            case shell_always_quoting_style:
              if (elide_outer_quotes)
                goto force_outer_quoting_style;
              break;

            case c_quoting_style:
              // When ARGSIZE is SIZE_MAX the bound holds trivially. Reading arg[i + 2] still stays
              // within the string, because arg[i + 1] was found to be '?' and so is not the NUL.
              if ((flags & quoting_flag_split_trigraphs) && i + 2 < argsize
                  && arg[i + 1] == '?')
                switch (arg[i + 2])
                  {
                  case '!': case '\'': case '(': case ')': case '-':
                  case '/': case '<': case '=': case '>':
                    // "??" "=" in a literal is no trigraph.
                    if (elide_outer_quotes)
                      goto force_outer_quoting_style;
                    c = arg[i + 2];
                    i += 2;
                    STORE ('?');
                    STORE ('"');
                    STORE ('"');
                    STORE ('?');
                    break;

                  default:
                    break;
                  }
              break;

            default:
              break;
            }
          break;

        case '\a': esc = 'a'; goto c_escape;
        case '\b': esc = 'b'; goto c_escape;
        case '\f': esc = 'f'; goto c_escape;
        // Newline, carriage return and tab first check whether a shell word needs its quotes. The
        // other control characters go straight to c_escape and skip that check.
        case '\n': esc = 'n'; goto c_and_shell_escape;
        case '\r': esc = 'r'; goto c_and_shell_escape;
        case '\t': esc = 't'; goto c_and_shell_escape;
        case '\v': esc = 'v'; goto c_escape;
        case '\\':
          esc = c;
          if (quoting_style == shell_always_quoting_style)
            {
              if (elide_outer_quotes)
                goto force_outer_quoting_style;
              goto store_c;
            }
          // Without its quotes a C-maybe result is not a literal, so a
          // backslash stands for itself.
          if (backslash_escapes && elide_outer_quotes && quote_string_len)
            goto store_c;

        c_and_shell_escape:
          if (quoting_style == shell_always_quoting_style
              && elide_outer_quotes)
            goto force_outer_quoting_style;
        c_escape:
          // Styles without backslash escapes leave the switch with C unchanged and store the raw
          // character.
          if (backslash_escapes)
            {
              c = esc;
              goto store_escape;
            }
          break;

        case '{': case '}':
          // A brace matters to the shell only as a whole word: "{" is quoted, "{}" is not. With an
          // unknown length, arg[1] being the NUL shows that the word is one byte long.
          if (!(argsize == SIZE_MAX ? arg[1] == '\0' : argsize == 1))
            break;
          [[fallthrough]];
        case '#': case '~':
          // These are special only at the start of a word, so "~x" is quoted and "x~" stays bare.
          if (i != 0)
            break;
          [[fallthrough]];
        case ' ': case '!': case '"': case '$': case '&': case '(': case ')':
        case '*': case ';': case '<': case '=': case '>': case '[': case '^':
        case '`': case '|':
          // These characters need no escape of their own in any style; they just force the outer
          // quotes of a shell word that has none yet.
          if (quoting_style == shell_always_quoting_style
              && elide_outer_quotes)
            goto force_outer_quoting_style;
          break;

        case '\'':
          if (quoting_style == shell_always_quoting_style)
            {
              if (elide_outer_quotes)
                goto force_outer_quoting_style;
              // An apostrophe cannot be escaped inside single quotes, so the word is closed, an
              // escaped apostrophe written and the word opened again by the one still in C: it's
              // becomes 'it'\''s'.
              STORE ('\'');
              STORE ('\\');
              STORE ('\'');
            }
          break;

        case '%': case '+': case ',': case '-': case '.': case '/':
        case '0': case '1': case '2': case '3': case '4': case '5':
        case '6': case '7': case '8': case '9': case ':':
        case 'A': case 'B': case 'C': case 'D': case 'E': case 'F':
        case 'G': case 'H': case 'I': case 'J': case 'K': case 'L':
        case 'M': case 'N': case 'O': case 'P': case 'Q': case 'R':
        case 'S': case 'T': case 'U': case 'V': case 'W': case 'X':
        case 'Y': case 'Z': case ']': case '_': case 'a': case 'b':
        case 'c': case 'd': case 'e': case 'f': case 'g': case 'h':
        case 'i': case 'j': case 'k': case 'l': case 'm': case 'n':
        case 'o': case 'p': case 'q': case 'r': case 's': case 't':
        case 'u': case 'v': case 'w': case 'x': case 'y': case 'z':
          // Printable in every locale and special nowhere.
          break;

        default:
          {
            // The character starting here, M bytes long, and whether the
            // locale deems it printable.
            size_t m;
            bool printable;

            if (unibyte_locale)
              {
                m = 1;
                printable = isprint (c) != 0;
              }
            else
              {
                // A zeroed state is the initial one, so an invalid sequence earlier in the text
                // has no influence on how this character is decoded.
                mbstate_t mbstate;
                memset (&mbstate, 0, sizeof mbstate);
                m = 0;
                printable = true;
                if (argsize == SIZE_MAX)
                  argsize = strlen (arg);

                // Usually one round. In an encoding with shift states the loop goes on until the
                // state is initial again, so that a shifted run is kept or escaped as one piece.
                do
                  {
                    wchar_t w;
                    size_t bytes = mbrtowc (&w, &arg[i + m],
                                            argsize - (i + m), &mbstate);
                    if (bytes == 0)
                      break;
                    else if (bytes == (size_t) -1)
                      {
                        // M is not advanced for the bad byte. When it is the first one, M stays 0
                        // and the loop below escapes just that byte, after which decoding resumes
                        // at the next.
                        printable = false;
                        break;
                      }
                    else if (bytes == (size_t) -2)
                      {
                        printable = false;
                        // An incomplete character reaches to the end of the text, so the remaining
                        // bytes are all taken into it and escaped together.
                        while (i + m < argsize && arg[i + m])
                          m++;
                        break;
                      }
                    else
                      {
                        // Bytes the shell would act on, hidden in the tail
                        // of a multibyte character.
                        if (elide_outer_quotes
                            && quoting_style == shell_always_quoting_style)
                          for (size_t j = 1; j < bytes; j++)
                            switch (arg[i + m + j])
                              {
                              case '[': case '\\': case '^': case '`':
                              case '|':
                                goto force_outer_quoting_style;
                              default:
                                break;
                              }
                        // One unprintable wide character makes the whole run unprintable, and each
                        // of its bytes is then written in octal.
                        if (!iswprint (w))
                          printable = false;
                        m += bytes;
                      }
                  }
                while (!mbsinit (&mbstate));
              }

            // A single printable byte skips this block and goes on to the check for extra
            // characters. Longer characters are stored here byte by byte and never meet that
            // check.
            if (1 < m || (backslash_escapes && !printable))
              {
                size_t ilim = i + m;
                for (;;)
                  {
                    // Three octal digits are always written, so that a digit following in the text
                    // cannot join the escape. For 0xc3 the digits are 3, 0 and 3.
                    if (backslash_escapes && !printable)
                      {
                        START_ESC ();
                        STORE ('\\');
                        STORE ('0' + (c >> 6));
                        STORE ('0' + ((c >> 3) & 7));
                        // The last digit stays in C, to be stored either further down in this loop
                        // or at store_c.
                        c = '0' + (c & 7);
                      }
                    else if (is_right_quote)
                      {
                        STORE ('\\');
                        // The mark is escaped by one backslash before its first byte; clearing the
                        // flag keeps its other bytes bare.
                        is_right_quote = false;
                      }
                    if (ilim <= i + 1)
                      break;
                    STORE (c);
                    c = arg[++i];
                  }
                goto store_c;
              }
          }
        }

      // The extra characters count only in styles that can escape or add quotes, which is why they
      // have no effect on the literal style. A closing mark found in the text is escaped in any
      // case.
      if (!((backslash_escapes || elide_outer_quotes)
            && quote_these_too_has (quote_these_too, c))
          && !is_right_quote)
        goto store_c;

    store_escape:
      // For a shell word without quotes this restarts the job, so an extra character there brings
      // outer quotes and not a backslash.
      START_ESC ();
      STORE ('\\');

    store_c:
      STORE (c);
    }

  // An empty shell word would vanish from a command line, so it is written as ''. The same holds
  // for an argument whose NULs were all elided.
  if (len == 0 && quoting_style == shell_always_quoting_style
      && elide_outer_quotes)
    goto force_outer_quoting_style;

  if (quote_string && !elide_outer_quotes)
    for (; *quote_string; quote_string++)
      STORE (*quote_string);

  if (len < buffersize)
    buffer[len] = '\0';
  return len;

force_outer_quoting_style:
  // With the flag cleared and the style in its quoted form, the second run has no way back here,
  // so the recursion is one level deep. The extra characters are dropped, as the outer quotes now
  // protect them.
  return quotearg_buffer_restyled (buffer, buffersize, arg, argsize,
                                   quoting_style,
                                   flags & ~quoting_flag_elide_outer_quotes,
                                   nullptr, left_quote, right_quote);
#undef START_ESC
#undef STORE
}

// A result of BUFFERSIZE or more means that the text was cut and has no NUL. The length does not
// count the NUL, so a full buffer needs one byte more.
size_t
quotearg_buffer (char *buffer, size_t buffersize, char const *arg,
                 size_t argsize, struct quoting_options const *o)
{
  struct quoting_options const *p = o ? o : &default_quoting_options;
  // Decoding multibyte text may set errno, which a caller is often about to report.
  int e = errno;
  size_t r = quotearg_buffer_restyled (buffer, buffersize, arg, argsize,
                                       p->style, p->flags, p->quote_these_too,
                                       p->left_quote, p->right_quote);
  errno = e;
  return r;
}

// Runs the engine twice, first to measure and then to write. Both runs must get the same style,
// flags and marks, or the length would not fit the buffer. The caller frees the result.
char *
quotearg_alloc_mem (char const *arg, size_t argsize, size_t *size,
                    struct quoting_options const *o)
{
  struct quoting_options const *p = o ? o : &default_quoting_options;
  int e = errno;
  // A caller that does not ask for the length cannot see inner NULs.
  int flags = p->flags | (size ? 0 : quoting_flag_elide_nul_bytes);
  size_t bufsize
    = quotearg_buffer_restyled (nullptr, 0, arg, argsize, p->style, flags,
                                p->quote_these_too, p->left_quote,
                                p->right_quote)
      + 1;
  char *buf = xcharalloc (bufsize);
  quotearg_buffer_restyled (buf, bufsize, arg, argsize, p->style, flags,
                            p->quote_these_too, p->left_quote,
                            p->right_quote);
  errno = e;
  if (size)
    *size = bufsize - 1;
  return buf;
}

char *
quotearg_alloc (char const *arg, size_t argsize,
                struct quoting_options const *o)
{
  return quotearg_alloc_mem (arg, argsize, nullptr, o);
}

// A result slot: a buffer of SIZE bytes reused by every call for its slot.
struct slotvec
{
  size_t size;
  char *val;
};

// Slot 0 starts with a static buffer, so that the common short result
// needs no allocation.
static char slot0[256];
// slotvec points to an array of nslots entries. The two must change together, as
// quotearg_n_options indexes by the one and checks by the other.
static int nslots = 1;
static struct slotvec slotvec0 = { sizeof slot0, slot0 };
static struct slotvec *slotvec = &slotvec0;

// Every pointer into a heap slot is dead after this. The state goes back to the single static
// slot, so quoting may continue and the function may be called again.
void
quotearg_free (void)
{
  struct slotvec *sv = slotvec;
  for (int i = 1; i < nslots; i++)
    free (sv[i].val);
  // Slot 0 is released before the array that holds its pointer. slotvec0 is also reset here,
  // because it may still carry the heap buffer from before the array was allocated.
  if (sv[0].val != slot0)
    {
      free (sv[0].val);
      slotvec0.size = sizeof slot0;
      slotvec0.val = slot0;
    }
  if (sv != &slotvec0)
    {
      free (sv);
      slotvec = &slotvec0;
    }
  nslots = 1;
}

// The result belongs to the slot: the caller must not free it, and it lasts until the next call
// for the same N or quotearg_free. OPTIONS is read directly and must not be null.
char *
quotearg_n_options (int n, char const *arg, size_t argsize,
                    struct quoting_options const *options)
{
  int e = errno;
  struct slotvec *sv = slotvec;

  // INT_MAX is refused because the table size n + 1 would overflow.
  if (n < 0 || n == INT_MAX)
    abort ();

  if (nslots <= n)
    {
      // The first table is a static variable and cannot be reallocated. A new block is asked for
      // instead, and the static entry is copied into it.
      bool preallocated = (sv == &slotvec0);
      sv = static_cast<struct slotvec *> (
        xnrealloc (preallocated ? nullptr : sv, n + 1, sizeof *sv));
      slotvec = sv;
      if (preallocated)
        *sv = slotvec0;
      // New entries start with size 0 and a null buffer. The first run for such a slot only
      // measures, and the buffer is allocated after it. Asking for slot 3 with one slot present
      // clears entries 1 to 3.
      memset (sv + nslots, 0, (n + 1 - nslots) * sizeof *sv);
      // Growth moves the entries but not the text buffers, so results handed out for other slots
      // stay valid.
      nslots = n + 1;
    }

  size_t size = sv[n].size;
  char *val = sv[n].val;
  // A slot's result is a C string: inner NULs cannot be seen in it.
  int flags = options->flags | quoting_flag_elide_nul_bytes;
  size_t qsize = quotearg_buffer_restyled (
    val, size, arg, argsize, options->style, flags, options->quote_these_too,
    options->left_quote, options->right_quote);

  // QSIZE leaves out the NUL, so an equal size is too small as well: 256 characters do not fit the
  // static buffer and need 257 bytes.
  if (size <= qsize)
    {
      sv[n].size = size = qsize + 1;
      // The static buffer must not reach free. The old text is not needed, as the engine writes
      // the result anew, so nothing is copied to the larger buffer.
      if (val != slot0)
        free (val);
      sv[n].val = val = xcharalloc (size);
      quotearg_buffer_restyled (val, size, arg, argsize, options->style,
                                flags, options->quote_these_too,
                                options->left_quote, options->right_quote);
    }

  errno = e;
  return val;
}

char *
quotearg_n (int n, char const *arg)
{
  return quotearg_n_options (n, arg, SIZE_MAX, &default_quoting_options);
}

char *
quotearg_n_mem (int n, char const *arg, size_t argsize)
{
  return quotearg_n_options (n, arg, argsize, &default_quoting_options);
}

char *
quotearg (char const *arg)
{
  return quotearg_n (0, arg);
}

char *
quotearg_mem (char const *arg, size_t argsize)
{
  return quotearg_n_mem (0, arg, argsize);
}

// The options are local, so their address may be passed down: the engine is done with them when
// the call returns.
char *
quotearg_n_style (int n, enum quoting_style s, char const *arg)
{
  struct quoting_options const o = quoting_options_from_style (s);
  return quotearg_n_options (n, arg, SIZE_MAX, &o);
}

char *
quotearg_n_style_mem (int n, enum quoting_style s, char const *arg,
                      size_t argsize)
{
  struct quoting_options const o = quoting_options_from_style (s);
  return quotearg_n_options (n, arg, argsize, &o);
}

char *
quotearg_style (enum quoting_style s, char const *arg)
{
  return quotearg_n_style (0, s, arg);
}

char *
quotearg_style_mem (enum quoting_style s, char const *arg, size_t argsize)
{
  return quotearg_n_style_mem (0, s, arg, argsize);
}

// Works on a copy of the defaults, so CH is special for this call only. It gets a backslash or
// forces quotes only if the default style can do so.
char *
quotearg_char_mem (char const *arg, size_t argsize, char ch)
{
  struct quoting_options options = default_quoting_options;
  set_char_quoting (&options, ch, 1);
  return quotearg_n_options (0, arg, argsize, &options);
}

char *
quotearg_char (char const *arg, char ch)
{
  return quotearg_char_mem (arg, SIZE_MAX, ch);
}

char *
quotearg_colon (char const *arg)
{
  return quotearg_char (arg, ':');
}

char *
quotearg_colon_mem (char const *arg, size_t argsize)
{
  return quotearg_char_mem (arg, argsize, ':');
}

// Starts from the defaults, so their flags and extra characters still apply and only the style and
// marks are replaced. The marks need to last just for this call.
char *
quotearg_n_custom_mem (int n, char const *left_quote,
                       char const *right_quote, char const *arg,
                       size_t argsize)
{
  struct quoting_options o = default_quoting_options;
  set_custom_quoting (&o, left_quote, right_quote);
  return quotearg_n_options (n, arg, argsize, &o);
}

char *
quotearg_n_custom (int n, char const *left_quote, char const *right_quote,
                   char const *arg)
{
  return quotearg_n_custom_mem (n, left_quote, right_quote, arg, SIZE_MAX);
}

char *
quotearg_custom (char const *left_quote, char const *right_quote,
                 char const *arg)
{
  return quotearg_n_custom (0, left_quote, right_quote, arg);
}

char *
quotearg_custom_mem (char const *left_quote, char const *right_quote,
                     char const *arg, size_t argsize)
{
  return quotearg_n_custom_mem (0, left_quote, right_quote, arg, argsize);
}

// The quote family uses the same slots as quotearg, so slot N here overwrites what a quotearg call
// left in slot N.
char const *
quote_n_mem (int n, char const *arg, size_t argsize)
{
  return quotearg_n_options (n, arg, argsize, &quote_quoting_options);
}

char const *
quote_mem (char const *arg, size_t argsize)
{
  return quote_n_mem (0, arg, argsize);
}

char const *
quote_n (int n, char const *arg)
{
  return quote_n_mem (n, arg, SIZE_MAX);
}

// Uses slot 0, so two calls in one message would both show the text quoted last. For several names
// use quote_n with a different number for each.
char const *
quote (char const *arg)
{
  return quote_n (0, arg);
}
