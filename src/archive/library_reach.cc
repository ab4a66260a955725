#include "archive/library_reach.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "archive/other_formats.h"

namespace loftwick {
namespace {

constexpr int64_t kKiB = 1024;
// The farthest from a program's start that libarchive's searches look for an archive's
// start (RAR 5's reader), and CAB's.
constexpr int64_t kSearchEnd = 512 * kKiB;
constexpr int64_t kCabSearchEnd = 128 * kKiB;

// All formats where an archive starts among the first bytes appended to the program
// within the searches' reach, or where the header does not tell where the program ends;
// else CAB alone where a Windows program's resources lie within its search.
LibraryFormats FormatsAfterProgram(const ProgramImage& program, std::string_view appended_start) {
  const bool archive_appended = program.appended_from == 0 ||
                                (program.appended_from < kSearchEnd &&
                                 AppendedArchiveStart(appended_start) != std::string_view::npos);
  if (archive_appended) return LibraryFormats::AllButZip();
  if (program.resources_from < kCabSearchEnd) return LibraryFormats::Only(LibraryFormats::kCab);
  return {};
}

}  // namespace

size_t AppendedStartWanted(const ProgramImage& program, int64_t file_size) {
  const int64_t from = program.appended_from;
  if (program.kind != ProgramImage::Kind::kDos || from <= 0 || from >= file_size ||
      from >= kSearchEnd) {
    return 0;
  }
  return static_cast<size_t>(std::min(file_size - from, static_cast<int64_t>(kAppendedStartSize)));
}

LibraryFormats FormatsThatCanFind(std::string_view head, const ProgramImage& program,
                                  std::string_view appended_start) {
  if (MayStartAsLibraryArchive(head)) return LibraryFormats::AllButZip();
  switch (program.kind) {
    case ProgramImage::Kind::kDos:
      return FormatsAfterProgram(program, appended_start);
    case ProgramImage::Kind::kElf:
      return LibraryFormats::AllButZip();
    case ProgramImage::Kind::kNone:
      break;
  }
  return {};
}

}  // namespace loftwick
