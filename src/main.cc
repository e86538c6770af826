// The run driver: sets up the process, reads the command line, runs the
// stages of the pipeline in their fixed order with the two early stops,
// and turns the complaint status into the exit status.
#include "config.h"

#include <locale.h>
#include <stdlib.h>

#include "closeout.hh"
#include "complain.hh"
#include "getargs.hh"
#include "location.hh"
#include "muscle-tab.hh"
#include "obstack.hh"
#include "progname.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "system.hh"
#include "timevar.hh"
#include "uniqstr.hh"

// The stages, each in its timing phase.  Returns early at the two stops:
// after reading, and after the reports, when an error has been reported.
static void
run_stages ()
{
  timevar_push (TV_READER);
  reader ();
  timevar_pop (TV_READER);

  if (complaint_status == status_complaint)
    return;

  // The rest of the pipeline, in this order, as the stages arrive:
  //   TV_REDUCE: reduce_grammar
  //   TV_SETS: derives_compute, nullable_compute
  //   TV_LR0: generate_states
  //   ielr (pushes its own phases)
  //   TV_CONFLICTS: conflicts_solve; unless lr.keep-unreachable-state,
  //     state_remove_unreachable_states with old_to_new, then
  //     lalr_update_state_numbers and conflicts_update_state_numbers with
  //     the same map; conflicts_print
  //   TV_ACTIONS: tables_generate
  //   grammar_rules_useless_report
  //     (_("rule useless in parser due to conflicts"))
  //   print_precedence_warnings
  //   compute_output_file_names
  //   TV_REPORT: print_results, when report_flag
  //   TV_GRAPH: print_graph, when graph_flag
  //   TV_XML: print_xml, when xml_flag
  //   second stop: return when complaint_status is status_complaint
  //   TV_FREE: lalr_free; TV_PARSER: output
  //   TV_FREE: nullable_free, derives_free, tables_free, states_free,
  //     reduce_free, conflicts_free, grammar_free, output_file_names_free,
  //     gram_scanner_free, muscle_free, uniqstrs_free, code_scanner_free,
  //     skel_scanner_free, quotearg_free; then bitset_stats_dump on
  //     stderr with the trace key "bitsets"
}

int
main (int argc, char *argv[])
{
  set_program_name (argv[0]);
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
  // With the trace key "bitsets", bitset_stats_enable () goes here, once
  // the bitset statistics exist.

  run_stages ();

  timevar_stop (TV_TOTAL);
  timevar_print (stderr);
  cleanup_caret ();
  return complaint_status ? EXIT_FAILURE : EXIT_SUCCESS;
}
