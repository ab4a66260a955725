#include "support/upload_test_tree.h"

namespace loftwick::testing_tree {
namespace {

void PutString(std::string& bytes, size_t offset, const std::string& text) {
  bytes[offset] = static_cast<char>(text.size());
  bytes.replace(offset + 1, text.size(), text);
}

void PutLittleEndian(std::string& bytes, size_t offset, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

}  // namespace

std::string EntryRecordBytes(const EntryFields& f, std::string held) {
  held.resize(146, '\0');
  PutString(held, 0, f.file_name);
  PutString(held, 13, f.description);
  PutLittleEndian(held, 74, static_cast<uint16_t>(f.file_points), 2);
  PutLittleEndian(held, 76, 0, 2);  // Downloads
  PutLittleEndian(held, 78, f.last_block_bytes, 1);
  PutLittleEndian(held, 79, f.blocks, 2);
  PutLittleEndian(held, 81, f.uploader_number, 2);
  PutString(held, 83, f.uploader_name.substr(0, 36));
  PutString(held, 120, f.upload_date);
  PutLittleEndian(held, 129, static_cast<uint16_t>(f.upload_day_number), 2);
  PutLittleEndian(held, 131, static_cast<uint32_t>(f.extended_index), 4);
  PutLittleEndian(held, 135, 0, 1);  // StatusFlags
  return held;
}

std::string ExtendedRecordBytes(const std::vector<std::string>& lines, std::string held) {
  held.resize(459, '\0');
  for (size_t k = 0; k < lines.size() && k < 4; ++k) PutString(held, 51 * k, lines[k]);
  return held;
}

std::string UserRecordBytes(const std::string& name, char fill) {
  std::string bytes(1567, fill);
  PutString(bytes, 0, name);
  return bytes;
}

UploadTree::UploadTree() {
  disk.AddFile(kUsersPath,
               UserRecordBytes("Someone Else", 'u') + UserRecordBytes(kUploaderName, 'v'));
  disk.AddFile(kLogPath, "");
  disk.AddFile(kDirPath, "");
  disk.AddDirectory(kAreaPath);
  clock.Set(MakeDateTime(1995, 4, 10, 9, 5));
}

void UploadTree::AddAreaFile(const std::string& name, size_t size) {
  disk.AddFile(kAreaPath + name, std::string(size, 'x'));
}

std::string UploadTree::LogAfterHeader() const {
  std::string log = Log();
  size_t header_end = log.find("(Keyboard)^3\r\n");
  if (header_end == std::string::npos) return log;
  return log.substr(header_end + std::string("(Keyboard)^3\r\n").size());
}

}  // namespace loftwick::testing_tree
