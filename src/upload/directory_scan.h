// The entries of an area that came without a listing: every file of the area's directory
// whose name DOS can use (the 8.3 form, not a device), in name order, as if a listing had
// named each one with no description. Files whose names a record of the area's .dir file
// already carries are left out (and counted as already listed), and so are the listing and
// description files that come with a collection (FILES.BBS, DESCRIPT.ION, 00_INDEX.TXT, FILE_ID.DIZ
// and their kin), and the area's own record files when they lie in its directory (a later
// generation's area may keep its .DIR and .EXT there). Files whose names DOS cannot use are
// counted, so the sysop learns what was left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/records.h"
#include "platform/file_system.h"
#include "upload/duplicate_check.h"
#include "upload/entry_source.h"

namespace loftwick {

// The entry lines are "NAME " with one field, the name: a run over them takes 1 field
// before the description, so every description is empty (or the archive's own).
inline constexpr int kScanFieldsBeforeDescription = 1;

class DirectoryScan : public EntrySource {
 public:
  // Lists the directory at `area_path` once. A directory that cannot be listed gives no
  // entries; `listed` tells why. `area_files`: the paths of the area's .dir file and its
  // long-description store.
  DirectoryScan(FileSystem& fs, const std::string& area_path, File& dir, DuplicateCheck& duplicates,
                const std::vector<std::string>& area_files);

  // The next name not yet in the .dir file, as "NAME "; empty when none is left.
  std::string_view ReadNextEntry() override;
  bool AtEnd() override;

  const IoStatus& listed() const { return listed_; }
  // Files passed over because DOS cannot use their names.
  int64_t names_not_dos() const { return names_not_dos_; }
  // The names left out so far because the .dir file holds them: already listed, as a
  // listing's entry would be, but with no screen line and no wait.
  const std::vector<std::string>& left_out_as_listed() const { return left_out_as_listed_; }

 private:
  bool AlreadyListed(const std::string& name);

  File& dir_;
  DuplicateCheck& duplicates_;
  IoStatus listed_;
  std::vector<std::string> names_;  // DOS names, upper case, in name order
  size_t next_ = 0;
  int64_t names_not_dos_ = 0;
  std::vector<std::string> left_out_as_listed_;
  std::string entry_;  // the entry line last taken
};

// A listing or description file of a collection, never entered by a scan.
bool IsCollectionListingName(std::string_view dos_name);

}  // namespace loftwick
