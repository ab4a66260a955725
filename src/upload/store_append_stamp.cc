/*
 * Compares a fresh stamp with the one from the last append, so an unchanged file is recognised.
 */
#include "upload/store_append_stamp.h"

namespace loftwick {

bool StoreAppendStamp::Untouched(File* file, FileStamp* look) const {
  *look = FileStamp{};
  return file != nullptr && after_ && after_->watched && file->Stamp(look).ok() &&
         look->SameState(*after_);
}

std::optional<FileStamp>* StoreAppendStamp::ForNextAppend(const File& file) {
  // Must come before the reset, which would lose the watched flag.
  if (after_ && !after_->watched) unwatched_ = true;
  after_.reset();
  return file.SharedWithOthers() && !unwatched_ ? &after_ : nullptr;
}

}  // namespace loftwick
