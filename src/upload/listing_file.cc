#include "upload/listing_file.h"

#include "platform/read_all.h"
#include "upload/listing_walk.h"

namespace loftwick {

ListingFile::ListingFile(std::string path, std::string text)
    : path_(std::move(path)), text_(std::move(text)), line_count_(CountListingLines(text_)) {}

std::optional<ListingFile> ListingFile::Read(FileSystem& fs, const std::string& path,
                                             const Places& places, IoStatus* open_failure) {
  std::unique_ptr<File> file;
  const IoStatus opened = fs.Open(path, OpenMode::kReadOnly, &file);
  if (!opened.ok()) {
    if (open_failure) *open_failure = opened;
    return std::nullopt;
  }
  std::string text;
  Require(ReadAll(*file, &text), places.read, path, "read");
  Require(file->Close(), places.close, path, "close");
  return ListingFile(path, std::move(text));
}

std::unique_ptr<EntrySource> ListingFile::Entries() const {
  return std::make_unique<ListingWalk>(text_, line_count_);
}

}  // namespace loftwick
