#include "archive/program_image.h"

#include <algorithm>
#include <cstddef>

#include "archive/archive_bytes.h"

namespace loftwick {
namespace {

// The DOS header (little-endian):
//   0  2  "MZ"                          4  2  pages of 512 bytes in the image, the last
//   2  2  bytes used in the last page         one counted whole
//         (0: all 512)                   60  4  offset of a second header (Windows, OS/2)
constexpr size_t kDosHeaderSize = 64;
constexpr size_t kDosLastPageBytes = 2;
constexpr size_t kDosPages = 4;
constexpr size_t kDosSecondHeader = 60;
constexpr int64_t kDosPageSize = 512;

// The Windows (PE) header at the second header's offset: "PE\0\0", then the file header:
//   6  2  number of sections           20  2  size of the optional header
// and after the optional header the section table, 40 bytes a section:
//   0  8  name, NUL-padded            16  4  size of the section's bytes in the file
//  20  4  offset of the section's bytes in the file
constexpr size_t kPeHeadersSize = 24;
constexpr size_t kPeSections = 6;
constexpr size_t kPeOptionalHeaderSize = 20;
constexpr size_t kSectionSize = 40;
constexpr size_t kSectionRawSize = 16;
constexpr size_t kSectionRawOffset = 20;
constexpr size_t kSectionNameSize = 8;
constexpr std::string_view kResourceSectionName = ".rsrc";
// A PE file has at most 96 sections by the loader's rule.
constexpr unsigned kMostSections = 96;

uint32_t Le16(std::string_view bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint32_t Le32(std::string_view bytes, size_t at) {
  return Le16(bytes, at) | (Le16(bytes, at + 2) << 16);
}

// What the headers tell of a program's bytes.
struct Extent {
  int64_t image_end = 0;  // 0 where the headers do not tell
  int64_t resources_from = ProgramImage::kNoResources;
};

// Where the sections of the PE program whose header is at `at` end, and where its
// resources begin; an end of 0 when its header cannot be read or is no sound one.
Extent PeExtent(ArchiveBytes& bytes, int64_t at, std::string_view header) {
  const unsigned sections = Le16(header, kPeSections);
  const int64_t table =
      at + static_cast<int64_t>(kPeHeadersSize) + Le16(header, kPeOptionalHeaderSize);
  std::string_view entries;
  if (sections == 0 || sections > kMostSections ||
      !bytes.View(table, sections * kSectionSize, &entries)) {
    return {};
  }
  Extent extent{table + static_cast<int64_t>(sections * kSectionSize)};
  for (size_t i = 0; i < sections; ++i) {
    const std::string_view section = entries.substr(i * kSectionSize, kSectionSize);
    const int64_t raw_size = Le32(section, kSectionRawSize);
    const int64_t raw_offset = Le32(section, kSectionRawOffset);
    if (raw_size == 0) continue;
    extent.image_end = std::max(extent.image_end, raw_offset + raw_size);
    const std::string_view name = section.substr(0, kSectionNameSize);
    if (name.substr(0, name.find('\0')) == kResourceSectionName) {
      extent.resources_from = std::min(extent.resources_from, raw_offset);
    }
  }
  return extent;
}

// Where the DOS image ends, from its page count; 0 when the header gives none.
int64_t DosImageEnd(std::string_view header) {
  const int64_t pages = Le16(header, kDosPages);
  const int64_t last_page = Le16(header, kDosLastPageBytes);
  if (pages == 0 || last_page >= kDosPageSize) return 0;
  return pages * kDosPageSize - (last_page == 0 ? 0 : kDosPageSize - last_page);
}

// A DOS header's end of image, or the second header's where it names one: a PE header's
// section table, or nothing for the kinds not read here ("NE", "LE", "LX").
Extent ProgramExtent(ArchiveBytes& bytes, std::string_view dos_header) {
  const int64_t second = Le32(dos_header, kDosSecondHeader);
  std::string_view header;
  if (second >= static_cast<int64_t>(kDosHeaderSize) &&
      bytes.View(second, kPeHeadersSize, &header)) {
    if (header.substr(0, 4) == std::string_view("PE\0\0", 4)) {
      return PeExtent(bytes, second, header);
    }
    const std::string_view kind = header.substr(0, 2);
    if (kind == "NE" || kind == "LE" || kind == "LX") return {};
  }
  return {DosImageEnd(dos_header)};
}

}  // namespace

ProgramImage ReadProgramImage(ArchiveBytes& bytes, std::string_view head) {
  if (head.substr(0, 4) ==
      "\x7F"
      "ELF")
    return {ProgramImage::Kind::kElf, 0};
  if (head.substr(0, 2) != "MZ") return {};
  std::string_view header;
  if (!bytes.View(0, kDosHeaderSize, &header)) return {ProgramImage::Kind::kDos, 0};
  const Extent extent = ProgramExtent(bytes, header);
  return {ProgramImage::Kind::kDos, std::min(extent.image_end, bytes.file_size()),
          extent.resources_from};
}

}  // namespace loftwick
