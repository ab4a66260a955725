#include "view/text_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

// Every byte a host text may hold, and what each output makes of it.
TEST(TextEscape, EveryKindOfByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string table;
    std::string json;
  };
  const Case cases[] = {
      {"plain ASCII", "A game!", "A game!", "\"A game!\""},
      {"DOS path keeps its backslashes in the table", "C:\\RG\\", "C:\\RG\\", "\"C:\\\\RG\\\\\""},
      {"quote", "say \"hi\"", "say \"hi\"", "\"say \\\"hi\\\"\""},
      {"escape sequence", "\x1b[2J", "\\x1B[2J", "\"\\u001b[2J\""},
      {"NUL", std::string("a\0b", 3), "a\\x00b", "\"a\\u0000b\""},
      {"line ends and tab", "\r\n\t", "\\x0D\\x0A\\x09", "\"\\r\\n\\t\""},
      {"backspace and form feed", "\b\f", "\\x08\\x0C", "\"\\b\\f\""},
      {"DEL", "\x7f", "\\x7F", "\"\\u007f\""},
      {"CP437 letters", "Caf\x82 \x9a", "Caf\xC3\xA9 \xC3\x9C", "\"Caf\\u00e9 \\u00dc\""},
      {"CP437 box drawing", "\xc9\xcd\xbb", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97",
       "\"\\u2554\\u2550\\u2557\""},
      {"CSI byte of 8-bit terminals", "\x9b", "\xC2\xA2", "\"\\u00a2\""},
      {"last byte", "\xff", "\xC2\xA0", "\"\\u00a0\""},
      {"empty", "", "", "\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TableText(c.bytes), c.table) << c.name;
    EXPECT_EQ(JsonString(c.bytes), c.json) << c.name;
  }
}

// Whatever the bytes, neither form carries a control byte, and JSON is pure ASCII.
TEST(TextEscape, NoByteValueReachesTheOutputRaw) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (unsigned char ch : TableText(all)) EXPECT_FALSE(ch < 32 || ch == 127) << int(ch);
  for (unsigned char ch : JsonString(all)) EXPECT_TRUE(ch >= 32 && ch < 127) << int(ch);
}

TEST(TextEscape, ColumnsCountCharactersNotBytes) {
  EXPECT_EQ(TableColumns(TableText("abc")), 3u);
  EXPECT_EQ(TableColumns(TableText("\x82\xc9")), 2u);  // two glyphs of two and three bytes
  EXPECT_EQ(TableColumns(TableText("\x1b")), 4u);      // \x1B
  EXPECT_EQ(TableColumns(""), 0u);
}

}  // namespace
}  // namespace loftwick
