// Unit tests of the bitset usage statistics: the wrappers forward every
// operation faithfully and release what they wrap, the counters and the
// histograms land in the right bins, the report's exact text, the raw
// statistics file, and the abort on mixing wrappers with plain sets.
#include "bitset-stats.hh"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bitset-test-util.hh"
#include "bitsetv.hh"
#include "obstack.hh"

// Back to the state at start-up: mode off, never enabled, counters zero.
// Defined in the module for these tests only.
void bitset_stats_reset_counters (void);

// A deliberate abort, told apart from a crash.
#define EXPECT_ABORT(STATEMENT)                                         \
  EXPECT_EXIT (STATEMENT, testing::KilledBySignal (SIGABRT), "")

namespace
{
// The representations a wrapper is tested around.
const enum bitset_type wrapped_types[] = {
  BITSET_ARRAY, BITSET_LIST, BITSET_TABLE, BITSET_VARRAY,
};

std::string
report ()
{
  // The report is taken as one string, so tests can compare its text exactly. Only standard output
  // of bitset_stats_dump is involved, and a report made before the mode was ever enabled comes
  // back empty.
  return capture ([] (FILE *out) { bitset_stats_dump (out); });
}

// The block of the report that starts with NAME's line, up to the next
// representation's line.
std::string
block (const std::string &text, const char *name)
{
  // The colon and newline tie the match to the line that opens a block; histogram headings also
  // begin with the name but go on with a space, so they are not found here.
  size_t start = text.find (std::string (name) + ":\n");
  if (start == std::string::npos)
    return "";
  size_t end = text.size ();
  for (const char *other : bitset_type_names)
    {
      // Searching from start + 1 keeps the block's own heading from matching. The nearest later
      // heading wins, so the result does not depend on the order of bitset_type_names, and the
      // last block runs to the end of the text.
      size_t pos = text.find (std::string (other) + ":\n", start + 1);
      if (pos != std::string::npos && pos < end)
        end = pos;
    }
  return text.substr (start, end - start);
}

// The block of NAME without its histograms.
std::string
counts (const std::string &text, const char *name)
{
  std::string res = block (text, name);
  // Without any listing there is no histogram heading: find then gives npos and substr returns the
  // whole block.
  return res.substr (0, res.find (std::string (name) + " count log"));
}

// The label of the one line of histogram HEADING in TEXT whose count is
// 1 (100.0%), or "" when there is none.
std::string
single_bin (const std::string &text, const std::string &heading)
{
  size_t pos = text.find (heading);
  if (pos == std::string::npos)
    return "";
  // Step over the heading line, so that pos is at the first bin.
  pos = text.find ('\n', pos) + 1;
  while (pos < text.size ())
    {
      size_t eol = text.find ('\n', pos);
      std::string line = text.substr (pos, eol - pos);
      size_t tab = line.find ('\t');
      // Bin lines hold a tab between label and count, headings do not. A line without one is
      // therefore the next histogram, and the search must not run on into it.
      if (tab == std::string::npos)
        break;
      // The count is printed eight wide and the share five wide, hence the seven spaces. A share
      // of 100.0% with count 1 means that this bin took the only listing recorded.
      if (line.substr (tab) == "\t       1 (100.0%)")
        {
          std::string label = line.substr (0, tab);
          // Log histogram labels are padded on the left to a common width that varies with the
          // number of bins printed; dropping the padding lets callers compare with a plain "4-7".
          return label.substr (label.find_first_not_of (' '));
        }
      pos = eol + 1;
    }
  return "";
}

// Every test starts from the state at start-up and leaves it so.
class bitset_stats_test : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    // The counters are global to the process, so the results of an earlier test would otherwise
    // add to this one's.
    bitset_stats_reset_counters ();
  }

  void
  TearDown () override
  {
    // The reset drops the pointer through which wrappers reach their counters, so a test must have
    // freed its wrappers by now: freeing one afterwards would count through a null pointer.
    bitset_stats_reset_counters ();
  }
};

// Takes the resets from the fixture and the representation from the parameter interface, so each
// TEST_P body runs once per representation with fresh counters.
class bitset_stats_type_test
  : public bitset_stats_test,
    public ::testing::WithParamInterface<enum bitset_type>
{
};

// A temporary directory, removed with its files.
struct temp_dir
{
  std::string path;

  temp_dir ()
  {
    char tmpl[] = "/tmp/bitset-stats-XXXXXX";
    // mkdtemp replaces the X characters in the array itself, which is why tmpl is a writable array
    // and not a pointer to a literal.
    path = mkdtemp (tmpl);
  }

  ~temp_dir ()
  {
    // rmdir removes only an empty directory, so a test that creates a file under another name must
    // add the name here. Names that were not created just make unlink fail, which is ignored.
    for (const char *name : { "stats", "short", "bitset.dat" })
      unlink ((path + "/" + name).c_str ());
    rmdir (path.c_str ());
  }

  std::string
  file (const char *name) const
  {
    return path + "/" + name;
  }
};

// Reads the file as 32-bit words in the machine's own byte order, the way the counters are
// written. A file that cannot be opened gives an empty vector, which the callers' size checks
// catch, and an incomplete last word is dropped.
std::vector<uint32_t>
read_words (const std::string &file_name)
{
  std::vector<uint32_t> words;
  FILE *f = fopen (file_name.c_str (), "rb");
  if (!f)
    return words;
  uint32_t w;
  while (fread (&w, sizeof w, 1, f) == 1)
    words.push_back (w);
  fclose (f);
  return words;
}

TEST_F (bitset_stats_test, never_enabled_reports_and_writes_nothing)
{
  bitset s = bitset_create (10, BITSET_ATTR_FIXED);
  EXPECT_EQ (s->b.vtable->type, BITSET_ARRAY);
  bitset_free (s);
  // The module's info pointer is still null, and printing, dumping and writing all return at once
  // on that. It is this pointer, not the counters being zero, that keeps the report empty.
  EXPECT_EQ (report (), "");
  EXPECT_EQ (capture ([] (FILE *out) { bitset_stats_print (out, true); }),
             "");

  temp_dir dir;
  bitset_stats_write (dir.file ("stats").c_str ());
  // The write must return before its fopen, since opening with "wb" would already have created the
  // file.
  EXPECT_NE (access (dir.file ("stats").c_str (), F_OK), 0);
}

TEST_F (bitset_stats_test, enabled_without_sets)
{
  bitset_stats_enable ();
  // Turning the mode off leaves the info pointer set, so the report is still printed. Shares of a
  // zero total print as 0.00%, histograms without entries are left out, and with runs at 0 there
  // is no line about accumulated runs.
  bitset_stats_disable ();
  EXPECT_EQ (report (),
             "Bitset statistics:\n"
             "\n"
             "abitset:\n"
             "0 bitset_allocs, 0 freed (0.00%).\n"
             "0 bitset_sets, 0 cached (0.00%)\n"
             "0 bitset_resets, 0 cached (0.00%)\n"
             "0 bitset_tests, 0 cached (0.00%)\n"
             "0 bitset_lists\n"
             "lbitset:\n"
             "0 bitset_allocs, 0 freed (0.00%).\n"
             "0 bitset_sets, 0 cached (0.00%)\n"
             "0 bitset_resets, 0 cached (0.00%)\n"
             "0 bitset_tests, 0 cached (0.00%)\n"
             "0 bitset_lists\n"
             "ebitset:\n"
             "0 bitset_allocs, 0 freed (0.00%).\n"
             "0 bitset_sets, 0 cached (0.00%)\n"
             "0 bitset_resets, 0 cached (0.00%)\n"
             "0 bitset_tests, 0 cached (0.00%)\n"
             "0 bitset_lists\n"
             "vbitset:\n"
             "0 bitset_allocs, 0 freed (0.00%).\n"
             "0 bitset_sets, 0 cached (0.00%)\n"
             "0 bitset_resets, 0 cached (0.00%)\n"
             "0 bitset_tests, 0 cached (0.00%)\n"
             "0 bitset_lists\n");
}

TEST_F (bitset_stats_test, only_sets_made_while_on_are_wrappers)
{
  bitset before = bitset_create (100, BITSET_ATTR_FIXED);
  bitset_stats_enable ();
  // With the mode on, the size asked for is that of the wrapper alone, whatever the number of
  // bits: the wrapped set gets its own allocation when the wrapper is initialised.
  EXPECT_EQ (bitset_bytes (BITSET_ARRAY, 100000), bitset_stats_bytes ());
  bitset s[3];
  for (bitset &b : s)
    b = bitset_create (100, BITSET_ATTR_FIXED);
  bitset_stats_disable ();
  bitset after = bitset_create (100, BITSET_ATTR_FIXED);

  EXPECT_EQ (before->b.vtable->type, BITSET_ARRAY);
  EXPECT_EQ (after->b.vtable->type, BITSET_ARRAY);
  // Wrappers are recognised by their table; the operands check compares this same pointer.
  EXPECT_EQ (s[0]->b.vtable, &bitset_stats_vtable);
  // An empty window makes each inline single-bit operation miss and go through the wrapper's
  // table. With a window of its own, a wrapper would let such operations pass uncounted.
  EXPECT_EQ (s[0]->b.csize, 0u);
  EXPECT_EQ (s[0]->b.cdata, nullptr);
  EXPECT_EQ (s[0]->b.n_bits, 100u);
  // The type asked of a wrapper is that of the set inside, so callers that branch on the
  // representation see no difference.
  EXPECT_EQ (bitset_type_get (s[0]), BITSET_ARRAY);
  EXPECT_STREQ (bitset_type_name_get (s[0]), "abitset");
  EXPECT_EQ (bitset_size (s[0]), 100u);

  // Existing wrappers keep counting with the mode off.
  for (bitset b : s)
    bitset_free (b);
  // The two plain sets are freed here too, yet the report has 3 allocations and 3 releases: only
  // the wrappers count.
  bitset_free (before);
  bitset_free (after);
  EXPECT_EQ (block (report (), "abitset"),
             "abitset:\n"
             "3 bitset_allocs, 3 freed (100.00%).\n"
             "0 bitset_sets, 0 cached (0.00%)\n"
             "0 bitset_resets, 0 cached (0.00%)\n"
             "0 bitset_tests, 0 cached (0.00%)\n"
             "0 bitset_lists\n");
}

TEST_F (bitset_stats_test, single_bit_operations_are_cached_for_arrays)
{
  bitset_stats_enable ();
  // One set with a single 64-bit word and one with several, so that both the first and later words
  // of the window are hit. Bit 130, for instance, is bit 2 of word 2.
  bitset small = bitset_create (64, BITSET_ATTR_FIXED);
  bitset big = bitset_create (200, BITSET_ATTR_FIXED);
  bitset_stats_disable ();

  bitset_set (small, 0);
  bitset_set (small, 63);
  bitset_set (big, 64);
  bitset_set (big, 199);
  bitset_set (big, 130);
  bitset_reset (big, 130);
  // Bit 5 was not set, but the reset still counts as cached: a hit means that the word lies in the
  // window, whatever the bit holds.
  bitset_reset (small, 5);
  EXPECT_TRUE (bitset_test (small, 63));
  EXPECT_TRUE (bitset_test (small, 0));
  EXPECT_FALSE (bitset_test (small, 1));
  EXPECT_TRUE (bitset_test (big, 199));
  EXPECT_FALSE (bitset_test (big, 130));
  // Collecting the members takes one listing, which is the single bitset_lists in the report
  // below.
  EXPECT_EQ (members (big), (std::vector<bitset_bindex>{ 64, 199 }));
  // Toggling goes through the wrapped set and is not counted.
  EXPECT_TRUE (bitset_toggle (big, 3));
  // The second toggle returns the new value, false, and puts bit 3 back as it was.
  EXPECT_FALSE (bitset_toggle (big, 3));

  bitset_free (small);
  bitset_free (big);
  EXPECT_EQ (counts (report (), "abitset"),
             "abitset:\n"
             "2 bitset_allocs, 2 freed (100.00%).\n"
             "5 bitset_sets, 5 cached (100.00%)\n"
             "2 bitset_resets, 2 cached (100.00%)\n"
             "5 bitset_tests, 5 cached (100.00%)\n"
             "1 bitset_lists\n");
}

// A bit beyond the words goes to the wrapped set's own slot: the array
// representation aborts on set and ignores reset and test.
TEST_F (bitset_stats_test, bit_beyond_the_words)
{
  bitset_stats_enable ();
  // Ten bits take one word, so the window covers bits 0 to 63. Bit 64 is the first to miss: 64 /
  // 64 gives offset 1, which is not below the window size of 1.
  bitset s = bitset_create (10, BITSET_ATTR_FIXED);
  bitset_reset (s, 64);
  EXPECT_FALSE (bitset_test (s, 64));
  // The death test runs its statement in a child process, so the set counted there before the
  // abort does not reach the counters of this process. The checks below therefore look at resets
  // and tests only.
  EXPECT_ABORT (bitset_set (s, 64));
  bitset_free (s);
  std::string abitset = block (report (), "abitset");
  EXPECT_NE (abitset.find ("1 bitset_resets, 0 cached (0.00%)\n"
                           "1 bitset_tests, 0 cached (0.00%)\n"),
             std::string::npos)
    << abitset;
}

TEST_F (bitset_stats_test, listing_histogram_bins)
{
  struct
  {
    bitset_bindex n_bits;
    bitset_bindex n_set; // bits 0 to n_set - 1
    bitset_bindex num;   // room given to the listing
    // The label expected in each histogram. Values go to the bin of their number of binary digits,
    // the last bin taking what is larger: 1000 has 10 digits but lands in count bin 9, "256-511".
    // Density is returned * 20 / size in whole numbers, at most 19: 10 of 64 gives 200 / 64 = 3,
    // "15-20%", and 1024 of 16384 gives 1, "5-10%".
    const char *count_bin, *size_bin, *density_bin;
  } cases[] = {
    { 100, 0, 1024, "0", "64-127", "0-5%" },
    { 100, 1, 1024, "1", "64-127", "0-5%" },
    { 100, 5, 1024, "4-7", "64-127", "5-10%" },
    { 100, 10, 1024, "8-15", "64-127", "10-15%" },
    { 100, 100, 1024, "64-127", "64-127", "95-100%" },
    { 300, 300, 1024, "256-511", "256-511", "95-100%" },
    { 1000, 1000, 1024, "256-511", "512-1023", "95-100%" },
    { 1000, 1000, 3, "2-3", "512-1023", "0-5%" },
    { 16384, 16384, 1024, "256-511", "16384-32767", "5-10%" },
    { 100000, 0, 1024, "0", "16384-32767", "0-5%" },
    { 0, 0, 1024, "0", "0", "0-5%" },
    { 1, 1, 1024, "1", "1", "95-100%" },
    { 64, 10, 1024, "8-15", "64-127", "15-20%" },
    { 63, 10, 1024, "8-15", "32-63", "15-20%" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (testing::Message () << c.n_bits << " bits, " << c.n_set
                                        << " set, num " << c.num);
      // Each case needs zeroed counters, because single_bin only recognises a histogram with one
      // entry. The previous case's wrapper is already freed at this point, as the reset requires.
      bitset_stats_reset_counters ();
      bitset_stats_enable ();
      bitset s = bitset_create (c.n_bits, BITSET_ATTR_FIXED);
      for (bitset_bindex i = 0; i < c.n_set; i++)
        bitset_set (s, i);
      std::vector<bitset_bindex> buf (c.num);
      bitset_bindex next = 0;
      // The listing stops when the buffer is full, so the count is limited by the room as well as
      // by the set. With 1000 bits set and room for 3, it is 3 that goes into the count and
      // density histograms.
      EXPECT_EQ (bitset_list (s, buf.data (), c.num, &next),
                 std::min (c.n_set, c.num));
      bitset_free (s);
      bitset_stats_disable ();

      std::string abitset = block (report (), "abitset");
      EXPECT_NE (abitset.find ("1 bitset_lists\n"), std::string::npos);
      // The labels are looked up in the block of this representation, with the newline included so
      // that the whole heading line has to match.
      EXPECT_EQ (single_bin (abitset, "abitset count log histogram\n"),
                 c.count_bin);
      EXPECT_EQ (single_bin (abitset, "abitset size log histogram\n"),
                 c.size_bin);
      EXPECT_EQ (single_bin (abitset, "abitset density histogram\n"),
                 c.density_bin);
    }
}

// Five listings returning one index and three returning two, all from
// 100-bit sets.
TEST_F (bitset_stats_test, histogram_lines)
{
  bitset_stats_enable ();
  // Both sets get the same two bits. What differs is the room given to the listings below, which
  // shows that the histogram counts the indices returned and not those in the set.
  bitset one = bitset_create (100, BITSET_ATTR_FIXED);
  bitset two = bitset_create (100, BITSET_ATTR_FIXED);
  bitset_stats_disable ();
  bitset_set (one, 3);
  bitset_set (one, 5);
  bitset_set (two, 3);
  bitset_set (two, 5);
  bitset_bindex buf[1024];
  for (int i = 0; i < 5; i++)
    {
      // The position is both input and output of a listing, so it goes back to 0 each time;
      // otherwise the next call would go on after the index already returned.
      bitset_bindex next = 0;
      EXPECT_EQ (bitset_list (one, buf, 1, &next), 1u);
    }
  for (int i = 0; i < 3; i++)
    {
      bitset_bindex next = 0;
      EXPECT_EQ (bitset_list (two, buf, 1024, &next), 2u);
    }
  bitset_free (one);
  bitset_free (two);

  // Five of eight listings give 62.5% and three give 37.5%. Densities are 1 * 20 / 100 and 2 * 20
  // / 100, both 0 in whole numbers, so all eight share the first bin. Empty bins at the top are
  // cut from the log histograms, but the density histogram keeps its 20 lines.
  EXPECT_EQ (block (report (), "abitset"),
             "abitset:\n"
             "2 bitset_allocs, 2 freed (100.00%).\n"
             "4 bitset_sets, 4 cached (100.00%)\n"
             "0 bitset_resets, 0 cached (0.00%)\n"
             "0 bitset_tests, 0 cached (0.00%)\n"
             "8 bitset_lists\n"
             "abitset count log histogram\n"
             "  0\t       0 (  0.0%)\n"
             "  1\t       5 ( 62.5%)\n"
             "2-3\t       3 ( 37.5%)\n"
             "abitset size log histogram\n"
             "      0\t       0 (  0.0%)\n"
             "      1\t       0 (  0.0%)\n"
             "    2-3\t       0 (  0.0%)\n"
             "    4-7\t       0 (  0.0%)\n"
             "   8-15\t       0 (  0.0%)\n"
             "  16-31\t       0 (  0.0%)\n"
             "  32-63\t       0 (  0.0%)\n"
             " 64-127\t       8 (100.0%)\n"
             "abitset density histogram\n"
             "0-5%\t       8 (100.0%)\n"
             "5-10%\t       0 (  0.0%)\n"
             "10-15%\t       0 (  0.0%)\n"
             "15-20%\t       0 (  0.0%)\n"
             "20-25%\t       0 (  0.0%)\n"
             "25-30%\t       0 (  0.0%)\n"
             "30-35%\t       0 (  0.0%)\n"
             "35-40%\t       0 (  0.0%)\n"
             "40-45%\t       0 (  0.0%)\n"
             "45-50%\t       0 (  0.0%)\n"
             "50-55%\t       0 (  0.0%)\n"
             "55-60%\t       0 (  0.0%)\n"
             "60-65%\t       0 (  0.0%)\n"
             "65-70%\t       0 (  0.0%)\n"
             "70-75%\t       0 (  0.0%)\n"
             "75-80%\t       0 (  0.0%)\n"
             "80-85%\t       0 (  0.0%)\n"
             "85-90%\t       0 (  0.0%)\n"
             "90-95%\t       0 (  0.0%)\n"
             "95-100%\t       0 (  0.0%)\n");
}

// The narrowest log histogram, and the widest: all 16 size bins, the labels
// aligned on the top range.
TEST_F (bitset_stats_test, histogram_widths)
{
  bitset_stats_enable ();
  // 20000 has 15 binary digits and so falls in bin 15, the last of the size histogram. No bin can
  // be trimmed, and the label width becomes 2 * 5 + 1 = 11, that of "16384-32767".
  bitset s = bitset_create (20000, BITSET_ATTR_FIXED);
  bitset_bindex buf[1];
  bitset_bindex next = 0;
  // An empty set returns nothing, which puts the listing in count bin 0 and leaves all higher bins
  // empty.
  EXPECT_EQ (bitset_list (s, buf, 1, &next), 0u);
  bitset_free (s);
  bitset_stats_disable ();
  std::string text = report ();
  // Three bins stay, however many are empty at the top.
  EXPECT_NE (text.find ("abitset count log histogram\n"
                        "  0\t       1 (100.0%)\n"
                        "  1\t       0 (  0.0%)\n"
                        "2-3\t       0 (  0.0%)\n"
                        "abitset size log histogram\n"),
             std::string::npos)
    << text;
  size_t start = text.find ("abitset size log histogram\n");
  ASSERT_NE (start, std::string::npos);
  // Cut from the size heading to the density heading, so that the comparison covers exactly this
  // histogram and would notice a missing or extra line.
  EXPECT_EQ (text.substr (start, text.find ("abitset density", start) - start),
             "abitset size log histogram\n"
             "          0\t       0 (  0.0%)\n"
             "          1\t       0 (  0.0%)\n"
             "        2-3\t       0 (  0.0%)\n"
             "        4-7\t       0 (  0.0%)\n"
             "       8-15\t       0 (  0.0%)\n"
             "      16-31\t       0 (  0.0%)\n"
             "      32-63\t       0 (  0.0%)\n"
             "     64-127\t       0 (  0.0%)\n"
             "    128-255\t       0 (  0.0%)\n"
             "    256-511\t       0 (  0.0%)\n"
             "   512-1023\t       0 (  0.0%)\n"
             "  1024-2047\t       0 (  0.0%)\n"
             "  2048-4095\t       0 (  0.0%)\n"
             "  4096-8191\t       0 (  0.0%)\n"
             " 8192-16383\t       0 (  0.0%)\n"
             "16384-32767\t       1 (100.0%)\n");
}

TEST_F (bitset_stats_test, statistics_file_round_trip)
{
  temp_dir dir;
  std::string stats = dir.file ("stats");

  // A first run: no file yet, which is no error.
  bitset_stats_enable ();
  testing::internal::CaptureStderr ();
  // The missing file gives no message, but the read still counts a run, so runs is 1 from here on.
  bitset_stats_read (stats.c_str ());
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "");
  for (int i = 0; i < 3; i++)
    bitset_free (bitset_create (10, BITSET_ATTR_FIXED));
  // Still allocated when the file is written, so that allocations and releases differ and cannot
  // be mistaken for each other in the record: 4 against 3.
  bitset kept = bitset_create (10, BITSET_ATTR_FIXED);
  bitset_stats_write (stats.c_str ());
  std::string text = report ();
  // The accumulated runs are printed only from 2 upwards, so the first block follows the heading
  // directly.
  EXPECT_TRUE (text.starts_with ("Bitset statistics:\n\nabitset:\n"
                                 "4 bitset_allocs, 3 freed (75.00%).\n"))
    << text;
  // Freed after the write, so the file keeps 3 releases, but before the reset below, while the
  // wrapper's counters can still be reached.
  bitset_free (kept);

  // The raw record: runs, then each representation's counters in turn.
  std::vector<uint32_t> words = read_words (stats);
  // One word for the runs and 55 for each of the four representations: 9 plain counters and 10 +
  // 16 + 20 histogram bins, so 1 + 4 * 55 = 221.
  ASSERT_EQ (words.size (), 221u);
  EXPECT_EQ (words[0], 1u);
  EXPECT_EQ (words[1], 4u);
  EXPECT_EQ (words[2], 3u);
  // Word 56 is the first counter of the second representation, its allocations; zero shows that
  // nothing spilled over from the first.
  EXPECT_EQ (words[1 + 55], 0u);

  // A second run adds to the first one's counters.
  bitset_stats_reset_counters ();
  bitset_stats_enable ();
  // The read replaces the counters in memory instead of adding to them, so it has to come before
  // the sets that are to be counted on top. Here 4 and 3 from the file become 5 and 4, and runs
  // goes from 1 to 2.
  bitset_stats_read (stats.c_str ());
  bitset_free (bitset_create (10, BITSET_ATTR_FIXED));
  bitset_stats_disable ();
  text = report ();
  EXPECT_TRUE (text.starts_with ("Bitset statistics:\n\n"
                                 "Accumulated runs = 2\nabitset:\n"
                                 "5 bitset_allocs, 4 freed (80.00%).\n"))
    << text;

  // The default name, in the current directory.
  char *cwd = getcwd (nullptr, 0);
  // The default name is relative, so the test moves into its temporary directory; stopping on
  // failure keeps the file from being written elsewhere.
  ASSERT_EQ (chdir (dir.path.c_str ()), 0);
  // Writing works with the mode off, since it depends only on the mode having been enabled once
  // since the last reset.
  bitset_stats_write (nullptr);
  bitset_stats_reset_counters ();
  bitset_stats_enable ();
  bitset_stats_read (nullptr);
  // The directory is restored before any further check, as later tests share the process and its
  // current directory.
  EXPECT_EQ (chdir (cwd), 0);
  free (cwd);
  EXPECT_EQ (read_words (dir.file ("bitset.dat")).size (), 221u);
  text = report ();
  // No set was made between this write and read, so the counters stay at 5 and 4 and only the runs
  // go up, from 2 to 3.
  EXPECT_TRUE (text.starts_with ("Bitset statistics:\n\n"
                                 "Accumulated runs = 3\nabitset:\n"
                                 "5 bitset_allocs, 4 freed (80.00%).\n"))
    << text;
}

TEST_F (bitset_stats_test, statistics_file_problems)
{
  temp_dir dir;
  std::string short_file = dir.file ("short");
  FILE *f = fopen (short_file.c_str (), "wb");
  // Ten bytes are less than one record of 221 * 4 = 884 bytes. The read ends at the end of the
  // file without a stream error, which selects the message about the size instead of the one from
  // perror.
  fputs ("0123456789", f);
  fclose (f);

  bitset_stats_enable ();
  testing::internal::CaptureStderr ();
  bitset_stats_read (short_file.c_str ());
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "bad stats file size\n");

  testing::internal::CaptureStderr ();
  // The parent directories do not exist, so opening fails. Only the start of the message is
  // compared, because perror adds the system's own error text after it.
  bitset_stats_write (dir.file ("no/such/dir").c_str ());
  EXPECT_EQ (testing::internal::GetCapturedStderr ().rfind (
               "cannot open stats file for writing: ", 0),
             0u);

  // The record fits the stream's buffer: the failure shows at the close.
  testing::internal::CaptureStderr ();
  // On Linux this device accepts the open but fails each write for lack of space.
  bitset_stats_write ("/dev/full");
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_EQ (err.rfind ("cannot write stats file: ", 0), 0u) << err;
  // The only newline is the last character, so exactly one message was printed: the failure is not
  // reported both at the write and at the close.
  EXPECT_EQ (err.find ('\n'), err.size () - 1) << err;
}

TEST_F (bitset_stats_test, mixing_with_plain_sets_aborts)
{
  bitset plain = bitset_create (100, BITSET_ATTR_FIXED);
  bitset_stats_enable ();
  bitset w1 = bitset_create (100, BITSET_ATTR_FIXED);
  bitset w2 = bitset_create (100, BITSET_ATTR_FIXED);
  bitset_stats_disable ();

  // An abort, not a crash on a plain set taken for a wrapper.
  EXPECT_ABORT (bitset_copy (plain, w1));
  EXPECT_ABORT (bitset_equal_p (plain, w1));
  EXPECT_ABORT (bitset_subset_p (plain, w1));
  // In each of these calls the operand that chooses the table is a wrapper: the source, or the
  // first source when there are several. The wrapper's function thus runs and compares each other
  // operand's table with that of dst, and the plain set is tried as dst, second and third source.
  EXPECT_ABORT (bitset_and (w1, w2, plain));
  EXPECT_ABORT (bitset_or_cmp (plain, w1, w2));
  EXPECT_ABORT (bitset_or_and (w1, w1, w2, plain));
  EXPECT_ABORT (bitset_andn_or_cmp (w1, w2, plain, w1));
  // Only the four real representations can be wrapped.
  bitset_stats_enable ();
  // The mode has to be on, as the check tested is the one in bitset_stats_init, which aborts on a
  // type not below BITSET_TYPE_NUM before it uses the type as an index.
  EXPECT_ABORT (bitset_alloc (10, BITSET_TYPE_NUM));
  EXPECT_ABORT (bitset_alloc (10, BITSET_STATS));
  bitset_stats_disable ();

  // Wrappers among themselves are fine.
  bitset_set (w2, 7);
  // Using w1 as both dst and source is allowed; the wrapped sets are passed on in the same roles,
  // and w1 ends up as {7}, equal to w2.
  bitset_or (w1, w1, w2);
  EXPECT_TRUE (bitset_equal_p (w1, w2));

  bitset_free (plain);
  bitset_free (w1);
  bitset_free (w2);
}

// The leak checker of the sanitized build sees any wrapped set left
// behind; the counters show every wrapper released.
TEST_F (bitset_stats_test, releasing_wrappers_releases_everything)
{
  bitset_stats_enable ();
  // Includes the empty set and both sides of a word boundary, 64 and 65. These six sets, the five
  // of the vector and the four on the obstack make up the 15 allocations expected below.
  for (bitset_bindex n : { 0, 1, 64, 65, 1000, 100000 })
    {
      bitset s = bitset_create (n, BITSET_ATTR_FIXED);
      bitset_ones (s);
      bitset_free (s);
    }
  bitsetv v = bitsetv_create (5, 70, BITSET_ATTR_FIXED);
  bitset_set (v[4], 69);
  // Runs the library's own code on a vector of wrappers, whose sets must therefore all be
  // wrappers, since a mixture would abort.
  bitsetv_reflexive_transitive_closure (v);
  bitsetv_free (v);

  struct obstack ob;
  obstack_init (&ob);
  // The obstack holds only the wrapper's block; the set inside is allocated on the heap. Each set
  // has to be released by itself, because freeing the obstack alone would leave the wrapped sets
  // behind.
  for (int i = 0; i < 4; i++)
    bitset_obstack_free (bitset_obstack_alloc (&ob, 130, BITSET_ARRAY));
  obstack_free (&ob, nullptr);
  bitset_stats_disable ();

  EXPECT_NE (block (report (), "abitset")
               .find ("15 bitset_allocs, 15 freed (100.00%).\n"),
             std::string::npos);
}

// One operand set: what an operation leaves in dst and what it returns.
typedef std::function<bitset_bindex (bitset d, bitset a, bitset b, bitset c)>
  operation;

// Wrappers give the results of plain sets of the same representation, with
// the operands in the same roles.
TEST_P (bitset_stats_type_test, forwards_every_operation)
{
  enum bitset_type type = GetParam ();
  const struct
  {
    const char *name;
    // Each operation packs what it returns into one number, often two answers as bit 0 and bit 1,
    // so that a single comparison covers them all.
    operation op;
  } ops[] = {
    { "copy", [] (bitset d, bitset a, bitset, bitset)
      { bitset_copy (d, a); return 0; } },
    { "not", [] (bitset d, bitset a, bitset, bitset)
      { bitset_not (d, a); return 0; } },
    { "ones", [] (bitset d, bitset, bitset, bitset)
      { bitset_ones (d); return 0; } },
    { "zero", [] (bitset d, bitset, bitset, bitset)
      { bitset_zero (d); return bitset_empty_p (d); } },
    { "toggle", [] (bitset d, bitset, bitset, bitset)
      { return bitset_toggle (d, bitset_size (d) / 2); } },
    { "count", [] (bitset d, bitset, bitset, bitset)
      { return bitset_count (d); } },
    { "empty_p", [] (bitset d, bitset, bitset, bitset)
      { return bitset_empty_p (d); } },
    { "size", [] (bitset d, bitset, bitset, bitset)
      { return bitset_size (d); } },
    { "resize", [] (bitset d, bitset, bitset, bitset)
      { return bitset_resize (d, bitset_size (d)); } },
    { "equal_p", [] (bitset d, bitset a, bitset, bitset)
      { return bitset_equal_p (d, a) + 2 * bitset_equal_p (d, d); } },
    { "subset_p", [] (bitset d, bitset a, bitset b, bitset)
      { bitset_or (d, a, b);
        // Here d is the union of a and b, so a is always a subset of d, while d is one of a only
        // when b adds nothing. Asking both ways shows whether the operands were swapped.
        return bitset_subset_p (d, a) + 2 * bitset_subset_p (a, d); } },
    { "disjoint_p", [] (bitset d, bitset a, bitset b, bitset)
      { bitset_andn (d, a, b);
        // With b's bits removed, d is always disjoint from b, but disjoint from a only when d is
        // empty, so exchanged operands would normally change the result.
        return bitset_disjoint_p (d, b) + 2 * bitset_disjoint_p (d, a); } },
    { "and", [] (bitset d, bitset a, bitset b, bitset)
      { bitset_and (d, a, b); return 0; } },
    { "and_cmp", [] (bitset d, bitset a, bitset b, bitset)
      { return bitset_and_cmp (d, a, b) + 2 * bitset_and_cmp (d, a, b); } },
    { "andn", [] (bitset d, bitset a, bitset b, bitset)
      { bitset_andn (d, a, b); return 0; } },
    { "andn_cmp", [] (bitset d, bitset a, bitset b, bitset)
      { return bitset_andn_cmp (d, a, b); } },
    { "or", [] (bitset d, bitset a, bitset b, bitset)
      { bitset_or (d, a, b); return 0; } },
    { "or_cmp into a source", [] (bitset, bitset a, bitset b, bitset)
      { return bitset_or_cmp (a, a, b) + 2 * bitset_or_cmp (a, a, b); } },
    { "xor", [] (bitset d, bitset a, bitset b, bitset)
      { bitset_xor (d, a, b); return 0; } },
    { "xor_cmp", [] (bitset d, bitset a, bitset b, bitset)
      { return bitset_xor_cmp (d, a, b); } },
    { "and_or", [] (bitset d, bitset a, bitset b, bitset c)
      { bitset_and_or (d, a, b, c); return 0; } },
    { "and_or_cmp", [] (bitset d, bitset a, bitset b, bitset c)
      { return bitset_and_or_cmp (d, a, b, c); } },
    { "andn_or", [] (bitset d, bitset a, bitset b, bitset c)
      { bitset_andn_or (d, a, b, c); return 0; } },
    { "andn_or_cmp", [] (bitset d, bitset a, bitset b, bitset c)
      { return bitset_andn_or_cmp (d, a, b, c); } },
    { "or_and", [] (bitset d, bitset a, bitset b, bitset c)
      { bitset_or_and (d, a, b, c); return 0; } },
    { "or_and_cmp", [] (bitset d, bitset a, bitset b, bitset c)
      { return bitset_or_and_cmp (d, a, b, c); } },
    { "first_last_next", [] (bitset d, bitset, bitset, bitset)
      { return bitset_first (d) ^ (bitset_last (d) << 20)
               ^ (bitset_next (d, 40) << 40); } },
    { "list_reverse", [] (bitset d, bitset, bitset, bitset)
      { bitset_bindex buf[3];
        // Room for three indices makes larger sets stop early, which also tests the position
        // handed back for the next call.
        bitset_bindex next = 0;
        bitset_bindex n = bitset_list_reverse (d, buf, 3, &next);
        // Folds the count, the indices in order and the final position into one value, so a wrong
        // index, a different order or a wrong position shows up as a different result.
        bitset_bindex res = n;
        for (bitset_bindex i = 0; i < n; i++)
          res = res * 1000003 + buf[i];
        return res * 1000003 + next; } },
  };

  // The fixed seed gives the same operands on each run, so a failure can be repeated.
  std::mt19937 rng (7);
  for (bitset_bindex n_bits : { 1, 63, 64, 65, 200, 1100 })
    for (const auto &o : ops)
      {
        SCOPED_TRACE (testing::Message () << o.name << ", " << n_bits
                                          << " bits");
        // Operands d, a, b, c with the same random bits, twice.
        std::vector<std::vector<bitset_bindex>> bits (4);
        // The bits are drawn once, about one in three, and both groups are filled from these
        // lists. Drawing inside the loop over k would give plain sets and wrappers different
        // contents.
        for (auto &v : bits)
          for (bitset_bindex i = 0; i < n_bits; i++)
            if (rng () % 3 == 0)
              v.push_back (i);
        bitset plain[4], wrapped[4];
        for (int k = 0; k < 2; k++)
          {
            // The first pass allocates with the mode off and gets plain sets, the second turns it
            // on and gets wrappers. It is turned off again after each pass, so the next round
            // starts with plain sets.
            if (k)
              bitset_stats_enable ();
            bitset *sets = k ? wrapped : plain;
            for (int j = 0; j < 4; j++)
              {
                sets[j] = bitset_alloc (n_bits, type);
                for (bitset_bindex i : bits[j])
                  bitset_set (sets[j], i);
              }
            bitset_stats_disable ();
          }
        // Without this the test could compare plain sets with plain sets and pass without touching
        // a wrapper.
        ASSERT_EQ (wrapped[0]->b.vtable, &bitset_stats_vtable);
        EXPECT_EQ (o.op (wrapped[0], wrapped[1], wrapped[2], wrapped[3]),
                   o.op (plain[0], plain[1], plain[2], plain[3]));
        for (int j = 0; j < 4; j++)
          {
            // All four operands are compared, not only d, so a source changed by mistake is
            // noticed, as is the result of the operation that writes into a.
            EXPECT_EQ (members (wrapped[j]), members (plain[j])) << j;
            bitset_free (plain[j]);
            bitset_free (wrapped[j]);
          }
      }
}

// Every representation's wrappers count under its own name and release
// what they wrap.
TEST_P (bitset_stats_type_test, counts_under_the_wrapped_type)
{
  enum bitset_type type = GetParam ();
  bitset_stats_enable ();
  bitset s = bitset_alloc (300, type);
  bitset t = bitset_alloc (300, type);
  bitset_stats_disable ();
  // Both ways of asking must name the representation inside, since it is also the index under
  // which the wrapper counts.
  EXPECT_EQ (bitset_type_get (s), type);
  EXPECT_EQ (bitset_stats_type_get (s), type);
  bitset_set (s, 5);
  bitset_set (s, 290);
  bitset_reset (s, 5);
  EXPECT_TRUE (bitset_test (s, 290));
  EXPECT_FALSE (bitset_test (s, 5));
  EXPECT_EQ (members (s), (std::vector<bitset_bindex>{ 290 }));
  // Source and destination are both wrappers, as the operand check demands; the copy itself is
  // made between the two sets inside.
  bitset_copy (t, s);
  EXPECT_EQ (bitset_count (t), 1u);
  bitset_free (s);
  bitset_free (t);

  // Taken after both wrappers are freed, so that the releases are in it.
  std::string text = report ();
  for (int other = 0; other < BITSET_TYPE_NUM; other++)
    {
      std::string b = block (text, bitset_type_names[other]);
      if (other == type)
        {
          // The text compared stops after the number of sets, because the cached figures depend on
          // the window that each representation keeps.
          EXPECT_EQ (b.rfind (std::string (bitset_type_names[type])
                                + ":\n2 bitset_allocs, 2 freed (100.00%).\n"
                                  "2 bitset_sets, ",
                              0),
                     0u)
            << b;
          // The leading newline makes the number match as a whole: without it, "1 bitset_resets"
          // would also be found in a count of 11.
          EXPECT_NE (b.find ("\n1 bitset_resets, "), std::string::npos) << b;
          EXPECT_NE (b.find ("\n2 bitset_tests, "), std::string::npos) << b;
        }
      else
        EXPECT_NE (b.find ("0 bitset_allocs, 0 freed (0.00%).\n"),
                   std::string::npos)
          << b;
    }
}

std::string
type_name (const testing::TestParamInfo<enum bitset_type> &info)
{
  // The names of the representations become the suffixes of the test names, so a failure tells at
  // once which one it concerns.
  return bitset_type_names[info.param];
}

INSTANTIATE_TEST_SUITE_P (all, bitset_stats_type_test,
                          ::testing::ValuesIn (wrapped_types), type_name);
} // namespace
