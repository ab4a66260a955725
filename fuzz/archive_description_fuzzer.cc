// An archive file of any content through the description reader, and the same bytes as
// a description file through the cleaning: neither crashes, hangs or writes; a found
// description is one line of at most 255 characters with no control byte and no blank at
// either end, and lines with no control byte and no blank at their end, and the file system sees
// nothing but opens, seeks, reads, sizes and closes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_description.h"
#include "archive/description_cleaning.h"
#include "fuzz_check.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr char kPath[] = "C:\\CD\\FILE.ZIP";

void CheckOneLine(const std::string& text) {
  FUZZ_CHECK(text.size() <= 255);
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    FUZZ_CHECK(byte >= 32 && byte != 127);
  }
  if (text.empty()) return;
  FUZZ_CHECK(text.front() != ' ');
  FUZZ_CHECK(text.back() != ' ');
}

// The lines as written: none, or a first and a last that are not blank, every one without
// a control byte or a blank at its end, a blank line kept as one blank.
void CheckLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    FUZZ_CHECK(!line.empty());
    for (char c : line) {
      const auto byte = static_cast<uint8_t>(c);
      FUZZ_CHECK(byte >= 32 && byte != 127);
    }
    FUZZ_CHECK(line == " " || line.back() != ' ');
  }
  if (lines.empty()) return;
  FUZZ_CHECK(lines.front() != " " && lines.back() != " ");
}

bool OnlyReads(const std::string& log_line) {
  const std::string_view call = std::string_view(log_line).substr(0, log_line.find(' '));
  return call == "open" || call == "seek" || call == "read" || call == "size" || call == "close";
}

void CheckReader(const std::string& bytes) {
  MemoryFileSystem disk;
  disk.AddFile(kPath, bytes);
  disk.ClearLog();
  // Limits small enough that a run stays quick, large enough for every seed.
  ArchiveLimits limits;
  limits.max_entries = 200;
  limits.max_bytes_read = 1 << 20;
  limits.max_unpacked_bytes = 8 << 20;
  ArchiveDescriptionReader reader(disk, limits);
  const ArchiveDescription description = reader.Read(kPath);
  CheckOneLine(description.text);
  CheckLines(description.lines);
  FUZZ_CHECK(description.lines.empty() == description.text.empty());
  switch (description.kind) {
    case ArchiveDescription::Kind::kFound:
      FUZZ_CHECK(!description.text.empty());
      break;
    case ArchiveDescription::Kind::kNone:
      FUZZ_CHECK(description.text.empty());
      break;
    case ArchiveDescription::Kind::kFormatNotRead:
      FUZZ_CHECK(description.text.empty() && !description.format.empty());
      break;
  }
  for (const std::string& line : disk.log()) FUZZ_CHECK(OnlyReads(line));
  FUZZ_CHECK(disk.Contents(kPath) == bytes);
}

}  // namespace
}  // namespace loftwick

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckReader(bytes);
  CheckOneLine(CleanDescriptionText(bytes));
  CheckLines(CleanDescriptionLines(bytes));
  return 0;
}
