#include "shared/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace loftwick {
namespace {

std::string Literal(std::string_view bytes) {
  std::string document = JsonDocument(Json(JsonText(bytes)));
  document.pop_back();  // the line end
  return document;
}

// Every byte a host text may hold, and the JSON string literal it ends up in.
TEST(JsonText, EveryKindOfByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string json;
  };
  const Case cases[] = {
      {"plain ASCII", "A game!", "\"A game!\""},
      {"DOS path", "C:\\RG\\", "\"C:\\\\RG\\\\\""},
      {"quote", "say \"hi\"", "\"say \\\"hi\\\"\""},
      {"escape sequence", "\x1b[2J", "\"\\u001b[2J\""},
      {"NUL", std::string("a\0b", 3), "\"a\\u0000b\""},
      {"line ends and tab", "\r\n\t", "\"\\r\\n\\t\""},
      {"backspace and form feed", "\b\f", "\"\\b\\f\""},
      {"DEL", "\x7f", "\"\\u007f\""},
      {"CP437 letters", "Caf\x82 \x9a", "\"Caf\\u00e9 \\u00dc\""},
      {"CP437 box drawing", "\xc9\xcd\xbb", "\"\\u2554\\u2550\\u2557\""},
      {"CSI byte of 8-bit terminals", "\x9b", "\"\\u00a2\""},
      {"last byte", "\xff", "\"\\u00a0\""},
      {"empty", "", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Literal(c.bytes), c.json) << c.name;
}

// Whatever the bytes, the document is printable ASCII and the line ends of its layout, and
// parsing it gives back one character for every byte.
TEST(JsonText, NoByteValueReachesTheOutputRaw) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string document = JsonDocument(Json{{"text", JsonText(all)}});
  for (unsigned char ch : document) EXPECT_TRUE((ch >= 32 && ch < 127) || ch == '\n') << int(ch);
  EXPECT_EQ(document, "{\n  \"text\": " + Literal(all) + "\n}\n");
  const std::string back = Json::parse(document)["text"].get<std::string>();
  EXPECT_EQ(back, JsonText(all));
  EXPECT_EQ(back.substr(0, 128), all.substr(0, 128));
}

TEST(JsonText, DocumentsAreIndentedAndEndInALineEnd) {
  Json value = {{"record", 3}, {"FileName", "GAME    .ZIP"}};
  EXPECT_EQ(JsonDocument(value), "{\n  \"record\": 3,\n  \"FileName\": \"GAME    .ZIP\"\n}\n");
  EXPECT_EQ(JsonDocument(Json::array()), "[]\n");
}

}  // namespace
}  // namespace loftwick
