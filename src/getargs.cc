// The command line: turns argv into the option globals, the output-name
// settings and the command line's %define definitions; answers --help,
// --version and the directory queries; owns the output language table.
#include "getargs.hh"

#include "config.h"

#include <error.h>
#include <getopt.h>
#include <locale.h>

#include "argmatch.hh"
#include "complain.hh"
#include "files.hh"
#include "muscle-tab.hh"
#include "progname.hh"
#include "quotearg.hh"
#include "system.hh"
#include "uniqstr.hh"

bool defines_flag = false;
bool graph_flag = false;
bool xml_flag = false;
bool no_lines_flag = false;
bool token_table_flag = false;
bool yacc_flag = false;
bool glr_parser = false;
bool nondeterministic_parser = false;

int feature_flag = feature_caret;
int report_flag = report_none;
int trace_flag = trace_none;

const char *skeleton = nullptr;
int skeleton_prio = default_prio;

const gorsk_language valid_languages[] = {
  { "c", "c-skel.m4", ".c", ".h", true },
  { "c++", "c++-skel.m4", ".cc", ".hh", true },
  { "java", "java-skel.m4", ".java", ".java", false },
  { "", "", "", "", false }
};

const gorsk_language *language = &valid_languages[0];
int language_prio = default_prio;


/*------------------------------------------------------------------.
| Bit-set options.  Each key table is one array of keys and one of  |
| values; matching, the list of valid keys and the help all read it. |
`------------------------------------------------------------------*/

// Apply one word ARG (NO is 3 when it starts with "no-") to *FLAGS.
static void
flag_argmatch (const char *option, const char *const keys[],
               const int values[], int all, int *flags, const char *arg,
               size_t no)
{
  int value = XARGMATCH (option, arg + no, keys, values);
  // "none" is "all" backwards: none clears, no-none sets.
  if (value == 0)
    {
      value = all;
      no = no ? 0 : 3;
    }
  if (no)
    *flags &= ~value;
  else
    *flags |= value;
}

// Apply the comma-separated words of ARGS (split in place) to *FLAGS; a
// missing argument sets every bit.
static void
flags_argmatch (const char *option, const char *const keys[],
                const int values[], int all, int *flags, char *args)
{
  if (!args)
    {
      *flags |= all;
      return;
    }
  for (char *word = args; word; )
    {
      char *comma = strchr (word, ',');
      if (comma)
        *comma = '\0';
      if (*word)
        flag_argmatch (option, keys, values, all, flags, word,
                       STRPREFIX_LIT ("no-", word) ? 3 : 0);
      word = comma ? comma + 1 : nullptr;
    }
}

static const char *const report_args[] = {
  "none",
  "state", "states",
  "itemset", "itemsets",
  "lookahead", "lookaheads", "look-ahead",
  "solved",
  "all",
  nullptr
};

static const int report_types[] = {
  report_none,
  report_states, report_states,
  report_states | report_itemsets, report_states | report_itemsets,
  report_states | report_lookahead_tokens,
  report_states | report_lookahead_tokens,
  report_states | report_lookahead_tokens,
  report_states | report_solved_conflicts,
  report_all
};

// The trace keys carry their help text: a user's word matches as an
// abbreviation of the whole string, and the list printed after a bad
// word doubles as the documentation of the keys.
static const char *const trace_args[] = {
  "none       - no traces",
  "scan       - grammar scanner traces",
  "parse      - grammar parser traces",
  "automaton  - construction of the automaton",
  "bitsets    - use of bitsets",
  "grammar    - reading, reducing the grammar",
  "resource   - memory consumption (where available)",
  "sets       - grammar sets: firsts, nullable etc.",
  "muscles    - m4 definitions passed to the skeleton",
  "tools      - m4 invocation",
  "m4         - m4 traces",
  "skeleton   - skeleton postprocessing",
  "time       - time consumption",
  "ielr       - IELR conversion",
  "all        - all of the above",
  nullptr
};

static const int trace_types[] = {
  trace_none,
  trace_scan,
  trace_parse,
  trace_automaton,
  trace_bitsets,
  trace_grammar,
  trace_resource,
  trace_sets,
  trace_muscles,
  trace_tools,
  trace_m4,
  trace_skeleton,
  trace_time,
  trace_ielr,
  trace_all
};

static const char *const feature_args[] = {
  "none",
  "caret", "diagnostics-show-caret",
  "all",
  nullptr
};

static const int feature_types[] = {
  feature_none,
  feature_caret, feature_caret,
  feature_all
};

static_assert (ARRAY_CARDINALITY (report_args)
               == ARRAY_CARDINALITY (report_types) + 1);
static_assert (ARRAY_CARDINALITY (trace_args)
               == ARRAY_CARDINALITY (trace_types) + 1);
static_assert (ARRAY_CARDINALITY (feature_args)
               == ARRAY_CARDINALITY (feature_types) + 1);


/*--------------------------.
| Help and version texts.  |
`--------------------------*/

void
usage (int status)
{
  if (status != 0)
    fprintf (stderr, _("Try '%s --help' for more information.\n"),
             program_name);
  else
    {
      printf (_("Usage: %s [OPTION]... FILE\n"), program_name);
      fputs (_("\
Generate a deterministic LR or generalized LR (GLR) parser employing\n\
LALR(1), IELR(1), or canonical LR(1) parser tables.  IELR(1) and\n\
canonical LR(1) support is experimental.\n\
\n"), stdout);

      fputs (_("\
Mandatory arguments to long options are mandatory for short options too.\n\
"), stdout);
      fputs (_("\
The same is true for optional arguments.\n\
"), stdout);

      fputs (_("\
\n\
Operation modes:\n\
  -h, --help                 display this help and exit\n\
  -V, --version              output version information and exit\n\
      --print-localedir      output directory containing locale-dependent data\n\
      --print-datadir        output directory containing skeletons and XSLT\n\
  -y, --yacc                 emulate POSIX Yacc\n\
  -W, --warnings[=CATEGORY]  report the warnings falling in CATEGORY\n\
  -f, --feature[=FEATURE]    activate miscellaneous features\n\
\n\
"), stdout);

      fputs (_("\
Parser:\n\
  -L, --language=LANGUAGE          specify the output programming language\n\
  -S, --skeleton=FILE              specify the skeleton to use\n\
  -t, --debug                      instrument the parser for tracing\n\
                                   same as '-Dparse.trace'\n\
      --locations                  enable location support\n\
  -D, --define=NAME[=VALUE]        similar to '%define NAME \"VALUE\"'\n\
  -F, --force-define=NAME[=VALUE]  override '%define NAME \"VALUE\"'\n\
  -p, --name-prefix=PREFIX         prepend PREFIX to the external symbols\n\
                                   deprecated by '-Dapi.prefix=PREFIX'\n\
  -l, --no-lines                   don't generate '#line' directives\n\
  -k, --token-table                include a table of token names\n\
"), stdout);
      putc ('\n', stdout);

      fputs (_("\
Output:\n\
      --defines[=FILE]       also produce a header file\n\
  -d                         likewise but cannot specify FILE (for POSIX Yacc)\n\
  -r, --report=THINGS        also produce details on the automaton\n\
      --report-file=FILE     write report to FILE\n\
  -v, --verbose              same as '--report=state'\n\
  -b, --file-prefix=PREFIX   specify a PREFIX for output files\n\
  -o, --output=FILE          leave output to FILE\n\
  -g, --graph[=FILE]         also output a graph of the automaton\n\
  -x, --xml[=FILE]           also output an XML report of the automaton\n\
                             (the XML schema is experimental)\n\
"), stdout);
      putc ('\n', stdout);

      fputs (_("\
Warning categories include:\n\
  'midrule-values'    unset or unused midrule values\n\
  'yacc'              incompatibilities with POSIX Yacc\n\
  'conflicts-sr'      S/R conflicts (enabled by default)\n\
  'conflicts-rr'      R/R conflicts (enabled by default)\n\
  'deprecated'        obsolete constructs\n\
  'empty-rule'        empty rules without %empty\n\
  'precedence'        useless precedence and associativity\n\
  'other'             all other warnings (enabled by default)\n\
  'all'               all the warnings except 'yacc'\n\
  'no-CATEGORY'       turn off warnings in CATEGORY\n\
  'none'              turn off all the warnings\n\
  'error[=CATEGORY]'  treat warnings as errors\n\
"), stdout);
      putc ('\n', stdout);

      fputs (_("\
THINGS is a list of comma separated words that can include:\n\
  'state'        describe the states\n\
  'itemset'      complete the core item sets with their closure\n\
  'lookahead'    explicitly associate lookahead tokens to items\n\
  'solved'       describe shift/reduce conflicts solving\n\
  'all'          include all the above information\n\
  'none'         disable the report\n\
"), stdout);
      putc ('\n', stdout);

      fputs (_("\
FEATURE is a list of comma separated words that can include:\n\
  'caret'        show errors with carets\n\
  'all'          all of the above\n\
  'none'         disable all of the above\n\
  "), stdout);
      putc ('\n', stdout);

      printf (_("Report bugs to <%s>.\n"), PACKAGE_BUGREPORT);
      printf (_("%s home page: <%s>.\n"), PACKAGE_NAME, PACKAGE_URL);
      printf (_("General help using %s: <%shelp/>.\n"), PACKAGE_NAME,
              PACKAGE_URL);

      // An English locale has no translation to report bugs against.
      const char *lc_messages = setlocale (LC_MESSAGES, nullptr);
      if (lc_messages && !STREQ (lc_messages, "en_"))
        fputs (_("Report translation bugs to "
                 "<https://translationproject.org/team/>.\n"), stdout);

      fputs (_("For complete documentation, run: info gorsk.\n"), stdout);
    }
  exit (status);
}

static void
version ()
{
  printf (_("%s (%s) %s\n"), PACKAGE, PACKAGE_NAME, PACKAGE_VERSION);
  fputs (_("Written by the gorsk developers.\n"), stdout);
  putc ('\n', stdout);
  fputs (_("This is free software; see the source for copying conditions.  "
           "There is NO\nwarranty; not even for MERCHANTABILITY or FITNESS "
           "FOR A PARTICULAR PURPOSE.\n"), stdout);
}


/*----------------------------------------------------.
| Language and skeleton, and their priority rule.     |
`----------------------------------------------------*/

void
skeleton_arg (const char *arg, int prio, location loc)
{
  if (prio < skeleton_prio)
    {
      skeleton_prio = prio;
      skeleton = arg;
    }
  else if (prio == skeleton_prio)
    complain (&loc, complaint,
              _("multiple skeleton declarations are invalid"));
}

// Equality ignoring the case of ASCII letters only, whatever the locale.
static bool
c_strcaseeq (const char *a, const char *b)
{
  for (;; a++, b++)
    {
      unsigned char ca = *a, cb = *b;
      if ('A' <= ca && ca <= 'Z')
        ca += 'a' - 'A';
      if ('A' <= cb && cb <= 'Z')
        cb += 'a' - 'A';
      if (ca != cb)
        return false;
      if (!ca)
        return true;
    }
}

void
language_argmatch (const char *arg, int prio, location loc)
{
  if (prio < language_prio)
    {
      for (const gorsk_language *l = valid_languages; l->language[0]; ++l)
        if (c_strcaseeq (arg, l->language))
          {
            language = l;
            language_prio = prio;
            return;
          }
      complain (&loc, complaint, _("%s: invalid language"),
                quotearg_colon (arg));
    }
  else if (prio == language_prio)
    complain (&loc, complaint,
              _("multiple language declarations are invalid"));
}


/*-----------------.
| Small services.  |
`-----------------*/

location
command_line_location ()
{
  location res;
  // optind is the word after the one just processed, which holds the
  // option's argument.
  boundary_set (&res.start, uniqstr_new ("<command line>"), optind - 1, -1);
  res.end = res.start;
  return res;
}

void
tr (char *s, char from, char to)
{
  for (; *s; s++)
    if (*s == from)
      *s = to;
}

// Whether the running executable sits in the build tree, so that a build
// finds the source tree's data without an install.
static bool
running_from_build_tree ()
{
  bool res = false;
  char *exe = realpath ("/proc/self/exe", nullptr);
  char *build = realpath (GORSK_BUILD_DIR, nullptr);
  if (exe && build)
    {
      char *slash = strrchr (exe, '/');
      if (slash)
        {
          // The root directory keeps its slash.
          if (slash == exe)
            slash[1] = '\0';
          else
            *slash = '\0';
          res = STREQ (exe, build);
        }
    }
  free (exe);
  free (build);
  return res;
}

const char *
pkgdatadir ()
{
  const char *cp = getenv ("GORSK_PKGDATADIR");
  if (cp)
    return cp;
  static int from_build_tree = -1;
  if (from_build_tree < 0)
    from_build_tree = running_from_build_tree ();
  return from_build_tree ? GORSK_SOURCE_DATADIR : PKGDATADIR;
}


/*--------------.
| The options.  |
`--------------*/

// Values of the long options without a short form, above every byte.
enum
{
  LOCATIONS_OPTION = 128,
  PRINT_LOCALEDIR_OPTION,
  PRINT_DATADIR_OPTION,
  REPORT_FILE_OPTION
};

static const char short_options[] =
  "D:F:L:S:T::VW::b:df::g::hklo:p:r:tvx::y";

static const struct option long_options[] = {
  // Operation modes.
  { "help",            no_argument,       nullptr, 'h' },
  { "version",         no_argument,       nullptr, 'V' },
  { "print-localedir", no_argument,       nullptr, PRINT_LOCALEDIR_OPTION },
  { "print-datadir",   no_argument,       nullptr, PRINT_DATADIR_OPTION },
  { "warnings",        optional_argument, nullptr, 'W' },

  // Parser.
  { "name-prefix",     required_argument, nullptr, 'p' },

  // Output.
  { "file-prefix",     required_argument, nullptr, 'b' },
  { "output",          required_argument, nullptr, 'o' },
  { "output-file",     required_argument, nullptr, 'o' },
  { "graph",           optional_argument, nullptr, 'g' },
  { "xml",             optional_argument, nullptr, 'x' },
  { "report",          required_argument, nullptr, 'r' },
  { "report-file",     required_argument, nullptr, REPORT_FILE_OPTION },
  { "verbose",         no_argument,       nullptr, 'v' },

  // Not in the help text: the keys are listed after a bad word.
  { "trace",           optional_argument, nullptr, 'T' },

  // Output.
  { "defines",         optional_argument, nullptr, 'd' },
  { "feature",         optional_argument, nullptr, 'f' },

  // Operation modes.
  { "fixed-output-files", no_argument,    nullptr, 'y' },
  { "yacc",            no_argument,       nullptr, 'y' },

  // Parser.
  { "debug",           no_argument,       nullptr, 't' },
  { "define",          required_argument, nullptr, 'D' },
  { "force-define",    required_argument, nullptr, 'F' },
  { "locations",       no_argument,       nullptr, LOCATIONS_OPTION },
  { "no-lines",        no_argument,       nullptr, 'l' },
  { "skeleton",        required_argument, nullptr, 'S' },
  { "language",        required_argument, nullptr, 'L' },
  { "token-table",     no_argument,       nullptr, 'k' },

  { nullptr, 0, nullptr, 0 }
};

// -D and -F: NAME[=VALUE], cut in place.  VALUE in braces is code, in
// double quotes a string, anything else a keyword.
static void
define_arg (char *arg, muscle_percent_define_how how)
{
  const char *name = arg;
  const char *value = "";
  muscle_kind kind = muscle_keyword;
  char *eq = strchr (arg, '=');
  if (eq)
    {
      *eq = '\0';
      char *val = eq + 1;
      size_t len = strlen (val);
      // Two characters at least: a lone '"' both opens and closes, and is
      // a keyword like any other bare text.
      if (2 <= len && val[0] == '{' && val[len - 1] == '}')
        kind = muscle_code;
      else if (2 <= len && val[0] == '"' && val[len - 1] == '"')
        kind = muscle_string;
      if (kind != muscle_keyword)
        {
          val[len - 1] = '\0';
          ++val;
        }
      value = val;
    }
  muscle_percent_define_insert (name, command_line_location (), kind, value,
                                how);
}

// The location of a short option without argument, such as -t.  The
// word just processed is not always at optind - 1: getopt_long moves
// optind past a word only once it has taken the word's last letter, so
// inside a cluster (the t of -tv) the word is the one at optind.  That is
// the case when optind did not move during the call (OPTIND_BEFORE), or
// when it moved only over operands that it skipped, leaving an operand
// right before the option word.
static location
short_flag_location (char *argv[], int optind_before)
{
  location res = command_line_location ();
  const char *prev = argv[optind - 1];
  bool prev_is_option = prev[0] == '-' && prev[1] != '\0';
  if (optind == optind_before || !prev_is_option || optind - 1 == 0)
    res.start.line = res.end.line = optind;
  return res;
}

// Replace the owned string *DST by a copy of SRC.
static void
replace_owned (char **dst, const char *src)
{
  free (*dst);
  *dst = xstrdup (src);
}

void
getargs (int argc, char *argv[])
{
  int c;
  int optind_before;
  while (optind_before = optind,
         (c = getopt_long (argc, argv, short_options, long_options, nullptr))
         != -1)
    switch (c)
      {
      case 'h':
        usage (EXIT_SUCCESS);

      case 'V':
        version ();
        exit (EXIT_SUCCESS);

      case PRINT_LOCALEDIR_OPTION:
        printf ("%s\n", LOCALEDIR);
        exit (EXIT_SUCCESS);

      case PRINT_DATADIR_OPTION:
        printf ("%s\n", pkgdatadir ());
        exit (EXIT_SUCCESS);

      case 'y':
        warning_argmatch ("error=yacc", 0, 6);
        yacc_flag = true;
        break;

      case 'W':
        warnings_argmatch (optarg);
        break;

      case 'f':
        flags_argmatch ("--feature", feature_args, feature_types,
                        feature_all, &feature_flag, optarg);
        break;

      case 'T':
        flags_argmatch ("--trace", trace_args, trace_types,
                        trace_all, &trace_flag, optarg);
        break;

      case 'r':
        flags_argmatch ("--report", report_args, report_types,
                        report_all, &report_flag, optarg);
        break;

      case 'v':
        report_flag |= report_states;
        break;

      case REPORT_FILE_OPTION:
        replace_owned (&spec_verbose_file, optarg);
        break;

      case 'L':
        language_argmatch (optarg, command_line_prio,
                           command_line_location ());
        break;

      case 'S':
        skeleton_arg (optarg, command_line_prio, command_line_location ());
        break;

      case 't':
        muscle_percent_define_insert ("parse.trace",
                                      short_flag_location (argv,
                                                           optind_before),
                                      muscle_keyword, "",
                                      MUSCLE_PERCENT_DEFINE_D);
        break;

      case LOCATIONS_OPTION:
        muscle_percent_define_ensure ("locations", command_line_location (),
                                      true);
        break;

      case 'D':
        define_arg (optarg, MUSCLE_PERCENT_DEFINE_D);
        break;

      case 'F':
        define_arg (optarg, MUSCLE_PERCENT_DEFINE_F);
        break;

      case 'p':
        spec_name_prefix = optarg;
        break;

      case 'b':
        spec_file_prefix = optarg;
        break;

      case 'o':
        spec_outfile = optarg;
        break;

      case 'd':
        defines_flag = true;
        if (optarg)
          replace_owned (&spec_defines_file, optarg);
        break;

      case 'g':
        graph_flag = true;
        if (optarg)
          replace_owned (&spec_graph_file, optarg);
        break;

      case 'x':
        xml_flag = true;
        if (optarg)
          replace_owned (&spec_xml_file, optarg);
        break;

      case 'k':
        token_table_flag = true;
        break;

      case 'l':
        no_lines_flag = true;
        break;

      default:
        usage (EXIT_FAILURE);
      }

  if (argc - optind != 1)
    {
      if (argc - optind < 1)
        error (0, 0, _("%s: missing operand"), quotearg_colon (argv[argc - 1]));
      else
        error (0, 0, _("extra operand %s"), quote (argv[optind + 1]));
      usage (EXIT_FAILURE);
    }

  current_file = grammar_file = uniqstr_new (argv[optind]);
  muscle_insert_c_string ("file_name", grammar_file);
}
