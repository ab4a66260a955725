/*
 * Runs the same listing text through different walks and compares what they yield. Each helper
 * builds a walk of its own kind and passes it to one shared loop, which gathers the entries and
 * final counts into a comparable result. Fixed texts pin down the expected result of single cases;
 * random listings then check that the walk over a text in memory agrees with the two-handle walk
 * and with the walk over a buffered stream.
 */
#include "upload/listing_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/line_reader.h"
#include "support/literal_walk.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

// What a walk yields: every EntryLine (empty ones included) and the final counts.
struct WalkResult {
  // Owned strings, because the view an entry is returned as points into a buffer the walk uses
  // again for the next entry.
  std::vector<std::string> entries;
  int64_t entry_index = 0;
  int64_t total_continuation_lines = 0;
  bool operator==(const WalkResult&) const = default;
};

// The brackets make empty entries and trailing blanks visible in a failure message.
std::ostream& operator<<(std::ostream& out, const WalkResult& r) {
  out << "entries {";
  for (const std::string& e : r.entries) out << " [" << e << "]";
  return out << " } index " << r.entry_index << " continuation " << r.total_continuation_lines;
}

// The body of an upload run: at least one entry, then the end test after each.
template <typename Walk>
WalkResult WalkWhole(Walk& walk) {
  WalkResult result;
  // The end test comes after the first entry, so an empty listing still yields one empty entry and
  // an entry_index of 1.
  do {
    result.entries.emplace_back(walk.ReadNextEntry());
  } while (!walk.AtEnd());
  // Read after the loop, since both counts grow with each entry taken.
  result.entry_index = walk.entry_index();
  result.total_continuation_lines = walk.total_continuation_lines();
  return result;
}

WalkResult FastWalk(const std::string& text) {
  // The walk keeps a view of the text, not a copy; the caller's string outlives it here. The line
  // count is the walk's second end test, beside the text being used up.
  ListingWalk walk(text, CountListingLines(text));
  return WalkWhole(walk);
}

// The walk as a run makes it: over the listing file read as a stream, here through a
// buffer of `buffer_size` bytes so that lines and line ends fall across its edges.
WalkResult StreamedWalk(const std::string& text, size_t buffer_size) {
  MemoryFileSystem fs;
  fs.AddFile("D:\\FILES.BBS", text);
  // Declared before the walk, and so destroyed after it: the reader inside the walk refers to this
  // file.
  std::unique_ptr<File> file;
  EXPECT_TRUE(fs.Open("D:\\FILES.BBS", OpenMode::kReadOnly, &file).ok());
  // No line count is passed, so this walk ends only when the reader has no more lines. A failed
  // read is reported as a test failure instead of stopping the program.
  ListingWalk walk(std::make_unique<LineReader>(
      *file, nullptr, [](const IoStatus&) { ADD_FAILURE() << "read failed"; }, buffer_size));
  return WalkWhole(walk);
}

WalkResult LiteralWalk(const std::string& text) {
  LiteralListingWalk walk(text);
  return WalkWhole(walk);
}

TEST(CountListingLines, CountsLinesAsTheWalkTakesThem) {
  struct Case {
    std::string text;
    int64_t lines;
  };
  // CR LF, LF and CR each end one line, so "a\r\nb\nc\rd\n\n" holds a, b, c, d and an empty line:
  // 5. A Ctrl-Z alone leaves no line, and 300 characters without a line end are still one line.
  const Case cases[] = {
      {"", 0},
      {"a", 1},
      {"a\r\n", 1},
      {"a\r\n\r\n", 2},
      {"a\nb\nc\n", 3},
      {"a\r\nb\nc\rd\n\n", 5},
      {"a\rb\rc", 3},
      {"\x1a", 0},
      {"a\r\nb\x1a\r\nc\r\nd", 2},
      {std::string(300, 'x') + "\r\nnext", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CountListingLines(c.text), c.lines) << c.text;
}

// One fixture per odd case of the walk. Each checks the EntryLines and the final counts,
// and that the one-pass walk gives the same as the two-handle walk.
TEST(ListingWalk, OddCases) {
  // 9 characters and 291 more: 300, over the limit of 255.
  const std::string long_line = "LONG.ZIP " + std::string(291, 'L');
  struct Case {
    const char* name;
    std::string text;
    WalkResult expected;
  };
  // Joining puts no blank of its own between texts; blanks come from the bars. "A.ZIP Text" takes
  // "| alpha" as it is and "beta" behind an added bar, giving "A.ZIP Text| alpha|beta", and then
  // each bar turns into a blank. An empty entry line that takes "| x" begins with a bar by then,
  // so its bar stays.
  const Case cases[] = {
      {"empty listing: one empty entry", "", {{""}, 1, 0}},
      {"the example: a bar line and an indented line",
       "FILE1.ZIP 01/01/94 First line of text\r\n" + std::string(19, ' ') +
           "| second line\r\n   third line\r\nFILE2.ZIP 01/02/94 Other\r\n",
       {{"FILE1.ZIP 01/01/94 First line of text  second line third line",
         "FILE2.ZIP 01/02/94 Other"},
        2,
        2}},
      {"a first line beginning with a blank is an entry line",
       "  first\r\nB.ZIP b\r\n",
       {{"  first", "B.ZIP b"}, 2, 0}},
      {"a first line holding a bar is an entry line and keeps its bar",
       "A.ZIP a|b\r\nB.ZIP b",
       {{"A.ZIP a|b", "B.ZIP b"}, 2, 0}},
      {"a last line without a line end", "A.ZIP a\r\nB.ZIP b", {{"A.ZIP a", "B.ZIP b"}, 2, 0}},
      {"a line of 300 characters gives its first 255",
       long_line + "\r\nB.ZIP b\r\n",
       {{long_line.substr(0, 255), "B.ZIP b"}, 2, 0}},
      {"a line of blanks ends the continuation and is an entry",
       "A.ZIP a\r\n  more\r\n     \r\nB.ZIP b\r\n",
       {{"A.ZIP a more", "     ", "B.ZIP b"}, 3, 1}},
      {"a named line holding a bar joins the entry before it",
       "A.ZIP a\r\nB.ZIP b | more\r\nC.ZIP c\r\n",
       {{"A.ZIP aB.ZIP b   more", "C.ZIP c"}, 2, 1}},
      {"bar then indented continuation",
       "A.ZIP Text\r\n   | alpha\r\n  beta\r\n",
       {{"A.ZIP Text  alpha beta"}, 1, 2}},
      {"continuation lines run to the end of the text",
       "A.ZIP a\r\n | b\r\n c",
       {{"A.ZIP a  b c"}, 1, 2}},
      {"a Ctrl-Z ends the text",
       "A.ZIP a\r\nB.ZIP b\x1a\r\nC.ZIP c\r\n",
       {{"A.ZIP a", "B.ZIP b"}, 2, 0}},
      {"a text ending in an empty line", "A.ZIP a\r\n\r\n", {{"A.ZIP a", ""}, 2, 0}},
      {"an empty line before the end: the walk goes on",
       "A.ZIP a\r\n\r\nB.ZIP b\r\n",
       {{"A.ZIP a", "", "B.ZIP b"}, 3, 0}},
      {"an empty entry line takes its continuation lines",
       "A.ZIP a\r\n\r\n | x\r\nB.ZIP b",
       {{"A.ZIP a", "| x", "B.ZIP b"}, 3, 1}},
      {"an entry line beginning with a bar keeps every bar",
       "|A a|b\r\n c|d\r\n",
       {{"|A a|bc|d"}, 1, 1}},
      {"an entry without continuation keeps its bars",
       "A.ZIP a|b\r\nB.ZIP\r\n",
       {{"A.ZIP a|b", "B.ZIP"}, 2, 0}},
      {"a tab is no blank", "A.ZIP a\r\n\tx\r\n \ty\r\n", {{"A.ZIP a", "\tx \ty"}, 2, 1}},
      {"LF-only line ends", "A.ZIP a\n  b\nC.ZIP c\n", {{"A.ZIP a b", "C.ZIP c"}, 2, 1}},
      {"mixed line ends", "A.ZIP a\r\n  b\nC.ZIP c\r", {{"A.ZIP a b", "C.ZIP c"}, 2, 1}},
      {"a text ending in an empty line of LF ends", "A.ZIP a\n\n", {{"A.ZIP a", ""}, 2, 0}},
      {"CR-only line ends", "A.ZIP a\r  b\rC.ZIP c\r", {{"A.ZIP a b", "C.ZIP c"}, 2, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FastWalk(c.text), c.expected) << c.name;
    EXPECT_EQ(LiteralWalk(c.text), c.expected) << c.name << " (two-handle walk)";
  }
}

TEST(ListingWalk, JoinedTextIsCutAt255AndAllContinuationLinesAreSkipped) {
  std::string text = "A.ZIP " + std::string(200, 'a') + "\r\n";
  // The entry line has 206 characters and each joined text adds 42: the first makes 248, the
  // second has room for 7 (its bar, its blank and five of its letters), and the last three add
  // nothing but are still counted.
  for (int i = 0; i < 5; ++i) text += " | " + std::string(40, char('b' + i)) + "\r\n";
  text += "NEXT.ZIP n\r\n";
  WalkResult r = FastWalk(text);
  // ASSERT, not EXPECT: the indexing below needs both entries to exist.
  ASSERT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(r.entries[0].size(), 255u);
  EXPECT_EQ(r.entries[0], ("A.ZIP " + std::string(200, 'a') + "  " + std::string(40, 'b') + "  " +
                           std::string(40, 'c'))
                              .substr(0, 255));
  EXPECT_EQ(r.entries[1], "NEXT.ZIP n");
  EXPECT_EQ(r.total_continuation_lines, 5);
  EXPECT_EQ(r, LiteralWalk(text));
}

TEST(ListingWalk, ListingsOver32767LinesAreWalkedWhole) {
  std::string text;
  // Two lines to each entry make 80000 lines, so line and entry counts both pass 32767, and the
  // line count passes 65535 too.
  for (int i = 0; i < 40000; ++i) text += "F" + std::to_string(i) + ".ZIP x\r\n | more\r\n";
  ListingWalk walk(text, CountListingLines(text));
  int64_t entries = 0;
  std::string last;
  do {
    // Copied at each step, as the next call overwrites the entry behind the view.
    last = walk.ReadNextEntry();
    ++entries;
  } while (!walk.AtEnd());
  EXPECT_EQ(entries, 40000);
  EXPECT_EQ(last, "F39999.ZIP x  more");
  EXPECT_EQ(walk.total_continuation_lines(), 40000);
}

// A random listing from the kinds of lines that make the walk take its different paths.
std::string RandomListing(std::mt19937& random) {
  static const char* const kPieces[] = {
      "GAME.ZIP 01/12/94 A game",
      "X",
      "| bar first",
      "   | indented bar",
      "  indented",
      "    ",
      "",
      "\t tab first",
      " \tblank tab",
      "name|with bar",
      "A|B|C",
      "|",
      " ",
      "NAME.EXT",
      "two  blanks  here",
  };
  // CR LF fills three of the six places and so ends about half the lines. The empty end runs a
  // piece together with the one after it, giving lines no single piece has.
  static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\r", "\n", ""};
  std::uniform_int_distribution<int> line_count(0, 25);
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<size_t> end(0, std::size(kEnds) - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::string text;
  for (int n = line_count(random); n > 0; --n) {
    std::string line = kPieces[piece(random)];
    // Adds 250 to 349 characters to about one line in twenty, so that lengths fall on both sides
    // of 255.
    if (percent(random) < 5) line += std::string(250 + percent(random), 'w');
    // Ends the listing for the walk there, whatever lines are still added behind it.
    if (percent(random) < 2) line += '\x1a';
    text += line + kEnds[end(random)];
  }
  return text;
}

TEST(ListingWalk, EqualsTheTwoHandleWalkOnRandomListings) {
  // A fixed seed repeats the engine's numbers in each run. The engine carries on from listing to
  // listing, so a failing one is reached only through those before it.
  std::mt19937 random(20240410);
  for (int i = 0; i < 4000; ++i) {
    std::string text = RandomListing(random);
    ASSERT_EQ(FastWalk(text), LiteralWalk(text))
        << "listing " << i << ": " << testing::PrintToString(text);
  }
}

// Read as a stream, in a buffer of any size, a listing walks as it does held whole.
TEST(ListingWalk, AStreamedListingWalksAsTheTextWhole) {
  std::mt19937 random(20261223);
  for (int i = 0; i < 1000; ++i) {
    const std::string text = RandomListing(random);
    // With 1 byte, each CR LF is split between two reads; 5 and 64 put edges inside lines; 65536
    // takes in the longest listing this generator can make.
    for (size_t buffer_size : {1, 5, 64, 65536}) {
      // The walk over the whole text serves as the measure here; the test above ties it to the
      // two-handle walk.
      ASSERT_EQ(StreamedWalk(text, buffer_size), FastWalk(text))
          << "listing " << i << ", buffer " << buffer_size << ": " << testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace loftwick
