#include "upload/store_append_stamp.h"

#include "bbsdata/path_follow.h"

namespace loftwick {

bool StoreAppendStamp::Untouched(File* file, FileStamp* look) const {
  return UntouchedSinceLastAppend(file, after_, look);
}

std::optional<FileStamp>* StoreAppendStamp::ForNextAppend(const File& file) {
  if (after_ && !after_->watched) unwatched_ = true;
  after_.reset();
  return file.SharedWithOthers() && !unwatched_ ? &after_ : nullptr;
}

}  // namespace loftwick
