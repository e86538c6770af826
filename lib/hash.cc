// Chained hash table with prime bucket counts, growing by rehashing when
// too many buckets are in use.  The chains are kept as indices into flat
// arrays of records rather than as linked heap records: a table of a
// hundred thousand entries then rehashes within the processor's caches.
// A table made with a tagger keeps each entry's tag beside its link and
// compares an entry only when its tag matches: a search then reads the
// entries of its chain only when their keys very likely match.
// The order of every walk is that of a table of linked records whose new
// entries go right after their bucket's head.  Allocation is plain:
// failures come back as results.
#include "hash.hh"

#include <stdlib.h>
#include <string.h>

// Records are numbered from 1; 0 ends a chain and marks an empty bucket.
typedef uint32_t hash_index;
static hash_index const max_records = UINT32_MAX - 1;

// On 64-bit hosts the tag fills what would be padding: a record takes no
// more room than one of data and link alone.  Untagged tables store 0.
struct hash_record
{
  void *data;       // null while unused
  hash_index next;  // the following record of its chain, 0 at its end
  uint32_t tag;
};

struct hash_table
{
  hash_index *bucket;        // the first record of each bucket, or 0
  size_t n_buckets;          // a prime, at least 11
  size_t n_buckets_used;     // buckets that hold an entry
  size_t n_entries;
  Hash_tuning const *tuning;
  Hash_hasher hasher;
  Hash_tagger tagger;        // null: every tag is 0
  Hash_comparator comparator;
  Hash_data_freer data_freer;

  // Records are numbered from 1.  Unused records form a chain from
  // free_record.
  hash_record *record;
  size_t n_records;          // records made so far (index of the last)
  size_t records_allocated;  // capacity of RECORD, record 0 included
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
      for (hash_index i = table->bucket[b]; i; i = table->record[i].next)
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
        for (hash_index i = table->bucket[b]; i; i = table->record[i].next)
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

// The tag of ENTRY; its bucket, B, is fetched meanwhile.
static uint32_t
tag_of (Hash_table const *table, void const *entry, size_t b)
{
  if (!table->tagger)
    return 0;
  __builtin_prefetch (&table->bucket[b]);
  return table->tagger (entry);
}

// The record holding the entry equal to ENTRY, whose tag is TAG, in
// bucket B, or 0; *PREV is set to the record before it in the chain (0
// for the first).
static hash_index
find_record (Hash_table const *table, size_t b, void const *entry,
             uint32_t tag, hash_index *prev)
{
  hash_index p = 0;
  for (hash_index i = table->bucket[b]; i; p = i, i = table->record[i].next)
    {
      hash_record const &r = table->record[i];
      if (r.tag == tag
          && (entry == r.data || table->comparator (entry, r.data)))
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
  size_t b = safe_hasher (table, entry);
  hash_index prev;
  hash_index i = find_record (table, b, entry, tag_of (table, entry, b),
                              &prev);
  return i ? table->record[i].data : nullptr;
}

void *
hash_get_first (Hash_table const *table)
{
  if (table->n_entries == 0)
    return nullptr;
  for (size_t b = 0; b < table->n_buckets; b++)
    if (table->bucket[b])
      return table->record[table->bucket[b]].data;
  abort ();
}

void *
hash_get_next (Hash_table const *table, void const *entry)
{
  size_t b = safe_hasher (table, entry);
  for (hash_index i = table->bucket[b]; i; i = table->record[i].next)
    if (table->record[i].data == entry && table->record[i].next)
      return table->record[table->record[i].next].data;
  while (++b < table->n_buckets)
    if (table->bucket[b])
      return table->record[table->bucket[b]].data;
  return nullptr;
}

// The heads' records lie wherever they were made: each is fetched a few
// buckets ahead.
size_t
hash_get_entries (Hash_table const *table, void **buffer, size_t buffer_size)
{
  size_t const ahead = 16;
  size_t counter = 0;
  for (size_t b = 0; b < table->n_buckets; b++)
    {
      if (b + ahead < table->n_buckets)
        __builtin_prefetch (&table->record[table->bucket[b + ahead]]);
      for (hash_index i = table->bucket[b]; i; i = table->record[i].next)
        {
          if (counter >= buffer_size)
            return counter;
          buffer[counter++] = table->record[i].data;
        }
    }
  return counter;
}

size_t
hash_do_for_each (Hash_table const *table, Hash_processor processor,
                  void *processor_data)
{
  size_t counter = 0;
  for (size_t b = 0; b < table->n_buckets; b++)
    for (hash_index i = table->bucket[b]; i; i = table->record[i].next)
      {
        if (!processor (table->record[i].data, processor_data))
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

Hash_table *
hash_initialize (size_t candidate, Hash_tuning const *tuning,
                 Hash_hasher hasher, Hash_comparator comparator,
                 Hash_data_freer data_freer)
{
  return hash_initialize_tagged (candidate, tuning, hasher, nullptr,
                                 comparator, data_freer);
}

Hash_table *
hash_initialize_tagged (size_t candidate, Hash_tuning const *tuning,
                        Hash_hasher hasher, Hash_tagger tagger,
                        Hash_comparator comparator,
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
  table->tagger = tagger;
  table->comparator = comparator;
  table->data_freer = data_freer;
  table->record = nullptr;
  table->n_records = 0;
  table->records_allocated = 0;
  table->free_record = 0;
  return table;
}

// Release record I, which no chain holds any longer.
static void
free_record (Hash_table *table, hash_index i)
{
  table->record[i].data = nullptr;
  table->record[i].next = table->free_record;
  table->free_record = i;
}

void
hash_clear (Hash_table *table)
{
  for (size_t b = 0; b < table->n_buckets; b++)
    if (hash_index head = table->bucket[b])
      {
        hash_index next;
        for (hash_index i = table->record[head].next; i; i = next)
          {
            next = table->record[i].next;
            if (table->data_freer)
              table->data_freer (table->record[i].data);
            free_record (table, i);
          }
        if (table->data_freer)
          table->data_freer (table->record[head].data);
        free_record (table, head);
        table->bucket[b] = 0;
      }
  table->n_buckets_used = 0;
  table->n_entries = 0;
}

// The entries are released in the order they were stored, which is
// likelier than bucket order to be the order of their memory.
void
hash_free (Hash_table *table)
{
  if (table->data_freer && table->n_entries)
    for (size_t i = 1; i <= table->n_records; i++)
      if (table->record[i].data)
        table->data_freer (table->record[i].data);
  free (table->record);
  free (table->bucket);
  free (table);
}

// A record for a new entry, 0 when memory runs out.
static hash_index
allocate_record (Hash_table *table)
{
  if (hash_index i = table->free_record)
    {
      table->free_record = table->record[i].next;
      return i;
    }
  // Record 0 is never used: it stands for the end of a chain.
  if (table->n_records + 1 >= table->records_allocated)
    {
      if (table->n_records == max_records)
        return 0;
      size_t n = table->records_allocated;
      n = n < 64 ? 64 : n < max_records / 2 ? 2 * n : size_t (max_records) + 1;
      hash_record *record = static_cast<hash_record *> (
        realloc (table->record, n * sizeof *record));
      if (!record)
        return 0;
      table->record = record;
      table->records_allocated = n;
    }
  return static_cast<hash_index> (++table->n_records);
}

// Put record I in bucket B of the bucket array BUCKET: as the head of an
// empty bucket, else right after the head.  Returns whether the bucket
// was empty.
static bool
place_record (hash_index *bucket, hash_record *record, size_t b,
              hash_index i)
{
  hash_index head = bucket[b];
  if (!head)
    {
      bucket[b] = i;
      record[i].next = 0;
      return true;
    }
  record[i].next = record[head].next;
  record[head].next = i;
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
    if (table->record[i].data)
      target[i] = safe_hasher (table, table->record[i].data);

  size_t used = 0;
  hash_record *record = table->record;
  for (size_t b = 0; b < old_size; b++)
    if (hash_index head = table->bucket[b])
      {
        hash_index following;
        for (hash_index i = record[head].next; i; i = following)
          {
            following = record[i].next;
            used += place_record (bucket, record, target[i], i);
          }
        used += place_record (bucket, record, target[head], head);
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
  uint32_t tag = tag_of (table, entry, b);
  hash_index prev;
  if (hash_index i = find_record (table, b, entry, tag, &prev))
    {
      if (matched_ent)
        *matched_ent = table->record[i].data;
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
          if (find_record (table, b, entry, tag, &prev))
            abort ();
        }
    }

  hash_index i = allocate_record (table);
  if (!i)
    return -1;
  table->record[i].data = const_cast<void *> (entry);
  table->record[i].tag = tag;
  table->n_buckets_used += place_record (table->bucket, table->record, b, i);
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
  hash_index i = find_record (table, b, entry, tag_of (table, entry, b),
                              &prev);
  if (!i)
    return nullptr;

  void *data = table->record[i].data;
  if (prev)
    table->record[prev].next = table->record[i].next;
  else
    table->bucket[b] = table->record[i].next;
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
