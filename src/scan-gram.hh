// Grammar-file scanner: a hand-written state machine that turns the grammar
// file into the parser's tokens.  It owns the input position, the string
// store for literals, tags and code, and the input buffer.
#pragma once

#include <cstdio>

#include "location.hh"
#include "parse-gram.hh"

// The stream read; opened by the reader before gram_scanner_initialize.
extern FILE *gram_in;
// When non-zero, every match is traced on stderr (trace key "scan").
extern int gram__flex_debug;

// Read the next token: its location into *LOC, its value into *VAL.
// Returns the token code, 0 at the end of the file.
int gram_lex (GRAM_STYPE *val, location *loc);

// Create the string store; called after gram_in is opened.
void gram_scanner_initialize (void);
// Release the string store and the input buffer; once, at the end.
void gram_scanner_free (void);
// Release the last finished string (and anything grown after it).
void gram_scanner_last_string_free (void);
