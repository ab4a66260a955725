// The description splitter on any entry line and field count: every filled line is at most
// 47 characters (so within the 60 of Description and the 50 of an extended line), holds no
// two blanks in a row, and the lines carry whole words of the text in their order. Built
// into the records over an extended.dat of any length, it appends exactly one whole
// extended record when the text runs on, leaves every byte before it as it was, points
// the file record at it, and keeps lines 5 to 9 zero.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/text_lines.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "upload/description.h"
#include "upload/extended_dat.h"

namespace loftwick {
namespace {

constexpr char kExtendedPath[] = "C:\\RG\\DATA\\EXTENDED.DAT";

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    size_t end = std::min(text.find(' ', at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// What is left to place once the leading fields are gone, as the splitter defines it.
std::string TextAfterFields(std::string text, int fields) {
  for (int i = 0; i < fields; ++i) {
    size_t blank = text.find(' ');
    if (blank == std::string::npos) return "";  // the last field, and nothing after it
    text.erase(0, blank + 1);
    text.erase(0, text.find_first_not_of(' '));
  }
  return text.substr(0, kDescriptionTextLimit);
}

void CheckLine(const std::string& line) {
  FUZZ_CHECK(line.size() <= kWrapWidth);
  FUZZ_CHECK(line.find("  ") == std::string::npos);
}

void CheckSplit(const std::string& entry_line, int fields, const DescriptionLines& lines) {
  CheckLine(lines.description);
  std::vector<std::string> placed = Words(lines.description);
  for (const std::string& line : lines.extended) {
    CheckLine(line);
    FUZZ_CHECK(line.empty() || line.front() != ' ');
    if (!lines.has_extended) continue;
    for (std::string& word : Words(line)) placed.push_back(std::move(word));
  }
  const std::vector<std::string> all = Words(TextAfterFields(entry_line, fields));
  FUZZ_CHECK(placed.size() <= all.size());
  for (size_t i = 0; i < placed.size(); ++i) FUZZ_CHECK(placed[i] == all[i]);
  if (!lines.has_extended) {
    // Everything went on the one line, but for a single character dropped after it.
    const size_t on_line = Words(lines.description).size();
    FUZZ_CHECK(on_line == all.size() || (on_line + 1 == all.size() && all.back().size() == 1));
  }
}

void CheckBuild(FuzzedDataProvider& input, const std::string& entry_line, int fields,
                const DescriptionLines& lines) {
  const size_t length = input.ConsumeIntegralInRange<size_t>(0, 3 * ExtendedDescRecord::kSize);
  const bool missing = input.ConsumeBool();
  const std::string before(length, '\x7E');
  MemoryFileSystem disk;
  disk.AddDirectory("C:\\RG\\DATA");
  if (!missing) disk.AddFile(kExtendedPath, before);
  FixedClock clock;
  ExtendedDat store(disk, clock, kExtendedPath, ExtendedDescRecord{});
  const DescriptionLines described = ListingDescription(fields).Describe(entry_line, "");
  const LongDescriptionRef ref =
      described.has_extended ? store.Store(described) : LongDescriptionRef{};
  store.Finish();

  FUZZ_CHECK(described.description == lines.description);
  if (!lines.has_extended) {
    FUZZ_CHECK(ref.pointer == -1);
    FUZZ_CHECK(missing ? !disk.Exists(kExtendedPath) : disk.Contents(kExtendedPath) == before);
    return;
  }
  const size_t count = missing ? 0 : length / ExtendedDescRecord::kSize;
  const std::string after = disk.Contents(kExtendedPath);
  FUZZ_CHECK(after.size() == (count + 1) * ExtendedDescRecord::kSize);
  FUZZ_CHECK(after.compare(0, count * ExtendedDescRecord::kSize, before, 0,
                           count * ExtendedDescRecord::kSize) == 0);
  FUZZ_CHECK(ref.pointer == static_cast<int32_t>(count));
  for (size_t k = 0; k < kExtendedLineCount; ++k) {
    FUZZ_CHECK(store.work_record().Line(k + 1) == lines.extended[k]);
  }
  const std::string_view written =
      std::string_view(after).substr(count * ExtendedDescRecord::kSize);
  FUZZ_CHECK(written.find_first_not_of('\0', ExtendedDescRecord::LineOffset(5)) ==
             std::string_view::npos);
}

}  // namespace
}  // namespace loftwick

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  FuzzedDataProvider input(data, size);
  const int fields = input.ConsumeIntegralInRange<int>(-2, 12);
  const bool build = input.ConsumeBool();
  // An EntryLine is at most 255 characters; the rest of the input is its text.
  const std::string entry_line = input.ConsumeRandomLengthString(kMaxTextLength);
  const DescriptionLines lines = SplitDescription(entry_line, fields);
  CheckSplit(entry_line, fields, lines);
  if (build) CheckBuild(input, entry_line, fields, lines);
  return 0;
}
