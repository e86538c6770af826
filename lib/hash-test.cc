// The hash table: prime bucket counts and their growth, bucket-order
// walks, insertion of equal entries, deletion and release.
#include "hash.hh"
#include "test-capture.hh"

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Entries are ints; each value V lands in bucket V mod the bucket count,
// so values below the count fill distinct buckets in ascending order.
size_t
int_hasher (void const *entry, size_t n)
{
  return *static_cast<int const *> (entry) % n;
}

bool
int_equal (void const *a, void const *b)
{
  return *static_cast<int const *> (a) == *static_cast<int const *> (b);
}

std::vector<int>
entries_of (Hash_table const *table)
{
  std::vector<void *> buf (hash_get_n_entries (table) + 1);
  size_t n = hash_get_entries (table, buf.data (), buf.size ());
  std::vector<int> res;
  for (size_t i = 0; i < n; i++)
    res.push_back (*static_cast<int *> (buf[i]));
  return res;
}

TEST (hash, default_table_has_331_buckets_and_grows_at_80_percent)
{
  Hash_table *t = hash_initialize (257, nullptr, int_hasher, int_equal, nullptr);
  ASSERT_TRUE (t);
  EXPECT_EQ (hash_get_n_buckets (t), 331u);

  std::vector<int> vals (2000);
  for (int i = 0; i < 2000; i++)
    vals[i] = i;
  for (int i = 0; i < 265; i++)
    ASSERT_EQ (hash_insert (t, &vals[i]), &vals[i]);
  EXPECT_EQ (hash_get_n_buckets_used (t), 265u);
  EXPECT_EQ (hash_get_n_buckets (t), 331u);

  // Entries already stored never make it grow, even at the threshold.
  int again = 17;
  EXPECT_EQ (hash_insert (t, &again), &vals[17]);
  EXPECT_EQ (hash_lookup (t, &again), &vals[17]);
  EXPECT_EQ (hash_get_n_buckets (t), 331u);
  EXPECT_EQ (hash_get_n_entries (t), 265u);

  // The next absent entry first grows the table.
  ASSERT_EQ (hash_insert (t, &vals[265]), &vals[265]);
  EXPECT_EQ (hash_get_n_buckets (t), 467u);
  EXPECT_TRUE (hash_table_ok (t));

  std::vector<size_t> sizes = { 331, 467 };
  for (int i = 266; i < 2000; i++)
    {
      ASSERT_EQ (hash_insert (t, &vals[i]), &vals[i]);
      if (sizes.back () != hash_get_n_buckets (t))
        sizes.push_back (hash_get_n_buckets (t));
    }
  EXPECT_EQ (sizes, (std::vector<size_t>{ 331, 467, 661, 937, 1327, 1877,
                                          2657 }));
  EXPECT_TRUE (hash_table_ok (t));
  for (int i = 0; i < 2000; i++)
    ASSERT_EQ (hash_lookup (t, &vals[i]), &vals[i]);
  // Distinct buckets, so the walk is in ascending value order.
  std::vector<int> walked = entries_of (t);
  EXPECT_EQ (walked, vals);
  hash_free (t);
}

TEST (hash, bucket_counts_for_requests)
{
  struct
  {
    size_t candidate;
    size_t n_buckets;
  } const cases[] = {
    { 0, 11 },   // below 10 becomes 10, then the next odd prime
    { 7, 11 },   // 7 / 0.8 = 8.75
    { 8, 11 },   // 10, made odd
    { 20, 29 },  // 25 is not prime, 27 neither
    { 257, 331 },
  };
  for (auto const &c : cases)
    {
      Hash_table *t = hash_initialize (c.candidate, nullptr, int_hasher,
                                       int_equal, nullptr);
      ASSERT_TRUE (t);
      EXPECT_EQ (hash_get_n_buckets (t), c.n_buckets) << c.candidate;
      hash_free (t);
    }

  Hash_tuning buckets;
  hash_reset_tuning (&buckets);
  buckets.is_n_buckets = true;
  Hash_table *t = hash_initialize (24, &buckets, int_hasher, int_equal, nullptr);
  ASSERT_TRUE (t);
  EXPECT_EQ (hash_get_n_buckets (t), 29u);
  hash_free (t);

  // An unrepresentable size fails instead of wrapping round.
  EXPECT_EQ (hash_initialize (SIZE_MAX, nullptr, int_hasher, int_equal,
                              nullptr),
             nullptr);
}

TEST (hash, invalid_tuning_is_refused)
{
  Hash_tuning bad;
  hash_reset_tuning (&bad);
  bad.growth_threshold = 0.95f; // too close to 1
  EXPECT_EQ (hash_initialize (10, &bad, int_hasher, int_equal, nullptr),
             nullptr);
  hash_reset_tuning (&bad);
  bad.growth_factor = 1.05f;
  EXPECT_EQ (hash_initialize (10, &bad, int_hasher, int_equal, nullptr),
             nullptr);
}

TEST (hash, chain_order_and_iteration)
{
  Hash_table *t = hash_initialize (5, nullptr, int_hasher, int_equal, nullptr);
  ASSERT_EQ (hash_get_n_buckets (t), 11u);
  // 3, 14 and 25 share bucket 3; 1 and 5 have buckets of their own.
  int v[] = { 5, 3, 14, 25, 1 };
  for (int &x : v)
    ASSERT_EQ (hash_insert (t, &x), &x);
  // Head first, then the newest overflow record.
  EXPECT_EQ (entries_of (t), (std::vector<int>{ 1, 3, 25, 14, 5 }));
  EXPECT_EQ (hash_get_max_bucket_length (t), 3u);

  std::vector<int> walked;
  for (void *e = hash_get_first (t); e; e = hash_get_next (t, e))
    walked.push_back (*static_cast<int *> (e));
  EXPECT_EQ (walked, entries_of (t));

  // A stop on the first entry counts nothing.
  EXPECT_EQ (hash_do_for_each (
               t, [] (void *, void *) { return false; }, nullptr),
             0u);
  int seen = 0;
  EXPECT_EQ (hash_do_for_each (
               t,
               [] (void *, void *data) {
                 return ++*static_cast<int *> (data) < 3;
               },
               &seen),
             2u);
  EXPECT_EQ (hash_do_for_each (
               t, [] (void *, void *) { return true; }, nullptr),
             5u);

  // An equal entry at another address finds the stored one.
  int probe = 14;
  void const *matched = nullptr;
  EXPECT_EQ (hash_insert_if_absent (t, &probe, &matched), 0);
  EXPECT_EQ (matched, &v[2]);
  EXPECT_EQ (hash_get_n_entries (t), 5u);

  // Deleting the head promotes the first overflow record.
  int three = 3;
  EXPECT_EQ (hash_delete (t, &three), &v[1]);
  EXPECT_EQ (hash_delete (t, &three), nullptr);
  EXPECT_EQ (entries_of (t), (std::vector<int>{ 1, 25, 14, 5 }));
  EXPECT_TRUE (hash_table_ok (t));

  hash_clear (t);
  EXPECT_EQ (hash_get_n_entries (t), 0u);
  EXPECT_EQ (hash_get_first (t), nullptr);
  EXPECT_TRUE (hash_table_ok (t));
  // The records freed by the clear are reused.
  for (int &x : v)
    ASSERT_EQ (hash_insert (t, &x), &x);
  EXPECT_EQ (entries_of (t), (std::vector<int>{ 1, 3, 25, 14, 5 }));
  hash_free (t);
}

// The walk order of a table of linked records: a new entry goes to an
// empty bucket's head, else right after the head; a rehash moves, bucket
// after bucket, the records after the head in chain order, then the head.
// The muscle table's definitions come out in this order, so the table
// must follow it through any number of growths and deletions.
struct linked_model
{
  std::vector<std::vector<int>> buckets;

  explicit linked_model (size_t n) : buckets (n) {}

  static void
  place (std::vector<int> &chain, int v)
  {
    chain.insert (chain.empty () ? chain.end () : chain.begin () + 1, v);
  }

  std::vector<int> &
  chain_of (int v)
  {
    return buckets[(size_t) (v >> 2) % buckets.size ()];
  }

  size_t
  used () const
  {
    size_t n = 0;
    for (auto const &c : buckets)
      n += !c.empty ();
    return n;
  }

  void
  rehash (size_t n)
  {
    std::vector<std::vector<int>> old;
    old.swap (buckets);
    buckets.resize (n);
    for (auto const &c : old)
      if (!c.empty ())
        {
          for (size_t i = 1; i < c.size (); i++)
            place (buckets[(size_t) (c[i] >> 2) % n], c[i]);
          place (buckets[(size_t) (c[0] >> 2) % n], c[0]);
        }
  }

  std::vector<int>
  walk () const
  {
    std::vector<int> res;
    for (auto const &c : buckets)
      res.insert (res.end (), c.begin (), c.end ());
    return res;
  }
};

// Four consecutive values share a bucket at every bucket count, so
// that the order within chains survives rehashes to be checked.
size_t
group_hasher (void const *entry, size_t n)
{
  return (size_t) (*static_cast<int const *> (entry) >> 2) % n;
}

// Twelve bits of a multiplicative hash: chains hold both equal and
// different tags.
uint32_t
int_tagger (void const *entry)
{
  return (uint32_t) *static_cast<int const *> (entry) * 2654435761u >> 20;
}

// Tags change nothing in the order, and a record reused after a deletion
// takes its new entry's tag (a deletion that missed would fail).
TEST (hash, order_follows_linked_records_through_rehashes)
{
  Hash_tuning shrinking;
  hash_reset_tuning (&shrinking);
  shrinking.shrink_threshold = 0.3f;
  shrinking.shrink_factor = 0.5f;
  for (Hash_tagger tagger : { (Hash_tagger) nullptr, int_tagger })
  for (Hash_tuning const *tuning : { (Hash_tuning const *) nullptr,
                                     (Hash_tuning const *) &shrinking })
    {
      SCOPED_TRACE (tagger ? "tagged" : "untagged");
      Hash_table *t = hash_initialize_tagged (5, tuning, group_hasher,
                                              tagger, int_equal, nullptr);
      linked_model model (hash_get_n_buckets (t));
      std::vector<int> vals (6000);
      std::vector<bool> in (vals.size ());
      unsigned seed = 12345;
      size_t largest = 0;
      for (int step = 0; step < 30000; step++)
        {
          largest = std::max (largest, hash_get_n_buckets (t));
          seed = seed * 1103515245 + 12345;
          size_t k = (seed >> 8) % vals.size ();
          vals[k] = (int) k;
          // Mostly insertions, then mostly deletions.
          bool insert = step < 15000 ? (seed >> 4) % 4 != 0
                                     : (seed >> 4) % 8 == 0;
          if (insert && !in[k])
            {
              size_t before = hash_get_n_buckets (t);
              ASSERT_EQ (hash_insert (t, &vals[k]), &vals[k]);
              if (hash_get_n_buckets (t) != before)
                model.rehash (hash_get_n_buckets (t));
              linked_model::place (model.chain_of (vals[k]), vals[k]);
              in[k] = true;
            }
          else if (!insert && in[k])
            {
              auto &chain = model.chain_of (vals[k]);
              for (size_t i = 0; i < chain.size (); i++)
                if (chain[i] == vals[k])
                  {
                    chain.erase (chain.begin () + i);
                    break;
                  }
              size_t before = hash_get_n_buckets (t);
              ASSERT_EQ (hash_delete (t, &vals[k]), &vals[k]);
              if (hash_get_n_buckets (t) != before)
                model.rehash (hash_get_n_buckets (t));
              in[k] = false;
            }
          if (step % 997 == 0)
            {
              ASSERT_EQ (entries_of (t), model.walk ()) << "step " << step;
              ASSERT_EQ (hash_get_n_buckets_used (t), model.used ());
              ASSERT_TRUE (hash_table_ok (t));
            }
        }
      EXPECT_EQ (entries_of (t), model.walk ());
      // Grown through several sizes; with the shrinking tuning, shrunk
      // again once most entries are gone.
      EXPECT_GT (largest, 1000u);
      if (tuning)
        {
          EXPECT_LT (hash_get_n_buckets (t), largest);
        }
      hash_free (t);
    }
}

int compared;

bool
counting_int_equal (void const *a, void const *b)
{
  ++compared;
  return int_equal (a, b);
}

// A search compares only the entries of its chain whose tag is the
// probe's, before and after the table grows.  Each group of four values
// shares a chain, stored as 4g, 4g + 3, 4g + 2, 4g + 1; the probes are
// equal values at other addresses, and absent values that fall in the
// same chains.
TEST (hash, tags_spare_comparisons)
{
  struct
  {
    char const *name;
    Hash_tagger tagger;
    int present; // comparisons for the four values of a group
    int absent;  // the same for four absent values of its chain
  } const cases[] = {
    { "untagged", nullptr, 1 + 4 + 3 + 2, 4 * 4 },
    { "one tag", [] (void const *) { return 7u; }, 1 + 4 + 3 + 2, 4 * 4 },
    { "parity",
      [] (void const *e) { return (uint32_t) *static_cast<int const *> (e) & 1; },
      1 + 2 + 2 + 1, 4 * 2 },
    { "the value",
      [] (void const *e) { return (uint32_t) *static_cast<int const *> (e); },
      4, 0 },
  };
  int const groups = 20;
  for (auto const &c : cases)
    {
      SCOPED_TRACE (c.name);
      Hash_table *t = hash_initialize_tagged (100, nullptr, group_hasher,
                                              c.tagger, counting_int_equal,
                                              nullptr);
      ASSERT_TRUE (t);
      std::vector<int> vals (4000);
      for (int i = 0; i < 4 * groups; i++)
        {
          vals[i] = i;
          ASSERT_EQ (hash_insert (t, &vals[i]), &vals[i]);
        }
      size_t n = hash_get_n_buckets (t);
      auto count = [&] (int shift, bool found) {
        compared = 0;
        for (int i = 0; i < 4 * groups; i++)
          {
            int probe = i + shift;
            EXPECT_EQ (hash_lookup (t, &probe), found ? &vals[i] : nullptr)
              << probe;
          }
        return compared;
      };
      EXPECT_EQ (count (0, true), groups * c.present);
      EXPECT_EQ (count (4 * (int) n, false), groups * c.absent);

      // Grown many times: the tags moved with their records.
      for (int i = 4 * groups; i < (int) vals.size (); i++)
        {
          vals[i] = i;
          ASSERT_EQ (hash_insert (t, &vals[i]), &vals[i]);
        }
      ASSERT_GT (hash_get_n_buckets (t), 5 * n);
      compared = 0;
      for (int i = 0; i < (int) vals.size (); i++)
        {
          int probe = i;
          ASSERT_EQ (hash_lookup (t, &probe), &vals[i]);
          int again = i;
          void const *matched = nullptr;
          ASSERT_EQ (hash_insert_if_absent (t, &again, &matched), 0);
          ASSERT_EQ (matched, &vals[i]);
        }
      if (c.absent == 0)
        {
          EXPECT_EQ (compared, 2 * (int) vals.size ());
        }
      hash_free (t);
    }
}

int freed;

void
count_free (void *p)
{
  ++freed;
  free (p);
}

TEST (hash, free_releases_entries_only_with_a_freer)
{
  // Heap entries with a freer: each one released once (the sanitizer
  // checks the rest).
  Hash_table *t = hash_initialize (3, nullptr, int_hasher, int_equal,
                                   count_free);
  for (int i = 0; i < 40; i++)
    {
      int *p = static_cast<int *> (malloc (sizeof *p));
      *p = i * 11; // many collisions
      ASSERT_EQ (hash_insert (t, p), p);
    }
  freed = 0;
  hash_free (t);
  EXPECT_EQ (freed, 40);

  // Deleted entries are the caller's again, and the table's unused
  // records are no entries.
  t = hash_initialize_tagged (3, nullptr, int_hasher, int_tagger, int_equal,
                              count_free);
  std::vector<int *> deleted;
  for (int i = 0; i < 40; i++)
    {
      int *p = static_cast<int *> (malloc (sizeof *p));
      *p = i * 11;
      ASSERT_EQ (hash_insert (t, p), p);
      if (i % 3 == 0)
        deleted.push_back (static_cast<int *> (hash_delete (t, p)));
    }
  freed = 0;
  hash_free (t);
  EXPECT_EQ (freed, 40 - (int) deleted.size ());
  for (int *p : deleted)
    {
      ASSERT_NE (p, nullptr);
      free (p);
    }

  // Without a freer, entries on the stack are left alone.
  int v[3] = { 1, 2, 3 };
  t = hash_initialize (3, nullptr, int_hasher, int_equal, nullptr);
  for (int &x : v)
    hash_insert (t, &x);
  hash_free (t);
  EXPECT_EQ (v[2], 3);
}

TEST (hash, default_hasher_and_comparator_use_identity)
{
  Hash_table *t = hash_initialize (10, nullptr, nullptr, nullptr, nullptr);
  int a = 1, b = 1;
  EXPECT_EQ (hash_insert (t, &a), &a);
  EXPECT_EQ (hash_insert (t, &b), &b);
  EXPECT_EQ (hash_get_n_entries (t), 2u);
  EXPECT_EQ (hash_lookup (t, &b), &b);
  hash_free (t);
}

TEST (hash, string_hash)
{
  EXPECT_EQ (hash_string ("", 331), 0u);
  EXPECT_EQ (hash_string ("a", 331), 97u);
  EXPECT_EQ (hash_string ("ab", 331), (97u * 31 + 98) % 331);
  // Bytes are unsigned.
  EXPECT_EQ (hash_string ("\xff", 331), 255u);

  // The hash is reduced after every byte, whatever the length and the
  // bucket count, even where a sum kept unreduced would overflow.
  std::string s;
  for (int i = 0; i < 300; i++)
    s += (char) (i * 37 % 255 + 1);
  for (size_t n : { (size_t) 11, (size_t) 331, (size_t) 1000003,
                    (size_t) 4294967311ULL, (size_t) 0x1FFFFFFFFFFFFFFFULL,
                    (size_t) 0x7FFFFFFFFFFFFFFFULL })
    for (size_t len : { 0, 1, 7, 13, 29, 300 })
      {
        size_t h = 0;
        for (size_t i = 0; i < len; i++)
          h = (h * 31 + (unsigned char) s[i]) % n;
        EXPECT_EQ (hash_string (s.substr (0, len).c_str (), n), h)
          << "n " << n << ", length " << len;
      }
}

TEST (hash, rotations)
{
  EXPECT_EQ (rotr_sz (1, 3), (size_t) 1 << (sizeof (size_t) * 8 - 3));
  EXPECT_EQ (rotl_sz (rotr_sz (0x1234, 5), 5), 0x1234u);
  EXPECT_EQ (rotl8 (0x81, 1), 0x03);
  EXPECT_EQ (rotr16 (0x0001, 1), 0x8000);
  EXPECT_EQ (rotl32 (0x80000000u, 1), 1u);
  EXPECT_EQ (rotr64 (1, 0), 1u);
}

TEST (hash, statistics)
{
  Hash_table *t = hash_initialize (5, nullptr, int_hasher, int_equal, nullptr);
  int v[] = { 0, 11 };
  for (int &x : v)
    hash_insert (t, &x);
  EXPECT_EQ (capture ([&] (FILE *out) { hash_print_statistics (t, out); }),
             "# entries:         2\n"
             "# buckets:         11\n"
             "# buckets used:    1 (9.09%)\n"
             "max bucket length: 2\n");
  hash_free (t);
}

} // namespace
