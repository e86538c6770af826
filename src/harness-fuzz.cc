// What the fuzz targets share; see harness-fuzz.hh.
#include "harness-fuzz.hh"

#include "config.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "complain.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram-actions.hh"
#include "gram.hh"
#include "location.hh"
#include "muscle-tab.hh"
#include "obstack.hh"
#include "progname.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "scan-code.hh"
#include "scan-gram.hh"
#include "symlist.hh"
#include "symtab.hh"
#include "system.hh"
#include "uniqstr.hh"
#include "xalloc.hh"

// Some inputs end the process on purpose: a fatal diagnostic ("no rules
// in the input grammar", a bad start symbol: status 1) or %require of a
// newer version (status 63).  Those are answers, not crashes, so the
// programs are linked with -Wl,--wrap=exit: inside fuzz_run, exit jumps
// back there instead of ending the process.  Status 2 is a scanner's own
// machinery failing, which no input should reach: it aborts so that the
// fuzzer reports it.  Outside a run (libFuzzer's own exits) the real exit
// runs.
extern "C" [[noreturn]] void __real_exit (int status);

static sigjmp_buf run_exit;
static bool running = false;
static int run_status = 0;

extern "C" [[noreturn]] void
__wrap_exit (int status)
{
  if (!running)
    __real_exit (status);
  if (status == 2)
    abort ();
  running = false;
  run_status = status;
  siglongjmp (run_exit, 1);
}

// The grammar parser keeps at most its three stacks, the LAC scratch
// stack and a message buffer on the heap at a time; an exit out of one of
// its actions (%require) loses its frame, and these are freed here.
enum { PARSER_BLOCKS_MAX = 16 };
static void *parser_blocks[PARSER_BLOCKS_MAX];

void *
fuzz_parser_malloc (size_t size)
{
  for (void *&b : parser_blocks)
    if (!b)
      return b = malloc (size);
  abort ();
}

void
fuzz_parser_free (void *ptr)
{
  if (!ptr)
    return;
  for (void *&b : parser_blocks)
    if (b == ptr)
      {
        free (b);
        b = nullptr;
        return;
      }
  abort ();
}

int
fuzz_run (void (*body) (void))
{
  gram_in = nullptr;
  running = true;
  if (sigsetjmp (run_exit, 1) == 0)
    {
      body ();
      running = false;
      return 0;
    }
  // Ended by exit: the grammar file may still be open.
  if (gram_in)
    fclose (gram_in);
  gram_in = nullptr;
  for (void *&b : parser_blocks)
    {
      free (b);
      b = nullptr;
    }
  assert (run_status == EXIT_FAILURE || run_status == 63);
  return run_status;
}

static char grammar_path[] = "/tmp/gorsk-fuzz-XXXXXX";
static int grammar_fd = -1;

static void
remove_grammar_file (void)
{
  unlink (grammar_path);
}

void
fuzz_grammar_set (const uint8_t *data, size_t size)
{
  if (grammar_fd < 0)
    {
      grammar_fd = mkstemp (grammar_path);
      if (grammar_fd < 0)
        {
          perror ("mkstemp");
          abort ();
        }
      atexit (remove_grammar_file);
    }
  if (ftruncate (grammar_fd, 0) != 0)
    abort ();
  for (size_t done = 0; done < size;)
    {
      ssize_t n = pwrite (grammar_fd, data + done, size - done, done);
      if (n <= 0)
        abort ();
      done += n;
    }
  grammar_file = current_file = uniqstr_new (grammar_path);
}

// The option globals as the command line left them (here: the defaults),
// restored after each input since the grammar's directives set them.
struct saved_options
{
  bool defines_flag, graph_flag, xml_flag, no_lines_flag, token_table_flag,
    yacc_flag, glr_parser, nondeterministic_parser;
  int feature_flag, report_flag, trace_flag, skeleton_prio, language_prio;
  const char *skeleton;
  const gorsk_language *language;
};
static saved_options options;

extern "C" int
LLVMFuzzerInitialize (int *, char ***argv)
{
  set_program_name ((*argv)[0]);
  set_custom_quoting (&quote_quoting_options, "'", "'");
  obstack_install_failure_handler ();
  xalloc_install_new_handler ();

  // Diagnostics by the thousand slow the fuzzer down and hide its own
  // output.  The sanitizers write to the descriptor, not through this
  // stream, so their reports still show.
  if (!getenv ("GORSK_FUZZ_VERBOSE"))
    if (FILE *null = fopen ("/dev/null", "w"))
      stderr = null;

  options = { defines_flag, graph_flag, xml_flag, no_lines_flag,
              token_table_flag, yacc_flag, glr_parser,
              nondeterministic_parser, feature_flag, report_flag,
              trace_flag, skeleton_prio, language_prio, skeleton,
              language };
  return 0;
}

void
fuzz_stores_new (void)
{
  uniqstrs_new ();
  muscle_init ();
  complain_init ();
}

void
fuzz_stores_free (void)
{
  // A reading stopped by an error or a fatal diagnostic leaves its rule
  // chain and the parser's declaration state behind.
  symbol_list_free (grammar);
  grammar = nullptr;
  gram_symbol_declaration_end ();
  gram_param_end ();
  current_lhs (nullptr, empty_location, nullptr);

  reader_free ();
  free (spec_defines_file);
  spec_defines_file = nullptr;
  spec_outfile = spec_file_prefix = spec_name_prefix = nullptr;
  grammar_file = current_file = nullptr;
  max_left_semantic_context = 0;

  defines_flag = options.defines_flag;
  graph_flag = options.graph_flag;
  xml_flag = options.xml_flag;
  no_lines_flag = options.no_lines_flag;
  token_table_flag = options.token_table_flag;
  yacc_flag = options.yacc_flag;
  glr_parser = options.glr_parser;
  nondeterministic_parser = options.nondeterministic_parser;
  feature_flag = options.feature_flag;
  report_flag = options.report_flag;
  trace_flag = options.trace_flag;
  skeleton = options.skeleton;
  skeleton_prio = options.skeleton_prio;
  language = options.language;
  language_prio = options.language_prio;
  warnings_are_errors = false;
  complaint_status = status_none;
}
