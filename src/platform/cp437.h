// Code page 437, the character set of the host's text screen: every byte is a glyph,
// the control bytes 1 to 31 and 127 included (smileys, card suits, arrows, the house).
// Cells are shown on this machine's terminal as those glyphs, never as the raw bytes,
// so nothing read from a file can act as a control character or an escape sequence.
#pragma once

#include <cstdint>
#include <string>

namespace loftwick {

// The Unicode character that the byte shows on the host's screen. 0 shows as a blank and
// 255 as a no-break space, as they do there.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte above 127 whose glyph is `code_point`, or -1 when code page 437 has none.
// Used for typed keys; the characters below 128 are typed as themselves.
int UnicodeToCp437(char32_t code_point);

void AppendUtf8(char32_t code_point, std::string* out);

// Appends how a cell's byte is shown: its glyph in UTF-8, or, for a terminal that is not
// UTF-8, printable ASCII as it is and "?" for every other byte.
void AppendGlyph(uint8_t byte, bool utf8, std::string* out);

// Turns the UTF-8 bytes typed on a UTF-8 terminal into code page 437 bytes, one byte at
// a time. ASCII passes as it is; a character without a glyph in code page 437, and a
// broken sequence, give nothing.
class Utf8ToCp437 {
 public:
  static constexpr int kNothing = -1;
  // The byte the typed character gives once it is complete, else kNothing.
  int Feed(uint8_t byte);

 private:
  char32_t code_point_ = 0;
  int bytes_to_come_ = 0;
};

}  // namespace loftwick
