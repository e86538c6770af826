// Interned strings: the one process-wide table of them, keyed by text,
// owning every copy until uniqstrs_free.  The reader interns every
// identifier it scans, so the table is built for lookups that mostly
// succeed: open addressing over slots that carry each string's hash and
// length, and the strings themselves packed in large blocks, so that the
// texts compared stay within the caches.
#include "uniqstr.hh"

#include <error.h>
#include <stdint.h>

#include "quotearg.hh"
#include "system.hh"

namespace {

struct slot
{
  uint32_t hash;
  uint32_t length;     // UINT32_MAX for any longer text
  char const *text;    // null: the slot is free
};

// The blocks the strings are copied into, in the order they were made;
// the strings of a block follow each other, each with its NUL.
struct block
{
  block *next;
  size_t used;
  size_t size;
};

// The strings start at pointer alignment right after the header.
static_assert (sizeof (block) % alignof (void *) == 0);

char *
block_text (block *b)
{
  return reinterpret_cast<char *> (b + 1);
}

} // namespace

// Made by uniqstrs_new, released with every string by uniqstrs_free.
static slot *slots = nullptr;
static size_t slots_mask;      // the number of slots, minus 1
static size_t slots_used;
static block *first_block = nullptr;
static block *last_block = nullptr;

static size_t const block_size = 64 * 1024;

// FNV-1a, folded to 32 bits.
static uint32_t
text_hash (char const *s, size_t n)
{
  uint64_t h = 14695981039346656037ULL;
  for (size_t i = 0; i < n; ++i)
    h = (h ^ static_cast<unsigned char> (s[i])) * 1099511628211ULL;
  return static_cast<uint32_t> (h ^ (h >> 32));
}

static uint32_t
stored_length (size_t n)
{
  return n < UINT32_MAX ? static_cast<uint32_t> (n) : UINT32_MAX;
}

static bool
slot_holds (slot const *s, uint32_t hash, char const *str, size_t n)
{
  if (s->hash != hash || s->length != stored_length (n))
    return false;
  return s->length == UINT32_MAX ? strlen (s->text) == n
                                     && !memcmp (s->text, str, n)
                                 : !memcmp (s->text, str, n);
}

// The slot of the text STR of N bytes: the one holding it, or the free
// one where it belongs.
static slot *
slot_find (uint32_t hash, char const *str, size_t n)
{
  for (size_t i = hash & slots_mask;; i = (i + 1) & slots_mask)
    {
      slot *s = &slots[i];
      if (!s->text || slot_holds (s, hash, str, n))
        return s;
    }
}

// In the blocks, each string follows a pointer-aligned user pointer
// (uniqstr_user_data), and the next one starts at the following
// alignment.
static size_t const user_data_size = sizeof (void *);

static size_t
entry_size (size_t n)
{
  size_t size = user_data_size + n + 1;
  return (size + user_data_size - 1) / user_data_size * user_data_size;
}

// A NUL-terminated copy of the N bytes at STR, in the blocks, with its
// user pointer null.
static char const *
text_copy (char const *str, size_t n)
{
  size_t size = entry_size (n);
  if (!last_block || last_block->size - last_block->used < size)
    {
      size_t room = size < block_size / 4 ? block_size : size;
      block *b = static_cast<block *> (xmalloc (sizeof (block) + room));
      b->next = nullptr;
      b->used = 0;
      b->size = room;
      if (last_block)
        last_block->next = b;
      else
        first_block = b;
      last_block = b;
    }
  char *entry = block_text (last_block) + last_block->used;
  *reinterpret_cast<void **> (entry) = nullptr;
  char *res = entry + user_data_size;
  memcpy (res, str, n);
  res[n] = '\0';
  last_block->used += size;
  return res;
}

// Twice the slots, so that at most half of them are in use.
static void
slots_grow (void)
{
  slot *old = slots;
  size_t old_count = slots_mask + 1;
  size_t count = 2 * old_count;
  if (count > SIZE_MAX / sizeof *slots)
    xalloc_die ();
  slots = static_cast<slot *> (xcalloc (count, sizeof *slots));
  slots_mask = count - 1;
  for (size_t i = 0; i < old_count; ++i)
    if (old[i].text)
      {
        size_t j = old[i].hash & slots_mask;
        while (slots[j].text)
          j = (j + 1) & slots_mask;
        slots[j] = old[i];
      }
  free (old);
}

uniqstr
uniqstr_new_mem (char const *str, size_t n)
{
  uint32_t hash = text_hash (str, n);
  slot *s = slot_find (hash, str, n);
  if (s->text)
    return s->text;
  if (2 * (slots_used + 1) > slots_mask + 1)
    {
      slots_grow ();
      s = slot_find (hash, str, n);
    }
  s->hash = hash;
  s->length = stored_length (n);
  s->text = text_copy (str, n);
  ++slots_used;
  return s->text;
}

uniqstr
uniqstr_new (char const *str)
{
  return uniqstr_new_mem (str, strlen (str));
}

uniqstr
uniqstr_vsprintf (char const *format, ...)
{
  // Most names fit the buffer and are formatted once.
  char buf[256];
  va_list args;
  va_start (args, format);
  int length = vsnprintf (buf, sizeof buf, format, args);
  va_end (args);
  if (length < 0)
    abort ();
  if (static_cast<size_t> (length) < sizeof buf)
    return uniqstr_new_mem (buf, length);

  char *res = xcharalloc (length + 1);
  va_start (args, format);
  vsnprintf (res, length + 1, format, args);
  va_end (args);
  uniqstr u = uniqstr_new_mem (res, length);
  free (res);
  return u;
}

void
uniqstr_assert (char const *str)
{
  size_t n = strlen (str);
  slot const *s = slot_find (text_hash (str, n), str, n);
  if (s->text != str)
    {
      error (0, 0, "not a uniqstr: %s", quotearg (str));
      abort ();
    }
}

void **
uniqstr_user_data (uniqstr u)
{
  return reinterpret_cast<void **> (const_cast<char *> (u) - user_data_size);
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

void
uniqstrs_new (void)
{
  size_t const count = 512;
  slots = static_cast<slot *> (xcalloc (count, sizeof *slots));
  slots_mask = count - 1;
  slots_used = 0;
  first_block = last_block = nullptr;
}

void
uniqstrs_do (Hash_processor processor, void *processor_data)
{
  for (block *b = first_block; b; b = b->next)
    for (char *entry = block_text (b); entry < block_text (b) + b->used;)
      {
        char *text = entry + user_data_size;
        if (!processor (text, processor_data))
          return;
        entry += entry_size (strlen (text));
      }
}

void
uniqstrs_print (void)
{
  uniqstrs_do (uniqstr_print_processor, nullptr);
}

void
uniqstrs_free (void)
{
  free (slots);
  slots = nullptr;
  slots_mask = slots_used = 0;
  for (block *b = first_block, *next; b; b = next)
    {
      next = b->next;
      free (b);
    }
  first_block = last_block = nullptr;
}
