// Interned strings: one immutable copy per distinct text, so that equal
// texts are the same pointer.  This module owns the process-wide table.
#pragma once

#include "hash.hh"

typedef char const *uniqstr;

// Created by main at start-up, released with every string by
// uniqstrs_free after the muscle table.
void uniqstrs_new (void);
void uniqstrs_free (void);

uniqstr uniqstr_new (char const *str);
// The interned copy of the N bytes at STR, which hold no NUL.
uniqstr uniqstr_new_mem (char const *str, size_t n);
uniqstr uniqstr_vsprintf (char const *format, ...)
  __attribute__ ((__format__ (__printf__, 1, 2)));

// The one pointer that each interned string carries for its user, null
// until set: the symbol table keeps there the symbol of that name, so
// that the reader finds a symbol without a search of its own.
void **uniqstr_user_data (uniqstr u);

// Abort unless STR is itself interned.
void uniqstr_assert (char const *str);

// Same pointer: 0; a null pointer sorts first; otherwise strcmp.
int uniqstr_cmp (uniqstr u1, uniqstr u2);

#define UNIQSTR_EQ(u1, u2) ((u1) == (u2))

// Debugging aids.  The walk is in the order the strings were interned.
void uniqstr_print (uniqstr ustr);
bool uniqstr_print_processor (void *ustr, void *null);
void uniqstrs_do (Hash_processor processor, void *processor_data);
void uniqstrs_print (void);
