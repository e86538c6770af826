// Chained hash table with bucket heads stored inline and overflow records
// recycled through a free list.  Bucket counts are primes derived from the
// requested size and the tuning; the table grows by rehashing when too many
// buckets are in use.  Allocation is plain: failures come back as results.
#include "hash.hh"

#include <stdlib.h>
#include <string.h>

struct hash_entry
{
  void *data;              // null in a bucket head: the bucket is empty
  struct hash_entry *next; // next overflow record of the bucket
};

struct hash_table
{
  struct hash_entry *bucket;
  struct hash_entry const *bucket_limit; // one past the last bucket head
  size_t n_buckets;                      // a prime, at least 11
  size_t n_buckets_used;                 // buckets whose head holds an entry
  size_t n_entries;
  Hash_tuning const *tuning;
  Hash_hasher hasher;
  Hash_comparator comparator;
  Hash_data_freer data_freer;
  struct hash_entry *free_entry_list; // overflow records kept for reuse
};

static Hash_tuning const default_tuning = { 0.0f, 1.0f, 0.8f, 1.414f, false };

size_t
hash_get_n_buckets (Hash_table const *table)
{
  return table->n_buckets;
}

size_t
hash_get_n_buckets_used (Hash_table const *table)
{
  return table->n_buckets_used;
}

size_t
hash_get_n_entries (Hash_table const *table)
{
  return table->n_entries;
}

size_t
hash_get_max_bucket_length (Hash_table const *table)
{
  size_t max_length = 0;
  for (struct hash_entry const *bucket = table->bucket;
       bucket < table->bucket_limit; bucket++)
    if (bucket->data)
      {
        size_t length = 0;
        for (struct hash_entry const *cursor = bucket; cursor;
             cursor = cursor->next)
          length++;
        if (max_length < length)
          max_length = length;
      }
  return max_length;
}

bool
hash_table_ok (Hash_table const *table)
{
  size_t n_buckets_used = 0;
  size_t n_entries = 0;
  for (struct hash_entry const *bucket = table->bucket;
       bucket < table->bucket_limit; bucket++)
    if (bucket->data)
      {
        n_buckets_used++;
        for (struct hash_entry const *cursor = bucket; cursor;
             cursor = cursor->next)
          n_entries++;
      }
  return (n_buckets_used == table->n_buckets_used
          && n_entries == table->n_entries);
}

void
hash_print_statistics (Hash_table const *table, FILE *stream)
{
  size_t n_entries = hash_get_n_entries (table);
  size_t n_buckets = hash_get_n_buckets (table);
  size_t n_buckets_used = hash_get_n_buckets_used (table);
  size_t max_bucket_length = hash_get_max_bucket_length (table);

  fprintf (stream, "# entries:         %lu\n", (unsigned long) n_entries);
  fprintf (stream, "# buckets:         %lu\n", (unsigned long) n_buckets);
  fprintf (stream, "# buckets used:    %lu (%.2f%%)\n",
           (unsigned long) n_buckets_used,
           (100.0 * n_buckets_used) / n_buckets);
  fprintf (stream, "max bucket length: %lu\n",
           (unsigned long) max_bucket_length);
}

// The bucket of ENTRY; a hasher answer outside the table is a broken
// invariant of the creator's hasher.
static struct hash_entry *
safe_hasher (Hash_table const *table, void const *entry)
{
  size_t n = table->hasher (entry, table->n_buckets);
  if (!(n < table->n_buckets))
    abort ();
  return table->bucket + n;
}

void *
hash_lookup (Hash_table const *table, void const *entry)
{
  struct hash_entry const *bucket = safe_hasher (table, entry);
  if (!bucket->data)
    return nullptr;
  for (struct hash_entry const *cursor = bucket; cursor; cursor = cursor->next)
    if (entry == cursor->data || table->comparator (entry, cursor->data))
      return cursor->data;
  return nullptr;
}

void *
hash_get_first (Hash_table const *table)
{
  if (table->n_entries == 0)
    return nullptr;
  for (struct hash_entry const *bucket = table->bucket;
       bucket < table->bucket_limit; bucket++)
    if (bucket->data)
      return bucket->data;
  abort ();
}

void *
hash_get_next (Hash_table const *table, void const *entry)
{
  struct hash_entry const *bucket = safe_hasher (table, entry);
  for (struct hash_entry const *cursor = bucket; cursor; cursor = cursor->next)
    if (cursor->data == entry && cursor->next)
      return cursor->next->data;
  while (++bucket < table->bucket_limit)
    if (bucket->data)
      return bucket->data;
  return nullptr;
}

size_t
hash_get_entries (Hash_table const *table, void **buffer, size_t buffer_size)
{
  size_t counter = 0;
  for (struct hash_entry const *bucket = table->bucket;
       bucket < table->bucket_limit; bucket++)
    if (bucket->data)
      for (struct hash_entry const *cursor = bucket; cursor;
           cursor = cursor->next)
        {
          if (counter >= buffer_size)
            return counter;
          buffer[counter++] = cursor->data;
        }
  return counter;
}

size_t
hash_do_for_each (Hash_table const *table, Hash_processor processor,
                  void *processor_data)
{
  size_t counter = 0;
  for (struct hash_entry const *bucket = table->bucket;
       bucket < table->bucket_limit; bucket++)
    if (bucket->data)
      for (struct hash_entry const *cursor = bucket; cursor;
           cursor = cursor->next)
        {
          if (!processor (cursor->data, processor_data))
            return counter;
          counter++;
        }
  return counter;
}

size_t
hash_string (char const *string, size_t n_buckets)
{
  size_t value = 0;
  for (unsigned char ch; (ch = *string); string++)
    value = (value * 31 + ch) % n_buckets;
  return value;
}

// Trial division by odd divisors; CANDIDATE is odd.  The square of the
// divisor is tracked incrementally: (d + 2)^2 = d^2 + 4 (d + 1).
static bool
is_prime (size_t candidate)
{
  size_t divisor = 3;
  size_t square = divisor * divisor;
  while (square < candidate && (candidate % divisor))
    {
      divisor++;
      square += 4 * divisor;
      divisor++;
    }
  return candidate % divisor != 0;
}

static size_t
next_prime (size_t candidate)
{
  if (candidate < 10)
    candidate = 10;
  candidate |= 1;
  while (SIZE_MAX != candidate && !is_prime (candidate))
    candidate += 2;
  return candidate;
}

void
hash_reset_tuning (Hash_tuning *tuning)
{
  *tuning = default_tuning;
}

static size_t
raw_hasher (void const *data, size_t n)
{
  // Pointers are aligned, so their low bits carry little information.
  size_t val = rotr_sz ((size_t) data, 3);
  return val % n;
}

static bool
raw_comparator (void const *a, void const *b)
{
  return a == b;
}

// Whether the table's tuning is usable; an unusable one is replaced by the
// default tuning.
static bool
check_tuning (Hash_table *table)
{
  Hash_tuning const *tuning = table->tuning;
  if (tuning == &default_tuning)
    return true;

  // Keep the thresholds clear of each other and of the bounds, so that a
  // rehash cannot immediately call for another one.
  float const epsilon = 0.1f;
  if (epsilon < tuning->growth_threshold
      && tuning->growth_threshold < 1 - epsilon
      && 1 + epsilon < tuning->growth_factor
      && 0 <= tuning->shrink_threshold
      && tuning->shrink_threshold + epsilon < tuning->shrink_factor
      && tuning->shrink_factor <= 1
      && tuning->shrink_threshold + epsilon < tuning->growth_threshold)
    return true;

  table->tuning = &default_tuning;
  return false;
}

// The bucket count for CANDIDATE entries (or buckets), 0 when it cannot be
// represented.
static size_t
compute_bucket_size (size_t candidate, Hash_tuning const *tuning)
{
  if (!tuning->is_n_buckets)
    {
      float new_candidate = candidate / tuning->growth_threshold;
      if ((float) SIZE_MAX <= new_candidate)
        return 0;
      candidate = (size_t) new_candidate;
    }
  // The bucket array must stay addressable; testing before the prime
  // search also spares trial division of enormous candidates.
  size_t const limit = SIZE_MAX / sizeof (struct hash_entry *);
  if (limit < candidate)
    return 0;
  candidate = next_prime (candidate);
  if (limit < candidate)
    return 0;
  return candidate;
}

Hash_table *
hash_initialize (size_t candidate, Hash_tuning const *tuning,
                 Hash_hasher hasher, Hash_comparator comparator,
                 Hash_data_freer data_freer)
{
  if (!hasher)
    hasher = raw_hasher;
  if (!comparator)
    comparator = raw_comparator;

  Hash_table *table = static_cast<Hash_table *> (malloc (sizeof *table));
  if (!table)
    return nullptr;

  table->tuning = tuning ? tuning : &default_tuning;
  if (!check_tuning (table))
    {
      free (table);
      return nullptr;
    }

  table->n_buckets = compute_bucket_size (candidate, table->tuning);
  if (!table->n_buckets)
    {
      free (table);
      return nullptr;
    }

  table->bucket = static_cast<struct hash_entry *> (
    calloc (table->n_buckets, sizeof *table->bucket));
  if (!table->bucket)
    {
      free (table);
      return nullptr;
    }
  table->bucket_limit = table->bucket + table->n_buckets;
  table->n_buckets_used = 0;
  table->n_entries = 0;
  table->hasher = hasher;
  table->comparator = comparator;
  table->data_freer = data_freer;
  table->free_entry_list = nullptr;
  return table;
}

void
hash_clear (Hash_table *table)
{
  for (struct hash_entry *bucket = table->bucket;
       bucket < table->bucket_limit; bucket++)
    if (bucket->data)
      {
        struct hash_entry *next;
        for (struct hash_entry *cursor = bucket->next; cursor; cursor = next)
          {
            if (table->data_freer)
              table->data_freer (cursor->data);
            cursor->data = nullptr;
            next = cursor->next;
            cursor->next = table->free_entry_list;
            table->free_entry_list = cursor;
          }
        if (table->data_freer)
          table->data_freer (bucket->data);
        bucket->data = nullptr;
        bucket->next = nullptr;
      }
  table->n_buckets_used = 0;
  table->n_entries = 0;
}

void
hash_free (Hash_table *table)
{
  if (table->data_freer && table->n_entries)
    for (struct hash_entry *bucket = table->bucket;
         bucket < table->bucket_limit; bucket++)
      if (bucket->data)
        for (struct hash_entry *cursor = bucket; cursor; cursor = cursor->next)
          table->data_freer (cursor->data);

  struct hash_entry *next;
  for (struct hash_entry *bucket = table->bucket;
       bucket < table->bucket_limit; bucket++)
    for (struct hash_entry *cursor = bucket->next; cursor; cursor = next)
      {
        next = cursor->next;
        free (cursor);
      }
  for (struct hash_entry *cursor = table->free_entry_list; cursor;
       cursor = next)
    {
      next = cursor->next;
      free (cursor);
    }
  free (table->bucket);
  free (table);
}

// An overflow record, from the free list when possible.
static struct hash_entry *
allocate_entry (Hash_table *table)
{
  struct hash_entry *new_entry;
  if (table->free_entry_list)
    {
      new_entry = table->free_entry_list;
      table->free_entry_list = new_entry->next;
    }
  else
    new_entry = static_cast<struct hash_entry *> (malloc (sizeof *new_entry));
  return new_entry;
}

static void
free_entry (Hash_table *table, struct hash_entry *entry)
{
  entry->data = nullptr;
  entry->next = table->free_entry_list;
  table->free_entry_list = entry;
}

// The stored entry equal to ENTRY, or null; *BUCKET_HEAD is set to its
// bucket either way.  With DELETE the entry is also unlinked.
static void *
hash_find_entry (Hash_table *table, void const *entry,
                 struct hash_entry **bucket_head, bool del)
{
  struct hash_entry *bucket = safe_hasher (table, entry);
  *bucket_head = bucket;
  if (!bucket->data)
    return nullptr;

  if (entry == bucket->data || table->comparator (entry, bucket->data))
    {
      void *data = bucket->data;
      if (del)
        {
          if (bucket->next)
            {
              struct hash_entry *next = bucket->next;
              *bucket = *next;
              free_entry (table, next);
            }
          else
            bucket->data = nullptr;
        }
      return data;
    }

  for (struct hash_entry *cursor = bucket; cursor->next; cursor = cursor->next)
    if (entry == cursor->next->data
        || table->comparator (entry, cursor->next->data))
      {
        void *data = cursor->next->data;
        if (del)
          {
            struct hash_entry *next = cursor->next;
            cursor->next = next->next;
            free_entry (table, next);
          }
        return data;
      }
  return nullptr;
}

// Move the entries of SRC into DST: per bucket the overflow records first
// (relinked, never allocated), then, unless SAFE, the head, which needs a
// record when its new bucket is taken.  False when that allocation fails;
// the entries moved so far stay in DST.
static bool
transfer_entries (Hash_table *dst, Hash_table *src, bool safe)
{
  for (struct hash_entry *bucket = src->bucket; bucket < src->bucket_limit;
       bucket++)
    if (bucket->data)
      {
        struct hash_entry *next;
        for (struct hash_entry *cursor = bucket->next; cursor; cursor = next)
          {
            void *data = cursor->data;
            struct hash_entry *new_bucket = safe_hasher (dst, data);
            next = cursor->next;
            if (new_bucket->data)
              {
                cursor->next = new_bucket->next;
                new_bucket->next = cursor;
              }
            else
              {
                new_bucket->data = data;
                dst->n_buckets_used++;
                free_entry (dst, cursor);
              }
          }
        bucket->next = nullptr;
        if (safe)
          continue;

        void *data = bucket->data;
        struct hash_entry *new_bucket = safe_hasher (dst, data);
        if (new_bucket->data)
          {
            struct hash_entry *new_entry = allocate_entry (dst);
            if (!new_entry)
              return false;
            new_entry->data = data;
            new_entry->next = new_bucket->next;
            new_bucket->next = new_entry;
          }
        else
          {
            new_bucket->data = data;
            dst->n_buckets_used++;
          }
        bucket->data = nullptr;
        src->n_buckets_used--;
      }
  return true;
}

// Rehash TABLE to the bucket count for CANDIDATE.  On failure every entry
// is back in the old array and the result is false.
static bool
hash_rehash (Hash_table *table, size_t candidate)
{
  size_t new_size = compute_bucket_size (candidate, table->tuning);
  if (!new_size)
    return false;
  if (new_size == table->n_buckets)
    return true;

  Hash_table storage;
  Hash_table *new_table = &storage;
  new_table->bucket = static_cast<struct hash_entry *> (
    calloc (new_size, sizeof *new_table->bucket));
  if (!new_table->bucket)
    return false;
  new_table->n_buckets = new_size;
  new_table->bucket_limit = new_table->bucket + new_size;
  new_table->n_buckets_used = 0;
  new_table->n_entries = 0;
  new_table->tuning = table->tuning;
  new_table->hasher = table->hasher;
  new_table->comparator = table->comparator;
  new_table->data_freer = table->data_freer;
  new_table->free_entry_list = table->free_entry_list;

  if (transfer_entries (new_table, table, false))
    {
      free (table->bucket);
      table->bucket = new_table->bucket;
      table->bucket_limit = new_table->bucket_limit;
      table->n_buckets = new_table->n_buckets;
      table->n_buckets_used = new_table->n_buckets_used;
      table->free_entry_list = new_table->free_entry_list;
      return true;
    }

  // Out of memory half way: move everything back.  The overflow records go
  // first, needing no allocation; they fill the free list, so the heads
  // then find records without allocating either.
  table->free_entry_list = new_table->free_entry_list;
  if (!(transfer_entries (table, new_table, true)
        && transfer_entries (table, new_table, false)))
    abort ();
  free (new_table->bucket);
  return false;
}

int
hash_insert_if_absent (Hash_table *table, void const *entry,
                       void const **matched_ent)
{
  if (!entry)
    abort ();

  struct hash_entry *bucket;
  void *data = hash_find_entry (table, entry, &bucket, false);
  if (data)
    {
      if (matched_ent)
        *matched_ent = data;
      return 0;
    }

  // Grow before placing the entry, judged on the buckets in use.
  if (table->n_buckets_used > table->tuning->growth_threshold * table->n_buckets)
    {
      check_tuning (table);
      if (table->n_buckets_used
          > table->tuning->growth_threshold * table->n_buckets)
        {
          Hash_tuning const *tuning = table->tuning;
          float candidate
            = (tuning->is_n_buckets
                 ? table->n_buckets * tuning->growth_factor
                 : (table->n_buckets * tuning->growth_factor
                    * tuning->growth_threshold));
          if ((float) SIZE_MAX <= candidate)
            return -1;
          if (!hash_rehash (table, (size_t) candidate))
            return -1;
          if (hash_find_entry (table, entry, &bucket, false))
            abort ();
        }
    }

  if (bucket->data)
    {
      struct hash_entry *new_entry = allocate_entry (table);
      if (!new_entry)
        return -1;
      new_entry->data = const_cast<void *> (entry);
      new_entry->next = bucket->next;
      bucket->next = new_entry;
      table->n_entries++;
      return 1;
    }

  bucket->data = const_cast<void *> (entry);
  table->n_entries++;
  table->n_buckets_used++;
  return 1;
}

int
hash_insert0 (Hash_table *table, void const *entry, void const **matched_ent)
{
  return hash_insert_if_absent (table, entry, matched_ent);
}

void *
hash_insert (Hash_table *table, void const *entry)
{
  void const *matched_ent;
  int err = hash_insert_if_absent (table, entry, &matched_ent);
  return (err == -1 ? nullptr
          : const_cast<void *> (err == 0 ? matched_ent : entry));
}

void *
hash_delete (Hash_table *table, void const *entry)
{
  struct hash_entry *bucket;
  void *data = hash_find_entry (table, entry, &bucket, true);
  if (!data)
    return nullptr;

  table->n_entries--;
  if (!bucket->data)
    {
      table->n_buckets_used--;
      if (table->n_buckets_used
          < table->tuning->shrink_threshold * table->n_buckets)
        {
          check_tuning (table);
          if (table->n_buckets_used
              < table->tuning->shrink_threshold * table->n_buckets)
            {
              Hash_tuning const *tuning = table->tuning;
              size_t candidate
                = (tuning->is_n_buckets
                     ? table->n_buckets * tuning->shrink_factor
                     : (table->n_buckets * tuning->shrink_factor
                        * tuning->growth_threshold));
              if (!hash_rehash (table, candidate))
                {
                  // Give memory back another way: the spare records.
                  struct hash_entry *cursor = table->free_entry_list;
                  struct hash_entry *next;
                  while (cursor)
                    {
                      next = cursor->next;
                      free (cursor);
                      cursor = next;
                    }
                  table->free_entry_list = nullptr;
                }
            }
        }
    }
  return data;
}
