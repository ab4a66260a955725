#include "archive/archive_description.h"

#include <memory>

#include "archive/archive_input.h"
#include "archive/description_cleaning.h"
#include "archive/description_entry.h"
#include "archive/unread_formats.h"
#include "platform/file_system.h"

namespace loftwick {
namespace {

std::string ReadHead(File& file) {
  std::string head(kUnreadFormatHeadSize, '\0');
  size_t got = 0;
  if (!file.Seek(0).ok() || !file.Read(head.data(), head.size(), &got).ok()) return {};
  head.resize(got);
  return head;
}

// The best-ranked description file of which a line is left after cleaning.
ArchiveDescription BestDescription(DescriptionTexts& texts) {
  ArchiveDescription description;
  for (std::vector<std::string>& lines : texts) {
    if (lines.empty()) continue;
    description.kind = ArchiveDescription::Kind::kFound;
    description.text = JoinedDescriptionText(lines);
    description.lines = std::move(lines);
    break;
  }
  return description;
}

}  // namespace

ArchiveDescriptionReader::ArchiveDescriptionReader(FileSystem& file_system, ArchiveLimits limits)
    : file_system_(file_system), limits_(limits) {}

ArchiveDescription ArchiveDescriptionReader::Read(const std::string& path) {
  std::unique_ptr<File> file;
  if (!file_system_.Open(path, OpenMode::kReadOnly, &file).ok()) return {};
  ArchiveDescription description = ReadOpen(*file);
  file->Close();
  return description;
}

ArchiveDescription ArchiveDescriptionReader::ReadOpen(File& file) {
  const std::string_view unread = RecognizeUnreadFormat(ReadHead(file));
  if (!unread.empty()) {
    return {ArchiveDescription::Kind::kFormatNotRead, {}, {}, unread};
  }
  int64_t size = 0;
  if (!file.Size(&size).ok()) return {};
  ArchiveInput input(file, size, limits_);
  DescriptionTexts found;
  if (!input.Open() || !FindDescriptionTexts(input, limits_, &found)) return {};
  return BestDescription(found);
}

}  // namespace loftwick
