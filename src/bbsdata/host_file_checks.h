// The looks at the area's host files that come before anything is created or written:
// each file must fit its generation's layout, so that the program never appends records
// of one generation to the files of another, nor to files whose lengths run past their
// fields.
//
// Each function works on the file's size and bytes alone: the caller reads them. A hard
// failure refuses the run; a soft one (a value the host would not write but that harms
// nothing, such as a record name not in the padded 12-character form) is a warning.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "bbsdata/host_check.h"
#include "bbsdata/host_generation.h"

namespace loftwick {

// fbases.dat, whole: a whole number of records, each with its texts within their widths
// and a .DIR base name.
HostCheck CheckFileAreas(HostGeneration generation, std::string_view path, int64_t size,
                         std::string_view bytes);

// The chosen area's AreaFileName, as its record gives it: a plain DOS name of 1 to 8
// characters (no extension, no path, no device), the .dir file's base name.
HostCheck CheckAreaFileName(HostGeneration generation, std::string_view path,
                            const std::string& name);

// users.dat: a whole number of records, and `uploader_number` one of them. In the first
// generation: at least one record; which one UploaderNumber names is left to the read of
// that record, whose failure names its cause.
HostCheck CheckUsers(HostGeneration generation, std::string_view path, int64_t size,
                     int64_t uploader_number);

// Where one .DIR record points into the long-description store: its ExtendedPointer (the
// second generation), or its TextPointer and TextSize (the third).
struct StorePointer {
  int32_t pointer = -1;
  int16_t text_size = 0;
};

// The area's .DIR, whole (missing or empty is fine): each whole record of the
// generation's form (in the first generation: FileName and Description within their
// widths). A tail shorter than one record is a partial record, which the next record
// overwrites, as the host's own: it is not looked at.
HostCheck CheckDirFile(HostGeneration generation, std::string_view path, int64_t size,
                       std::string_view bytes);

// The same look at a .DIR as it is read, piece by piece: each whole record is looked at as
// soon as its bytes are in, so that a large file is never held whole.
class DirFileCheck {
 public:
  DirFileCheck(HostGeneration generation, std::string_view path);
  ~DirFileCheck();
  DirFileCheck(const DirFileCheck&) = delete;
  DirFileCheck& operator=(const DirFileCheck&) = delete;

  // The file's next bytes, in order.
  void Take(std::string_view bytes);
  // What CheckDirFile tells of the bytes taken so far.
  HostCheck Result() const;
  // Where the records taken so far point into the long-description store (none in the
  // first generation, whose store the check does not look at).
  const std::vector<StorePointer>& store_pointers() const;

 private:
  struct Records;
  std::unique_ptr<Records> records_;
};

// The long-description store the .DIR's records point into: for the second generation
// extended.dat (each pointer one of its whole records; a shorter tail is a partial
// record, as in the .DIR), for the third the
// area's .EXT (every pointed-to text inside it). `exists` false: the file is missing and
// `size` is 0. `dir_bytes` is the .DIR as CheckDirFile took it, a .DIR that fits: its
// records' pointers are taken as DirFileCheck takes them.
HostCheck CheckLongDescriptionStore(HostGeneration generation, std::string_view path, bool exists,
                                    int64_t size, std::string_view dir_bytes);
// The same, with the .DIR's records' pointers in their order, as DirFileCheck took them.
HostCheck CheckLongDescriptionStore(HostGeneration generation, std::string_view path, bool exists,
                                    int64_t size, const std::vector<StorePointer>& pointers);

}  // namespace loftwick
