#include "archive/library_reach.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "archive/other_formats.h"

namespace loftwick {
namespace {

// Where a format's reader looks for a self-extracting archive's start in a DOS or
// Windows program: at an offset in [from, to).
struct SelfExtractingRange {
  LibraryFormats::Format format;
  int64_t from;
  int64_t to;
};

constexpr int64_t kKiB = 1024;

constexpr std::array<SelfExtractingRange, 5> kRanges = {{
    {LibraryFormats::kLha, 0, 24 * kKiB},
    {LibraryFormats::kCab, 0, 128 * kKiB},
    {LibraryFormats::kRar, 64 * kKiB, 128 * kKiB},
    {LibraryFormats::kRar5, 64 * kKiB, 512 * kKiB},
    {LibraryFormats::kSevenZip, 156 * kKiB, 384 * kKiB},
}};

// The formats whose range holds bytes appended to the program where an archive starts
// among their first ones, or for CAB, the resources of a Windows program (where an
// installer keeps its cabinet). Where the header tells nothing, anything may be appended.
LibraryFormats FormatsAfterProgram(const ProgramImage& program, int64_t file_size,
                                   std::string_view appended_start) {
  const bool archive_appended =
      program.appended_from == 0 || AppendedArchiveStart(appended_start) != std::string_view::npos;
  LibraryFormats formats;
  for (const SelfExtractingRange& range : kRanges) {
    int64_t looked_from = archive_appended ? program.appended_from : ProgramImage::kNoResources;
    if (range.format == LibraryFormats::kCab) {
      looked_from = std::min(looked_from, program.resources_from);
    }
    const int64_t first = std::max(range.from, looked_from);
    if (first < range.to && first < file_size) formats = formats.With(range.format);
  }
  return formats;
}

}  // namespace

size_t AppendedStartWanted(const ProgramImage& program, int64_t file_size) {
  const int64_t from = program.appended_from;
  int64_t ranges_end = 0;
  for (const SelfExtractingRange& range : kRanges) ranges_end = std::max(ranges_end, range.to);
  if (program.kind != ProgramImage::Kind::kDos || from <= 0 || from >= file_size ||
      from >= ranges_end) {
    return 0;
  }
  return static_cast<size_t>(std::min(file_size - from, static_cast<int64_t>(kAppendedStartSize)));
}

LibraryFormats FormatsThatCanFind(std::string_view head, const ProgramImage& program,
                                  int64_t file_size, std::string_view appended_start) {
  if (MayStartAsLibraryArchive(head)) return LibraryFormats::AllButZip();
  switch (program.kind) {
    case ProgramImage::Kind::kDos:
      return FormatsAfterProgram(program, file_size, appended_start);
    case ProgramImage::Kind::kElf:
      return LibraryFormats::AllButZip();
    case ProgramImage::Kind::kNone:
      break;
  }
  return {};
}

}  // namespace loftwick
