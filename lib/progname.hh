// The program's name for messages and the exit status of failures outside
// the grammar.
#pragma once

// Set once by set_program_name before anything else runs.
extern char const *program_name;

// Exit status of xalloc_die, of option-argument errors and of close_stdout:
// 1, never changed.
extern int exit_failure;

// Record ARGV0 (minus a "/.libs/" directory and an "lt-" prefix) as the
// program name, for our messages and for the system library's error ().
void set_program_name (char const *argv0);
