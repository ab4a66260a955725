// Where the viewer finds the long descriptions of a .dir file, and their lines for the
// records it shows. The store is opened for reading only, and only when a record shown
// points into it.
//
// The store of a .dir file at DIR:
//   A, B  extended.dat beside DIR (the .dir files lie in DataPath, as extended.dat does),
//         else DataPath + "extended.dat" of the renegade.dat that loftwick.cfg in the
//         current directory names (an area whose .DIR lies in its download path);
//   C     DIR's name with the extension .EXT, the area's own stream.
// --descriptions names the file instead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/host_generation.h"
#include "platform/io_status.h"
#include "view/long_description.h"

namespace loftwick {

class FileSystem;

// The paths to look for the store at, in order.
std::vector<std::string> StoreCandidates(HostGeneration generation, const std::string& dir_path,
                                         FileSystem& fs);

// The long descriptions of the records shown, by their place in `bytes`, and the notes that
// tell where they were read from and which could not be shown.
struct SpanDescriptions {
  std::vector<LongDescription> by_record;
  std::vector<std::string> notes;
  // A store named by --descriptions that cannot be opened, with its path.
  std::optional<IoStatus> failure;
  std::string failed_path;
};

// The long descriptions of a .dir file's records, span by span in the order of the
// records: the store is opened at the first record that points into it, and the notes
// cover every span looked at.
class DescriptionReader {
 public:
  // `layout` is a .dir file of any generation; `named` is the path --descriptions gives.
  DescriptionReader(RecordKind layout, std::string dir_path, std::optional<std::string> named,
                    FileSystem& fs);
  ~DescriptionReader();

  // The descriptions of the records in `bytes`, which begin with record `first_record`;
  // empty, with failed() true, when the store --descriptions names cannot be opened.
  std::vector<LongDescription> Next(int64_t first_record, std::string_view bytes);
  bool failed() const { return failure_.has_value(); }
  const IoStatus& failure() const { return *failure_; }
  const std::string& failed_path() const { return failed_path_; }
  // Where the descriptions were read from, and which could not be shown.
  std::vector<std::string> Notes() const;

 private:
  void Open();

  const RecordKind layout_;
  const std::string dir_path_;
  const std::optional<std::string> named_;
  FileSystem& fs_;
  bool looked_ = false;  // the store was looked for
  std::vector<std::string> candidates_;
  std::unique_ptr<StoreBytes> store_;
  std::string store_path_;
  IoStatus store_status_;
  std::optional<IoStatus> failure_;
  std::string failed_path_;
  std::vector<std::string> unshown_notes_;
  size_t unshown_ = 0;
};

// `bytes` holds the records of `layout` (a .dir file of any generation) from record
// `first_record` on; `named` is the path --descriptions gives, if any.
SpanDescriptions DescriptionsOf(RecordKind layout, int64_t first_record, std::string_view bytes,
                                const std::string& dir_path,
                                const std::optional<std::string>& named, FileSystem& fs);

}  // namespace loftwick
