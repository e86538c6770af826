// Helpers shared by the unit tests of the bitset library: capturing what a
// function prints, the members of a set or a model, listings with their
// resume positions, and the table of the three- and four-set operations.
// Everything is in the anonymous namespace, which merges with each test
// file's own, and inline, so that a file may leave any of it unused.
#pragma once

#include "bitset.hh"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "test-capture.hh"

namespace
{
// The set bits through the iteration macro.
inline std::vector<bitset_bindex>
members (bitset bset)
{
  std::vector<bitset_bindex> res;
  bitset_iterator iter;
  bitset_bindex i;
  BITSET_FOR_EACH (iter, bset, i, 0)
    res.push_back (i);
  return res;
}

// A set as the tests expect it, bit by bit.
typedef std::vector<bool> model;

inline std::vector<bitset_bindex>
members (const model &m)
{
  std::vector<bitset_bindex> res;
  for (bitset_bindex i = 0; i < m.size (); i++)
    if (m[i])
      res.push_back (i);
  return res;
}

// One call of a listing: the indices it wrote and where it left *next.
struct listing
{
  std::vector<bitset_bindex> bits;
  bitset_bindex next;
};

inline listing
list_from (bitset s, bitset_bindex num, bitset_bindex next, bool reverse)
{
  std::vector<bitset_bindex> buf (num);
  bitset_bindex n = reverse ? bitset_list_reverse (s, buf.data (), num, &next)
                            : bitset_list (s, buf.data (), num, &next);
  buf.resize (n);
  return { buf, next };
}

inline bool
operator== (const listing &a, const listing &b)
{
  return a.bits == b.bits && a.next == b.next;
}

inline std::ostream &
operator<< (std::ostream &os, const listing &l)
{
  os << "{";
  for (bitset_bindex b : l.bits)
    os << " " << b;
  return os << " } next " << l.next;
}

// A listing of S from NEXT, at most NUM indices, and what it should give.
struct listing_case
{
  bitset s;
  bitset_bindex num, next;
  bool reverse;
  std::vector<bitset_bindex> bits;
  bitset_bindex after; // *next afterwards
};

inline void
expect_listing (const listing_case &c)
{
  listing l = list_from (c.s, c.num, c.next, c.reverse);
  EXPECT_EQ (l.bits, c.bits) << bitset_size (c.s) << " bits from " << c.next;
  EXPECT_EQ (l.next, c.after) << bitset_size (c.s) << " bits from " << c.next;
}

// A three- or four-set operation, plain and _cmp, with the bit it computes
// from the sources' bits.
struct op_row
{
  const char *name;
  int arity;
  void (*op3) (bitset, bitset, bitset);
  bool (*cmp3) (bitset, bitset, bitset);
  void (*op4) (bitset, bitset, bitset, bitset);
  bool (*cmp4) (bitset, bitset, bitset, bitset);
  bool (*word) (bool, bool, bool);
};

// The operations of the interface.
const op_row op_rows[] = {
  { "and", 3, bitset_and, bitset_and_cmp, nullptr, nullptr,
    [] (bool a, bool b, bool) { return a && b; } },
  { "andn", 3, bitset_andn, bitset_andn_cmp, nullptr, nullptr,
    [] (bool a, bool b, bool) { return a && !b; } },
  { "or", 3, bitset_or, bitset_or_cmp, nullptr, nullptr,
    [] (bool a, bool b, bool) { return a || b; } },
  { "xor", 3, bitset_xor, bitset_xor_cmp, nullptr, nullptr,
    [] (bool a, bool b, bool) { return a != b; } },
  { "and_or", 4, nullptr, nullptr, bitset_and_or, bitset_and_or_cmp,
    [] (bool a, bool b, bool c) { return (a && b) || c; } },
  { "andn_or", 4, nullptr, nullptr, bitset_andn_or, bitset_andn_or_cmp,
    [] (bool a, bool b, bool c) { return (a && !b) || c; } },
  { "or_and", 4, nullptr, nullptr, bitset_or_and, bitset_or_and_cmp,
    [] (bool a, bool b, bool c) { return (a || b) && c; } },
};

// Run OP, its _cmp form when CMP, on DST and the first arity - 1 of SRC;
// what the _cmp form returned, false for the plain form.
inline bool
op_run (const op_row &op, bool cmp, bitset dst, const bitset src[3])
{
  if (op.arity == 3 && cmp)
    return op.cmp3 (dst, src[0], src[1]);
  if (op.arity == 3)
    op.op3 (dst, src[0], src[1]);
  else if (cmp)
    return op.cmp4 (dst, src[0], src[1], src[2]);
  else
    op.op4 (dst, src[0], src[1], src[2]);
  return false;
}
} // namespace
