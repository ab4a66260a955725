// The finder of the field count on any listing, over the entry lines the walk gives, with
// an area in which every name beginning with a letter from A to M is a file whose size and
// date come from its name. A count found is 1 to 6 and agreed on by 90% of the judged lines;
// a refusal names at most two counts, each fitted by a line, with one of the entry lines as
// its sample. The finding does not hang on how the lines were split into calls.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "upload/field_count_finder.h"
#include "upload/file_line.h"
#include "upload/listing_walk.h"

namespace {

std::optional<loftwick::AreaFileFacts> FileOfName(std::string_view name) {
  const char first = name.empty() ? '\0' : static_cast<char>(name.front() & ~0x20);
  if (first < 'A' || first > 'M') return std::nullopt;
  loftwick::AreaFileFacts facts{name.size() * 1000 + static_cast<uint64_t>(first), std::nullopt};
  if (first < 'H') facts.day = 9000 + static_cast<int64_t>(name.size());
  return facts;
}

bool IsOneOf(const std::string& line, const std::vector<std::string>& lines) {
  for (const std::string& each : lines) {
    if (each == line) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ListingWalk walk(text, CountListingLines(text));
  std::vector<std::string> lines;
  do {
    std::string line(walk.ReadNextEntry());
    if (!line.empty() && IsFileLine(line)) lines.push_back(std::move(line));
  } while (!walk.AtEnd());

  const FieldCountFinding finding = FindFieldsBeforeDescription(lines, FileOfName);
  FUZZ_CHECK(finding.judged <= static_cast<int64_t>(lines.size()));
  FUZZ_CHECK(finding.agreeing <= finding.judged);
  if (finding.count) {
    FUZZ_CHECK(*finding.count >= 1 && *finding.count <= kMostFoundFields);
    FUZZ_CHECK(finding.agreeing * 100 >= finding.judged * kAgreeingPercent);
    FUZZ_CHECK(finding.best.empty());
  }
  FUZZ_CHECK(finding.best.size() <= 2);
  for (const FieldCountCandidate& candidate : finding.best) {
    FUZZ_CHECK(candidate.count >= 1 && candidate.count <= kMostFoundFields);
    FUZZ_CHECK(candidate.agreeing >= 1 && candidate.agreeing <= finding.agreeing);
    FUZZ_CHECK(IsOneOf(candidate.sample_line, lines));
  }
  if (finding.best.size() == 2) FUZZ_CHECK(finding.best[0].count != finding.best[1].count);
  return 0;
}
