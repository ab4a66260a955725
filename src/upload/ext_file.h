// The area's .EXT, the third generation's store of long descriptions: the lines of each
// file one after another as counted strings (bbsdata/ext_stream.h), beside the .DIR. ExtFile
// is its one owner for an upload run: it opens the file at the first long description
// (creating it when missing), appends each text in one write at the end of the file as it
// stands, and closes it at the end of the run. Before each text it makes sure the path
// still names the file open (FollowPath), and opens it again when another stands there;
// where the kernel's notices prove that nothing touched the file since this run's last
// append to it, neither the path nor the size is looked at again.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "upload/long_description_store.h"
#include "upload/store_append_stamp.h"

namespace loftwick {

class ExtFile : public LongDescriptionStore {
 public:
  // `clock` paces the looks at a path that names no file for a moment (FollowPath).
  ExtFile(FileSystem& fs, Clock& clock, std::string path)
      : fs_(fs), clock_(clock), path_(std::move(path)) {}

  // Appends the long description's lines (up to the first empty one); the file record
  // points at the 1-based offset where they landed, with their size. A description whose
  // first line is empty stores nothing (-1). A failed open or size is the IoFailureStop (an
  // existing file that cannot be opened is never replaced); a text the disk did not take
  // is told as lost, and the file record then points nowhere, as with extended.dat.
  LongDescriptionRef Store(const DescriptionLines& lines) override;
  const StoredText& LastStored() const override { return last_stored_; }
  bool ReadAt(int64_t offset, size_t count, std::string* out) override;
  // The text's bytes appended again at the end of the file as it stands.
  LongDescriptionRef StoreAgain(StoredText* text) override;
  // Syncs and closes the file when a text was stored; failures are passed over.
  void Finish() override;
  bool LookedAfterLastStore() const override { return after_append_.taken(); }

 private:
  IoStatus Append(const std::string& bytes, size_t* written, int64_t* landed);

  FileSystem& fs_;
  Clock& clock_;
  const std::string path_;
  std::unique_ptr<File> file_;
  uint64_t identity_ = 0;  // the open file's, once it was followed
  StoreAppendStamp after_append_;
  StoredText last_stored_;
};

}  // namespace loftwick
