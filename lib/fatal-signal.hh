// Clean-up actions run when the process is killed by a fatal signal
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXCPU, SIGXFSZ, unless ignored).
#pragma once

typedef void (*action_t) (void);

// Run ACTION (last registered first, each at most once) when a fatal
// signal arrives; the actions run with the fatal signals blocked, so a
// second signal cannot cut them short.  The signal is then re-raised
// with its previous action.
void at_fatal_signal (action_t action);

// Block and unblock the fatal signals that are not ignored.
void block_fatal_signals (void);
void unblock_fatal_signals (void);
