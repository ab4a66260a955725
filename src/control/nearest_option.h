// The known option a mistyped one most likely meant: "--dryrun" for "--dry-run",
// "--scna" for "--scan", "--diz=prefered" for "--diz=prefer".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace loftwick {

// An option as the help names it: its word, and what follows it ("FILE"), if anything.
struct KnownOption {
  std::string_view name;
  std::string_view values;  // "" for an option that takes no value
};

// The option `word` most likely stands for, as it is to be written ("--report FILE"), or
// nullopt when none is close: one within two typing slips (a letter left out, added,
// changed, or two neighbours swapped; case not counted; one slip for a short word), else
// the one option the word begins, else for "--name=value" the option "--name".
std::optional<std::string> NearestOption(std::string_view word,
                                         const std::vector<KnownOption>& options);

}  // namespace loftwick
