// Text looked at eight bytes at a time, as one 64-bit word: the loops that run over a
// screen row, a transcript line or a record for every entry.
#pragma once

#include <cstdint>
#include <cstring>

namespace loftwick {

// The word of eight blanks.
inline constexpr uint64_t kEightBlanks = 0x2020202020202020;

// The eight bytes from `at` as one word, in the machine's byte order.
inline uint64_t EightBytesAt(const char* at) {
  uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

}  // namespace loftwick
