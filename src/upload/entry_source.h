// Where an upload run takes its entries from: the listing walk, one entry line after the
// other, and the end test after each.
#pragma once

#include <string>

namespace loftwick {

class EntrySource {
 public:
  virtual ~EntrySource() = default;
  // The next entry line, at most 255 characters; empty for an entry that yields nothing.
  virtual std::string ReadNextEntry() = 0;
  // After an entry: true when the run ends.
  virtual bool AtEnd() = 0;
};

}  // namespace loftwick
