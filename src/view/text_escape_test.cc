#include "view/text_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

// Every byte a host text may hold, and what the table makes of it.
TEST(TextEscape, EveryKindOfByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string table;
  };
  const Case cases[] = {
      {"plain ASCII", "A game!", "A game!"},
      {"DOS path keeps its backslashes in the table", "C:\\RG\\", "C:\\RG\\"},
      {"quote", "say \"hi\"", "say \"hi\""},
      {"escape sequence", "\x1b[2J", "\\x1B[2J"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"line ends and tab", "\r\n\t", "\\x0D\\x0A\\x09"},
      {"backspace and form feed", "\b\f", "\\x08\\x0C"},
      {"DEL", "\x7f", "\\x7F"},
      {"CP437 letters", "Caf\x82 \x9a", "Caf\xC3\xA9 \xC3\x9C"},
      {"CP437 box drawing", "\xc9\xcd\xbb", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
      {"CSI byte of 8-bit terminals", "\x9b", "\xC2\xA2"},
      {"last byte", "\xff", "\xC2\xA0"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TableText(c.bytes), c.table) << c.name;
  }
}

// Whatever the bytes, the table carries no control byte.
TEST(TextEscape, NoByteValueReachesTheOutputRaw) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (unsigned char ch : TableText(all)) EXPECT_FALSE(ch < 32 || ch == 127) << int(ch);
}

TEST(TextEscape, ColumnsCountCharactersNotBytes) {
  EXPECT_EQ(TableColumns(TableText("abc")), 3u);
  EXPECT_EQ(TableColumns(TableText("\x82\xc9")), 2u);  // two glyphs of two and three bytes
  EXPECT_EQ(TableColumns(TableText("\x1b")), 4u);      // \x1B
  EXPECT_EQ(TableColumns(""), 0u);
}

}  // namespace
}  // namespace loftwick
