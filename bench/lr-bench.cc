// Timing of the automaton's first stages on a large grammar: the grammar
// is read once, reduced once, then derives, nullable and the LR(0)
// automaton are rebuilt and released in every iteration.
//   bench/gen-grammar.py > /tmp/big.y && lr-bench /tmp/big.y
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "LR0.hh"
#include "complain.hh"
#include "derives.hh"
#include "files.hh"
#include "muscle-tab.hh"
#include "nullable.hh"
#include "obstack.hh"
#include "progname.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "reduce.hh"
#include "state.hh"
#include "uniqstr.hh"
#include "xalloc.hh"

namespace
{

// Main reads and reduces the grammar once, leaving global tables that the later stages build on.
// It first builds and frees those stages by hand to print the automaton's sizes, then lets the
// benchmark library run lr0, which repeats the same three builds under the clock. The stages keep
// their results in globals, so a build is followed by its three frees before the next one begins,
// and reduce_free waits until the last benchmark is done.
void
lr0 (benchmark::State &st)
{
  for (auto _ : st)
    {
      derives_compute ();
      nullable_compute ();
      generate_states ();
      // Releasing is kept out of the measured time, but must still happen in each iteration. It
      // runs in the reverse order of the builds.
      st.PauseTiming ();
      states_free ();
      nullable_free ();
      derives_free ();
      st.ResumeTiming ();
    }
  st.counters["rules"] = nrules;
  st.counters["tokens"] = ntokens;
  st.counters["nonterminals"] = nvars;
}

BENCHMARK (lr0)->Unit (benchmark::kMillisecond);

} // namespace

int
main (int argc, char **argv)
{
  // Initialize takes the library's own options out of argv, so the count below sees just the
  // program name and the grammar.
  benchmark::Initialize (&argc, argv);
  if (argc != 2)
    {
      fprintf (stderr, "usage: %s [BENCHMARK-OPTION]... GRAMMAR\n", argv[0]);
      return 2;
    }
  set_program_name (argv[0]);
  set_custom_quoting (&quote_quoting_options, "'", "'");
  obstack_install_failure_handler ();
  xalloc_install_new_handler ();
  uniqstrs_new ();
  muscle_init ();
  complain_init ();
  grammar_file = current_file = uniqstr_new (argv[1]);
  reader ();
  // A grammar with errors stops here, before reduction and the stages work on its tables.
  if (complaint_status == status_complaint)
    return 1;

  auto t0 = std::chrono::steady_clock::now ();
  reduce_grammar ();
  auto t1 = std::chrono::steady_clock::now ();
  fprintf (stderr, "reduce_grammar: %.1f ms\n",
           std::chrono::duration<double, std::milli> (t1 - t0).count ());

  // One run for the sizes.
  derives_compute ();
  nullable_compute ();
  generate_states ();
  long ntransitions = 0, nreductions = 0, nkernel = 0;
  for (state_number i = 0; i < nstates; ++i)
    {
      ntransitions += states[i]->transitions->num;
      nreductions += states[i]->reductions->num;
      nkernel += states[i]->nitems;
    }
  fprintf (stderr,
           "%d rules, %d tokens, %d nonterminals: %d states, %ld kernel "
           "items, %ld transitions, %ld reductions\n",
           nrules, ntokens, nvars, nstates, nkernel, ntransitions,
           nreductions);
  states_free ();
  nullable_free ();
  derives_free ();

  benchmark::RunSpecifiedBenchmarks ();
  benchmark::Shutdown ();
  reduce_free ();
  return 0;
}
