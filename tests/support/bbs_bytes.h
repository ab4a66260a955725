// The bytes of the host's files for BBS trees in memory, built from the record layouts'
// offsets field by field, independently of the record code: users.dat, renegade.dat and
// fbases.dat records, and the pieces records are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace loftwick::testing_tree {

// Writes `text` at `offset` as a counted string: its length byte, then its characters;
// the bytes after them are left as they are.
void PutCounted(std::string& bytes, size_t offset, std::string_view text);

// Writes the low `width` bytes of `value` at `offset`, least significant first.
void PutLittleEndian(std::string& bytes, size_t offset, uint32_t value, size_t width);

// A host record written out by hand from a layout table: `size` bytes of `fill` (zero by
// default) with each field put at its offset, one call a field, as in
// LayoutBytes(148).Text(0, "GAME    .ZIP").Int(133, -1, 4).bytes.
struct LayoutBytes {
  std::string bytes;

  explicit LayoutBytes(size_t size, char fill = '\0') : bytes(size, fill) {}
  // A counted string: its length byte and its characters.
  LayoutBytes& Text(size_t offset, std::string_view text) {
    PutCounted(bytes, offset, text);
    return *this;
  }
  LayoutBytes& Byte(size_t offset, uint8_t value) {
    bytes[offset] = static_cast<char>(value);
    return *this;
  }
  // The low `width` bytes of `value`, least significant first (two's complement).
  LayoutBytes& Int(size_t offset, int64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
    return *this;
  }
};

// renegade.dat's first record: DataPath, LogsPath and the file-point settings, the other
// bytes zero.
std::string BbsConfigBytes(std::string_view data_path, std::string_view logs_path,
                           uint8_t use_file_points = 0, uint8_t kb_per_file_point = 0);

// A users.dat record named `name`, its other bytes `fill`.
std::string UserRecordBytes(std::string_view name, char fill = '\0');

// An fbases.dat record: the area's name, its .dir file's base name and AreaPath.
std::string AreaRecordBytes(std::string_view name, std::string_view file_name,
                            std::string_view area_path);

}  // namespace loftwick::testing_tree
