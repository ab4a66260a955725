// Told of each file this program creates in a directory of this machine by another way
// than the file system (the area lock's file beside a .dir file), so that the names the
// file system keeps of that directory stay whole without reading it again.
#pragma once

#include <cstdint>
#include <string>

namespace loftwick {

class CreatedFileNotice {
 public:
  virtual ~CreatedFileNotice() = default;
  // `name` was created in `directory` (a path of this machine), whose last change before
  // was at `modified_before_ns`.
  virtual void NoteCreated(const std::string& directory, const std::string& name,
                           int64_t modified_before_ns) = 0;
};

}  // namespace loftwick
