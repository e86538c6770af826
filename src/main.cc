// The run driver: sets up the process, reads the command line, runs the
// stages of the pipeline in their fixed order with the two early stops,
// and turns the complaint status into the exit status.
#include "config.h"

#include <locale.h>
#include <stdlib.h>
#ifdef __GLIBC__
# include <malloc.h>
#endif

#include "LR0.hh"
#include "closeout.hh"
#include "bitset-stats.hh"
#include "complain.hh"
#include "conflicts.hh"
#include "derives.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram.hh"
#include "ielr.hh"
#include "lalr.hh"
#include "location.hh"
#include "muscle-tab.hh"
#include "nullable.hh"
#include "obstack.hh"
#include "output.hh"
#include "print-xml.hh"
#include "print.hh"
#include "print_graph.hh"
#include "progname.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "reduce.hh"
#include "scan-code.hh"
#include "scan-gram.hh"
#include "scan-skel.hh"
#include "state.hh"
#include "symtab.hh"
#include "tables.hh"
#include "system.hh"
#include "timevar.hh"
#include "uniqstr.hh"

// The grammar, the automaton and the muscles, released while m4 reads the
// definitions and expands the skeleton, so that the release is not waited
// for.  The output file names stay until m4 is done: a failed run removes
// the files of those names.
static void
release_early ()
{
  timevar_push (TV_FREE);
  nullable_free ();
  derives_free ();
  tables_free ();
  // Already freed, but for their count, unless a report needed them.
  if (states)
    states_free ();
  nstates = 0;
  reduce_free ();
  conflicts_free ();
  grammar_free ();
  gram_scanner_free ();
  muscle_free ();
  timevar_pop (TV_FREE);
}

// Give the free pages of the heap back to the system once the lookahead
// sets' or the automaton's working sets are freed among the records: the
// pages are faulted in again by the next stage, which pays only on
// automata large enough for the packing to be the peak of the run.
static void
heap_trim_automaton ()
{
#ifdef __GLIBC__
  if (nstates >= 1 << 17)
    malloc_trim (0);
#endif
}

// Whether a report, the graph or the XML output will read the automaton
// after the action rows are made: else it is released as they are.
static bool
automaton_read_later ()
{
  return report_flag || graph_flag || xml_flag;
}

// Once the action rows are made, what only they and the reports read:
// the lookahead sets and the state records with their transitions,
// reductions and errors, so that the packing's arrays and the output take
// their room.
static void
release_actions ()
{
  if (automaton_read_later ())
    return;
  timevar_push (TV_FREE);
  lalr_free ();
  // The packing and the output need only the count of states and what
  // the output keeps of them.
  output_states_keep ();
  state_number n = nstates;
  states_free ();
  nstates = n;
  heap_trim_automaton ();
  timevar_pop (TV_FREE);
}

// Give the free pages of the heap back to the system after a stage that
// freed much among what stays (the reader's lists, the LR(0) builder's
// work arrays): they would count toward the peak, as the larger arrays
// of the next stage do not fit in the holes.  On a small grammar the
// walk over the heap costs more than its pages.
static void
heap_trim ()
{
#ifdef __GLIBC__
  if (nritems >= 1 << 16)
    malloc_trim (0);
#endif
}

// The stages, each in its timing phase.  Returns early at the two stops:
// after reading, and after the reports, when an error has been reported.
static void
run_stages ()
{
  timevar_push (TV_READER);
  reader ();
  heap_trim ();
  timevar_pop (TV_READER);

  if (complaint_status == status_complaint)
    return;

  timevar_push (TV_REDUCE);
  reduce_grammar ();
  timevar_pop (TV_REDUCE);

  timevar_push (TV_SETS);
  derives_compute ();
  nullable_compute ();
  timevar_pop (TV_SETS);

  timevar_push (TV_LR0);
  generate_states ();
  heap_trim ();
  timevar_pop (TV_LR0);

  // Pushes its own phases: the lookaheads depend on lr.type.
  ielr ();
  // Its working sets, freed, lie among the automaton's records.
  heap_trim_automaton ();

  timevar_push (TV_CONFLICTS);
  conflicts_solve ();
  if (!muscle_percent_define_flag_if ("lr.keep-unreachable-state"))
    conflicts_remove_unreachable_states ();
  conflicts_print ();
  timevar_pop (TV_CONFLICTS);

  timevar_push (TV_ACTIONS);
  // The transitions, the largest of what the rows read, go as the rows
  // pass their states.
  tables_generate (release_actions,
                   automaton_read_later ()
                     ? nullptr
                     : states_transitions_release_below);
#ifdef __GLIBC__
  // The packer's rows, freed, lie among the automaton's records: their
  // pages go back to the system before the output formats the tables.
  malloc_trim (0);
#endif
  timevar_pop (TV_ACTIONS);

  grammar_rules_useless_report (_("rule useless in parser due to conflicts"));
  print_precedence_warnings ();
  compute_output_file_names ();

  // The reports come before the second stop, so that they are there to
  // explain an error found after reading.
  if (report_flag)
    {
      timevar_push (TV_REPORT);
      print_results ();
      timevar_pop (TV_REPORT);
    }
  if (graph_flag)
    {
      timevar_push (TV_GRAPH);
      print_graph ();
      timevar_pop (TV_GRAPH);
    }
  if (xml_flag)
    {
      timevar_push (TV_XML);
      print_xml ();
      timevar_pop (TV_XML);
    }

  if (complaint_status == status_complaint)
    return;

  timevar_push (TV_FREE);
  lalr_free ();
  timevar_pop (TV_FREE);

  timevar_push (TV_PARSER);
  output (release_early);
  timevar_pop (TV_PARSER);

  timevar_push (TV_FREE);
  output_file_names_free ();
  uniqstrs_free ();
  code_scanner_free ();
  skel_scanner_free ();
  quotearg_free ();
  timevar_pop (TV_FREE);
  if (trace_flag & trace_bitsets)
    bitset_stats_dump (stderr);
}

int
main (int argc, char *argv[])
{
#ifdef __GLIBC__
  // Every stage allocates and frees arrays of megabytes.  Mapped one by
  // one, as they would be above the default threshold, each is unmapped
  // when freed and its pages are faulted in afresh by the next: from the
  // heap, freed pages are reused.
  mallopt (M_MMAP_THRESHOLD, 32 << 20);
#endif
  set_program_name (argv[0]);
  // Unbuffered, a diagnostic went out in ten writes, one per piece; a
  // line at a time nothing but a partial line is ever held back.
  setvbuf (stderr, nullptr, _IOLBF, BUFSIZ);
  setlocale (LC_ALL, "");
  bindtextdomain ("gorsk", LOCALEDIR);
  bindtextdomain ("gorsk-runtime", LOCALEDIR);
  textdomain ("gorsk");

  // Only the variable itself is tested, not the locale it selects.
  {
    const char *cp = getenv ("LC_CTYPE");
    if (cp && STREQ (cp, "C"))
      set_custom_quoting (&quote_quoting_options, "'", "'");
    else
      set_quoting_style (&quote_quoting_options, locale_quoting_style);
  }

  atexit (close_stdout);
  obstack_install_failure_handler ();
  xalloc_install_new_handler ();

  uniqstrs_new ();
  muscle_init ();
  complain_init ();

  getargs (argc, argv);

  timevar_report = trace_flag & trace_time;
  init_timevar ();
  timevar_start (TV_TOTAL);
  if (trace_flag & trace_bitsets)
    bitset_stats_enable ();

  run_stages ();

  timevar_stop (TV_TOTAL);
  timevar_print (stderr);
  cleanup_caret ();
  return complaint_status ? EXIT_FAILURE : EXIT_SUCCESS;
}
