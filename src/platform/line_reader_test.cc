#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/stops.h"
#include "platform/text_lines.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

const std::string kListing = "D:\\CD\\FILES.BBS";

struct StreamRead {
  explicit StreamRead(const std::string& text, size_t buffer_size = 1 << 16) {
    fs.AddFile(kListing, text);
    EXPECT_TRUE(fs.Open(kListing, OpenMode::kReadOnly, &file).ok());
    reader = std::make_unique<LineReader>(
        *file, [this] { ++reads; }, [](const IoStatus&) { throw std::runtime_error("read"); },
        buffer_size);
  }
  std::vector<std::string> AllLines() {
    std::vector<std::string> lines;
    while (!reader->AtEnd()) lines.push_back(reader->Next());
    return lines;
  }
  MemoryFileSystem fs;
  std::unique_ptr<File> file;
  std::unique_ptr<LineReader> reader;
  int reads = 0;
};

// The stream gives the lines TextLines gives for the text whole, whatever the buffer's
// size: line ends, CR LF pairs, Ctrl-Z and the 255-character cut fall on its edges too.
TEST(LineReader, ReadsTheLinesOfTheTextWholeForEveryBufferSize) {
  const std::vector<std::string> texts = {
      "",
      "a",
      "a\r\nb\r\n",
      "a\rb\r\r\nc",
      "a\nb\nc\n",
      "a\r\nb\nc\r\n\n",
      "a\r\n\x1a"
      "b\r\n",
      "ab\x1a",
      std::string(300, 'x') + "\r\nnext\r\n",
      std::string(255, 'y') + "\nz",
      "\r\n\r\n\r\n",
      "one\ntwo\rthree\r\nfour\n\nfive\r\rsix\x1a\r\nseven",
  };
  for (const std::string& text : texts) {
    TextLines whole(text);
    std::vector<std::string> expected;
    while (!whole.AtEnd()) expected.push_back(whole.Next());
    for (size_t buffer_size : {1, 2, 3, 7, 256, 4096}) {
      SCOPED_TRACE("text [" + text.substr(0, 20) + "] buffer " + std::to_string(buffer_size));
      StreamRead read(text, buffer_size);
      EXPECT_EQ(read.AllLines(), expected);
      EXPECT_EQ(read.reader->Next(), "") << "at the end";
      EXPECT_EQ(read.reader->position(), static_cast<int64_t>(whole.position()));
    }
  }
}

// A line of any length is passed over through the one buffer, and before every read the
// hook that may end the program is called.
TEST(LineReader, PassesOverALongLineReadByReadWithTheHookBeforeEach) {
  StreamRead read(std::string(100000, '\0') + "\r\nB.ZIP b\r\n", 1000);
  EXPECT_EQ(read.reader->Next(), std::string(255, '\0'));
  EXPECT_GE(read.reads, 100);
  EXPECT_EQ(read.reader->Next(), "B.ZIP b");
  EXPECT_TRUE(read.reader->AtEnd());
}

TEST(LineReader, AHookThatEndsTheProgramEndsTheRead) {
  MemoryFileSystem fs;
  fs.AddFile(kListing, std::string(10000, 'x'));
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs.Open(kListing, OpenMode::kReadOnly, &file).ok());
  int reads = 0;
  LineReader reader(
      *file,
      [&reads] {
        if (++reads == 3) throw KeyboardBreak{143};
      },
      [](const IoStatus&) {}, 100);
  EXPECT_THROW(reader.Skip(), KeyboardBreak);
  EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace loftwick
