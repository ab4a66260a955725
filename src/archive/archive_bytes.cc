/*
 * Serves ranges of a file from memory where they are held and reads them where they are not. View
 * looks for one extent that holds the range, else widens one that touches it or starts a new one;
 * Take copies held bytes but adds none. Reads for both go through ReadAt, which keeps the count
 * against the limit.
 */
#include "archive/archive_bytes.h"

#include <algorithm>

#include "platform/file_system.h"

namespace loftwick {

ArchiveBytes::ArchiveBytes(File& file, int64_t file_size, int64_t max_bytes_read)
    : file_(file), file_size_(file_size), max_bytes_read_(max_bytes_read) {}

bool ArchiveBytes::ReadWhole() {
  std::string_view bytes;
  return View(0, static_cast<size_t>(file_size_), &bytes);
}

bool ArchiveBytes::whole() const {
  return Holding(0, file_size_) != nullptr;
}

bool ArchiveBytes::View(int64_t offset, size_t length, std::string_view* bytes) {
  if (offset < 0 || offset > file_size_ || static_cast<int64_t>(length) > file_size_ - offset) {
    return false;
  }
  // Returning here keeps an extent without bytes from ever being stored.
  if (length == 0) {
    *bytes = {};
    return true;
  }
  const int64_t end = offset + static_cast<int64_t>(length);
  const Extent* held = Holding(offset, end);
  if (held == nullptr) {
    Extent* near = Touching(offset, end);
    // A new extent starts empty at the range's end, so Widen fills it by its front step alone: for
    // 50 bytes at 100 it stands at 150 and reads back to 100.
    if (near == nullptr) {
      extents_.push_back({offset, {}});
      near = &extents_.back();
      near->offset = end;  // widened from nothing down to `offset`
    }
    if (!Widen(*near, offset, end)) {
      // Only an extent just added can be empty here, and it is the last one; an older extent stays
      // with its bytes.
      if (near->bytes.empty()) extents_.pop_back();
      return false;
    }
    held = near;
  }
  *bytes = std::string_view(held->bytes).substr(static_cast<size_t>(offset - held->offset), length);
  return true;
}

bool ArchiveBytes::Take(int64_t offset, size_t length, std::string* bytes) {
  bytes->clear();
  if (offset < 0 || offset > file_size_) return false;
  length =
      static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(length), file_size_ - offset));
  if (length == 0) return true;
  const int64_t end = offset + static_cast<int64_t>(length);
  if (const Extent* held = Holding(offset, end)) {
    bytes->assign(held->bytes, static_cast<size_t>(offset - held->offset), length);
    return true;
  }
  bytes->resize(length);
  return ReadAt(offset, length, bytes->data());
}

const ArchiveBytes::Extent* ArchiveBytes::Holding(int64_t offset, int64_t end) const {
  for (const Extent& extent : extents_) {
    if (extent.offset <= offset && end <= extent.end()) return &extent;
  }
  return nullptr;
}

// An extent that overlaps [offset, end) or meets it, so that widening it reads only the
// bytes it lacks.
ArchiveBytes::Extent* ArchiveBytes::Touching(int64_t offset, int64_t end) {
  for (Extent& extent : extents_) {
    if (extent.offset <= end && offset <= extent.end()) return &extent;
  }
  return nullptr;
}

// Grows the front, then the back, so the extent stays one unbroken run. A front already read is
// kept if the back fails.
bool ArchiveBytes::Widen(Extent& extent, int64_t offset, int64_t end) {
  if (offset < extent.offset) {
    std::string before(static_cast<size_t>(extent.offset - offset), '\0');
    if (!ReadAt(offset, before.size(), before.data())) return false;
    extent.bytes.insert(0, before);
    extent.offset = offset;
  }
  if (end > extent.end()) {
    const size_t had = extent.bytes.size();
    // Taken before the resize, since end() follows from the size of bytes.
    const int64_t from = extent.end();
    extent.bytes.resize(had + static_cast<size_t>(end - from));
    if (!ReadAt(from, extent.bytes.size() - had, extent.bytes.data() + had)) {
      // Cuts off the unfilled tail, which would otherwise count as held.
      extent.bytes.resize(had);
      return false;
    }
  }
  return true;
}

bool ArchiveBytes::ReadAt(int64_t offset, size_t length, char* into) {
  if (static_cast<int64_t>(length) > max_bytes_read_ - bytes_read_) return false;
  size_t got = 0;
  if (!file_.Seek(offset).ok() || !file_.Read(into, length, &got).ok()) return false;
  // A short read still uses up the limit, though it is reported as a failure.
  bytes_read_ += static_cast<int64_t>(got);
  return got == length;
}

}  // namespace loftwick
