/*
 * Makes host bytes printable: TableText maps each byte to ASCII, a UTF-8 glyph or a hex escape,
 * and TableColumns measures that result by counting the bytes that start a character.
 */
#include "view/text_escape.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace loftwick {

namespace {

bool IsControl(uint8_t byte) {
  return byte < 32 || byte == 127;
}

void AppendHexEscape(const char* format, unsigned value, std::string* out) {
  // An escape such as \x1B takes four characters and the terminating NUL, so it fits.
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  *out += text;
}

}  // namespace

std::string TableText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char ch : bytes) {
    // char may be signed; unconverted, byte 0x82 would be negative and count as a control byte.
    const auto byte = static_cast<uint8_t>(ch);
    if (IsControl(byte)) {
      AppendHexEscape("\\x%02X", byte, &text);
    } else if (byte >= 128) {
      AppendUtf8(Cp437ToUnicode(byte), &text);
    } else {
      text += ch;
    }
  }
  return text;
}

size_t TableColumns(std::string_view table_text) {
  size_t columns = 0;
  for (char ch : table_text) {
    if ((static_cast<uint8_t>(ch) & 0xC0) != 0x80) ++columns;  // not a continuation byte
  }
  return columns;
}

}  // namespace loftwick
