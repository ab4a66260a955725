#include "control/nearest_option.h"

#include <algorithm>
#include <string>

#include "platform/dos_path.h"

namespace loftwick {
namespace {

// The typing slips between the two words: letters left out, added or changed, and two
// neighbours swapped (the optimal string alignment distance).
size_t SlipsBetween(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

std::string Written(const KnownOption& option) {
  std::string text(option.name);
  if (!option.values.empty()) text += " " + std::string(option.values);
  return text;
}

// Two slips at most, and one for a word of fewer than six letters, so that a short word is
// not taken for whatever option lies two slips off.
size_t MostSlips(const std::string& word) {
  const size_t letters = word.size() > 2 ? word.size() - 2 : 0;
  return std::clamp<size_t>(letters / 3, 1, 2);
}

// "--" and at least two letters: "--d" begins too many options to mean one.
constexpr size_t kShortestBeginning = 4;

const KnownOption* FewestSlips(const std::string& word, const std::vector<KnownOption>& options) {
  const KnownOption* best = nullptr;
  size_t best_slips = MostSlips(word) + 1;
  for (const KnownOption& option : options) {
    const size_t slips = SlipsBetween(word, DosUpper(option.name));
    if (slips < best_slips) {
      best = &option;
      best_slips = slips;
    }
  }
  return best;
}

const KnownOption* OnlyOneBegun(const std::string& word, const std::vector<KnownOption>& options) {
  if (word.size() < kShortestBeginning) return nullptr;
  const KnownOption* found = nullptr;
  for (const KnownOption& option : options) {
    if (DosUpper(option.name).starts_with(word)) {
      if (found) return nullptr;
      found = &option;
    }
  }
  return found;
}

// "--report=x.json": --report takes its FILE as the next word; "--dry-run=yes": no value.
const KnownOption* NamedBeforeValue(const std::string& word,
                                    const std::vector<KnownOption>& options) {
  const size_t equals = word.find('=');
  if (equals == std::string::npos) return nullptr;
  const std::string_view name = std::string_view(word).substr(0, equals);
  for (const KnownOption& option : options) {
    if (DosUpper(option.name) == name) return &option;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> NearestOption(std::string_view word,
                                         const std::vector<KnownOption>& options) {
  const std::string upper = DosUpper(word);
  for (auto find : {FewestSlips, OnlyOneBegun, NamedBeforeValue}) {
    if (const KnownOption* option = find(upper, options)) return Written(*option);
  }
  return std::nullopt;
}

}  // namespace loftwick
