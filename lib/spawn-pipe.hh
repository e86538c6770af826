// Starting a child process with pipes to its standard input and output.
// Pipe ends never land on descriptors 0 to 2.
#pragma once

#include <sys/types.h>

// Start PROG_PATH (looked up in PATH when it has no "/") with PROG_ARGV.
// FD[0] reads the child's standard output, FD[1] writes its standard input.
// With SLAVE_PROCESS the child is registered for SIGHUP at exit.
pid_t create_pipe_bidi (const char *progname, const char *prog_path,
                        const char *const *prog_argv, bool null_stderr,
                        bool slave_process, bool exit_on_error, int fd[2]);

// One-pipe variants; the single descriptor is in FD[0].
pid_t create_pipe_in (const char *progname, const char *prog_path,
                      const char *const *prog_argv, const char *prog_stdin,
                      bool null_stderr, bool slave_process, bool exit_on_error,
                      int fd[1]);
pid_t create_pipe_out (const char *progname, const char *prog_path,
                       const char *const *prog_argv, const char *prog_stdout,
                       bool null_stderr, bool slave_process, bool exit_on_error,
                       int fd[1]);

// The general form; returns the pid, or -1 with errno set.
pid_t create_pipe (const char *progname, const char *prog_path,
                   const char *const *prog_argv, bool pipe_stdin,
                   bool pipe_stdout, const char *prog_stdin,
                   const char *prog_stdout, bool null_stderr,
                   bool slave_process, bool exit_on_error, int fd[2]);

int pipe_safer (int fd[2]);
int fd_safer (int fd);
int nonintr_close (int fd);
