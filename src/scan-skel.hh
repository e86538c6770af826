// The skeleton scanner: reads m4's expansion of the skeleton, copies its
// text into the generated files and interprets the @-directives (@output,
// @basename, @complain and the escapes).  Owns its argument buffer.
#pragma once

#include <cstdio>

// Scan IN to its end, writing to standard output until the first @output.
void scan_skel (FILE *in);

// Release the argument buffer and the scanner's input buffers, and close
// an output that a scan cut short by a fatal error left open.
void skel_scanner_free (void);
