// The listing (a FILES.BBS or a file of its kind), opened once and read as a stream each
// time it is needed: for the sample line at the prompt, and for the walk over its entries.
// Memory stays bounded whatever the file holds (see LineReader), and every read of it
// gives a pending signal its chance to end the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/line_reader.h"
#include "platform/stops.h"
#include "upload/entry_source.h"

namespace loftwick {

class ListingFile {
 public:
  // The failure places of the reads and the close, which are the caller's.
  struct Places {
    FailurePlace read;
    FailurePlace close;
  };

  // Opens the listing at `path`; nullopt when it cannot be opened (the caller shows that
  // it does not exist), with the open's failure in `*open_failure` when that is given.
  // `between_reads` is called before every read of the file and may end the program. A
  // failed read or close is the IoFailureStop at `places`.
  static std::optional<ListingFile> Read(FileSystem& fs, const std::string& path,
                                         const Places& places, IoStatus* open_failure = nullptr,
                                         std::function<void()> between_reads = {});

  ListingFile(ListingFile&&) = default;
  ListingFile& operator=(ListingFile&&) = default;
  ~ListingFile();

  const std::string& path() const { return path_; }
  // The lines from the first on; the listing must outlive them. Each call starts anew.
  std::unique_ptr<LineReader> Lines();
  // The lines of the listing, counted by reading it through.
  int64_t line_count();
  // Its size in bytes; none when the file cannot tell it.
  std::optional<int64_t> size();
  // A walk over the entries from the first line; the listing must outlive it.
  std::unique_ptr<EntrySource> Entries();
  // Closes the file; a failed close is the IoFailureStop. Closing twice does nothing.
  void Close();

 private:
  ListingFile(std::string path, std::unique_ptr<File> file, const Places& places,
              std::function<void()> between_reads);

  std::string path_;
  std::unique_ptr<File> file_;
  Places places_;
  std::function<void()> between_reads_;
};

}  // namespace loftwick
