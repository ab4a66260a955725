// What an upload run walks its listing and checks its names with: the program's own, or
// the benchmark's literal port, which swaps in the host's own design of both.
#pragma once

#include <cstddef>
#include <memory>

#include "upload/duplicate_check.h"
#include "upload/entry_source.h"

namespace loftwick {

class FileSystem;
class ListingFile;

class WalkAndCheckFactory {
 public:
  virtual ~WalkAndCheckFactory() = default;
  virtual std::unique_ptr<EntrySource> Entries(ListingFile& listing, FileSystem& fs) = 0;
  // A duplicate check for .dir records of `record_size` bytes (the host generation's), which
  // keeps the scan's work record when `keeps_work` (the first generation's).
  virtual std::unique_ptr<DuplicateCheck> Duplicates(size_t record_size, bool keeps_work) = 0;
};

// The program's own: the one-pass walk over the listing read once and the index of the
// .dir file.
class OwnWalkAndCheck : public WalkAndCheckFactory {
 public:
  std::unique_ptr<EntrySource> Entries(ListingFile& listing, FileSystem& fs) override;
  std::unique_ptr<DuplicateCheck> Duplicates(size_t record_size, bool keeps_work) override;
};

}  // namespace loftwick
