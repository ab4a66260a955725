// Where an upload run takes its entries from: the listing walk, one entry line after the
// other, and the end test after each.
#pragma once

#include <string_view>

namespace loftwick {

class EntrySource {
 public:
  virtual ~EntrySource() = default;
  // The next entry line, at most 255 characters; empty for an entry that yields nothing.
  // The text stays until the next call: the source keeps it, so that no string is made for
  // each entry.
  virtual std::string_view ReadNextEntry() = 0;
  // After an entry: true when the run ends.
  virtual bool AtEnd() = 0;
};

}  // namespace loftwick
