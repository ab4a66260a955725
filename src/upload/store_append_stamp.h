// The stamp a long-description store's file took right after this run's last append to it
// (File::AppendAndStamp): the next text takes the file for as this run left it, without a
// look at its path or its length, unless the kernel's notices tell of a change. Only a file
// other programs write to needs it; where no notices stand behind a stamp (a network
// share) it proves nothing, and none is taken again for the run.
#pragma once

#include <optional>

#include "platform/file_system.h"

namespace loftwick {

class StoreAppendStamp {
 public:
  // Whether the kernel's notices prove that nothing touched `file` (null when it is not
  // open yet) since the stamp of this run's last append to it: no write, no rename over
  // it, no removal. The look is one look at the notices, and `*look` the file's stamp then.
  // Without such a stamp (a file not watched so), nothing is looked at, and the store
  // looks at the path and the length as always.
  bool Untouched(File* file, FileStamp* look) const;
  // Where the next append to `file` is to put the stamp it takes right after its write;
  // null when it is to take none. The stamp of the append before is forgotten.
  std::optional<FileStamp>* ForNextAppend(const File& file);
  // True when the last append took its stamp.
  bool taken() const { return after_.has_value(); }

 private:
  std::optional<FileStamp> after_;  // empty: none taken
  bool unwatched_ = false;          // an append's stamp showed no notices behind it
};

}  // namespace loftwick
