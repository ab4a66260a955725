#include "upload/field_count_finder.h"

#include <algorithm>
#include <tuple>

namespace loftwick {
namespace {

// The words of an entry line as the description splitter takes its fields off: the text
// up to each blank, a run of blanks parting two words. None for a line that begins with
// a blank, which names no file.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  if (line.empty() || line.front() == ' ') return words;
  size_t start = 0;
  while (start < line.size()) {
    const size_t blank = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, blank - start));
    start = line.find_first_not_of(' ', blank);
    if (start == std::string_view::npos) break;
  }
  return words;
}

// The counts a line of `words` fits, as [lowest, highest]; lowest > highest when it fits
// none. Each word after the name that looks like a field may be one; the first that does
// not ends the fields. A bare number may begin the description; any other field form may
// not, so the last of those is the last field.
std::pair<int, int> FittingCounts(const std::vector<std::string_view>& words,
                                  const AreaFileFacts& facts) {
  size_t fields_at_most = 1;  // the name, and every field-like word after it
  size_t fields_at_least = 1;
  for (size_t i = 1; i < words.size(); ++i) {
    const FieldLook look = LookOfField(words[i], facts);
    if (look == FieldLook::kNotAField) break;
    if (look != FieldLook::kBareNumber) fields_at_least = i + 1;
    fields_at_most = i + 1;
  }
  // A line of fields alone has an empty description with any count from its last field on.
  const size_t highest = fields_at_most == words.size() ? kMostFoundFields : fields_at_most;
  return {static_cast<int>(fields_at_least),
          static_cast<int>(std::min<size_t>(highest, kMostFoundFields))};
}

}  // namespace

void FieldCountFinder::Judge(std::string_view entry_line) {
  const std::vector<std::string_view> words = Words(entry_line);
  if (words.empty()) return;
  const std::optional<AreaFileFacts> facts = lookup_(words.front());
  if (!facts) return;
  const auto [lowest, highest] = FittingCounts(words, *facts);
  if (lowest == 1 && highest == kMostFoundFields) return;  // fits every count: tells nothing
  ++judged_;
  Count(lowest, highest, entry_line);
}

void FieldCountFinder::Count(int lowest, int highest, std::string_view entry_line) {
  for (int count = lowest; count <= highest; ++count) {
    Tally& tally = tallies_[count];
    ++tally.agreeing;
    const bool alone = lowest == highest;
    if (alone) ++tally.alone;
    if (tally.sample_line.empty() || (alone && !tally.sample_alone)) {
      tally.sample_line = entry_line;
      tally.sample_alone = alone;
    }
  }
}

std::vector<int> FieldCountFinder::Ranked() const {
  std::vector<int> counts;
  for (int count = 1; count <= kMostFoundFields; ++count) counts.push_back(count);
  std::stable_sort(counts.begin(), counts.end(), [this](int a, int b) {
    const Tally& x = tallies_[a];
    const Tally& y = tallies_[b];
    return std::tie(x.agreeing, x.alone, a) > std::tie(y.agreeing, y.alone, b);
  });
  return counts;
}

FieldCountFinding FieldCountFinder::Finding() const {
  FieldCountFinding finding;
  finding.judged = judged_;
  const std::vector<int> ranked = Ranked();
  const Tally& best = tallies_[ranked.front()];
  finding.agreeing = best.agreeing;
  const bool most_agree = best.agreeing * 100 >= judged_ * kAgreeingPercent;
  const bool enough_lines = best.alone > 0 || judged_ >= kFewestLinesWithoutFigures;
  if (judged_ > 0 && most_agree && enough_lines) {
    finding.count = ranked.front();
    return finding;
  }
  for (size_t i = 0; i < 2; ++i) {
    const Tally& tally = tallies_[ranked[i]];
    if (tally.agreeing > 0) finding.best.push_back({ranked[i], tally.agreeing, tally.sample_line});
  }
  return finding;
}

FieldCountFinding FindFieldsBeforeDescription(const std::vector<std::string>& entry_lines,
                                              const AreaFileLookup& lookup) {
  FieldCountFinder finder(lookup);
  for (const std::string& line : entry_lines) finder.Judge(line);
  return finder.Finding();
}

}  // namespace loftwick
