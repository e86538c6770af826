// Generic chained hash table of opaque entry pointers, with prime bucket
// counts and growth by rehashing.  Unlike the rest of the program it
// allocates plainly and reports failure by its results (null, -1).
#pragma once

#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

struct hash_tuning
{
  // Thresholds are fractions of the buckets in use; factors multiply the
  // bucket count when the table shrinks or grows.
  float shrink_threshold;
  float shrink_factor;
  float growth_threshold;
  float growth_factor;
  bool is_n_buckets; // whether a requested size counts buckets, not entries
};
typedef struct hash_tuning Hash_tuning;

struct hash_table;
typedef struct hash_table Hash_table;

typedef size_t (*Hash_hasher) (void const *entry, size_t n_buckets);
typedef bool (*Hash_comparator) (void const *probe, void const *stored);
// Equal entries must have equal tags.
typedef uint32_t (*Hash_tagger) (void const *entry);
typedef void (*Hash_data_freer) (void *entry);
typedef bool (*Hash_processor) (void *entry, void *data); // false: stop

Hash_table *hash_initialize (size_t candidate, Hash_tuning const *tuning,
                             Hash_hasher hasher, Hash_comparator comparator,
                             Hash_data_freer data_freer);
// A table whose search compares an entry only when its tag, kept beside
// its link, equals the probe's: TAGGER is best a hash of the whole key,
// unrelated to HASHER.  Tags change nothing else, the order of walks
// included.
Hash_table *hash_initialize_tagged (size_t candidate,
                                    Hash_tuning const *tuning,
                                    Hash_hasher hasher, Hash_tagger tagger,
                                    Hash_comparator comparator,
                                    Hash_data_freer data_freer);
void hash_free (Hash_table *table);
void hash_clear (Hash_table *table);

void *hash_lookup (Hash_table const *table, void const *entry);
void *hash_insert (Hash_table *table, void const *entry);
int hash_insert_if_absent (Hash_table *table, void const *entry,
                           void const **matched_ent);
int hash_insert0 (Hash_table *table, void const *entry,
                  void const **matched_ent);
void *hash_delete (Hash_table *table, void const *entry);

size_t hash_do_for_each (Hash_table const *table, Hash_processor processor,
                         void *processor_data);
size_t hash_get_entries (Hash_table const *table, void **buffer,
                         size_t buffer_size);
void *hash_get_first (Hash_table const *table);
void *hash_get_next (Hash_table const *table, void const *entry);

size_t hash_get_n_buckets (Hash_table const *table);
size_t hash_get_n_buckets_used (Hash_table const *table);
size_t hash_get_n_entries (Hash_table const *table);
size_t hash_get_max_bucket_length (Hash_table const *table);
bool hash_table_ok (Hash_table const *table);
void hash_print_statistics (Hash_table const *table, FILE *stream);
void hash_reset_tuning (Hash_tuning *tuning);

// h = (h * 31 + byte) mod N_BUCKETS over the bytes of STRING.
size_t hash_string (char const *string, size_t n_buckets);

// Bit rotations.
inline uint8_t
rotl8 (uint8_t x, int n)
{
  return (uint8_t) ((x << n) | (x >> (8 - n)));
}

inline uint8_t
rotr8 (uint8_t x, int n)
{
  return (uint8_t) ((x >> n) | (x << (8 - n)));
}

inline uint16_t
rotl16 (uint16_t x, int n)
{
  return (uint16_t) ((x << n) | (x >> (16 - n)));
}

inline uint16_t
rotr16 (uint16_t x, int n)
{
  return (uint16_t) ((x >> n) | (x << (16 - n)));
}

inline uint32_t
rotl32 (uint32_t x, int n)
{
  return (x << (n & 31)) | (x >> ((32 - n) & 31));
}

inline uint32_t
rotr32 (uint32_t x, int n)
{
  return (x >> (n & 31)) | (x << ((32 - n) & 31));
}

inline uint64_t
rotl64 (uint64_t x, int n)
{
  return (x << (n & 63)) | (x >> ((64 - n) & 63));
}

inline uint64_t
rotr64 (uint64_t x, int n)
{
  return (x >> (n & 63)) | (x << ((64 - n) & 63));
}

inline size_t
rotl_sz (size_t x, int n)
{
  int const bits = CHAR_BIT * sizeof x;
  return (x << (n & (bits - 1))) | (x >> ((bits - n) & (bits - 1)));
}

inline size_t
rotr_sz (size_t x, int n)
{
  int const bits = CHAR_BIT * sizeof x;
  return (x >> (n & (bits - 1))) | (x << ((bits - n) & (bits - 1)));
}
