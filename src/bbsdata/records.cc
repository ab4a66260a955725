/*
 * Reads and writes record fields byte by byte at the offsets the record types pass in. Building
 * numbers from single bytes keeps the stored order the same on any machine and needs no alignment.
 * Only the string reads know the record's size; elsewhere the caller's offset and width must fit.
 */
#include "bbsdata/records.h"

#include <algorithm>
#include <cstring>

namespace loftwick::field {

uint8_t GetU8(const uint8_t* record, size_t offset) {
  return record[offset];
}

void SetU8(uint8_t* record, size_t offset, uint8_t value) {
  record[offset] = value;
}

uint16_t GetU16(const uint8_t* record, size_t offset) {
  return static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8));
}

void SetU16(uint8_t* record, size_t offset, uint16_t value) {
  record[offset] = static_cast<uint8_t>(value & 0xFF);
  record[offset + 1] = static_cast<uint8_t>(value >> 8);
}

int16_t GetS16(const uint8_t* record, size_t offset) {
  return static_cast<int16_t>(GetU16(record, offset));
}

void SetS16(uint8_t* record, size_t offset, int16_t value) {
  SetU16(record, offset, static_cast<uint16_t>(value));
}

int32_t GetS32(const uint8_t* record, size_t offset) {
  uint32_t v = 0;
  // Widened before the shift: a top byte of 0x80 or more, moved up 24 bits, would not fit a signed
  // int.
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

void SetS32(uint8_t* record, size_t offset, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string GetString(const uint8_t* record, size_t record_size, size_t offset, size_t width) {
  // Also keeps the subtraction below from wrapping round.
  if (offset >= record_size) return {};
  size_t length = std::min<size_t>(record[offset], width);
  // The 1 is the length byte: offset 54 of 237 leaves 182 characters.
  length = std::min(length, record_size - offset - 1);
  return std::string(reinterpret_cast<const char*>(record + offset + 1), length);
}

std::string GetHostString(const uint8_t* record, size_t record_size, size_t offset) {
  // 255 is the most a length byte can say, so only the record's end cuts the text.
  return GetString(record, record_size, offset, 255);
}

// The characters in one copy of their bytes: every field of every record added is set
// this way.
void SetString(uint8_t* record, size_t offset, size_t width, std::string_view text) {
  size_t length = std::min(text.size(), width);
  record[offset] = static_cast<uint8_t>(length);
  // An empty view may hold a null pointer, which memcpy must not be given.
  if (length > 0) std::memcpy(record + offset + 1, text.data(), length);
}

}  // namespace loftwick::field
