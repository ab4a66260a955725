// Finds FieldsBeforeDescription from the listing itself, for a FIELDS given as "auto": from
// the entry lines as the walk gives them (continuation text joined, lines that are no file
// lines left out) and from what the area's directory tells of the files they name.
//
// A line is judged when its first word names a file of the area. For each count from 1 to
// 6, the words after the name up to that count must look like fields (sizes, dates, times,
// counters, "Bytes": see listing_field_forms.h), and the first word of the description
// must not; a bare number may stand on either side, unless it is the file's own size. So
// every judged line fits a range of counts, most often one. A line that fits every count
// (a name alone, or fields alone) tells nothing and is not judged.
//
// The count chosen is the one the most judged lines fit, then the one the most lines fit
// alone, then the higher. It is refused when fewer than 90% of the judged lines fit it,
// when no line is judged, or when it rests on lines that fit other counts as well and
// fewer than 3 lines were judged.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "upload/listing_field_forms.h"

namespace loftwick {

inline constexpr int kMostFoundFields = 6;
inline constexpr int kAgreeingPercent = 90;
// Judged lines that must agree on a count no line shows alone.
inline constexpr int64_t kFewestLinesWithoutFigures = 3;

// What the area's directory tells of the file a name names (without regard to case);
// none when the area holds no such file.
using AreaFileLookup = std::function<std::optional<AreaFileFacts>(std::string_view name)>;

// One count with the judged lines that fit it, and the first of them (one that fits it
// alone, when there is one).
struct FieldCountCandidate {
  int count = 0;
  int64_t agreeing = 0;
  std::string sample_line;
};

struct FieldCountFinding {
  // The count found, 1 to 6; none when the lines do not tell it.
  std::optional<int> count;
  int64_t agreeing = 0;  // judged lines that fit `count` (the best count, on a refusal)
  int64_t judged = 0;
  // On a refusal, the two best counts (fewer when fewer are fitted by any line).
  std::vector<FieldCountCandidate> best;
};

class FieldCountFinder {
 public:
  explicit FieldCountFinder(AreaFileLookup lookup) : lookup_(std::move(lookup)) {}

  // Weighs one entry line.
  void Judge(std::string_view entry_line);
  // What the lines judged so far tell.
  FieldCountFinding Finding() const;

 private:
  struct Tally {
    int64_t agreeing = 0;  // lines that fit the count
    int64_t alone = 0;     // lines that fit it and no other
    std::string sample_line;
    bool sample_alone = false;
  };

  void Count(int lowest, int highest, std::string_view entry_line);
  // Counts 1 to 6, best first.
  std::vector<int> Ranked() const;

  AreaFileLookup lookup_;
  std::array<Tally, kMostFoundFields + 1> tallies_{};  // by count; [0] unused
  int64_t judged_ = 0;
};

// The finding over `entry_lines`, judged in their order.
FieldCountFinding FindFieldsBeforeDescription(const std::vector<std::string>& entry_lines,
                                              const AreaFileLookup& lookup);

}  // namespace loftwick
