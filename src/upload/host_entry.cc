/*
 * The facts of one new file become a finished record of the second or third generation. The long
 * description comes first: its lines are chosen, then stored, and only then is the pointer known
 * that BuildEntryB or BuildEntryC puts in the entry. Both builders narrow the size to 32 bits, so
 * a file has to pass IsTooLargeFor before it reaches them.
 */
#include "upload/host_entry.h"

#include <algorithm>

#include "upload/file_names.h"
#include "upload/generation_parts.h"

namespace loftwick {
namespace {

constexpr size_t kOwnerNameWidth = 36;
constexpr size_t kLongLineWidth = 50;

// Only spaces are removed, not tabs. A line of nothing but spaces becomes empty, which ends the
// description in LongDescriptionLines.
std::string WithoutLeadingBlanks(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace

bool IsTooLargeFor(HostGeneration generation, uint64_t size) {
  return size >= GenerationParts(generation).Limits().size_limit;
}

// The range test is on plain ASCII letters and not on the locale, so bytes of accented letters in
// the host's character set stay as they are.
std::string OwnerNameOf(std::string_view user_name) {
  std::string owner(user_name.substr(0, kOwnerNameWidth));
  for (char& ch : owner) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return owner;
}

std::vector<std::string> LongDescriptionLines(const DescriptionLines& split) {
  // Lines kept as written win even when has_extended is false, and they are neither trimmed nor
  // cut here.
  if (!split.as_written.empty()) return split.as_written;
  std::vector<std::string> lines;
  if (!split.has_extended) return lines;
  for (const std::string& extended : split.extended) {
    // Blanks go before the cut, so the 50 characters count from the first visible one.
    std::string line = WithoutLeadingBlanks(extended).substr(0, kLongLineWidth);
    if (line.empty()) break;
    lines.push_back(std::move(line));
  }
  return lines;
}

host_b::FileEntryRecord BuildEntryB(const NewFileEntry& entry, int32_t extended_pointer) {
  host_b::FileEntryRecord record;
  const auto size = static_cast<uint32_t>(entry.size);
  record.SetFileName(PaddedFileName(entry.found_name));
  record.SetDescription(entry.description);
  record.SetFilePoints(FilePointsFor(size, entry.points));
  record.SetDownloads(0);
  // SizeMod and Blocks together give the size: 1000 is 7 * 128 + 104. Past 8388607 bytes Blocks
  // stays at 65535 while SizeMod still follows the real size, so the two no longer add up to it.
  record.SetSizeMod(static_cast<uint8_t>(size % 128));
  record.SetBlocks(BlocksOf(size));
  record.SetOwnerNumber(static_cast<uint16_t>(entry.uploader_number));
  record.SetOwnerName(OwnerNameOf(entry.uploader_name));
  record.SetUploadDate(DashedDateText(entry.date));
  record.SetUploadDayNumber(HostDayNumber(entry.date));
  record.SetExtendedPointer(extended_pointer);
  record.SetStatusFlags(0);
  return record;
}

host_b::ExtendedDescRecord BuildExtendedB(const std::vector<std::string>& lines) {
  host_b::ExtendedDescRecord record;
  const size_t count = std::min(lines.size(), ExtendedDescRecord::kLines);
  for (size_t i = 0; i < count; ++i) record.SetLine(i + 1, lines[i]);
  return record;
}

// Text of 8 bytes at offset 10 gives pointer 11 and size 8. Empty text takes no place, whatever
// the offset, and gets the defaults of -1 and 0.
ExtTextPlace ExtTextPlaceAt(int64_t offset, const std::string& text_bytes) {
  if (text_bytes.empty()) return {};
  return {static_cast<int32_t>(offset + 1), static_cast<int16_t>(text_bytes.size())};
}

host_c::FileEntryRecord BuildEntryC(const NewFileEntry& entry, const ExtTextPlace& text) {
  host_c::FileEntryRecord record;
  const auto size = static_cast<uint32_t>(entry.size);
  record.SetFileName(PaddedFileName(entry.found_name));
  record.SetDescription(entry.description);
  record.SetFilePoints(FilePointsFor(size, entry.points));
  record.SetDownloads(0);
  // Sizes below 2 GiB keep their value in the signed field; 2147483647 is the largest.
  record.SetFileSize(static_cast<int32_t>(size));
  record.SetOwnerNumber(entry.uploader_number);
  record.SetOwnerName(OwnerNameOf(entry.uploader_name));
  record.SetFileDate(HostFileDate(entry.date));
  record.SetTextPointer(text.text_pointer);
  record.SetTextSize(text.text_size);
  record.SetFileFlags(0);
  return record;
}

}  // namespace loftwick
