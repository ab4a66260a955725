#include "archive/archive_description.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "archive/archive_bytes.h"
#include "archive/archive_input.h"
#include "archive/description_cleaning.h"
#include "archive/description_entry.h"
#include "archive/library_reach.h"
#include "archive/other_formats.h"
#include "archive/program_image.h"
#include "archive/unread_formats.h"
#include "archive/zip_description.h"
#include "archive/zip_directory.h"
#include "platform/file_system.h"

namespace loftwick {
namespace {

// An archive up to this size is read whole with one read: a ZIP's directory and its
// description's entry fill most of one this small.
constexpr int64_t kWholeFileSize = int64_t{4} << 10;

// The file's first `count` bytes (all of a smaller file's); empty when they cannot be read.
std::string_view FirstBytes(ArchiveBytes& bytes, size_t count) {
  std::string_view first;
  const auto size =
      static_cast<size_t>(std::min<int64_t>(bytes.file_size(), static_cast<int64_t>(count)));
  return bytes.View(0, size, &first) ? first : std::string_view();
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

enum class LibraryLook { kNoArchive, kBroken, kRead };

// Nothing is found, and nothing read, where `formats` is empty. `origin`: where the
// archive begins in the file.
LibraryLook LookWithLibrary(ArchiveBytes& bytes, LibraryFormats formats,
                            const ArchiveLimits& limits, int64_t origin, DescriptionTexts* found) {
  *found = {};
  if (formats.empty()) return LibraryLook::kNoArchive;
  ArchiveInput input(bytes, formats, limits, origin);
  if (!input.Open()) return LibraryLook::kNoArchive;
  return FindDescriptionTexts(input, limits, found) ? LibraryLook::kRead : LibraryLook::kBroken;
}

// False when the archive turned out broken.
bool FindWithLibrary(ArchiveBytes& bytes, LibraryFormats formats, const ArchiveLimits& limits,
                     DescriptionTexts* found) {
  return LookWithLibrary(bytes, formats, limits, 0, found) != LibraryLook::kBroken;
}

// False when the archive turned out broken.
bool FindInZip(ArchiveBytes& bytes, const ZipEnd& end, const ArchiveLimits& limits,
               DescriptionTexts* found) {
  switch (FindZipDescriptionTexts(bytes, end, limits, found)) {
    case ZipLook::kDone:
      return true;
    case ZipLook::kDamaged:
      return false;
    case ZipLook::kOtherMethod:
      break;
  }
  // A description packed by bzip2, LZMA, xz, zstd or the like: libarchive unpacks it.
  return FindWithLibrary(bytes, LibraryFormats::Only(LibraryFormats::kZip), limits, found);
}

// The first bytes past a DOS or Windows program's own, where an appended archive starts;
// empty where none is looked for.
std::string AppendedStart(ArchiveBytes& bytes, const ProgramImage& program) {
  const size_t size = AppendedStartWanted(program, bytes.file_size());
  std::string_view start;
  if (size == 0 || !bytes.View(program.appended_from, size, &start)) return {};
  return std::string(start);
}

// A program's appended bytes: where an archive starts among their first ones, it is read
// from there on as an archive of its own; else (or where that start was none) with the
// formats whose search for one can find it.
bool FindAfterProgram(ArchiveBytes& bytes, std::string_view head, const ProgramImage& program,
                      const ArchiveLimits& limits, DescriptionTexts* found) {
  const std::string appended = AppendedStart(bytes, program);
  const size_t start = AppendedArchiveStart(appended);
  if (start != std::string_view::npos) {
    const LibraryLook look =
        LookWithLibrary(bytes, LibraryFormats::AllButZip(), limits,
                        program.appended_from + static_cast<int64_t>(start), found);
    if (look != LibraryLook::kNoArchive) return look == LibraryLook::kRead;
  }
  return FindWithLibrary(bytes, FormatsThatCanFind(head, program, appended), limits, found);
}

// A file that does not start as a ZIP: a ZIP may end it only where bytes were appended
// to the program it starts as, if it starts as one (a self-extracting program); and a tar
// whose last member is a ZIP is read as the tar.
bool FindPastStart(ArchiveBytes& bytes, const ArchiveLimits& limits, DescriptionTexts* found) {
  const std::string head(FirstBytes(bytes, kTarHeaderSize));
  const ProgramImage program = ReadProgramImage(bytes, head);
  const bool nothing_appended =
      program.kind == ProgramImage::Kind::kDos && program.appended_from >= bytes.file_size();
  ZipEnd end;
  if (nothing_appended || !FindZipEnd(bytes, kPrefixedZipEndFarthest, &end)) {
    if (MayStartAsLibraryArchive(head)) {
      return FindWithLibrary(bytes, LibraryFormats::AllButZip(), limits, found);
    }
    return FindAfterProgram(bytes, head, program, limits, found);
  }
  if (StartsAsTar(head)) return FindWithLibrary(bytes, LibraryFormats::AllButZip(), limits, found);
  return FindInZip(bytes, end, limits, found);
}

// False when the archive turned out broken.
bool FindTexts(ArchiveBytes& bytes, std::string_view head, const ArchiveLimits& limits,
               DescriptionTexts* found) {
  if (StartsAsOtherLibraryFormat(head)) {
    return FindWithLibrary(bytes, LibraryFormats::AllButZip(), limits, found);
  }
  if (head.substr(0, 2) != "PK") return FindPastStart(bytes, limits, found);
  ZipEnd end;
  if (!FindZipEnd(bytes, kZipEndFarthest, &end)) {
    const std::string start(FirstBytes(bytes, kTarHeaderSize));
    return FindWithLibrary(bytes, FormatsThatCanFind(start, {}, {}), limits, found);
  }
  return FindInZip(bytes, end, limits, found);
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
  int64_t size = 0;
  if (!file.Size(&size).ok()) return {};
  ArchiveBytes bytes(file, size, limits_.max_bytes_read);
  if (size <= kWholeFileSize) bytes.ReadWhole();
  const std::string_view unread = RecognizeUnreadFormat(FirstBytes(bytes, kUnreadFormatHeadSize));
  if (!unread.empty()) {
    return {ArchiveDescription::Kind::kFormatNotRead, {}, {}, unread};
  }
  const std::string head(FirstBytes(bytes, kUnreadFormatHeadSize));
  DescriptionTexts found;
  if (!FindTexts(bytes, head, limits_, &found)) return {};
  return BestDescription(found);
}

}  // namespace loftwick
