// The fatal-signal handler and its table of clean-up actions.  The tables
// are written so that a signal arriving at any moment finds them
// consistent: entries are filled before counts rise, counts drop before
// entries are used.
#include "fatal-signal.hh"

#include <cstdlib>
#include <cstring>
#include <signal.h>

#include "xalloc.hh"

static int fatal_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXCPU, SIGXFSZ };
enum { num_fatal_signals = sizeof fatal_signals / sizeof fatal_signals[0] };

static void
init_fatal_signals (void)
{
  static bool fatal_signals_initialized = false;
  if (fatal_signals_initialized)
    return;
  for (int i = 0; i < num_fatal_signals; i++)
    {
      struct sigaction action;
      if (sigaction (fatal_signals[i], nullptr, &action) >= 0
          && action.sa_handler == SIG_IGN)
        fatal_signals[i] = -1;
    }
  fatal_signals_initialized = true;
}

// The fatal signals still listed, made once.
static sigset_t fatal_signal_set;

static void
init_fatal_signal_set (void)
{
  static bool fatal_signal_set_initialized = false;
  if (fatal_signal_set_initialized)
    return;
  init_fatal_signals ();
  sigemptyset (&fatal_signal_set);
  for (int i = 0; i < num_fatal_signals; i++)
    if (fatal_signals[i] >= 0)
      sigaddset (&fatal_signal_set, fatal_signals[i]);
  fatal_signal_set_initialized = true;
}

typedef struct
{
  volatile action_t action;
} actions_entry_t;

static actions_entry_t static_actions[32];
static actions_entry_t *volatile actions = static_actions;
static sig_atomic_t volatile actions_count = 0;
static size_t actions_allocated = sizeof static_actions / sizeof static_actions[0];

static struct sigaction saved_sigactions[64];

static void
uninstall_handlers (void)
{
  for (int i = 0; i < num_fatal_signals; i++)
    if (fatal_signals[i] >= 0)
      {
        int sig = fatal_signals[i];
        if (saved_sigactions[sig].sa_handler == SIG_IGN)
          saved_sigactions[sig].sa_handler = SIG_DFL;
        sigaction (sig, &saved_sigactions[sig], nullptr);
      }
}

// Runs with every fatal signal blocked: the clean-up of a run killed by
// two signals in a row (timeout signals the process, then its group)
// must finish, and a second signal only waits.  Once the previous
// actions are back, the signal is raised again and unblocked, so the
// process ends as it would have without the handler.
static void
fatal_signal_handler (int sig)
{
  for (;;)
    {
      int n = actions_count;
      if (n == 0)
        break;
      n--;
      actions_count = n;
      action_t action = actions[n].action;
      action ();
    }
  uninstall_handlers ();
  raise (sig);
  sigset_t raised;
  sigemptyset (&raised);
  sigaddset (&raised, sig);
  sigprocmask (SIG_UNBLOCK, &raised, nullptr);
}

static void
install_handlers (void)
{
  init_fatal_signal_set ();
  struct sigaction action;
  action.sa_handler = &fatal_signal_handler;
  action.sa_flags = 0;
  action.sa_mask = fatal_signal_set;
  for (int i = 0; i < num_fatal_signals; i++)
    if (fatal_signals[i] >= 0)
      {
        int sig = fatal_signals[i];
        if (!(sig < (int) (sizeof saved_sigactions / sizeof saved_sigactions[0])))
          abort ();
        sigaction (sig, &action, &saved_sigactions[sig]);
      }
}

void
at_fatal_signal (action_t action)
{
  static bool cleanup_initialized = false;
  if (!cleanup_initialized)
    {
      init_fatal_signals ();
      install_handlers ();
      cleanup_initialized = true;
    }

  if (actions_count == (sig_atomic_t) actions_allocated)
    {
      // Fill the new table before a handler can see it.
      actions_entry_t *old_actions = actions;
      size_t old_allocated = actions_allocated;
      size_t new_allocated = 2 * actions_allocated;
      actions_entry_t *new_actions = static_cast<actions_entry_t *> (
        xnmalloc (new_allocated, sizeof *new_actions));
      for (size_t k = 0; k < old_allocated; k++)
        new_actions[k].action = old_actions[k].action;
      actions = new_actions;
      actions_allocated = new_allocated;
      if (old_actions != static_actions)
        free (old_actions);
    }
  actions[actions_count].action = action;
  actions_count = actions_count + 1;
}

void
block_fatal_signals (void)
{
  init_fatal_signal_set ();
  sigprocmask (SIG_BLOCK, &fatal_signal_set, nullptr);
}

void
unblock_fatal_signals (void)
{
  init_fatal_signal_set ();
  sigprocmask (SIG_UNBLOCK, &fatal_signal_set, nullptr);
}
