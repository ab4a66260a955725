/*
 * Keeps one open file and hands out readers over it, each starting at the first byte. Counting and
 * walking both go through Lines(), which rewinds the file they share, so readers are used one
 * after another. A failed rewind, read or close goes to Require with the caller's places.
 */
#include "upload/listing_file.h"

#include <utility>

#include "upload/listing_walk.h"

namespace loftwick {

ListingFile::ListingFile(std::string path, std::unique_ptr<File> file, const Places& places,
                         std::function<void()> between_reads)
    : path_(std::move(path)),
      file_(std::move(file)),
      places_(places),
      between_reads_(std::move(between_reads)) {}

ListingFile::~ListingFile() {
  if (file_) (void)file_->Close();  // a close at the end of a cycle may fail unseen
}

std::optional<ListingFile> ListingFile::Read(FileSystem& fs, const std::string& path,
                                             const Places& places, IoStatus* open_failure,
                                             std::function<void()> between_reads) {
  std::unique_ptr<File> file;
  const IoStatus opened = fs.Open(path, OpenMode::kReadOnly, &file);
  // No Require here: a listing that cannot be opened is an answer to the caller, not a stop.
  if (!opened.ok()) {
    if (open_failure) *open_failure = opened;
    return std::nullopt;
  }
  return ListingFile(path, std::move(file), places, std::move(between_reads));
}

std::unique_ptr<LineReader> ListingFile::Lines() {
  Require(file_->Seek(0), places_.read, path_, "read");
  // Copies rather than this, so the reader's callback stays valid when the listing object is
  // moved.
  const std::string path = path_;
  const FailurePlace place = places_.read;
  return std::make_unique<LineReader>(*file_, between_reads_, [path, place](const IoStatus& s) {
    Require(s, place, path, "read");
  });
}

int64_t ListingFile::line_count() {
  std::unique_ptr<LineReader> lines = Lines();
  return CountLines(*lines);
}

std::optional<int64_t> ListingFile::size() {
  int64_t bytes = 0;
  if (!file_->Size(&bytes).ok()) return std::nullopt;
  return bytes;
}

std::unique_ptr<EntrySource> ListingFile::Entries() {
  return std::make_unique<ListingWalk>(Lines());
}

void ListingFile::Close() {
  if (!file_) return;
  // Taken out of file_ first, so that after a failed close the destructor finds nothing to close
  // again.
  std::unique_ptr<File> file = std::move(file_);
  Require(file->Close(), places_.close, path_, "close");
}

}  // namespace loftwick
