/*
 * Checks the code page 437 mapping both ways: bytes to glyphs as AppendGlyph writes them for a
 * terminal, and typed UTF-8 back to bytes through Utf8ToCp437. Glyph and Decode gather the output
 * of one call or of a run of fed bytes, so that the tables compare whole results.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loftwick {
namespace {

std::string Glyph(uint8_t byte, bool utf8) {
  std::string out;
  AppendGlyph(byte, utf8, &out);
  return out;
}

TEST(Cp437, GlyphsInUtf8) {
  const std::pair<uint8_t, const char*> cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x03, "♥"}, {0x0D, "♪"},      {0x1A, "→"},
      {0x1B, "←"}, {0x1F, "▼"}, {'A', "A"},  {'~', "~"},       {0x7F, "⌂"},
      {0x80, "Ç"}, {0x9E, "₧"}, {0xB3, "│"}, {0xC9, "╔"},      {0xDB, "█"},
      {0xE1, "ß"}, {0xE6, "µ"}, {0xFB, "√"}, {0xFF, "\u00A0"},
  };
  for (const auto& [byte, glyph] : cases) EXPECT_EQ(Glyph(byte, true), glyph) << int{byte};
}

TEST(Cp437, WithoutUtf8OnlyPrintableAsciiPassesAsItIs) {
  const std::pair<uint8_t, const char*> cases[] = {
      {' ', " "},  {'a', "a"},  {'~', "~"},  {0x00, "?"}, {0x1B, "?"},
      {0x0A, "?"}, {0x7F, "?"}, {0x82, "?"}, {0xFF, "?"},
  };
  for (const auto& [byte, glyph] : cases) EXPECT_EQ(Glyph(byte, false), glyph) << int{byte};
}

TEST(Cp437, NoByteEverReachesTheTerminalAsAControl) {
  for (bool utf8 : {true, false}) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string shown = Glyph(static_cast<uint8_t>(byte), utf8);
      for (unsigned char c : shown) {
        ASSERT_TRUE(c >= 0x20 && c != 0x7F) << byte << (utf8 ? " utf8" : " ascii");
        // A C1 control (U+0080 to U+009F) would be read as one by some terminals.
        if (utf8 && c == 0xC2) {
          // U+0080 to U+009F are C2 80 to C2 9F in UTF-8, so the byte after C2 must be A0 or more.
          // Byte 255, the no-break space, gives C2 A0 and just passes.
          ASSERT_GE(static_cast<unsigned char>(shown[1]), 0xA0) << byte;
        }
      }
    }
  }
}

TEST(Cp437, UpperHalfIsTwoWayAndUnique) {
  // Starts at 128 because lower characters give -1, as A does below. A glyph shared by two bytes
  // would fail for one of them, since the lookup returns a single byte.
  for (int byte = 128; byte < 256; ++byte) {
    char32_t code_point = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_EQ(UnicodeToCp437(code_point), byte) << byte;
  }
  EXPECT_EQ(UnicodeToCp437(U'A'), -1);
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
}

std::vector<int> Decode(const std::string& bytes) {
  Utf8ToCp437 decoder;
  std::vector<int> keys;
  for (unsigned char b : bytes) {
    int key = decoder.Feed(b);
    if (key != Utf8ToCp437::kNothing) keys.push_back(key);
  }
  return keys;
}

TEST(Cp437, TypedUtf8BecomesCodePage437) {
  struct Case {
    const char* name;
    std::string typed;
    std::vector<int> keys;
  };
  // In the case broken by ascii, the lone C3 is dropped but the a that cuts it short is kept, and
  // C3 A9 then decodes afresh to 0x82.
  const Case cases[] = {
      {"ascii and controls", "a\r\x1b", {'a', '\r', 0x1B}},
      {"two-byte characters", "é£", {0x82, 0x9C}},
      {"three-byte characters", "░╬", {0xB0, 0xCE}},
      {"no glyph in code page 437", "€x😀y", {'x', 'y'}},
      {"stray continuation byte",
       "\x80"
       "a",
       {'a'}},
      {"sequence broken by ascii",
       "\xC3"
       "a\xC3\xA9",
       {'a', 0x82}},
      {"invalid lead bytes",
       "\xC0\xAF\xFF"
       "b",
       {'b'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.typed), c.keys) << c.name;
}

}  // namespace
}  // namespace loftwick
