// The verdict of a look at one host file before anything is written: either the file is
// what its generation's layout says (perhaps with warnings about values the host would not
// have written but that harm nothing), or it is refused, and the run writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace loftwick {

struct HostRefusal {
  std::string file;   // the path as the program named it
  std::string found;  // what is wrong: the size, or the record and the field that failed
  std::string known;  // the sizes LOFTWICK knows for this file

  // "<file>: <found>; <known>", the one line standard error gets.
  std::string Line() const { return file + ": " + found + "; " + known; }
};

struct HostCheck {
  std::optional<HostRefusal> refusal;
  std::vector<std::string> warnings;  // each one whole line, without "loftwick: "

  bool ok() const { return !refusal.has_value(); }
};

}  // namespace loftwick
