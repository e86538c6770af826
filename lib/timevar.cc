// Phase timing: one timing variable per phase, a stack of the phases in
// progress so that a nested phase is not charged to the one around it, a
// standalone timer for the whole run, and the table printed at the end.
#include "timevar.hh"

#include <stdlib.h>
#include <string.h>
#include <sys/times.h>
#include <unistd.h>

#include "system.hh"

int timevar_report = 0;

struct timevar_def
{
  struct timevar_time_def elapsed;    // accumulated
  struct timevar_time_def start_time; // standalone timers only
  char const *name;
  unsigned standalone : 1; // started with timevar_start
  unsigned used : 1;       // ever started
};

struct timevar_stack_def
{
  struct timevar_def *timevar;
  struct timevar_stack_def *next;
};

static char const *const timevar_names[TIMEVAR_LAST] = {
  "total time",
  "reader",
  "scanner",
  "parser",
  "reducing the grammar",
  "computing the sets",
  "LR(0)",
  "LALR(1)",
  "IELR(1) Phase 1",
  "IELR(1) Phase 2",
  "IELR(1) Phase 3",
  "IELR(1) Phase 4",
  "conflicts",
  "outputing report",
  "outputing graph",
  "outputing xml",
  "parser action tables",
  "outputing parser",
  "running m4",
  "freeing",
};

static struct timevar_def timevars[TIMEVAR_LAST];

// The phases in progress, innermost on top; popped records are kept on
// the free list for the next push, never released.
static struct timevar_stack_def *stack;
static struct timevar_stack_def *unused_stack_instances;

// Since when the phase on top of the stack is being charged.
static struct timevar_time_def start_time;

// Seconds per clock tick, despite the name.
static float ticks_to_msec;

// The clock's reading at init_timevar.  Wall-clock ticks count from an
// arbitrary, typically distant, origin; in single precision such a value
// only resolves whole seconds, so the wall time is kept relative to this.
static clock_t wall_origin;

// The current times, children that were waited for included.
static void
get_time (struct timevar_time_def *now)
{
  now->user = 0;
  now->sys = 0;
  now->wall = 0;
  if (!timevar_report)
    return;

  struct tms tms;
  now->wall = (float) (times (&tms) - wall_origin) * ticks_to_msec;
  now->user = (float) (tms.tms_utime + tms.tms_cutime) * ticks_to_msec;
  now->sys = (float) (tms.tms_stime + tms.tms_cstime) * ticks_to_msec;
}

// TIMER += STOP - START, field by field.
static void
timevar_accumulate (struct timevar_time_def *timer,
                    struct timevar_time_def const *start,
                    struct timevar_time_def const *stop)
{
  timer->user += stop->user - start->user;
  timer->sys += stop->sys - start->sys;
  timer->wall += stop->wall - start->wall;
}

void
init_timevar (void)
{
  if (!timevar_report)
    return;

  memset (timevars, 0, sizeof timevars);
  for (int id = 0; id < TIMEVAR_LAST; id++)
    timevars[id].name = timevar_names[id];

  long ticks = sysconf (_SC_CLK_TCK);
  // POSIX requires a positive value; fall back on the historical one.
  ticks_to_msec = 1.0f / (float) (0 < ticks ? ticks : 100);
  struct tms tms;
  wall_origin = times (&tms);
}

void
timevar_push (timevar_id_t timevar)
{
  if (!timevar_report)
    return;

  struct timevar_def *tv = &timevars[timevar];
  tv->used = 1;
  if (tv->standalone)
    abort ();

  struct timevar_time_def now;
  get_time (&now);
  if (stack)
    timevar_accumulate (&stack->timevar->elapsed, &start_time, &now);
  start_time = now;

  struct timevar_stack_def *context;
  if (unused_stack_instances)
    {
      context = unused_stack_instances;
      unused_stack_instances = context->next;
    }
  else
    context = XMALLOC (struct timevar_stack_def);
  context->timevar = tv;
  context->next = stack;
  stack = context;
}

void
timevar_pop (timevar_id_t timevar)
{
  if (!timevar_report)
    return;

  if (!stack || &timevars[timevar] != stack->timevar)
    abort ();

  struct timevar_time_def now;
  get_time (&now);
  timevar_accumulate (&stack->timevar->elapsed, &start_time, &now);
  start_time = now;

  struct timevar_stack_def *popped = stack;
  stack = stack->next;
  popped->next = unused_stack_instances;
  unused_stack_instances = popped;
}

void
timevar_start (timevar_id_t timevar)
{
  if (!timevar_report)
    return;

  struct timevar_def *tv = &timevars[timevar];
  tv->used = 1;
  if (tv->standalone)
    abort ();
  tv->standalone = 1;
  get_time (&tv->start_time);
}

void
timevar_stop (timevar_id_t timevar)
{
  if (!timevar_report)
    return;

  struct timevar_def *tv = &timevars[timevar];
  if (!tv->standalone)
    abort ();

  struct timevar_time_def now;
  get_time (&now);
  timevar_accumulate (&tv->elapsed, &tv->start_time, &now);
}

void
timevar_get (timevar_id_t timevar, struct timevar_time_def *elapsed)
{
  if (!timevar_report)
    {
      elapsed->user = elapsed->sys = elapsed->wall = 0;
      return;
    }

  struct timevar_def const *tv = &timevars[timevar];
  *elapsed = tv->elapsed;

  struct timevar_time_def now;
  get_time (&now);
  if (tv->standalone)
    timevar_accumulate (elapsed, &tv->start_time, &now);
  else if (stack && stack->timevar == tv)
    timevar_accumulate (elapsed, &start_time, &now);
}

// PART as a percentage of TOTAL, 0 when nothing was measured.
static float
share (float part, float total)
{
  return (total == 0 ? 0 : part / total) * 100;
}

void
timevar_print (FILE *fp)
{
  if (!timevar_report)
    return;
  if (!fp)
    fp = stderr;

  // Charge the phase still running up to now.
  struct timevar_time_def now;
  get_time (&now);
  if (stack)
    timevar_accumulate (&stack->timevar->elapsed, &start_time, &now);
  start_time = now;

  struct timevar_time_def const *total = &timevars[TV_TOTAL].elapsed;
  fputs (_("\nExecution times (seconds)\n"), fp);
  for (int id = 1; id < TIMEVAR_LAST; id++)
    {
      struct timevar_def const *tv = &timevars[id];
      // Rows that would read 0.00 in every column say nothing.
      float const tiny = 5e-3f;
      if (!tv->used
          || (tv->elapsed.user < tiny && tv->elapsed.sys < tiny
              && tv->elapsed.wall < tiny))
        continue;

      fprintf (fp, " %-22s:", tv->name);
      fprintf (fp, "%7.2f (%2.0f%%) usr", tv->elapsed.user,
               share (tv->elapsed.user, total->user));
      fprintf (fp, "%7.2f (%2.0f%%) sys", tv->elapsed.sys,
               share (tv->elapsed.sys, total->sys));
      fprintf (fp, "%7.2f (%2.0f%%) wall", tv->elapsed.wall,
               share (tv->elapsed.wall, total->wall));
      putc ('\n', fp);
    }

  fputs (_(" TOTAL                 :"), fp);
  fprintf (fp, "%7.2f          ", total->user);
  fprintf (fp, "%7.2f          ", total->sys);
  fprintf (fp, "%7.2f\n", total->wall);
}

long
get_run_time (void)
{
  struct timevar_time_def total_elapsed;
  timevar_get (TV_TOTAL, &total_elapsed);
  return (long) (total_elapsed.user + total_elapsed.sys);
}

void
print_time (char const *text, long t)
{
  long all_time = get_run_time ();
  fprintf (stderr, _("time in %s: %ld.%06ld (%ld%%)\n"), text, t / 1000000,
           t % 1000000,
           all_time == 0
             ? 0
             : (long) (((100.0 * (double) t) / (double) all_time) + .5));
}
