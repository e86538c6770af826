// The growable text buffers of the system library.  Include this instead
// of <obstack.h>.
#pragma once

#include <stdio.h>  // obstack_printf
#include <stdlib.h>

#include "xalloc.hh"

// Chunks come from the plain allocator: a failed chunk then reaches
// obstack_alloc_failed_handler, whose "memory exhausted" line (without
// the program name) is the obstacks' own, rather than xalloc_die's.
#define obstack_chunk_alloc malloc
#define obstack_chunk_free free

#include <obstack.h>

// Make a failed obstack allocation print "memory exhausted" alone on a
// line and exit with exit_failure; main calls it once at start-up.
void obstack_install_failure_handler (void);
