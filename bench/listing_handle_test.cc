#include "listing_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_lines.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

const std::string kListing = "D:\\CD\\FILES.BBS";

// The lines a reader yields until it is at the end of the text.
template <typename Reader>
std::vector<std::string> AllLines(Reader& reader) {
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.Next());
  lines.push_back(reader.Next());  // at the end: an empty line
  return lines;
}

// Small buffers put line ends, CR LF pairs and Ctrl-Z on buffer boundaries.
TEST(ListingHandle, ReadsTheLinesTheProgramReadsForEveryBufferSize) {
  const std::string long_line(300, 'x');
  const std::vector<std::string> texts = {
      "",
      "a",
      "a\r\nb\r\n",
      "a\rb\r\r\nc",  // CR alone ends a line too
      "a\nb\nc\n",    // LF alone ends a line as well
      "a\r\nb\nc\r\n\n",
      "a\r\n\x1a"
      "b\r\n",                     // Ctrl-Z ends the text
      "ab\x1a",                    // Ctrl-Z in a line
      long_line + "\r\nnext\r\n",  // cut at 255, the rest passed over
      "\r\n\r\n\r\n",
      "   | bar\r\n  indented\r\n",
  };
  for (const std::string& text : texts) {
    TextLines expected_reader(text);
    const std::vector<std::string> expected = AllLines(expected_reader);
    for (size_t buffer_size : {1, 2, 3, 7, 4096}) {
      SCOPED_TRACE("text [" + text.substr(0, 20) + "] buffer " + std::to_string(buffer_size));
      MemoryFileSystem fs;
      fs.AddFile(kListing, text);
      ListingHandle handle(buffer_size);
      ASSERT_TRUE(handle.Open(fs, kListing).ok());
      EXPECT_EQ(AllLines(handle), expected);
    }
  }
}

TEST(ListingHandle, SkipPassesOverOneLineAndReopenStartsAgain) {
  MemoryFileSystem fs;
  fs.AddFile(kListing, "one\r\n" + std::string(300, 'y') + "\r\nthree\r\n");
  ListingHandle handle(5);
  ASSERT_TRUE(handle.Open(fs, kListing).ok());
  handle.Skip();
  handle.Skip();
  EXPECT_EQ(handle.Next(), "three");
  ASSERT_TRUE(handle.Open(fs, kListing).ok());
  EXPECT_EQ(handle.Next(), "one");
}

TEST(ListingHandle, MissingFileFailsToOpen) {
  MemoryFileSystem fs;
  fs.AddDirectory("D:\\CD");
  ListingHandle handle;
  EXPECT_EQ(handle.Open(fs, kListing).code, kDosFileNotFound);
}

}  // namespace
}  // namespace loftwick
