// libFuzzer target over the whole pipeline but m4: each input is read as
// a grammar file and, when the reading succeeds, goes through every stage
// the driver runs (reduction, the automaton and its lookaheads, conflicts,
// the removal of unreachable states, table packing, the late warnings)
// and every report, written to /dev/null.  Everything is released after
// each input, as far as the stages got.  See bench/README.md.
#include <cstdint>

#include "LR0.hh"
#include "complain.hh"
#include "conflicts.hh"
#include "derives.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram.hh"
#include "harness-fuzz.hh"
#include "ielr.hh"
#include "lalr.hh"
#include "muscle-tab.hh"
#include "nullable.hh"
#include "print-xml.hh"
#include "print.hh"
#include "print_graph.hh"
#include "reader.hh"
#include "reduce.hh"
#include "scan-gram.hh"
#include "state.hh"
#include "symtab.hh"
#include "system.hh"
#include "tables.hh"

// How far the last input got: the release after it depends on it, since
// a fatal diagnostic (a start symbol that derives nothing) may end any
// stage.
enum stage
{
  STAGE_READ,
  STAGE_REDUCE,        // reduce_grammar begun
  STAGE_LOOKAHEADS,    // ielr done
  STAGE_TABLES,        // tables_generate done
};
static stage reached;

// The stages in the driver's order (run_stages in main.cc), but the
// parser output.
static void
run_stages (void)
{
  reached = STAGE_READ;
  reader ();
  // Closed by the reader: an exit from a later stage must not close it.
  gram_in = nullptr;
  if (complaint_status == status_complaint)
    return;

  reached = STAGE_REDUCE;
  reduce_grammar ();
  derives_compute ();
  nullable_compute ();
  generate_states ();
  ielr ();
  reached = STAGE_LOOKAHEADS;

  conflicts_solve ();
  if (!muscle_percent_define_flag_if ("lr.keep-unreachable-state"))
    conflicts_remove_unreachable_states ();
  conflicts_print ();
  tables_generate ();
  reached = STAGE_TABLES;

  grammar_rules_useless_report ("rule useless in parser due to conflicts");
  print_precedence_warnings ();

  report_flag = report_all;
  spec_verbose_file = xstrdup ("/dev/null");
  spec_graph_file = xstrdup ("/dev/null");
  spec_xml_file = xstrdup ("/dev/null");
  print_results ();
  print_graph ();
  print_xml ();
}

static void
release_stages (void)
{
  if (STAGE_LOOKAHEADS <= reached)
    lalr_free ();
  nullable_free ();
  derives_free ();
  if (STAGE_TABLES <= reached)
    tables_free ();
  states_free ();
  if (STAGE_REDUCE <= reached)
    reduce_free ();
  conflicts_free ();
  output_file_names_free ();
  nuseless_nonterminals = 0;
  nuseless_productions = 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  fuzz_stores_new ();
  fuzz_grammar_set (data, size);
  fuzz_run (run_stages);
  release_stages ();
  fuzz_stores_free ();
  return 0;
}
