// Chained hash table with prime bucket counts, growing by rehashing when
// too many buckets are in use.  The chains are kept as indices into flat
// arrays of records rather than as linked heap records: a table of a
// hundred thousand entries then rehashes within the processor's caches.
// The order of every walk is that of a table of linked records whose new
// entries go right after their bucket's head.  Allocation is plain:
// failures come back as results.
#include "hash.hh"

#include <stdlib.h>
#include <string.h>

// Records are numbered from 1; 0 ends a chain and marks an empty bucket.
typedef uint32_t hash_index;
static hash_index const max_records = UINT32_MAX - 1;

struct hash_table
{
  hash_index *bucket;        // the first record of each bucket, or 0
  size_t n_buckets;          // a prime, at least 11
  size_t n_buckets_used;     // buckets that hold an entry
  size_t n_entries;
  Hash_tuning const *tuning;
  Hash_hasher hasher;
  Hash_comparator comparator;
  Hash_data_freer data_freer;

  // Record I (from 1) holds data[I] (null while unused) and next[I], the
  // following record of its chain.  Unused records form a chain from
  // free_record.
  void **data;
  hash_index *next;
  size_t n_records;          // records made so far (index of the last)
  size_t records_allocated;  // capacity of DATA and NEXT, record 0 included
  hash_index free_record;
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
  for (size_t b = 0; b < table->n_buckets; b++)
    {
      size_t length = 0;
      for (hash_index i = table->bucket[b]; i; i = table->next[i])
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
  for (size_t b = 0; b < table->n_buckets; b++)
    if (table->bucket[b])
      {
        n_buckets_used++;
        for (hash_index i = table->bucket[b]; i; i = table->next[i])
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
static size_t
safe_hasher (Hash_table const *table, void const *entry)
{
  size_t n = table->hasher (entry, table->n_buckets);
  if (!(n < table->n_buckets))
    abort ();
  return n;
}

// The record holding the entry equal to ENTRY in bucket B, or 0; *PREV
// is set to the record before it in the chain (0 for the first).
static hash_index
find_record (Hash_table const *table, size_t b, void const *entry,
             hash_index *prev)
{
  hash_index p = 0;
  for (hash_index i = table->bucket[b]; i; p = i, i = table->next[i])
    {
      void const *data = table->data[i];
      if (entry == data || table->comparator (entry, data))
        {
          *prev = p;
          return i;
        }
    }
  return 0;
}

void *
hash_lookup (Hash_table const *table, void const *entry)
{
  hash_index prev;
  hash_index i = find_record (table, safe_hasher (table, entry), entry, &prev);
  return i ? table->data[i] : nullptr;
}

void *
hash_get_first (Hash_table const *table)
{
  if (table->n_entries == 0)
    return nullptr;
  for (size_t b = 0; b < table->n_buckets; b++)
    if (table->bucket[b])
      return table->data[table->bucket[b]];
  abort ();
}

void *
hash_get_next (Hash_table const *table, void const *entry)
{
  size_t b = safe_hasher (table, entry);
  for (hash_index i = table->bucket[b]; i; i = table->next[i])
    if (table->data[i] == entry && table->next[i])
      return table->data[table->next[i]];
  while (++b < table->n_buckets)
    if (table->bucket[b])
      return table->data[table->bucket[b]];
  return nullptr;
}

size_t
hash_get_entries (Hash_table const *table, void **buffer, size_t buffer_size)
{
  size_t counter = 0;
  for (size_t b = 0; b < table->n_buckets; b++)
    for (hash_index i = table->bucket[b]; i; i = table->next[i])
      {
        if (counter >= buffer_size)
          return counter;
        buffer[counter++] = table->data[i];
      }
  return counter;
}

size_t
hash_do_for_each (Hash_table const *table, Hash_processor processor,
                  void *processor_data)
{
  size_t counter = 0;
  for (size_t b = 0; b < table->n_buckets; b++)
    for (hash_index i = table->bucket[b]; i; i = table->next[i])
      {
        if (!processor (table->data[i], processor_data))
          return counter;
        counter++;
      }
  return counter;
}

// Reducing modulo N_BUCKETS after every byte gives the same result as
// reducing once at the end, since the remainder commutes with * 31 and
// + byte; so the sum is reduced only when the next step could overflow.
// That spares most of the divisions, the cost of hashing long muscle
// names at every rehash.
size_t
hash_string (char const *string, size_t n_buckets)
{
  uint64_t const limit = (UINT64_MAX - UCHAR_MAX) / 31;
  uint64_t value = 0;
  if (limit < n_buckets)
    {
      for (unsigned char ch; (ch = *string); string++)
        value = (value * 31 + ch) % n_buckets;
      return value;
    }
  for (unsigned char ch; (ch = *string); string++)
    {
      if (limit < value)
        value %= n_buckets;
      value = value * 31 + ch;
    }
  return value % n_buckets;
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

size_t
hash_default_bucket_count (size_t candidate)
{
  return compute_bucket_size (candidate, &default_tuning);
}

// The tests and the arithmetic of hash_insert_if_absent, in single
// precision as there.
bool
hash_default_grows (size_t n_buckets_used, size_t n_buckets)
{
  return n_buckets_used > default_tuning.growth_threshold * n_buckets;
}

size_t
hash_default_grown_bucket_count (size_t n_buckets)
{
  float candidate = (n_buckets * default_tuning.growth_factor
                     * default_tuning.growth_threshold);
  if ((float) SIZE_MAX <= candidate)
    return 0;
  return compute_bucket_size ((size_t) candidate, &default_tuning);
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

  table->bucket = static_cast<hash_index *> (
    calloc (table->n_buckets, sizeof *table->bucket));
  if (!table->bucket)
    {
      free (table);
      return nullptr;
    }
  table->n_buckets_used = 0;
  table->n_entries = 0;
  table->hasher = hasher;
  table->comparator = comparator;
  table->data_freer = data_freer;
  table->data = nullptr;
  table->next = nullptr;
  table->n_records = 0;
  table->records_allocated = 0;
  table->free_record = 0;
  return table;
}

// Release record I, which no chain holds any longer.
static void
free_record (Hash_table *table, hash_index i)
{
  table->data[i] = nullptr;
  table->next[i] = table->free_record;
  table->free_record = i;
}

void
hash_clear (Hash_table *table)
{
  for (size_t b = 0; b < table->n_buckets; b++)
    if (hash_index head = table->bucket[b])
      {
        hash_index next;
        for (hash_index i = table->next[head]; i; i = next)
          {
            next = table->next[i];
            if (table->data_freer)
              table->data_freer (table->data[i]);
            free_record (table, i);
          }
        if (table->data_freer)
          table->data_freer (table->data[head]);
        free_record (table, head);
        table->bucket[b] = 0;
      }
  table->n_buckets_used = 0;
  table->n_entries = 0;
}

void
hash_free (Hash_table *table)
{
  if (table->data_freer && table->n_entries)
    for (size_t b = 0; b < table->n_buckets; b++)
      for (hash_index i = table->bucket[b]; i; i = table->next[i])
        table->data_freer (table->data[i]);
  free (table->data);
  free (table->next);
  free (table->bucket);
  free (table);
}

// A record for a new entry, 0 when memory runs out.
static hash_index
allocate_record (Hash_table *table)
{
  if (hash_index i = table->free_record)
    {
      table->free_record = table->next[i];
      return i;
    }
  if (table->n_records + 1 == table->records_allocated)
    {
      if (table->n_records == max_records)
        return 0;
      size_t n = table->records_allocated;
      n = n < 64 ? 64 : n < max_records / 2 ? 2 * n : size_t (max_records) + 1;
      void **data
        = static_cast<void **> (realloc (table->data, n * sizeof *data));
      if (!data)
        return 0;
      table->data = data;
      hash_index *next
        = static_cast<hash_index *> (realloc (table->next, n * sizeof *next));
      if (!next)
        return 0;
      table->next = next;
      table->records_allocated = n;
    }
  if (!table->records_allocated)
    {
      // Record 0 is never used: it stands for the end of a chain.
      size_t n = 64;
      table->data = static_cast<void **> (malloc (n * sizeof *table->data));
      table->next
        = static_cast<hash_index *> (malloc (n * sizeof *table->next));
      if (!table->data || !table->next)
        {
          free (table->data);
          free (table->next);
          table->data = nullptr;
          table->next = nullptr;
          return 0;
        }
      table->records_allocated = n;
    }
  return static_cast<hash_index> (++table->n_records);
}

// Put record I in bucket B of the bucket array BUCKET: as the head of an
// empty bucket, else right after the head.  Returns whether the bucket
// was empty.
static bool
place_record (hash_index *bucket, hash_index *next, size_t b, hash_index i)
{
  hash_index head = bucket[b];
  if (!head)
    {
      bucket[b] = i;
      next[i] = 0;
      return true;
    }
  next[i] = next[head];
  next[head] = i;
  return false;
}

// Rehash TABLE to the bucket count for CANDIDATE.  The records move in
// the order of a table of linked records: bucket after bucket, in each
// the records after the head in chain order, then the head.  The new
// buckets are computed first, record after record, so that the entries
// are read in the order they were stored.  False, with nothing changed,
// when memory runs out.
static bool
hash_rehash (Hash_table *table, size_t candidate)
{
  size_t new_size = compute_bucket_size (candidate, table->tuning);
  if (!new_size)
    return false;
  if (new_size == table->n_buckets)
    return true;

  hash_index *bucket
    = static_cast<hash_index *> (calloc (new_size, sizeof *bucket));
  if (!bucket)
    return false;
  size_t *target = nullptr;
  if (table->n_records)
    {
      target = static_cast<size_t *> (
        malloc ((table->n_records + 1) * sizeof *target));
      if (!target)
        {
          free (bucket);
          return false;
        }
    }

  size_t const old_size = table->n_buckets;
  table->n_buckets = new_size;
  for (size_t i = 1; i <= table->n_records; i++)
    if (table->data[i])
      target[i] = safe_hasher (table, table->data[i]);

  size_t used = 0;
  hash_index *next = table->next;
  for (size_t b = 0; b < old_size; b++)
    if (hash_index head = table->bucket[b])
      {
        hash_index following;
        for (hash_index i = next[head]; i; i = following)
          {
            following = next[i];
            used += place_record (bucket, next, target[i], i);
          }
        used += place_record (bucket, next, target[head], head);
      }

  free (target);
  free (table->bucket);
  table->bucket = bucket;
  table->n_buckets_used = used;
  return true;
}

int
hash_insert_if_absent (Hash_table *table, void const *entry,
                       void const **matched_ent)
{
  if (!entry)
    abort ();

  size_t b = safe_hasher (table, entry);
  hash_index prev;
  if (hash_index i = find_record (table, b, entry, &prev))
    {
      if (matched_ent)
        *matched_ent = table->data[i];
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
          b = safe_hasher (table, entry);
          if (find_record (table, b, entry, &prev))
            abort ();
        }
    }

  hash_index i = allocate_record (table);
  if (!i)
    return -1;
  table->data[i] = const_cast<void *> (entry);
  table->n_buckets_used += place_record (table->bucket, table->next, b, i);
  table->n_entries++;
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
  size_t b = safe_hasher (table, entry);
  hash_index prev;
  hash_index i = find_record (table, b, entry, &prev);
  if (!i)
    return nullptr;

  void *data = table->data[i];
  if (prev)
    table->next[prev] = table->next[i];
  else
    table->bucket[b] = table->next[i];
  free_record (table, i);
  table->n_entries--;
  if (!table->bucket[b])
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
              // A table that cannot shrink stays as it is.
              hash_rehash (table, candidate);
            }
        }
    }
  return data;
}
