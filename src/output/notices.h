// Lines for standard error that say what a screen's report leaves out: the cause of a
// failure, a file that was not there, a setting taken as empty. main writes them once the
// terminal is given back, each as one line "loftwick: ...", in the order they came; a line
// already there is not added again (a mode that asks again may meet the same cause twice).
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace loftwick {

class Notices {
 public:
  void Add(std::string line) {
    if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) {
      lines_.push_back(std::move(line));
    }
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace loftwick
