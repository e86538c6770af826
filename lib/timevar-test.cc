// Phase timing: nothing without the trace key, the table's layout, nested
// phases, and the aborts on misuse.
#include "timevar.hh"

#include <regex>
#include <stdlib.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "test-capture.hh"

namespace {

// Printing also charges the phase on top of the stack up to now, so a call here is not a pure read
// while a phase is open.
std::string
table ()
{
  return capture (timevar_print);
}

// Each test leaves timing off for the others.
struct timevar_test : testing::Test
{
  // Only the switch is reset: init_timevar clears the timers but not the stack of phases, so a
  // test has to pop whatever it pushes.
  void TearDown () override { timevar_report = 0; }
};

TEST_F (timevar_test, off_prints_nothing)
{
  timevar_report = 0;
  init_timevar ();
  timevar_start (TV_TOTAL);
  timevar_push (TV_READER);
  timevar_pop (TV_READER);
  // Misuse goes unnoticed while off: nothing is tracked.
  timevar_pop (TV_LR0);
  timevar_stop (TV_TOTAL);
  EXPECT_EQ (table (), "");
}

TEST_F (timevar_test, table_layout)
{
  timevar_report = 0x100;
  init_timevar ();
  timevar_start (TV_TOTAL);
  timevar_push (TV_READER);
  // A row is printed only if some column reaches 0.005 s; the sleep supplies that as wall time
  // while using almost no processor time.
  usleep (30000);
  timevar_pop (TV_READER);
  // Phases never started get no row.
  timevar_stop (TV_TOTAL);

  std::string const num = " *[0-9]+\\.[0-9][0-9]";
  // The share is padded to two characters and grows to three at 100%, hence the range.
  std::string const cell = num + " \\([ 0-9]{2,3}%\\) ";
  std::regex const expected (
    "\nExecution times \\(seconds\\)\n"
    " reader                :"
    + cell + "usr" + cell + "sys" + cell + "wall\n"
    " TOTAL                 :"
    + num + " {10}" + num + " {10}" + num + "\n");
  std::string const t = table ();
  EXPECT_TRUE (std::regex_match (t, expected)) << t;
}

TEST_F (timevar_test, nested_phases_are_charged_to_themselves)
{
  timevar_report = 1;
  init_timevar ();
  timevar_start (TV_TOTAL);
  timevar_push (TV_PARSER);
  timevar_push (TV_M4);
  usleep (50000);
  timevar_pop (TV_M4);
  timevar_pop (TV_PARSER);
  timevar_stop (TV_TOTAL);

  struct timevar_time_def parser, m4, total;
  timevar_get (TV_PARSER, &parser);
  timevar_get (TV_M4, &m4);
  timevar_get (TV_TOTAL, &total);
  EXPECT_GE (m4.wall, 0.04f);
  // Pushing TV_M4 charges the parser up to that moment and restarts the clock, so the 50 ms slept
  // go to TV_M4 alone.
  EXPECT_LT (parser.wall, m4.wall / 2);
  EXPECT_GE (total.wall, m4.wall);
}

TEST_F (timevar_test, zero_total_prints_zero_shares)
{
  timevar_report = 1;
  init_timevar ();
  timevar_start (TV_TOTAL);
  timevar_push (TV_LR0);
  usleep (20000);
  timevar_pop (TV_LR0);
  // The total was never stopped, so it is still 0.
  std::string t = table ();
  // The row survives on its wall time alone; its shares are 0 because a zero total is never
  // divided by.
  EXPECT_NE (t.find (" LR(0)                 :   0.00 ( 0%) usr   0.00 ( 0%) sys"),
             std::string::npos)
    << t;
  EXPECT_NE (t.find ("( 0%) wall\n TOTAL                 :   0.00             0.00             0.00\n"),
             std::string::npos)
    << t;
  timevar_stop (TV_TOTAL);
}

using timevar_death_test = timevar_test;

// Each death statement runs in a child process, so the timers it starts and the phases it pushes
// are unknown to the next one.
TEST_F (timevar_death_test, misuse_aborts)
{
  timevar_report = 1;
  init_timevar ();
  EXPECT_DEATH (timevar_pop (TV_READER), "");
  EXPECT_DEATH (
    {
      timevar_push (TV_READER);
      timevar_pop (TV_LR0);
    },
    "");
  EXPECT_DEATH (timevar_stop (TV_TOTAL), "");
  EXPECT_DEATH (
    {
      timevar_start (TV_TOTAL);
      timevar_start (TV_TOTAL);
    },
    "");
  // A timer started standalone may not go on the stack as well: the push finds its standalone mark
  // and aborts.
  EXPECT_DEATH (
    {
      timevar_start (TV_TOTAL);
      timevar_push (TV_TOTAL);
    },
    "");
}

} // namespace
