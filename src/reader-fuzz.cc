// libFuzzer target over the grammar reader: each input is written to a
// grammar file and read exactly as the driver reads it, then every store
// the reader fills is released and re-created so that inputs stay
// independent.  Built only with GORSK_FUZZ (see bench/README.md).
#include "config.h"

#include <csetjmp>
#include <cstdint>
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
// newer version (status 63).  Those are answers, not crashes, so the fuzz
// binary is linked with -Wl,--wrap=exit: while an input is being read,
// exit jumps back here instead of ending the process, and the stores are
// released as after any other input.  Status 2 is the scanner's own
// machinery failing, which no input should reach: it aborts so that the
// fuzzer reports it.  Outside a reading (libFuzzer's own exits) the real
// exit runs.
extern "C" [[noreturn]] void __real_exit (int status);

static sigjmp_buf reading_exit;
static bool reading = false;
static int reading_status = 0;

extern "C" [[noreturn]] void
__wrap_exit (int status)
{
  if (!reading)
    __real_exit (status);
  if (status == 2)
    abort ();
  reading = false;
  reading_status = status;
  siglongjmp (reading_exit, 1);
}

static char grammar_path[] = "/tmp/gorsk-reader-fuzz-XXXXXX";
static int grammar_fd = -1;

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

static void
remove_grammar_file (void)
{
  unlink (grammar_path);
}

extern "C" int
LLVMFuzzerInitialize (int *, char ***argv)
{
  set_program_name ((*argv)[0]);
  set_custom_quoting (&quote_quoting_options, "'", "'");
  obstack_install_failure_handler ();
  xalloc_install_new_handler ();

  // Diagnostics by the thousand slow the fuzzer down and hide its own
  // output; GORSK_FUZZ_VERBOSE keeps them (to replay one input).  The
  // sanitizers write to the descriptor, not through this stream, so
  // their reports still show.
  if (!getenv ("GORSK_FUZZ_VERBOSE"))
    if (FILE *null = fopen ("/dev/null", "w"))
      stderr = null;

  grammar_fd = mkstemp (grammar_path);
  if (grammar_fd < 0)
    {
      perror ("mkstemp");
      abort ();
    }
  atexit (remove_grammar_file);

  options = { defines_flag, graph_flag, xml_flag, no_lines_flag,
              token_table_flag, yacc_flag, glr_parser,
              nondeterministic_parser, feature_flag, report_flag,
              trace_flag, skeleton_prio, language_prio, skeleton,
              language };
  return 0;
}

static void
write_grammar (const uint8_t *data, size_t size)
{
  if (ftruncate (grammar_fd, 0) != 0)
    abort ();
  for (size_t done = 0; done < size;)
    {
      ssize_t n = pwrite (grammar_fd, data + done, size - done, done);
      if (n <= 0)
        abort ();
      done += n;
    }
}

// Everything the reader (and the stages it calls) fills, released and
// put back to its state at start-up.
static void
reset_stores (void)
{
  // A reading stopped by an error or a fatal diagnostic leaves its rule
  // chain and the parser's declaration state behind.
  symbol_list_free (grammar);
  grammar = nullptr;
  gram_symbol_declaration_end ();
  gram_param_end ();
  current_lhs (nullptr, empty_location, nullptr);

  grammar_free ();
  gram_scanner_free ();
  code_scanner_free ();
  muscle_free ();
  uniqstrs_free ();
  quotearg_free ();
  cleanup_caret ();
  free (spec_defines_file);
  spec_defines_file = nullptr;
  spec_outfile = spec_file_prefix = spec_name_prefix = nullptr;

  nsyms = 0;
  ntokens = 1;
  nvars = 0;
  nrules = 0;
  nritems = 0;
  max_user_token_number = 256;
  errtoken = undeftoken = endtoken = accept = startsymbol = nullptr;
  startsymbol_location = empty_location;
  default_prec = true;
  union_seen = tag_seen = false;
  expected_sr_conflicts = expected_rr_conflicts = -1;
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

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  write_grammar (data, size);

  // As main does before getargs, then what getargs sets for an operand.
  uniqstrs_new ();
  muscle_init ();
  complain_init ();
  grammar_file = current_file = uniqstr_new (grammar_path);

  gram_in = nullptr;
  reading = true;
  if (sigsetjmp (reading_exit, 1) == 0)
    {
      reader ();
      reading = false;
    }
  else
    {
      // Ended by exit: the grammar file is still open.
      if (gram_in)
        fclose (gram_in);
      assert (reading_status == EXIT_FAILURE || reading_status == 63);
    }
  gram_in = nullptr;

  reset_stores ();
  return 0;
}
