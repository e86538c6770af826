// Common include of every module: the standard headers used everywhere,
// the message-catalogue macros and a few string and array helpers.
#pragma once

#include <assert.h>
#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <libintl.h>

#include "xalloc.hh"

// Messages go through the catalogue of the current text domain; N_ marks a
// text for extraction where it is translated later, at its use.
#define _(msgid) gettext (msgid)
#define N_(msgid) msgid

#define STREQ(a, b) (strcmp (a, b) == 0)

// Whether the string S starts with the string literal LIT.
#define STRPREFIX_LIT(lit, s) (strncmp (lit, s, sizeof (lit) - 1) == 0)

#define ARRAY_CARDINALITY(a) (sizeof (a) / sizeof *(a))

// An internal invariant; the name reads as "assert, and never fails".
#define aver assert
