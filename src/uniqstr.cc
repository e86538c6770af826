// Interned strings: the one process-wide table of them, keyed by text,
// owning every copy until uniqstrs_free.
#include "uniqstr.hh"

#include <error.h>

#include "quotearg.hh"
#include "system.hh"

// Created by uniqstrs_new, released with its strings by uniqstrs_free.
static Hash_table *uniqstrs_table = nullptr;

uniqstr
uniqstr_new (char const *str)
{
  uniqstr res = static_cast<uniqstr> (hash_lookup (uniqstrs_table, str));
  if (!res)
    {
      res = xstrdup (str);
      if (!hash_insert (uniqstrs_table, res))
        xalloc_die ();
    }
  return res;
}

uniqstr
uniqstr_vsprintf (char const *format, ...)
{
  va_list args;
  va_start (args, format);
  int length = vsnprintf (nullptr, 0, format, args);
  va_end (args);
  if (length < 0)
    abort ();

  char *res = xcharalloc (length + 1);
  va_start (args, format);
  vsnprintf (res, length + 1, format, args);
  va_end (args);
  uniqstr u = uniqstr_new (res);
  free (res);
  return u;
}

void
uniqstr_assert (char const *str)
{
  uniqstr s = static_cast<uniqstr> (hash_lookup (uniqstrs_table, str));
  if (!s || s != str)
    {
      error (0, 0, "not a uniqstr: %s", quotearg (str));
      abort ();
    }
}

int
uniqstr_cmp (uniqstr l, uniqstr r)
{
  return (l == r ? 0 : !l ? -1 : !r ? 1 : strcmp (l, r));
}

void
uniqstr_print (uniqstr ustr)
{
  fputs (ustr, stderr);
  fputc ('\n', stderr);
}

bool
uniqstr_print_processor (void *ustr, void *)
{
  uniqstr_print (static_cast<uniqstr> (ustr));
  return true;
}

static bool
hash_compare_uniqstr (void const *m1, void const *m2)
{
  return strcmp (static_cast<char const *> (m1),
                 static_cast<char const *> (m2))
         == 0;
}

static size_t
hash_uniqstr (void const *m, size_t tablesize)
{
  return hash_string (static_cast<char const *> (m), tablesize);
}

void
uniqstrs_new (void)
{
  uniqstrs_table
    = hash_initialize (257, nullptr, hash_uniqstr, hash_compare_uniqstr, free);
  if (!uniqstrs_table)
    xalloc_die ();
}

void
uniqstrs_do (Hash_processor processor, void *processor_data)
{
  hash_do_for_each (uniqstrs_table, processor, processor_data);
}

void
uniqstrs_print (void)
{
  uniqstrs_do (uniqstr_print_processor, nullptr);
}

void
uniqstrs_free (void)
{
  hash_free (uniqstrs_table);
  uniqstrs_table = nullptr;
}
