/*
 * Sets up the disk and clock that upload tests start from, and builds the record bytes they
 * expect. The builders write over the caller's earlier bytes, so what lies beyond a short string
 * stays as it was.
 */
#include "support/upload_test_tree.h"

namespace loftwick::testing_tree {
std::string EntryRecordBytes(const EntryFields& f, std::string held) {
  held.resize(146, '\0');
  PutCounted(held, 0, f.file_name);
  PutCounted(held, 13, f.description);
  PutLittleEndian(held, 74, static_cast<uint16_t>(f.file_points), 2);
  PutLittleEndian(held, 76, 0, 2);  // Downloads
  PutLittleEndian(held, 78, f.last_block_bytes, 1);
  PutLittleEndian(held, 79, f.blocks, 2);
  PutLittleEndian(held, 81, f.uploader_number, 2);
  // The length byte at 83 and 36 characters end at 119; a longer name would run into the date at
  // 120.
  PutCounted(held, 83, f.uploader_name.substr(0, 36));
  PutCounted(held, 120, f.upload_date);
  PutLittleEndian(held, 129, static_cast<uint16_t>(f.upload_day_number), 2);
  // The cast keeps the bit pattern, so -1 is stored as four FF bytes.
  PutLittleEndian(held, 131, static_cast<uint32_t>(f.extended_index), 4);
  PutLittleEndian(held, 135, 0, 1);  // StatusFlags
  return held;
}

std::string ExtendedRecordBytes(const std::vector<std::string>& lines, std::string held) {
  held.resize(459, '\0');
  // Nine slots of 51 bytes fill the 459; further lines are ignored.
  for (size_t k = 0; k < lines.size() && k < 9; ++k) PutCounted(held, 51 * k, lines[k]);
  return held;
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
  // Without a header the whole log comes back.
  if (header_end == std::string::npos) return log;
  return log.substr(header_end + std::string("(Keyboard)^3\r\n").size());
}

}  // namespace loftwick::testing_tree
