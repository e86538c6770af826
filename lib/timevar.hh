// Phase timing for the trace key "time": one timing variable per phase, a
// stack of the phases in progress, a standalone timer for the whole run,
// and the table printed at the end.
#pragma once

#include <stdio.h>

enum timevar_id_t
{
  TV_TOTAL,
  TV_READER,
  TV_SCANNING,
  TV_PARSING,
  TV_REDUCE,
  TV_SETS,
  TV_LR0,
  TV_LALR,
  TV_IELR_PHASE1,
  TV_IELR_PHASE2,
  TV_IELR_PHASE3,
  TV_IELR_PHASE4,
  TV_CONFLICTS,
  TV_REPORT,
  TV_GRAPH,
  TV_XML,
  TV_ACTIONS,
  TV_PARSER,
  TV_M4,
  TV_FREE,
  TIMEVAR_LAST
};

struct timevar_time_def
{
  float user; // seconds
  float sys;
  float wall;
};

// Non-zero turns timing on; set by main from the trace key "time".
extern int timevar_report;

void init_timevar (void);
void timevar_start (timevar_id_t id);
void timevar_stop (timevar_id_t id);
void timevar_push (timevar_id_t id);
void timevar_pop (timevar_id_t id);
void timevar_get (timevar_id_t id, struct timevar_time_def *result);
void timevar_print (FILE *stream);

long get_run_time (void);
void print_time (char const *text, long t);
