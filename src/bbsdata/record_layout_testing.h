// Helpers for the record layout tests: a field's place and stored bytes written out by
// hand from the layout tables, and the checks that a record reads those bytes as the
// field's value and that setting the fields writes exactly those bytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace loftwick::layout_testing {

using Bytes = std::vector<uint8_t>;

// A counted string as the host stores it: the length byte, then the characters.
inline Bytes Counted(const std::string& text) {
  Bytes b{static_cast<uint8_t>(text.size())};
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

// Little-endian bytes of a value `width` bytes wide, two's complement for negatives.
inline Bytes LittleEndian(int64_t value, size_t width) {
  Bytes b;
  for (size_t i = 0; i < width; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return b;
}

inline std::string Num(long long v) {
  return std::to_string(v);
}

// One field of a layout: where its bytes stand in the file, and the value they hold.
template <typename Record>
struct FieldRow {
  const char* field;
  size_t offset;
  Bytes stored;
  std::string value;  // what the field reads as, numbers in decimal
  std::function<std::string(const Record&)> get;
  std::function<void(Record&)> set = nullptr;  // null for fields the program only reads
};

template <typename Record>
Record Fixture(const std::vector<FieldRow<Record>>& rows) {
  Record r;
  for (const auto& row : rows) {
    std::copy(row.stored.begin(), row.stored.end(), r.bytes.begin() + row.offset);
  }
  return r;
}

template <typename Record>
void ExpectReads(const std::vector<FieldRow<Record>>& rows) {
  const Record fixture = Fixture(rows);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.field);
    EXPECT_EQ(row.get(fixture), row.value);
  }
}

// Setting every field on a zero record gives the fixture byte for byte: nothing lands
// off its offset and nothing else is touched.
template <typename Record>
void ExpectWrites(const std::vector<FieldRow<Record>>& rows) {
  Record written;
  for (const auto& row : rows) row.set(written);
  const Record fixture = Fixture(rows);
  for (size_t i = 0; i < Record::kSize; ++i) {
    ASSERT_EQ(written.bytes[i], fixture.bytes[i]) << "byte " << i;
  }
}

}  // namespace loftwick::layout_testing
