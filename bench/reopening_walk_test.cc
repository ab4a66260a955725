/*
 * Checks the reopening walk by running it beside ListingWalk, whose entries and counters serve as
 * the expected values. WalkWhole drains either walk into a WalkResult, so the two can be compared
 * as a whole. The listings live in a MemoryFileSystem, whose call log also shows how often the
 * file is opened.
 */
#include "reopening_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "upload/listing_walk.h"

namespace loftwick {
namespace {

const std::string kListing = "D:\\CD\\FILES.BBS";

struct WalkResult {
  std::vector<std::string> entries;
  int64_t entry_index = 0;
  int64_t total_continuation_lines = 0;
  // Equality takes in both counters, so walks with equal entries but different continuation totals
  // still differ.
  bool operator==(const WalkResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WalkResult& r) {
  for (const std::string& e : r.entries) out << "[" << e << "] ";
  return out << "index " << r.entry_index << " continuation " << r.total_continuation_lines;
}

template <typename Walk>
WalkResult WalkWhole(Walk& walk) {
  WalkResult result;
  // An entry is read before AtEnd is asked, so even an empty listing yields one. Each is copied
  // into a string, because the next read may replace the text behind the view.
  do {
    result.entries.emplace_back(walk.ReadNextEntry());
  } while (!walk.AtEnd());
  result.entry_index = walk.entry_index();
  result.total_continuation_lines = walk.total_continuation_lines();
  return result;
}

// The walk over real reopened handles gives the program's entry lines, for listings of
// each odd case, also when the handles' buffers end inside lines.
TEST(ReopeningWalk, YieldsTheProgramsEntryLines) {
  const std::vector<std::string> texts = {
      "",
      "FILE1.ZIP 01/01/94 First line of text\r\n"
      "                   | second line\r\n"
      "   third line\r\n"
      "FILE2.ZIP 01/02/94 Other\r\n",
      "  first line indented\r\n| bar first\r\nB.ZIP x\r\n",
      "A.ZIP Text\r\n   | alpha\r\n  beta\r\n",
      "A.ZIP a\r\n\r\nB.ZIP b\r\n   \r\nC.ZIP c",
      "A.ZIP one\r\nB.ZIP two | joined\r\nC.ZIP three\r\n",
      "|A.ZIP bar | first\r\n | more\r\n",
      "A.ZIP " + std::string(250, 'x') + "\r\n | cut away\r\n | and this\r\nB.ZIP b\r\n",
      "A.ZIP a\r\n | to the end\r\n | still",
      "A.ZIP a\r\n\x1a"
      "B.ZIP never read\r\n",
      "A.ZIP a\nB.ZIP lf only\n",
  };
  for (const std::string& text : texts) {
    ListingWalk program(text, CountListingLines(text));
    const WalkResult expected = WalkWhole(program);
    // Three bytes force refills inside lines; 4096 holds each of these texts whole.
    for (size_t buffer_size : {3, 4096}) {
      SCOPED_TRACE("listing [" + text.substr(0, 30) + "] buffer " + std::to_string(buffer_size));
      MemoryFileSystem fs;
      fs.AddFile(kListing, text);
      ReopeningWalk walk(buffer_size);
      ASSERT_TRUE(walk.Open(fs, kListing));
      EXPECT_EQ(walk.line_count(), CountListingLines(text));
      EXPECT_EQ(WalkWhole(walk), expected);
    }
  }
}

TEST(ReopeningWalk, ReopensTheListingForEveryEntry) {
  MemoryFileSystem fs;
  fs.AddFile(kListing, "A.ZIP a\r\nB.ZIP b\r\nC.ZIP c\r\n");
  ReopeningWalk walk;
  ASSERT_TRUE(walk.Open(fs, kListing));
  // Open itself opens the listing, so its calls are dropped from the log; the three counted below
  // are one for each entry.
  fs.ClearLog();
  WalkWhole(walk);
  int opens = 0;
  for (const std::string& call : fs.log()) opens += call.rfind("open ", 0) == 0;
  EXPECT_EQ(opens, 3);
}

TEST(ReopeningWalk, MissingListingDoesNotOpen) {
  MemoryFileSystem fs;
  // The directory exists, so the file alone is missing.
  fs.AddDirectory("D:\\CD");
  ReopeningWalk walk;
  EXPECT_FALSE(walk.Open(fs, kListing));
}

}  // namespace
}  // namespace loftwick
