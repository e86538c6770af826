// The growable text buffers of the system library, allocating through the
// checked allocator.  Include this instead of <obstack.h>.
#pragma once

#include <stdio.h>  // obstack_printf
#include <stdlib.h>

#include "xalloc.hh"

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

#include <obstack.h>

// Make a failed obstack allocation print "memory exhausted" alone on a
// line and exit with exit_failure; main calls it once at start-up.
void obstack_install_failure_handler (void);
