// Benchmarks of the bitset operations in the LR stages' inner loops: union
// and intersection, the walk over set bits and the closure of a vector,
// all on 10,000 rows of 10,000 bits.  Run by hand in an optimised build.
#include "bitsetv.hh"

#include <benchmark/benchmark.h>

#include <stdint.h>

#include <random>

namespace
{
const bitset_bindex N = 10000;

// N rows of N bits, each bit set with probability 1/PER, a power of 2: a
// bit is set where log2 (PER) random words all have it.
bitsetv
random_matrix (unsigned per, unsigned seed)
{
  std::mt19937_64 rng (seed);
  bitsetv v = bitsetv_create (N, N, BITSET_ATTR_FIXED);
  for (bitset_bindex i = 0; i < N; i++)
    for (bitset_bindex j = 0; j < N; j += 64)
      {
        uint64_t word = ~(uint64_t) 0;
        for (unsigned p = per; p > 1; p /= 2)
          word &= rng ();
        for (; word; word &= word - 1)
          {
            bitset_bindex b = j + __builtin_ctzll (word);
            if (b < N)
              bitset_set (v[i], b);
          }
      }
  return v;
}

// Row i := row i op row (i + 1) % N, for every row.
template <void (*op) (bitset, bitset, bitset)>
void
bm_rows (benchmark::State &state)
{
  bitsetv a = random_matrix (8, 1);
  bitsetv b = random_matrix (8, 2);
  for (auto _ : state)
    {
      for (bitset_bindex i = 0; i < N; i++)
        op (a[i], a[i], b[(i + 1) % N]);
      benchmark::ClobberMemory ();
    }
  state.SetItemsProcessed (state.iterations () * N);
  bitsetv_free (a);
  bitsetv_free (b);
}

void
bm_or_cmp_rows (benchmark::State &state)
{
  bitsetv a = random_matrix (8, 1);
  bitsetv b = random_matrix (8, 2);
  bitset_bindex changed = 0;
  for (auto _ : state)
    for (bitset_bindex i = 0; i < N; i++)
      changed += bitset_or_cmp (a[i], a[i], b[(i + 1) % N]);
  benchmark::DoNotOptimize (changed);
  state.SetItemsProcessed (state.iterations () * N);
  bitsetv_free (a);
  bitsetv_free (b);
}

// Every set bit of every row, at density 1/range(0).
void
bm_iterate (benchmark::State &state)
{
  bitsetv a = random_matrix (state.range (0), 3);
  bitset_bindex bits = 0, sum = 0;
  for (auto _ : state)
    for (bitset_bindex i = 0; i < N; i++)
      {
        bitset_iterator iter;
        bitset_bindex b;
        BITSET_FOR_EACH (iter, a[i], b, 0)
          {
            sum += b;
            bits++;
          }
      }
  benchmark::DoNotOptimize (sum);
  state.SetItemsProcessed (bits);
  bitsetv_free (a);
}

void
bm_count (benchmark::State &state)
{
  bitsetv a = random_matrix (8, 4);
  bitset_bindex total = 0;
  for (auto _ : state)
    for (bitset_bindex i = 0; i < N; i++)
      total += bitset_count (a[i]);
  benchmark::DoNotOptimize (total);
  state.SetItemsProcessed (state.iterations () * N);
  bitsetv_free (a);
}

// A relation shaped like a grammar's: each row reaches two of the 50 rows
// just below it, and the closure stays narrow (dense:0); or two random rows
// anywhere, and nearly every row ends full (dense:1).
void
bm_closure (benchmark::State &state)
{
  bool dense = state.range (0);
  for (auto _ : state)
    {
      state.PauseTiming ();
      std::mt19937_64 rng (5);
      bitsetv v = bitsetv_create (N, N, BITSET_ATTR_FIXED);
      for (bitset_bindex i = 1; i < N; i++)
        for (int k = 0; k < 2; k++)
          {
            bitset_bindex below = i < 50 ? i : 50;
            bitset_set (v[i], dense ? rng () % N : i - 1 - rng () % below);
          }
      state.ResumeTiming ();
      bitsetv_reflexive_transitive_closure (v);
      state.PauseTiming ();
      bitsetv_free (v);
      state.ResumeTiming ();
    }
}
} // namespace

BENCHMARK (bm_rows<bitset_or>)
  ->Name ("or_ 10000 rows")
  ->Unit (benchmark::kMicrosecond);
BENCHMARK (bm_rows<bitset_and>)
  ->Name ("and_ 10000 rows")
  ->Unit (benchmark::kMicrosecond);
BENCHMARK (bm_or_cmp_rows)
  ->Name ("or_cmp 10000 rows")
  ->Unit (benchmark::kMicrosecond);
BENCHMARK (bm_count)
  ->Name ("count 10000 rows")
  ->Unit (benchmark::kMicrosecond);
BENCHMARK (bm_iterate)
  ->Name ("iterate 10000 rows")
  ->ArgName ("one_bit_in")
  ->Arg (2)
  ->Arg (64)
  ->Unit (benchmark::kMillisecond);
BENCHMARK (bm_closure)
  ->Name ("closure 10000 x 10000")
  ->ArgName ("dense")
  ->Arg (0)
  ->Arg (1)
  ->Iterations (1)
  ->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN ();
