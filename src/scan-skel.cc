// The skeleton scanner: copies m4's expansion of the skeleton into the
// generated files and interprets the @-directives.  Owns the argument
// buffer of the directives and the scan state (current output file).
#include "scan-skel.hh"

#include <algorithm>
#include <errno.h>
#include <unistd.h>

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "location.hh"
#include "obstack.hh"
#include "quotearg.hh"
#include "system.hh"

// A directive handler: ARGV[0] is the directive's name ("@output"),
// ARGV[1] to ARGV[ARGC - 1] its arguments.
typedef void (*at_directive) (int argc, char *argv[], char **out_namep,
                              int *out_linenop);

enum { ARGC_MAX = 9 };

// Arguments of the directive being read; begun at the first scan_skel.
static struct obstack obstack_for_string;
static bool obstack_for_string_begun = false;

// Where copied text goes: standard output until the first @output.
static FILE *skel_out;

// The scan of one input.
struct skel_scanner
{
  FILE *in;
  char const *pos;     // the unread part of skel_input
  char const *end;
  char *out_name;      // owned; null until the first @output
  int out_lineno;      // current line of the output file
  bool trace;          // the trace key "skeleton"
  int argc;
  char *argv[ARGC_MAX];
  at_directive at_ptr;
};

// The scan in progress, or the last one.  A fatal diagnostic may end the
// process in the middle of a scan; skel_scanner_free still releases the
// output it left open.
static skel_scanner scanner;

// The text read from the input and not scanned yet.  The scanner reads
// it in blocks of its own, so that plain text is found and copied a run at
// a time: m4 may be waiting for the megabytes of the tables to be read.
static char skel_input[1 << 16];

// The next byte of input, or EOF.
static int
skel_getc (skel_scanner *s)
{
  if (s->pos == s->end)
    {
      // Straight from the descriptor when there is one: the stream would
      // wait for a whole block, and what m4 has written so far (the start
      // of a file, before a long expansion) must reach the files at once.
      // The stream, which has read nothing, then sees the end for itself.
      int fd = fileno (s->in);
      ssize_t n;
      do
        n = 0 <= fd ? read (fd, skel_input, sizeof skel_input) : -1;
      while (n < 0 && errno == EINTR);
      if (n <= 0)
        {
          n = fread (skel_input, 1, sizeof skel_input, s->in);
          if (!n)
            return EOF;
        }
      s->pos = skel_input;
      s->end = skel_input + n;
    }
  return (unsigned char) *s->pos++;
}

// Give back the byte just read.
static void
skel_ungetc (skel_scanner *s)
{
  --s->pos;
}

// Lexical states, numbered as the trace reports them.
enum { SC_INITIAL = 0, SC_AT_DIRECTIVE_ARGS = 1, SC_AT_DIRECTIVE_SKIP_WS = 2 };

[[noreturn]] static void
fail_for_invalid_at (char const *at)
{
  complain (nullptr, fatal, "invalid @ in skeleton: %s", at);
  abort ();
}

[[noreturn]] static void
fail_for_at_directive_too_many_args (char const *directive_name)
{
  complain (nullptr, fatal, _("too many arguments for %s directive in skeleton"),
            directive_name);
  abort ();
}

[[noreturn]] static void
fail_for_at_directive_too_few_args (char const *directive_name)
{
  complain (nullptr, fatal, _("too few arguments for %s directive in skeleton"),
            directive_name);
  abort ();
}

[[noreturn]] static void
fail_for_unclosed_directive (char const *directive_name)
{
  complain (nullptr, fatal, _("unclosed %s directive in skeleton"),
            directive_name);
  abort ();
}

// The rule-by-rule trace, in the form of a generated scanner's debug
// output: LINE identifies the rule by its place in this file.
static void
trace_rule (skel_scanner const *s, int line, char const *text, size_t len)
{
  if (s->trace)
    {
      fprintf (stderr, "--accepting rule at line %d (\"", line);
      fwrite (text, 1, len, stderr);
      fputs ("\")\n", stderr);
    }
}

static void
trace_eof (skel_scanner const *s, int sc)
{
  if (s->trace)
    fprintf (stderr, "--EOF (start condition %d)\n", sc);
}

static void
close_output (char **out_namep)
{
  FILE *out = skel_out;
  skel_out = stdout;
  if (*out_namep)
    {
      free (*out_namep);
      *out_namep = nullptr;
      xfclose (out);
    }
}

static void
at_output (int argc, char *argv[], char **out_namep, int *out_linenop)
{
  if (2 < argc)
    fail_for_at_directive_too_many_args (argv[0]);
  close_output (out_namep);
  *out_namep = xstrdup (argv[1]);
  output_file_name_check (out_namep, true);
  // After an error the file is still named and registered, but nothing
  // is written to it, and a copy from an earlier run stays as it was.
  skel_out = complaint_status != status_none ? xfopen ("/dev/null", "w")
                                             : output_file_open (*out_namep);
  // A parser can be megabytes: the stream would otherwise write it in the
  // file system's 4 KB blocks.  One file is open at a time, so one buffer
  // serves them all.
  static char buffer[1 << 16];
  setvbuf (skel_out, buffer, _IOFBF, sizeof buffer);
  *out_linenop = 1;
}

// Write the last component of ARGV[1]: leading slashes skipped, the
// component starting after the last "/" that something follows.
static void
at_basename (int argc, char *argv[], char **out_namep, int *out_linenop)
{
  (void) out_namep;
  (void) out_linenop;
  if (2 < argc)
    fail_for_at_directive_too_many_args (argv[0]);
  char const *res = argv[1];
  for (char const *cp = res; *cp; ++cp)
    if (*cp == '/' && cp[1])
      res = cp + 1;
  while (*res == '/')
    ++res;
  fputs (res, skel_out);
}

// Map a @complain kind to its diagnostic bits.
static warnings
flag (char const *arg)
{
  if (STREQ (arg, "complain"))
    return complaint;
  if (STREQ (arg, "deprecated"))
    return Wdeprecated;
  if (STREQ (arg, "fatal"))
    return fatal;
  if (STREQ (arg, "note"))
    return complaint | silent | no_caret;
  if (STREQ (arg, "warn"))
    return Wother;
  aver (false);
  return Wnone;
}

static void
at_complain (int argc, char *argv[], char **out_namep, int *out_linenop)
{
  (void) out_namep;
  (void) out_linenop;
  static unsigned indent;
  warnings w = flag (argv[1]);
  if (argc < 4)
    fail_for_at_directive_too_few_args (argv[0]);
  location loc;
  location *locp = nullptr;
  if (*argv[2])
    {
      boundary_set_from_string (&loc.start, argv[2]);
      boundary_set_from_string (&loc.end, argv[3]);
      locp = &loc;
    }
  if (w & silent)
    indent += 4;
  else
    indent = 0;
  complain_args (locp, w, &indent, argc - 4, argv + 4);
  if (w & silent)
    indent -= 4;
}

static void
run_directive (skel_scanner *s)
{
  s->at_ptr (s->argc, s->argv, &s->out_name, &s->out_lineno);
  obstack_free (&obstack_for_string, s->argv[0]);
  s->argc = 0;
}

// End the current argument; FINISH_DIRECTIVE when it was closed by "@)".
static void
end_argument (skel_scanner *s, bool finish_directive)
{
  obstack_1grow (&obstack_for_string, '\0');
  char *arg = (char *) obstack_finish (&obstack_for_string);
  if (s->argc == ARGC_MAX)
    fail_for_at_directive_too_many_args (s->argv[0]);
  s->argv[s->argc++] = arg;
  if (finish_directive)
    run_directive (s);
}

// Read the arguments of the directive just started, through its "@)".
static void
scan_arguments (skel_scanner *s)
{
  bool skip_ws = false;
  for (;;)
    {
      int c = skel_getc (s);
      if (c == EOF)
        {
          trace_eof (s, skip_ws ? SC_AT_DIRECTIVE_SKIP_WS
                     : SC_AT_DIRECTIVE_ARGS);
          fail_for_unclosed_directive (s->argv[0]);
        }
      if (skip_ws)
        {
          if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            {
              char text = (char) c;
              trace_rule (s, __LINE__, &text, 1);
              continue;
            }
          skip_ws = false;
        }
      if (c != '@')
        {
          // A run of anything but "@", newlines included.
          size_t start = obstack_object_size (&obstack_for_string);
          do
            {
              obstack_1grow (&obstack_for_string, (char) c);
              c = skel_getc (s);
            }
          while (c != EOF && c != '@');
          if (c != EOF)
            skel_ungetc (s);
          if (s->trace)
            trace_rule (s, __LINE__,
                        (char *) obstack_base (&obstack_for_string) + start,
                        obstack_object_size (&obstack_for_string) - start);
          continue;
        }
      int d = skel_getc (s);
      char text[3] = { '@', (char) d, '\0' };
      switch (d)
        {
        case '@':
        case '{':
        case '}':
          trace_rule (s, __LINE__, text, 2);
          obstack_1grow (&obstack_for_string,
                         d == '@' ? '@' : d == '{' ? '[' : ']');
          break;
        case '\'':
        case '\n':
          trace_rule (s, __LINE__, text, 2);
          break;
        case ',':
          trace_rule (s, __LINE__, text, 2);
          end_argument (s, false);
          skip_ws = true;
          break;
        case ')':
          trace_rule (s, __LINE__, text, 2);
          end_argument (s, true);
          return;
        case EOF:
          fail_for_invalid_at ("@");
        default:
          fail_for_invalid_at (text);
        }
    }
}

static at_directive
directive_handler (char const *name)
{
  static struct
  {
    char const *name;
    at_directive handler;
  } const directives[] = {
    { "basename", at_basename },
    { "complain", at_complain },
    { "output", at_output },
  };
  for (auto const &d : directives)
    if (STREQ (name, d.name))
      return d.handler;
  return nullptr;
}

// After an "@" in text: an escape, a directive, or a fatal error.
static void
scan_at (skel_scanner *s)
{
  int c = skel_getc (s);
  char text[3] = { '@', (char) c, '\0' };
  switch (c)
    {
    case '@':
      trace_rule (s, __LINE__, text, 2);
      putc_unlocked ('@', skel_out);
      return;
    case '{':
      trace_rule (s, __LINE__, text, 2);
      putc_unlocked ('[', skel_out);
      return;
    case '}':
      trace_rule (s, __LINE__, text, 2);
      putc_unlocked (']', skel_out);
      return;
    case '\'':
    case '\n':
      trace_rule (s, __LINE__, text, 2);
      return;
    }

  // "@" and the longest run of characters that cannot start an escape.
  obstack_1grow (&obstack_for_string, '@');
  while (c != EOF && c != '@' && c != '{' && c != '}' && c != '\''
         && c != '(' && c != '\n')
    {
      obstack_1grow (&obstack_for_string, (char) c);
      c = skel_getc (s);
    }
  obstack_1grow (&obstack_for_string, '\0');
  char *word = (char *) obstack_finish (&obstack_for_string);
  char const *name = word + 1;

  if (c == '@' && (STREQ (name, "oline") || STREQ (name, "ofile")))
    {
      trace_rule (s, __LINE__, word, strlen (word));
      if (name[1] == 'l')
        fprintf (skel_out, "%d", s->out_lineno + 1);
      else
        fputs (quotearg_style (c_quoting_style,
                               s->out_name ? s->out_name : ""), skel_out);
      obstack_free (&obstack_for_string, word);
      return;
    }
  at_directive handler = c == '(' ? directive_handler (name) : nullptr;
  if (!handler)
    fail_for_invalid_at (word);
  if (s->trace)
    fprintf (stderr, "--accepting rule at line %d (\"%s(\")\n", __LINE__,
             word);
  s->argv[0] = word;
  s->argc = 1;
  s->at_ptr = handler;
  scan_arguments (s);
}

void
scan_skel (FILE *in)
{
  if (!obstack_for_string_begun)
    {
      obstack_init (&obstack_for_string);
      obstack_for_string_begun = true;
    }
  skel_scanner &s = scanner;
  s = {};
  s.in = in;
  skel_out = stdout;
  s.trace = trace_flag & trace_skeleton;

  if (!s.trace)
    {
      // Plain text is copied a run up to the next "@" at a time.
      for (;;)
        {
          if (s.pos == s.end)
            {
              if (skel_getc (&s) == EOF)
                break;
              skel_ungetc (&s);
            }
          char const *at = (char const *) memchr (s.pos, '@', s.end - s.pos);
          char const *stop = at ? at : s.end;
          s.out_lineno += std::count (s.pos, stop, '\n');
          fwrite (s.pos, 1, stop - s.pos, skel_out);
          s.pos = stop;
          if (at)
            {
              ++s.pos;
              scan_at (&s);
            }
        }
      close_output (&s.out_name);
      return;
    }

  // Plain text is copied in runs, as one token each.
  char buf[4096];
  size_t n = 0;
  for (;;)
    {
      int c = skel_getc (&s);
      if (c != EOF && c != '@' && c != '\n')
        {
          buf[n++] = (char) c;
          if (n < sizeof buf)
            continue;
        }
      if (n)
        {
          trace_rule (&s, __LINE__, buf, n);
          fwrite (buf, 1, n, skel_out);
          n = 0;
          if (c != EOF && c != '@' && c != '\n')
            continue;
        }
      if (c == EOF)
        break;
      if (c == '\n')
        {
          trace_rule (&s, __LINE__, "\n", 1);
          s.out_lineno++;
          putc_unlocked ('\n', skel_out);
        }
      else
        scan_at (&s);
    }
  trace_eof (&s, SC_INITIAL);
  close_output (&s.out_name);
}

void
skel_scanner_free (void)
{
  free (scanner.out_name);
  if (skel_out && skel_out != stdout)
    fclose (skel_out);
  scanner = {};
  skel_out = stdout;
  if (obstack_for_string_begun)
    {
      obstack_free (&obstack_for_string, nullptr);
      obstack_for_string_begun = false;
    }
}
