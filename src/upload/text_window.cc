/*
 * Serves reads from a buffered span and refills it from the store when the wanted bytes lie
 * outside.
 */
#include "upload/text_window.h"

#include <algorithm>

namespace loftwick {

bool TextWindow::Read(LongDescriptionStore& store, int64_t offset, size_t count, std::string* out) {
  const bool held =
      start_ >= 0 && offset >= start_ &&
      offset - start_ + static_cast<int64_t>(count) <= static_cast<int64_t>(bytes_.size());
  if (!held) {
    if (!store.ReadAt(offset, std::max(kSpan, count), &bytes_)) {
      Forget();
      return false;
    }
    start_ = offset;
  }
  const auto at = static_cast<size_t>(offset - start_);
  // Near the store's end a new span can be shorter than count, so the copy is cut to it.
  out->assign(bytes_, at, std::min(count, bytes_.size() - at));
  return true;
}

void TextWindow::Forget() {
  start_ = -1;
  bytes_.clear();
}

}  // namespace loftwick
