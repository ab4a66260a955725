/*
 * Translates between code page 437 bytes and Unicode in both directions. For output, a cell's byte
 * is looked up in the glyph tables and written as UTF-8, or reduced to ASCII. For input,
 * Utf8ToCp437 gathers typed bytes into a code point and searches the upper table for it. That
 * object holds the only changing state, so the bytes of one input must go through the same object
 * in order.
 */
#include "platform/cp437.h"

#include <array>

namespace loftwick {
namespace {

// clang-format off
constexpr std::array<char16_t, 32> kControlGlyphs = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

constexpr char16_t kHouse = u'\u2302';  // byte 127

// Entry i is the glyph of byte 128 + i. Both directions use this table, so moving an entry changes
// what is shown and what a typed key gives.
constexpr std::array<char16_t, 128> kUpperGlyphs = {
    // 0x80
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 0x90
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    // 0xA0
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // 0xB0
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    // 0xC0
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    // 0xD0
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    // 0xE0
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    // 0xF0
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};
// clang-format on

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  if (byte < 32) return kControlGlyphs[byte];
  if (byte < 127) return byte;
  if (byte == 127) return kHouse;
  return kUpperGlyphs[byte - 128];
}

// Searches the upper half only: U+00E9 is at index 2 and gives 130. The glyphs of the control
// bytes and of 127 give -1, so a typed heart or arrow cannot turn into a control byte.
int UnicodeToCp437(char32_t code_point) {
  // Also makes an overlong form of an ASCII key give nothing: E0 81 81 decodes to 0x41 and stops
  // here.
  if (code_point < 128) return -1;
  for (int i = 0; i < 128; ++i) {
    if (kUpperGlyphs[i] == code_point) return 128 + i;
  }
  return -1;
}

// The lead byte carries the length and the top bits, and each further byte six bits more. U+2302
// becomes E2 8C 82. The glyph tables hold 16-bit values, so AppendGlyph never needs the four-byte
// form.
void AppendUtf8(char32_t code_point, std::string* out) {
  auto put = [out](uint32_t byte) { out->push_back(static_cast<char>(byte)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

void AppendGlyph(uint8_t byte, bool utf8, std::string* out) {
  if (utf8) {
    AppendUtf8(Cp437ToUnicode(byte), out);
  } else {
    // Exactly one character for each byte, so columns stay aligned.
    out->push_back(byte >= 32 && byte < 127 ? static_cast<char>(byte) : '?');
  }
}

// For C3 A9, the first byte leaves 3 in code_point_ with one byte to come, and the second makes it
// (3 << 6) | 0x29 = 0xE9, which gives 130.
int Utf8ToCp437::Feed(uint8_t byte) {
  if (byte < 0x80) {
    bytes_to_come_ = 0;  // a broken sequence gives nothing; the ASCII key counts
    return byte;
  }
  if (byte < 0xC0) {  // a continuation byte
    // A continuation byte with no lead byte before it is dropped.
    if (bytes_to_come_ == 0) return kNothing;
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--bytes_to_come_ > 0) return kNothing;
    // The -1 for a character without a glyph is also the value of kNothing; the two must stay
    // equal.
    return UnicodeToCp437(code_point_);
  }
  // C0 and C1 could only start overlong forms of ASCII, so they fall to the last branch. A lead
  // byte arriving in mid-sequence starts afresh and discards the unfinished character.
  if (byte >= 0xC2 && byte < 0xE0) {
    code_point_ = byte & 0x1F;
    bytes_to_come_ = 1;
  } else if (byte >= 0xE0 && byte < 0xF0) {
    code_point_ = byte & 0x0F;
    bytes_to_come_ = 2;
  } else if (byte >= 0xF0 && byte < 0xF5) {
    code_point_ = byte & 0x07;
    bytes_to_come_ = 3;
  } else {
    bytes_to_come_ = 0;  // never a lead byte in UTF-8
  }
  return kNothing;
}

}  // namespace loftwick
