/*
 * Serves lines from a buffer refilled on demand: Next and Skip ask AtEnd, then TakeLine, which
 * sees each byte through Peek, and Peek calls Fill once pos_ reaches end_.
 */
#include "listing_handle.h"

#include "bbsdata/record_file.h"
#include "bench_places.h"
#include "platform/text_lines.h"

namespace loftwick {

IoStatus ListingHandle::Open(FileSystem& fs, const std::string& path) {
  Close();
  pos_ = end_ = 0;
  path_ = path;
  return fs.Open(path, OpenMode::kReadOnly, &file_);
}

void ListingHandle::Close() {
  if (!file_) return;
  Require(file_->Close(), bench_place::kListingClose, path_, "close");
  file_.reset();
}

bool ListingHandle::Fill() {
  if (!file_) return false;
  size_t got = 0;
  Require(file_->Read(buffer_.data(), buffer_.size(), &got), bench_place::kListingRead, path_,
          "read");
  pos_ = 0;
  end_ = got;
  return got > 0;
}

int ListingHandle::Peek() {
  if (pos_ == end_ && !Fill()) return -1;
  // The unsigned cast keeps a 0xFF byte at 255, apart from the -1 that means the end.
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool ListingHandle::AtEnd() {
  int next = Peek();
  return next < 0 || next == kCtrlZ;
}

void ListingHandle::TakeLine(std::string* line) {
  for (int next = Peek(); next >= 0 && next != '\r' && next != '\n' && next != kCtrlZ;
       next = Peek()) {
    if (line && line->size() < kMaxTextLength) line->push_back(static_cast<char>(next));
    ++pos_;
  }
  // A line ends at CR LF, a lone CR or a lone LF.
  const int end = Peek();
  // Ctrl-Z is not taken, so AtEnd stays true on later calls.
  if (end != '\r' && end != '\n') return;
  ++pos_;
  // Peek may refill here, so a CR LF pair split between two buffers still ends one line.
  if (end == '\r' && Peek() == '\n') ++pos_;
}

std::string ListingHandle::Next() {
  std::string line;
  if (!AtEnd()) TakeLine(&line);
  return line;
}

void ListingHandle::Skip() {
  if (!AtEnd()) TakeLine(nullptr);
}

}  // namespace loftwick
