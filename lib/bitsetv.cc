// Bitset vectors: the handle table and every member set in one block, the
// transitive closure of the relation the rows describe, and the printouts
// used by the set traces.
#include "bitsetv.hh"

#include <stdlib.h>

#include "xalloc.hh"

// One block: the n_vecs + 1 handles, rounded up to whole member blocks so
// that every member stays aligned like a block of its own, then the
// members back to back.
bitsetv
bitsetv_alloc (bitset_bindex n_vecs, bitset_bindex n_bits,
               enum bitset_type type)
{
  size_t bytes = bitset_bytes (type, n_bits);
  if (n_vecs >= SIZE_MAX / (bytes + sizeof (bitset)))
    xalloc_die ();

  size_t vector_bytes = (n_vecs + 1) * sizeof (bitset) + bytes - 1;
  vector_bytes -= vector_bytes % bytes;
  size_t total;
  if (__builtin_add_overflow (vector_bytes, n_vecs * bytes, &total))
    xalloc_die ();

  char *block = static_cast<char *> (xcalloc (1, total));
  bitsetv bsetv = reinterpret_cast<bitsetv> (block);
  for (bitset_bindex i = 0; i < n_vecs; i++)
    bsetv[i] = bitset_init (reinterpret_cast<bitset> (block + vector_bytes
                                                      + i * bytes),
                            n_bits, type);
  bsetv[n_vecs] = nullptr;
  return bsetv;
}

bitsetv
bitsetv_create (bitset_bindex n_vecs, bitset_bindex n_bits, bitset_attrs attr)
{
  return bitsetv_alloc (n_vecs, n_bits, bitset_type_choose (n_bits, attr));
}

void
bitsetv_free (bitsetv bsetv)
{
  for (bitset_bindex i = 0; bsetv[i]; i++)
    if (bsetv[i]->b.vtable->free)
      bsetv[i]->b.vtable->free (bsetv[i]);
  free (bsetv);
}

void
bitsetv_zero (bitsetv bsetv)
{
  for (bitset_bindex i = 0; bsetv[i]; i++)
    bitset_zero (bsetv[i]);
}

void
bitsetv_ones (bitsetv bsetv)
{
  for (bitset_bindex i = 0; bsetv[i]; i++)
    bitset_ones (bsetv[i]);
}

// Warshall's algorithm (S. Warshall, "A theorem on Boolean matrices",
// JACM 9(1), 1962): with every row i in turn as the pivot, each row j that
// reaches i takes in everything i reaches.  Rows change in place, so later
// pivots and later rows see the unions already made.  Only bit indexes
// below the number of rows act as pivots.
void
bitsetv_transitive_closure (bitsetv bsetv)
{
  for (bitset_bindex i = 0; bsetv[i]; i++)
    for (bitset_bindex j = 0; bsetv[j]; j++)
      if (bitset_test (bsetv[j], i))
        bitset_or (bsetv[j], bsetv[j], bsetv[i]);
}

void
bitsetv_reflexive_transitive_closure (bitsetv bsetv)
{
  bitsetv_transitive_closure (bsetv);
  for (bitset_bindex i = 0; bsetv[i]; i++)
    bitset_set (bsetv[i], i);
}

// Column numbers are written downwards: a tens row whose digit is not
// reduced modulo 10 (column 100 shows ':'), then a units row.  A vector
// without members prints an empty frame.
void
bitsetv_matrix_dump (FILE *out, const char *title, bitsetv bset)
{
  bitset_bindex hsize = bset[0] ? bitset_size (bset[0]) : 0;

  fprintf (out, "%s BEGIN\n", title);

  fputs ("   ", out);
  for (bitset_bindex i = 0; i < hsize; i++)
    putc (i / 10 ? (int) ('0' + i / 10) : ' ', out);
  putc ('\n', out);

  fputs ("   ", out);
  for (bitset_bindex i = 0; i < hsize; i++)
    fprintf (out, "%d", (int) (i % 10));
  putc ('\n', out);

  fputs ("  .", out);
  for (bitset_bindex j = 0; j < hsize; j++)
    putc ('-', out);
  fputs (".\n", out);

  for (bitset_bindex i = 0; bset[i]; i++)
    {
      fprintf (out, "%2lu|", (unsigned long) i);
      for (bitset_bindex j = 0; j < hsize; j++)
        fputs (bitset_test (bset[i], j) ? "1" : " ", out);
      fputs ("|\n", out);
    }

  fputs ("  `", out);
  for (bitset_bindex j = 0; j < hsize; j++)
    putc ('-', out);
  fputs ("'\n", out);

  fprintf (out, "%s END\n\n", title);
}

void
debug_bitsetv (bitsetv bsetv)
{
  for (bitset_bindex i = 0; bsetv[i]; i++)
    {
      fprintf (stderr, "%lu: ", (unsigned long) i);
      debug_bitset (bsetv[i]);
    }
  fputc ('\n', stderr);
}

void
bitsetv_dump (FILE *file, const char *title, const char *subtitle,
              bitsetv bsetv)
{
  fprintf (file, "%s\n", title);
  for (bitset_bindex i = 0; bsetv[i]; i++)
    {
      fprintf (file, "%s %lu\n", subtitle, (unsigned long) i);
      bitset_dump (file, bsetv[i]);
    }
  fputc ('\n', file);
}
