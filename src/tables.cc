// Parse-table packing: default reductions and gotos, and the comb-packed
// base/table/check arrays of every state's token actions and every
// nonterminal's gotos, with the conflict lists of a nondeterministic parser.
#include "tables.hh"

#include <algorithm>
#include <numeric>

#include "bitset.hh"
#include "complain.hh"
#include "conflicts.hh"
#include "getargs.hh"
#include "lalr.hh"
#include "muscle-tab.hh"
#include "symtab.hh"
#include "system.hh"

int nvectors;
rule_number *yydefact;
state_number *yydefgoto;
base_number *base;
base_number base_ninf;
base_number *table;
base_number *check;
base_number table_ninf;
unsigned *conflict_table;
unsigned *conflict_list;
int conflict_list_cnt;
int high;

// The row of the state being processed: its action per token, and per
// token first 1 when two actions met on it, then its conflict-list index.
// Both are zero but for the NTOUCHED tokens of TOUCHED, which lists each
// token given an action once: most rows have a few entries among
// thousands of tokens, and every pass over a row walks that list, put in
// ascending order where the order shows, instead of every token.
static action_number *actrow;
static unsigned *conflrow;
static symbol_number *touched;
static int ntouched;
// Bit t of word t / 64 tells that T is among the touched tokens: a state
// with many actions lists them in order from these few words instead of
// walking its whole row.
static uint64_t *touched_bits;
// The words of a set of tokens.
static int token_words;
static int conflict_list_free;

// Per vector: keys (ascending), values and conflict-list indices of its
// explicit entries, their number and the span of their keys.
static base_number **froms;
static base_number **tos;
static unsigned **conflict_tos;
static size_t *tally;
static base_number *width;
// Per state row that may share its base with an equal one (it has no
// conflict list): its hash, never 0, taken while the row is at hand; 0
// for every other vector.
static uint64_t *row_hash;
// Per vector: the hash of the gaps between its keys (see keyset_find).
static uint64_t *gap_hash;

// The entries of the vectors, each vector's keys, values and conflict-list
// indices side by side, carved from large chunks: hundreds of thousands of
// small blocks cost more to allocate and free than to fill, and the
// packing reads each vector's keys and values together.
static base_number **vector_chunks;
static size_t vector_nchunks;
static size_t vector_chunk_used;
static size_t vector_chunk_size;

static base_number *
vector_entries_new (size_t count)
{
  if (!vector_nchunks || vector_chunk_size - vector_chunk_used < count)
    {
      vector_chunk_size = count < 65536 ? 65536 : count;
      vector_chunks = (base_number **) xnrealloc (
        vector_chunks, vector_nchunks + 1, sizeof *vector_chunks);
      vector_chunks[vector_nchunks++]
        = (base_number *) xnmalloc (vector_chunk_size, sizeof **vector_chunks);
      vector_chunk_used = 0;
    }
  base_number *res = vector_chunks[vector_nchunks - 1] + vector_chunk_used;
  vector_chunk_used += count;
  return res;
}

static void
vector_entries_free (void)
{
  for (size_t i = 0; i < vector_nchunks; ++i)
    free (vector_chunks[i]);
  free (vector_chunks);
  vector_chunks = nullptr;
  vector_nchunks = 0;
  vector_chunk_used = 0;
  vector_chunk_size = 0;
}

// The non-empty vectors in packing order.
static vector_number *order;
static int nentries;

// The lowest slot of table known to hold 0.
static base_number lowzero;
// Slots of the packer's arrays; kept between runs.  Table, check and
// conflict_table are made at the end, for the slots in use only: during
// the search the occupancy tells which slots are taken.
static int table_size = 32768;

// Packing aids, exact shortcuts of the plain search: per slot, a link
// towards the next free slot (a slot is never freed again, so links only
// move forward and can be compressed), and the set of bases already taken,
// indexed from base_offset since bases may be negative.
static int *next_free;
// Bit s of the occupancy tells whether slot s holds an entry.  It is
// kept eight times over, bit x of OCCUPIED[j] standing for slot x + j, so
// that the occupancy of the slots from any slot s, at any width, is one
// unaligned load at byte s / 8 of OCCUPIED[s % 8], with no shift.
static unsigned char *occupied[8];
// Zero bytes of OCCUPIED past the end of the table, for the farthest slot
// a search looks at: the end, plus a block, plus the largest key.
static size_t occupied_padding;
static char *base_used;
static int base_offset;

static vector_number
symbol_number_to_vector_number (symbol_number sym)
{
  return state_number_as_int (nstates) + sym - ntokens;
}

// The final mix of a multiplicative hash: every bit of H reaches the low
// bits that index a table.  Rows of consecutive targets, or of keys that
// differ in high bits only, would otherwise crowd a few buckets.
static uint64_t
hash_mix (uint64_t h)
{
  h ^= h >> 31;
  h *= UINT64_C (0xbf58476d1ce4e5b9);
  h ^= h >> 29;
  return h;
}

static uint64_t
vector_hash (vector_number v)
{
  uint64_t h = tally[v];
  for (size_t k = 0; k < tally[v]; ++k)
    h = (h + ((uint64_t) (uint32_t) froms[v][k] << 32
              | (uint32_t) tos[v][k])) * UINT64_C (0x9e3779b97f4a7c15);
  return hash_mix (h);
}

static uint64_t
gaps_hash (vector_number v)
{
  uint64_t h = tally[v];
  for (size_t k = 1; k < tally[v]; ++k)
    h = (h + (uint32_t) (froms[v][k] - froms[v][0]))
      * UINT64_C (0x9e3779b97f4a7c15);
  return hash_mix (h);
}

// The number of rule I of REDS, from its place in rules rather than its
// record: the walks over the states would wait on every rule's record.
static inline rule_number
reduction_rule (const reductions *reds, int i)
{
  return rule_number (reds->rules[i] - rules);
}

/*---------------------------------------------------------------.
| The state rows: the action of every token, the default         |
| reduction, and the conflict lists of a nondeterministic parser. |
`---------------------------------------------------------------*/

static inline void
token_bit_set (uint64_t *words, symbol_number t)
{
  words[t / 64] |= uint64_t (1) << (t % 64);
}

// Give ACTROW[T] the action V, noting T among the touched tokens.
static inline void
actrow_set (symbol_number t, action_number v)
{
  if (!actrow[t])
    {
      touched[ntouched++] = t;
      token_bit_set (touched_bits, t);
    }
  actrow[t] = v;
}

// Put the touched tokens in ascending order: a sort when they are few, a
// walk over their bits when they are many (keeping every token that still
// has an action or a conflict mark).  Their bits are cleared either way.
static void
touched_sort (void)
{
  if (ntouched <= ntokens / 16)
    {
      std::sort (touched, touched + ntouched);
      for (int k = 0; k < ntouched; ++k)
        touched_bits[touched[k] / 64] = 0;
    }
  else
    {
      ntouched = 0;
      for (int w = 0; w < token_words; ++w)
        {
          for (uint64_t bits = touched_bits[w]; bits; bits &= bits - 1)
            {
              symbol_number t = w * 64 + __builtin_ctzll (bits);
              if (actrow[t] || conflrow[t])
                touched[ntouched++] = t;
            }
          touched_bits[w] = 0;
        }
    }
}

// Give each token of state S whose actions met its run of further rules
// in conflict_list: the rules that may also reduce on it.  The touched
// tokens are in ascending order.
static void
conflict_row (state *s)
{
  if (!nondeterministic_parser)
    return;
  reductions *reds = s->reductions;
  for (int i = 0; i < ntouched; ++i)
    {
      symbol_number t = touched[i];
      if (conflrow[t])
        {
          conflrow[t] = conflict_list_cnt;
          for (int j = 0; j < reds->num; ++j)
            if (bitset_test (reds->lookahead_tokens[j], t)
                && actrow[t]
                     != rule_number_as_item_number (reduction_rule (reds, j)))
              {
                aver (0 < conflict_list_free);
                conflict_list[conflict_list_cnt++] = reduction_rule (reds, j) + 1;
                conflict_list_free--;
              }
          aver (0 < conflict_list_free);
          conflict_list[conflict_list_cnt++] = 0;
          conflict_list_free--;
        }
    }
}

// The token sets of the state being processed, TOKEN_WORDS words each
// (bit t of word t / 64 for token t): the tokens of some lookahead set, of
// two or more, of a shift, made errors, and the lookahead tokens of the
// reductions gone through so far.  A row is decided on these words first,
// so that the tokens its default reduction covers, most of a large
// lookahead set, are never written one by one.
static uint64_t *la_any;
static uint64_t *la_multi;
static uint64_t *shift_bits;
static uint64_t *err_bits;
static uint64_t *la_seen;
// The words of a lookahead set of another kind than an array.
static uint64_t *la_copy;

// The words of the lookahead set LA: an array set's own, whose bits past
// the last token are clear, or a copy.
static const uint64_t *
la_words (bitset la)
{
  if (const uint64_t *own = bitset_words_at (la, token_words))
    return own;
  bitset_words_get (la, la_copy, token_words);
  return la_copy;
}

// Fill actrow for S and return its default reduction's rule + 1, or 0 for
// none.  Among reductions on one token the lowest-numbered rule stays; a
// shift overrides every reduction on its token, and an error every
// action.  The tokens where the default reduction is the action get no
// entry, but those where actions met in a nondeterministic parser.  On
// return the touched tokens are in ascending order.
static rule_number
action_row (state *s, bool default_reduction_most)
{
  reductions *reds = s->reductions;
  transitions *trans = s->transitions;
  errs *errp = s->errs;
  bitset *la = reds ? reds->lookahead_tokens : nullptr;
  int nreds = la ? reds->num : 0;
  bool nodefault = false;

  for (int i = 0; i < ntouched; ++i)
    {
      actrow[touched[i]] = 0;
      conflrow[touched[i]] = 0;
    }
  ntouched = 0;

  size_t words_size = token_words * sizeof *la_any;
  memset (la_any, 0, words_size);
  memset (la_multi, 0, words_size);
  memset (shift_bits, 0, words_size);
  memset (err_bits, 0, words_size);

  // The shifts on tokens lead the transitions.
  int nshifts = 0;
  if (trans)
    for (; nshifts < trans->num
           && (!trans->states[nshifts]
               || trans->states[nshifts]->accessing_symbol < ntokens);
         ++nshifts)
      if (state *dst = trans->states[nshifts])
        {
          token_bit_set (shift_bits, dst->accessing_symbol);
          if (dst->accessing_symbol == errtoken->number)
            nodefault = true;
        }

  if (errp)
    for (int i = 0; i < errp->num; ++i)
      if (errp->symbols[i])
        token_bit_set (err_bits, errp->symbols[i]->number);

  if (!default_reduction_most && !s->consistent)
    nodefault = true;

  // The reduction that is the action on the most tokens, the first
  // among equals, when it can be the default.  Most words of a lookahead
  // set are empty.
  bool count_most = !nodefault && !s->consistent;
  int most = -1;
  uint64_t max = 0;
  for (int i = 0; i < nreds; ++i)
    {
      const uint64_t *w = la_words (la[i]);
      uint64_t count = 0;
      for (int k = 0; k < token_words; ++k)
        {
          if (count_most)
            if (uint64_t own = w[k] & ~la_any[k] & ~shift_bits[k]
                               & ~err_bits[k])
              count += __builtin_popcountll (own);
          la_multi[k] |= la_any[k] & w[k];
          la_any[k] |= w[k];
        }
      if (count > max)
        {
          max = count;
          most = i;
        }
    }

  // The tokens where actions meet.
  bool conflicted = false;
  for (int k = 0; k < token_words; ++k)
    {
      la_multi[k] |= la_any[k] & shift_bits[k];
      if (la_multi[k])
        conflicted = true;
    }

  // The default reduction: a consistent state's reduction, whose tokens
  // stay in the row, or else the one on the most tokens, whose tokens
  // stay out of it.
  int dflt = -1;
  if (reds && reds->num && !nodefault)
    dflt = s->consistent ? 0 : most;

  memset (la_seen, 0, words_size);
  for (int i = 0; i < nreds; ++i)
    {
      const uint64_t *w = la_words (la[i]);
      action_number v = rule_number_as_item_number (reduction_rule (reds, i));
      for (int k = 0; k < token_words; ++k)
        {
          uint64_t own = w[k] & ~la_seen[k] & ~shift_bits[k] & ~err_bits[k];
          la_seen[k] |= w[k];
          if (i == dflt && !s->consistent)
            own &= nondeterministic_parser ? la_multi[k] : 0;
          for (; own; own &= own - 1)
            actrow_set (k * 64 + __builtin_ctzll (own), v);
        }
    }

  for (int i = 0; i < nshifts; ++i)
    if (state *dst = trans->states[i])
      actrow_set (dst->accessing_symbol, state_number_as_int (dst->number));

  if (errp)
    for (int i = 0; i < errp->num; ++i)
      if (errp->symbols[i])
        actrow_set (errp->symbols[i]->number, ACTION_NUMBER_MINIMUM);

  // Without a default reduction an error is the default anyway.
  if (dflt < 0 && errp)
    for (int i = 0; i < errp->num; ++i)
      if (errp->symbols[i])
        actrow[errp->symbols[i]->number] = 0;

  // Only the conflict lists of a nondeterministic parser read the marks;
  // every token marked has an entry by now, so the next row clears it.
  if (nondeterministic_parser && conflicted)
    for (int k = 0; k < token_words; ++k)
      for (uint64_t m = la_multi[k]; m; m &= m - 1)
        conflrow[k * 64 + __builtin_ctzll (m)] = 1;

  touched_sort ();
  if (conflicted)
    conflict_row (s);

  return 0 <= dflt ? reduction_rule (reds, dflt) + 1 : 0;
}

// Record the explicit entries of actrow as vector S.
static void
save_row (state_number s)
{
  size_t count = 0;
  for (int k = 0; k < ntouched; ++k)
    if (actrow[touched[k]])
      count++;
  if (!count)
    return;

  base_number *sp1 = froms[s]
    = vector_entries_new ((nondeterministic_parser ? 3 : 2) * count);
  base_number *sp2 = tos[s] = sp1 + count;
  unsigned *sp3 = nullptr;
  if (nondeterministic_parser)
    sp3 = conflict_tos[s] = (unsigned *) (sp2 + count);

  // A row with a conflict list never shares its base.
  bool shared = true;
  for (int k = 0; k < ntouched; ++k)
    {
      symbol_number t = touched[k];
      if (actrow[t])
        {
          *sp1++ = t;
          *sp2++ = actrow[t];
          if (sp3)
            {
              *sp3++ = conflrow[t];
              if (conflrow[t])
                shared = false;
            }
        }
    }
  tally[s] = count;
  width[s] = sp1[-1] - froms[s][0] + 1;
  gap_hash[s] = gaps_hash (s);
  if (shared)
    {
      uint64_t h = vector_hash (s);
      row_hash[s] = h ? h : 1;
    }
}

static void
token_actions (void (*release_below) (state_number))
{
  int nconflict = nondeterministic_parser ? conflicts_total_count () : 0;

  yydefact = (rule_number *) xnmalloc (nstates, sizeof *yydefact);
  actrow = (action_number *) xcalloc (ntokens, sizeof *actrow);
  conflrow = (unsigned *) xcalloc (ntokens, sizeof *conflrow);
  touched = (symbol_number *) xnmalloc (ntokens, sizeof *touched);
  token_words = (ntokens + 63) / 64;
  // Cleared for the touched tokens' words; each row clears its own sets.
  uint64_t *token_sets = (uint64_t *) xcalloc (7 * token_words + 1,
                                               sizeof *token_sets);
  touched_bits = token_sets;
  la_any = touched_bits + token_words;
  la_multi = la_any + token_words;
  shift_bits = la_multi + token_words;
  err_bits = shift_bits + token_words;
  la_seen = err_bits + token_words;
  la_copy = la_seen + token_words;
  ntouched = 0;
  conflict_list = (unsigned *) xnmalloc (1 + 2 * nconflict,
                                         sizeof *conflict_list);
  conflict_list_free = 2 * nconflict;
  conflict_list_cnt = 1;

  char *dr = muscle_percent_define_get ("lr.default-reduction");
  bool default_reduction_most = STREQ (dr, "most");
  free (dr);

  // Per rule, whether some action reduces by it: the rules' records are
  // marked in one pass at the end rather than one by one across the
  // states.
  bool *reduced = (bool *) xcalloc (nrules ? nrules : 1, sizeof *reduced);

  for (state_number i = 0; i < nstates; ++i)
    {
      if (release_below)
        release_below (i);
      state_prefetch_ahead (i);
      yydefact[i] = action_row (states[i], default_reduction_most);
      save_row (i);

      if (!nondeterministic_parser)
        {
          for (int k = 0; k < ntouched; ++k)
            {
              action_number a = actrow[touched[k]];
              if (a < 0 && a != ACTION_NUMBER_MINIMUM)
                reduced[item_number_as_rule_number (a)] = true;
            }
          if (yydefact[i])
            reduced[yydefact[i] - 1] = true;
        }
    }

  if (!nondeterministic_parser)
    for (rule_number r = 0; r < nrules; ++r)
      rules[r].useful = reduced[r];
  free (reduced);

  free (actrow);
  free (conflrow);
  free (touched);
  free (token_sets);
}

/*-------------------------------------------------------------.
| The nonterminal columns: the default goto and the others.     |
`-------------------------------------------------------------*/

// The most frequent target of the gotos on SYM, the lowest state among
// equals; -1 when SYM has no goto.  STATE_COUNT is zero on entry and on
// exit.
static state_number
default_goto (symbol_number sym, size_t state_count[])
{
  goto_number begin = goto_map[sym - ntokens];
  goto_number end = goto_map[sym - ntokens + 1];
  if (begin == end)
    return -1;

  for (goto_number i = begin; i < end; i++)
    state_count[to_state[i]]++;

  state_number res = -1;
  size_t max = 0;
  for (goto_number i = begin; i < end; i++)
    {
      state_number s = to_state[i];
      if (max < state_count[s] || (max == state_count[s] && s < res))
        {
          max = state_count[s];
          res = s;
        }
    }

  for (goto_number i = begin; i < end; i++)
    state_count[to_state[i]] = 0;
  return res;
}

// Record the gotos on SYM that do not lead to DEFAULT_STATE.
static void
save_column (symbol_number sym, state_number default_state)
{
  goto_number begin = goto_map[sym - ntokens];
  goto_number end = goto_map[sym - ntokens + 1];

  size_t count = 0;
  for (goto_number i = begin; i < end; i++)
    if (to_state[i] != default_state)
      count++;
  if (!count)
    return;

  vector_number symno = symbol_number_to_vector_number (sym);
  base_number *sp1 = froms[symno] = vector_entries_new (2 * count);
  base_number *sp2 = tos[symno] = sp1 + count;
  for (goto_number i = begin; i < end; i++)
    if (to_state[i] != default_state)
      {
        *sp1++ = from_state[i];
        *sp2++ = to_state[i];
      }
  tally[symno] = count;
  width[symno] = sp1[-1] - froms[symno][0] + 1;
  gap_hash[symno] = gaps_hash (symno);
}

static void
goto_actions (void)
{
  size_t *state_count = (size_t *) xcalloc (nstates, sizeof *state_count);
  yydefgoto = (state_number *) xnmalloc (nvars, sizeof *yydefgoto);
  for (symbol_number i = ntokens; i < nsyms; ++i)
    {
      state_number default_state = default_goto (i, state_count);
      save_column (i, default_state);
      yydefgoto[i - ntokens] = default_state;
    }
  free (state_count);
}

/*------------------------------------------------------------------.
| Packing.  The vectors are laid over one another in TABLE like     |
| the teeth of combs: each gets the lowest base at which all of its  |
| entries fall on free slots, widest and densest vectors first, so   |
| that the narrow ones fill the gaps the wide ones leave (the row     |
| displacement method of Ziegler, as refined by Tarjan and Yao).      |
| CHECK records which key owns a slot.  Identical state rows share   |
| one base.                                                         |
`------------------------------------------------------------------*/

// Put the N vectors of SRC into DST by descending KEY_OF, at most MAX,
// keeping the order of SRC among equals.  COUNT has room for MAX + 2.
template <typename Key>
static void
vectors_sort_down (const vector_number *src, vector_number *dst, int n,
                   size_t max, Key key_of, int *count)
{
  std::fill (count, count + max + 2, 0);
  for (int i = 0; i < n; i++)
    count[max - key_of (src[i]) + 1]++;
  for (size_t k = 1; k <= max + 1; k++)
    count[k] += count[k - 1];
  for (int i = 0; i < n; i++)
    dst[count[max - key_of (src[i])]++] = src[i];
}

// Widest first, then densest; equals keep ascending vector numbers.  Two
// counting sorts, by density then by width, each keeping the order it is
// given: the vectors are walked in order rather than compared at random.
static void
sort_actions (void)
{
  // A vector's tally is at most its width: the widest bounds both keys.
  nentries = 0;
  size_t max = 0;
  for (vector_number i = 0; i < nvectors; i++)
    if (tally[i])
      {
        order[nentries++] = i;
        if (max < (size_t) width[i])
          max = width[i];
      }
  vector_number *dense = (vector_number *) xnmalloc (nentries ? nentries : 1,
                                                     sizeof *dense);
  int *count = (int *) xnmalloc (max + 2, sizeof *count);
  vectors_sort_down (order, dense, nentries, max,
                     [] (vector_number v) { return tally[v]; }, count);
  vectors_sort_down (dense, order, nentries, max,
                     [] (vector_number v) { return (size_t) width[v]; },
                     count);
  free (count);
  free (dense);
}

static void
table_grow (int desired)
{
  int old_size = table_size;
  while (table_size <= desired)
    table_size *= 2;

  if (trace_flag & trace_resource)
    fprintf (stderr, "growing table and check from: %d to %d\n",
             old_size, table_size);

  next_free = (int *) xnrealloc (next_free, table_size + 1, sizeof *next_free);
  base_used = (char *) xrealloc (base_used, base_offset + table_size);
  for (int j = 0; j < 8; j++)
    {
      occupied[j] = (unsigned char *) xrealloc (occupied[j],
                                                table_size / 8
                                                + occupied_padding);
      memset (occupied[j] + old_size / 8 + occupied_padding, 0,
              (table_size - old_size) / 8);
    }

  for (int i = old_size; i < table_size; ++i)
    {
      next_free[i] = i;
      base_used[base_offset + i] = 0;
    }
  next_free[table_size] = table_size;
}

// A step through T keys that visits each once (coprime with T) and
// jumps far.
static size_t
stride_for (size_t t)
{
  size_t res = t * 5 / 13 + 1;
  while (std::gcd (res, t) != 1)
    res++;
  return res;
}

// Scratch for pack_vector: the keys of the vector in search order.
static base_number *key_order;

// The first free slot at or after SLOT; table_size when every slot from
// SLOT on is in use.
static int
find_free (int slot)
{
  int res = slot;
  while (next_free[res] != res)
    res = next_free[res];
  while (next_free[slot] != res)
    {
      int next = next_free[slot];
      next_free[slot] = res;
      slot = next;
    }
  return res;
}

static bool
vectors_equal (vector_number v, vector_number w)
{
  return tally[v] == tally[w] && width[v] == width[w]
    && !memcmp (froms[v], froms[w], tally[v] * sizeof *froms[v])
    && !memcmp (tos[v], tos[w], tally[v] * sizeof *tos[v]);
}

// An earlier conflict-free state row equal to the one at position I
// shares its base.  Equal vectors sort next to each other, with the
// lower vector number first, so the first one registered in ROWS is the
// one the scan back over equal-sized neighbours would find.  ROWS is a
// hash table of ROWS_MASK + 1 entries, each the high half of a row's hash
// above its position + 1 (0 = empty): most rows that are not equal are
// told apart without being fetched.  Returns the earlier row's vector
// number, or -1; then *SLOT is where the row at I is to be registered, or
// -1 when it is not to be.
static vector_number
matching_state (int i, const uint64_t *rows, size_t rows_mask,
                ptrdiff_t *slot)
{
  *slot = -1;
  vector_number v = order[i];
  uint64_t hash = row_hash[v];
  if (!hash)
    return -1;
  size_t h = hash & rows_mask;
  for (; rows[h]; h = (h + 1) & rows_mask)
    if (rows[h] >> 32 == hash >> 32)
      {
        vector_number w = order[(rows[h] & UINT32_MAX) - 1];
        if (vectors_equal (v, w))
          return w;
      }
  *slot = h;
  return -1;
}

/*----------------------------------------------------------------.
| The search for a base.  Bit s of OCCUPIED tells whether slot s  |
| holds an entry, so the bases from B whose slot B + k is free are |
| the complement of the bits from B + k on: the bases that fit are |
| found a block at a time by OR-ing those bits over every key.     |
| Where the processor has wide registers, blocks of 256 or 512     |
| bases are tested at once; every method finds the same base.      |
`----------------------------------------------------------------*/

// From the block at B on, the first block in which some base has every
// key on a free slot, and in MASK, one word per 64 bases of that block,
// the bases that do.  KEYS are the vector's keys in a scattered order:
// keys far apart rule out more together than neighbours, whose slots
// overlap.  *LEAD is the key that ruled out the previous block, tried
// first since it usually rules out the next too; when it finds every
// slot of a block in use, the scan jumps to the next free slot (see
// skip_used), so that a run of slots in use costs one step however long
// it is.  Blocks start below LIMIT; the result is at least LIMIT when
// none has such a base.
typedef base_number scan_fn (base_number b, base_number limit,
                             const base_number *keys, size_t t,
                             size_t *lead, uint64_t *mask);

// The first base from B on whose slot B + KEY is free, when the slots
// from B + KEY on are in use for at least a block.  Those runs build up
// where a free slot can never be filled (the one base that would fill it
// is taken), and every later search would walk them.
static base_number
skip_used (base_number b, base_number key)
{
  return find_free (b + key) - key;
}

// Where the occupancy of the slots from SLOT (at least 0) starts.
static inline const unsigned char *
occupied_at (base_number slot)
{
  return occupied[slot & 7] + (slot >> 3);
}

static inline bool
occupied_test (base_number slot)
{
  return occupied[0][slot >> 3] >> (slot & 7) & 1;
}

// Mark SLOT in use.
static void
occupied_set (base_number slot)
{
  for (int j = 0; j < 8 && j <= slot; j++)
    occupied[j][(slot - j) >> 3] |= 1 << ((slot - j) & 7);
}

// The occupancy of the 64 slots from SLOT.
static inline uint64_t
occupied_bits (base_number slot)
{
  uint64_t res;
  memcpy (&res, occupied_at (slot), sizeof res);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  res = __builtin_bswap64 (res);
#endif
  return res;
}

static base_number
scan_64 (base_number b, base_number limit, const base_number *keys,
         size_t t, size_t *lead, uint64_t *mask)
{
  for (; b < limit; b += 64)
    {
      uint64_t m = ~occupied_bits (b + keys[*lead]);
      if (!m)
        {
          b = skip_used (b, keys[*lead]) - 64;
          continue;
        }
      // Four keys at a time: independent loads, one test.
      size_t k = 0;
      for (; m && k + 4 <= t; k += 4)
        {
          m &= ~(occupied_bits (b + keys[k])
                 | occupied_bits (b + keys[k + 1])
                 | occupied_bits (b + keys[k + 2])
                 | occupied_bits (b + keys[k + 3]));
          if (!m)
            *lead = k;
        }
      for (; m && k < t; k++)
        {
          m &= ~occupied_bits (b + keys[k]);
          if (!m)
            *lead = k;
        }
      if (m)
        {
          mask[0] = m;
          return b;
        }
    }
  return b;
}

#if defined __x86_64__ && defined __GNUC__
# include <immintrin.h>

__attribute__ ((target ("avx2"))) static inline __m256i
occupied_bits_256 (base_number slot)
{
  return _mm256_loadu_si256 ((const __m256i *) occupied_at (slot));
}

__attribute__ ((target ("avx2"))) static base_number
scan_256 (base_number b, base_number limit, const base_number *keys,
          size_t t, size_t *lead, uint64_t *mask)
{
  const __m256i ones = _mm256_set1_epi64x (-1);
  for (; b < limit; b += 256)
    {
      __m256i m = occupied_bits_256 (b + keys[*lead]);
      if (_mm256_testc_si256 (m, ones))
        {
          b = skip_used (b, keys[*lead]) - 256;
          continue;
        }
      size_t k = 0;
      for (; k + 4 <= t; k += 4)
        {
          m = _mm256_or_si256
            (_mm256_or_si256 (m, occupied_bits_256 (b + keys[k])),
             _mm256_or_si256 (occupied_bits_256 (b + keys[k + 1]),
                              _mm256_or_si256
                              (occupied_bits_256 (b + keys[k + 2]),
                               occupied_bits_256 (b + keys[k + 3]))));
          if (_mm256_testc_si256 (m, ones))
            {
              *lead = k;
              break;
            }
        }
      if (k + 4 <= t)
        continue;
      for (; k < t; k++)
        {
          m = _mm256_or_si256 (m, occupied_bits_256 (b + keys[k]));
          if (_mm256_testc_si256 (m, ones))
            {
              *lead = k;
              break;
            }
        }
      if (k < t)
        continue;
      _mm256_storeu_si256 ((__m256i *) mask, _mm256_xor_si256 (m, ones));
      return b;
    }
  return b;
}

__attribute__ ((target ("avx512f"))) static inline __m512i
occupied_bits_512 (base_number slot)
{
  return _mm512_loadu_si512 (occupied_at (slot));
}

__attribute__ ((target ("avx512f"))) static inline bool
all_ones_512 (__m512i m)
{
  return !_mm512_cmpneq_epi64_mask (m, _mm512_set1_epi64 (-1));
}

__attribute__ ((target ("avx512f"))) static base_number
scan_512 (base_number b, base_number limit, const base_number *keys,
          size_t t, size_t *lead, uint64_t *mask)
{
  for (; b < limit; b += 512)
    {
      __m512i m = occupied_bits_512 (b + keys[*lead]);
      if (all_ones_512 (m))
        {
          b = skip_used (b, keys[*lead]) - 512;
          continue;
        }
      size_t k = 0;
      for (; k + 8 <= t; k += 8)
        {
          __m512i m1 = _mm512_or_si512
            (_mm512_or_si512 (occupied_bits_512 (b + keys[k]),
                              occupied_bits_512 (b + keys[k + 1])),
             _mm512_or_si512 (occupied_bits_512 (b + keys[k + 2]),
                              occupied_bits_512 (b + keys[k + 3])));
          __m512i m2 = _mm512_or_si512
            (_mm512_or_si512 (occupied_bits_512 (b + keys[k + 4]),
                              occupied_bits_512 (b + keys[k + 5])),
             _mm512_or_si512 (occupied_bits_512 (b + keys[k + 6]),
                              occupied_bits_512 (b + keys[k + 7])));
          m = _mm512_or_si512 (m, _mm512_or_si512 (m1, m2));
          if (all_ones_512 (m))
            {
              *lead = k;
              break;
            }
        }
      if (k + 8 <= t)
        continue;
      for (; k < t; k++)
        {
          m = _mm512_or_si512 (m, occupied_bits_512 (b + keys[k]));
          if (all_ones_512 (m))
            {
              *lead = k;
              break;
            }
        }
      if (k < t)
        continue;
      _mm512_storeu_si512 (mask, _mm512_xor_si512 (m, _mm512_set1_epi64 (-1)));
      return b;
    }
  return b;
}
#endif

// The widest block any scan_fn tests, in bases.
enum { SCAN_WIDTH_MAX = 512 };

tables_search_method tables_search = tables_search_best;

// The scan and its block width that tables_search selects.
static scan_fn *scan;
static int scan_width;

static void
scan_select (void)
{
  scan = scan_64;
  scan_width = 64;
#if defined __x86_64__ && defined __GNUC__
  __builtin_cpu_init ();
  bool avx512 = __builtin_cpu_supports ("avx512f");
  bool avx2 = __builtin_cpu_supports ("avx2");
  bool widest = tables_search == tables_search_best;
  if ((widest || tables_search == tables_search_512) && avx512)
    {
      scan = scan_512;
      scan_width = 512;
    }
  else if ((widest || tables_search == tables_search_512
            || tables_search == tables_search_256)
           && avx2)
    {
      scan = scan_256;
      scan_width = 256;
    }
#endif
}

/*----------------------------------------------------------------.
| What earlier searches tell.  Vectors with the same keys up to a  |
| shift (the same gaps between their keys) find the same slots      |
| free: had such a vector's first key found every slot it needs     |
| free from slot P on, so would this one's.  Slots are never freed, |
| so the first slot from which an earlier search found room for     |
| those gaps is a floor for every later search with the same gaps;  |
| only the base a vector may not share differs between them.        |
`----------------------------------------------------------------*/

// Per set of gaps, a vector that has them, and the floor of the slot of
// the first key.  An open-addressed table of KEYSETS_MASK + 1 entries;
// VECTOR -1 marks an empty one.
struct keyset
{
  vector_number vector;
  base_number floor;
};
static keyset *keysets;
static size_t keysets_mask;

static bool
gaps_equal (vector_number v, vector_number w)
{
  if (tally[v] != tally[w] || width[v] != width[w])
    return false;
  for (size_t k = 1; k < tally[v]; ++k)
    if (froms[v][k] - froms[v][0] != froms[w][k] - froms[w][0])
      return false;
  return true;
}

// The entry for the gaps of V, made with no floor when there is none.
static keyset *
keyset_find (vector_number v)
{
  size_t h = gap_hash[v] & keysets_mask;
  while (0 <= keysets[h].vector && !gaps_equal (v, keysets[h].vector))
    h = (h + 1) & keysets_mask;
  if (keysets[h].vector < 0)
    keysets[h] = { v, 0 };
  return &keysets[h];
}

// Per vector, whether its entries took slots of their own at its base
// (otherwise it has no entries, or shares an equal row's base): those
// are the entries the tables get once the search is over.
static bool *placed;

// Take the slots of the entries of the vector at position I from base
// RES, and advance lowzero and high past them.
static void
place_vector (int i, base_number res)
{
  vector_number v = order[i];
  size_t t = tally[v];
  base_number *from = froms[v];
  for (size_t k = 0; k < t; k++)
    {
      base_number loc = res + from[k];
      next_free[loc] = loc + 1;
      occupied_set (loc);
    }
  base_used[base_offset + res] = 1;
  placed[v] = true;

  lowzero = find_free (lowzero);
  while (lowzero == table_size)
    {
      table_grow (lowzero);
      lowzero = find_free (lowzero);
    }

  if (high < res + from[t - 1])
    high = res + from[t - 1];
}

// Whether the vector at position I may take base RES: every slot free
// (growing the table, key by key, for slots past its end) and no other
// vector at that base.
static bool
base_fits (int i, base_number res)
{
  vector_number v = order[i];
  for (size_t k = 0; k < tally[v]; k++)
    {
      base_number loc = res + froms[v][k];
      if (table_size <= loc)
        table_grow (loc);
      if (occupied_test (loc))
        return false;
    }
  aver (res < table_size);
  return !base_used[base_offset + res];
}

// The lowest base from lowzero - first key on at which every entry of the
// vector at position I falls on a free slot, and which no other vector
// has; the entries are stored there.
static base_number
pack_vector (int i)
{
  vector_number v = order[i];
  size_t t = tally[v];
  base_number *from = froms[v];

  aver (t != 0);

  base_number res = lowzero - from[0];
  if (tables_search == tables_search_plain)
    while (!base_fits (i, res))
      res++;
  else
    {
      keyset *gaps = keyset_find (v);
      if (res < gaps->floor - from[0])
        res = gaps->floor - from[0];
      // Slots past the end of the table count as free in OCCUPIED; the
      // table grows only for a base whose slots fit.
      for (size_t k = 0, j = 0; k < t; k++, j = (j + stride_for (t)) % t)
        key_order[k] = from[j];
      size_t lead = 0;
      uint64_t mask[SCAN_WIDTH_MAX / 64];
      bool floor_moved = false;
      for (base_number b = res; ; b += scan_width)
        {
          b = scan (b, BASE_MAXIMUM - SCAN_WIDTH_MAX, key_order, t, &lead,
                    mask);
          aver (b < BASE_MAXIMUM - SCAN_WIDTH_MAX);
          for (int w = 0; w < scan_width / 64; w++)
            for (uint64_t m = mask[w]; m; m &= m - 1)
              {
                res = b + 64 * w + __builtin_ctzll (m);
                if (!floor_moved)
                  {
                    gaps->floor = res + from[0];
                    floor_moved = true;
                  }
                if (base_fits (i, res))
                  goto found;
              }
        }
    found:;
    }

  place_vector (i, res);
  aver (BASE_MINIMUM <= res && res <= BASE_MAXIMUM);
  return res;
}

// Give every marker entry of TAB the value one less than the smallest of
// 0 and every other entry, and return that value.
static base_number
table_ninf_remap (base_number tab[], int size, base_number ninf)
{
  base_number res = 0;
  for (int i = 0; i < size; i++)
    if (tab[i] < res && tab[i] != ninf)
      res = tab[i];
  --res;
  for (int i = 0; i < size; i++)
    if (tab[i] == ninf)
      tab[i] = res;
  return res;
}

// Make table, check and conflict_table for slots 0 to high, after the
// search has freed its own arrays: each placed vector's entries at its
// base, walked in vector order, as they lie in memory.
static void
table_fill (void)
{
  table = (base_number *) xcalloc (high + 1, sizeof *table);
  conflict_table = (unsigned *) xcalloc (high + 1, sizeof *conflict_table);
  check = (base_number *) xnmalloc (high + 1, sizeof *check);
  std::fill (check, check + high + 1, -1);
  for (vector_number v = 0; v < nvectors; v++)
    if (placed[v])
      {
        base_number b = base[v];
        const base_number *from = froms[v];
        const base_number *to = tos[v];
        for (size_t k = 0; k < tally[v]; k++)
          {
            table[b + from[k]] = to[k];
            check[b + from[k]] = from[k];
          }
        if (nondeterministic_parser && conflict_tos[v])
          for (size_t k = 0; k < tally[v]; k++)
            conflict_table[b + from[k]] = conflict_tos[v][k];
      }
}

static void
pack_table (void)
{
  base = (base_number *) xnmalloc (nvectors, sizeof *base);
  for (int i = 0; i < nvectors; i++)
    base[i] = BASE_MINIMUM;

  placed = (bool *) xcalloc (nvectors ? nvectors : 1, sizeof *placed);
  // No base is below -(largest key), and no key exceeds both counts.
  base_offset = 1 + (ntokens > nstates ? ntokens : state_number_as_int (nstates));
  next_free = (int *) xnmalloc (table_size + 1, sizeof *next_free);
  for (int i = 0; i <= table_size; i++)
    next_free[i] = i;
  base_used = (char *) xcalloc (base_offset + table_size, 1);
  occupied_padding = (base_offset + SCAN_WIDTH_MAX + 64) / 8 + 16;
  scan_select ();
  for (int j = 0; j < 8; j++)
    occupied[j] = (unsigned char *) xcalloc (table_size / 8
                                             + occupied_padding, 1);
  key_order = (base_number *) xnmalloc (base_offset, sizeof *key_order);
  keysets_mask = 1;
  while (keysets_mask < 2 * (size_t) nentries)
    keysets_mask <<= 1;
  keysets = (keyset *) xnmalloc (keysets_mask, sizeof *keysets);
  for (size_t h = 0; h < keysets_mask; h++)
    keysets[h].vector = -1;
  keysets_mask--;

  size_t rows_mask = 1;
  while (rows_mask < 2 * (size_t) nentries)
    rows_mask <<= 1;
  uint64_t *rows = (uint64_t *) xcalloc (rows_mask, sizeof *rows);
  rows_mask--;

  lowzero = 0;
  high = 0;

  for (int i = 0; i < nentries; i++)
    {
      // The rows lie wherever their states' turns put them: the ones a
      // few positions on are fetched ahead, with their buckets in ROWS,
      // and the records that lead to them further ahead still.
      if (i + 16 < nentries)
        {
          vector_number w = order[i + 16];
          __builtin_prefetch (&froms[w]);
          __builtin_prefetch (&tos[w]);
          __builtin_prefetch (&row_hash[w]);
          __builtin_prefetch (&gap_hash[w]);
          __builtin_prefetch (&tally[w]);
          __builtin_prefetch (&width[w]);
        }
      if (i + 8 < nentries)
        {
          vector_number w = order[i + 8];
          __builtin_prefetch (&rows[row_hash[w] & rows_mask]);
          if (tables_search != tables_search_plain)
            __builtin_prefetch (&keysets[gap_hash[w] & keysets_mask]);
        }
      if (i + 4 < nentries)
        {
          __builtin_prefetch (froms[order[i + 4]]);
          __builtin_prefetch (tos[order[i + 4]]);
        }
      ptrdiff_t slot;
      vector_number s = matching_state (i, rows, rows_mask, &slot);
      if (0 <= s)
        base[order[i]] = base[s];
      else
        {
          base[order[i]] = pack_vector (i);
          if (0 <= slot)
            rows[slot] = (row_hash[order[i]] >> 32 << 32) | uint64_t (i + 1);
        }
    }

  free (rows);
  free (next_free);
  next_free = nullptr;
  free (base_used);
  base_used = nullptr;
  for (int j = 0; j < 8; j++)
    {
      free (occupied[j]);
      occupied[j] = nullptr;
    }
  free (key_order);
  key_order = nullptr;
  free (keysets);
  keysets = nullptr;

  table_fill ();
  free (placed);
  placed = nullptr;

  base_ninf = table_ninf_remap (base, nvectors, BASE_MINIMUM);
  table_ninf = table_ninf_remap (table, high + 1, BASE_MINIMUM);
}

void
tables_generate (void (*release) (void),
                 void (*release_below) (state_number))
{
  nvectors = state_number_as_int (nstates) + nvars;

  froms = (base_number **) xcalloc (nvectors, sizeof *froms);
  tos = (base_number **) xcalloc (nvectors, sizeof *tos);
  conflict_tos = (unsigned **) xcalloc (nvectors, sizeof *conflict_tos);
  tally = (size_t *) xcalloc (nvectors, sizeof *tally);
  width = (base_number *) xnmalloc (nvectors, sizeof *width);
  row_hash = (uint64_t *) xcalloc (nvectors, sizeof *row_hash);
  gap_hash = (uint64_t *) xnmalloc (nvectors, sizeof *gap_hash);

  token_actions (release_below);
  goto_actions ();

  free (goto_map);
  goto_map = nullptr;
  free (from_state);
  from_state = nullptr;
  free (to_state);
  to_state = nullptr;
  if (release)
    release ();

  order = (vector_number *) xcalloc (nvectors, sizeof *order);
  sort_actions ();
  pack_table ();
  free (order);

  free (tally);
  free (width);
  free (row_hash);
  free (gap_hash);
  vector_entries_free ();
  free (froms);
  free (tos);
  free (conflict_tos);
}

void
tables_free (void)
{
  free (base);
  free (conflict_table);
  free (conflict_list);
  free (table);
  free (check);
  free (yydefgoto);
  free (yydefact);
}
