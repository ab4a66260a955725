// A file of any content through the ZIP reader alone: the search for the end record from
// the file's end, the central directory, the local headers and the data of the
// description files. It neither crashes, hangs nor writes; every byte it reads is counted
// and the count stays within the limit on bytes read; whatever it finds is cleaned lines.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "archive/archive_bytes.h"
#include "archive/zip_description.h"
#include "archive/zip_directory.h"
#include "fuzz_check.h"
#include "platform/file_system.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr char kPath[] = "C:\\CD\\FILE.ZIP";

// The bytes the reads of the file system's log asked for ("read PATH SIZE@OFFSET").
int64_t BytesAsked(const MemoryFileSystem& disk) {
  int64_t asked = 0;
  for (const std::string& line : disk.log()) {
    const std::string_view call = std::string_view(line).substr(0, line.find(' '));
    FUZZ_CHECK(call == "open" || call == "seek" || call == "read" || call == "size" ||
               call == "close");
    if (call != "read") continue;
    const size_t size_at = line.rfind(' ') + 1;
    asked += std::stoll(line.substr(size_at, line.find('@', size_at) - size_at));
  }
  return asked;
}

void CheckLines(const DescriptionTexts& found) {
  for (const std::vector<std::string>& lines : found) {
    for (const std::string& line : lines) {
      FUZZ_CHECK(!line.empty());
      for (char c : line) FUZZ_CHECK(static_cast<uint8_t>(c) >= 32 && c != 127);
    }
  }
}

void CheckZipReader(const std::string& bytes) {
  MemoryFileSystem disk;
  disk.AddFile(kPath, bytes);
  disk.ClearLog();
  std::unique_ptr<File> file;
  FUZZ_CHECK(disk.Open(kPath, OpenMode::kReadOnly, &file).ok());
  ArchiveLimits limits;
  limits.max_entries = 200;
  limits.max_bytes_read = 1 << 20;
  ArchiveBytes archive(*file, static_cast<int64_t>(bytes.size()), limits.max_bytes_read);
  ZipEnd end;
  DescriptionTexts found;
  if (FindZipEnd(archive, kZipEndFarthest, &end)) {
    FindZipDescriptionTexts(archive, end, limits, &found);
  }
  CheckLines(found);
  FUZZ_CHECK(archive.bytes_read() <= limits.max_bytes_read);
  FUZZ_CHECK(BytesAsked(disk) == archive.bytes_read());
  FUZZ_CHECK(disk.Contents(kPath) == bytes);
}

}  // namespace
}  // namespace loftwick

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loftwick::CheckZipReader(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
