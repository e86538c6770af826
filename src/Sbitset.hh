// Small byte bitsets: sets of kernel items of one state for the IELR(1)
// annotations.  A set carries no size; every operation is told the number
// of bits.  Bit i lives in byte i / 8 under the mask 0x80 >> (i % 8).
#pragma once

#include <cstdint>
#include <cstdio>

#include "obstack.hh"

typedef unsigned char *Sbitset;
typedef uint64_t Sbitset__Index;

#define Sbitset__nbytes(NBITS) (((NBITS) + 7) / 8)
#define Sbitset__byteAddress(SELF, INDEX) (((SELF) + (INDEX) / 8))
#define Sbitset__bit_mask(INDEX) (0x80 >> ((INDEX) % 8))
#define Sbitset__last_byte_mask(NBITS) (0xff << (7 - ((NBITS) - 1) % 8))

Sbitset Sbitset__new (Sbitset__Index nbits);
Sbitset Sbitset__new_on_obstack (Sbitset__Index nbits, struct obstack *obstackp);
void Sbitset__delete (Sbitset self);

#define Sbitset__test(SELF, INDEX) \
  ((*Sbitset__byteAddress ((SELF), (INDEX)) & Sbitset__bit_mask (INDEX)) != 0)

bool Sbitset__isEmpty (Sbitset self, Sbitset__Index nbits);

void Sbitset__fprint (Sbitset self, Sbitset__Index nbits, FILE *file);

#define Sbitset__set(SELF, INDEX)                                       \
  do {                                                                  \
    *Sbitset__byteAddress ((SELF), (INDEX)) =                           \
      *Sbitset__byteAddress ((SELF), (INDEX)) | Sbitset__bit_mask (INDEX); \
  } while (0)

// DEST = SELF1 | SELF2 over NBITS; DEST may be one of the sources.
#define Sbitset__or(DEST, SELF1, SELF2, NBITS)                          \
  do {                                                                  \
    Sbitset ptr_dest_ = (DEST);                                         \
    Sbitset ptr_self1_ = (SELF1);                                       \
    Sbitset ptr_self2_ = (SELF2);                                       \
    Sbitset end_self1_ = ptr_self1_ + Sbitset__nbytes (NBITS);          \
    for (; ptr_self1_ < end_self1_; ++ptr_dest_, ++ptr_self1_, ++ptr_self2_) \
      *ptr_dest_ = *ptr_self1_ | *ptr_self2_;                           \
  } while (0)

// Run the statement that follows with INDEX (an Sbitset__Index lvalue)
// holding each set bit below NBITS in ascending order.  BYTE is a scratch
// Sbitset lvalue.  The walk is two loops: a break in the statement ends
// only the current byte's bits; leave the walk with a goto or a return.
#define SBITSET__FOR_EACH(SELF, NBITS, ITER, INDEX)                     \
  for ((ITER) = (SELF); (ITER) < (SELF) + Sbitset__nbytes (NBITS); ++(ITER)) \
    if (*(ITER) != 0)                                                   \
      for ((INDEX) = ((ITER) - (SELF)) * 8;                             \
           (INDEX) < (NBITS) && (SELF) + (INDEX) / 8 < (ITER) + 1;      \
           ++(INDEX))                                                   \
        if (((*(ITER)) & Sbitset__bit_mask (INDEX)) != 0)
