/*
 * Lays out host records as plain strings: each builder makes a buffer of the record's full size
 * and then writes fields at fixed offsets through PutCounted().
 */
#include "support/bbs_bytes.h"

namespace loftwick::testing_tree {

void PutCounted(std::string& bytes, size_t offset, std::string_view text) {
  // The length must fit in one byte, so `text` may have at most 255 characters.
  bytes[offset] = static_cast<char>(text.size());
  // Replaces as many bytes as it inserts, so the record keeps its size while the text fits.
  bytes.replace(offset + 1, text.size(), text);
}

void PutLittleEndian(std::string& bytes, size_t offset, uint32_t value, size_t width) {
  // With `width` 2, 0x1234 becomes 34 12. `width` may be at most 4, the size of `value`.
  for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

std::string BbsConfigBytes(std::string_view data_path, std::string_view logs_path,
                           uint8_t use_file_points, uint8_t kb_per_file_point) {
  std::string config(9471, '\0');
  PutCounted(config, 0, data_path);    // DataPath
  PutCounted(config, 123, logs_path);  // LogsPath
  config[2258] = static_cast<char>(use_file_points);
  config[2260] = static_cast<char>(kb_per_file_point);
  return config;
}

std::string UserRecordBytes(std::string_view name, char fill) {
  std::string bytes(1567, fill);
  PutCounted(bytes, 0, name);  // UserName
  return bytes;
}

std::string AreaRecordBytes(std::string_view name, std::string_view file_name,
                            std::string_view area_path) {
  std::string area(237, '\0');
  PutCounted(area, 0, name);        // AreaName
  PutCounted(area, 41, file_name);  // AreaFileName
  PutCounted(area, 54, area_path);  // AreaPath
  return area;
}

}  // namespace loftwick::testing_tree
