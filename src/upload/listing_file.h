// The listing (a FILES.BBS or a file of its kind), read once, whole, when it is opened,
// and walked from memory (ListingWalk) as often as needed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/stops.h"
#include "upload/entry_source.h"

namespace loftwick {

class ListingFile {
 public:
  // The failure places of the read and the close, which are the caller's.
  struct Places {
    FailurePlace read;
    FailurePlace close;
  };

  // Reads the listing at `path`; nullopt when it cannot be opened (the caller shows that
  // it does not exist), with the open's failure in `*open_failure` when that is given. A
  // failed read or close is the IoFailureStop at `places`.
  static std::optional<ListingFile> Read(FileSystem& fs, const std::string& path,
                                         const Places& places, IoStatus* open_failure = nullptr);

  const std::string& path() const { return path_; }
  std::string_view text() const { return text_; }
  int64_t line_count() const { return line_count_; }
  // A walk over the entries; the listing must outlive it.
  std::unique_ptr<EntrySource> Entries() const;

 private:
  ListingFile(std::string path, std::string text);

  std::string path_;
  std::string text_;
  int64_t line_count_ = 0;
};

}  // namespace loftwick
