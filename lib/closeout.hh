// Checked closing of standard output and standard error at exit, so that
// output lost to a full disk or a closed pipe is never silent.
#pragma once

#include <stdio.h>

// Registered with atexit by main, first.
void close_stdout (void);

void close_stdout_set_file_name (char const *file);
void close_stdout_set_ignore_EPIPE (bool ignore);

// Close STREAM; 0 on success, EOF on failure with errno set (0 when the
// only fault was an error indicator set earlier).
int close_stream (FILE *stream);
