// Reaping child processes, and the registry of "slave" children that get
// SIGHUP when the program exits or dies of a fatal signal.
#pragma once

#include <sys/types.h>

// Wait for CHILD and return its exit status, or 127 after a failure
// (reported when EXIT_ON_ERROR or not NULL_STDERR; fatal with EXIT_ON_ERROR).
int wait_subprocess (pid_t child, const char *progname, bool ignore_sigpipe,
                     bool null_stderr, bool slave_process, bool exit_on_error,
                     int *termsigp);

void register_slave_subprocess (pid_t child);
void unregister_slave_subprocess (pid_t child);
// Send SIGHUP to every registered child, last registered first.
void cleanup_slaves (void);
