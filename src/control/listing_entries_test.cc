#include "control/listing_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr char kListPath[] = "D:\\GAMES\\FILES.BBS";

std::optional<int64_t> EntriesOf(const std::string& text) {
  MemoryFileSystem fs;
  fs.AddFile(kListPath, text);
  std::optional<ListingFile> listing = ListingFile::Read(fs, kListPath, {});
  EXPECT_TRUE(listing);
  return CountListingEntries(*listing);
}

// The entries a run takes: continuation lines go with their entry, an empty line is no
// entry, a comment is one (the run passes it over as not a file line).
TEST(CountListingEntries, CountsTheEntriesARunTakes) {
  const struct {
    const char* what;
    std::string text;
    int64_t entries;
  } cases[] = {
      {"empty", "", 0},
      {"one line without its end", "A.ZIP a", 1},
      {"continuations, an empty line and a comment",
       "A.ZIP a\r\n | more\r\n\r\n; comment\r\n  indented\r\nB.ZIP b\r\n", 3},
      {"nothing after a Ctrl-Z",
       "A.ZIP a\r\n\x1a"
       "B.ZIP b\r\n",
       1},
  };
  for (const auto& c : cases) EXPECT_EQ(EntriesOf(c.text), c.entries) << c.what;
}

TEST(CountListingEntries, AListingOver64MiBIsNotCounted) {
  const std::string line = std::string(254, 'x') + "\r\n";
  std::string text;
  while (text.size() <= kLargestListingCounted) text += line;
  EXPECT_EQ(EntriesOf(text), std::nullopt);
  text.resize(kLargestListingCounted);
  EXPECT_EQ(EntriesOf(text), int64_t{262144});  // 64 MiB of 256-byte lines
}

}  // namespace
}  // namespace loftwick
