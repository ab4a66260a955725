#include "upload/directory_scan.h"

#include <algorithm>
#include <array>

#include "platform/dos_path.h"

namespace loftwick {
namespace {

constexpr std::array<std::string_view, 8> kCollectionListingNames = {
    "FILES.BBS",   "FILES.LST",   "DESCRIPT.ION", "00_INDEX.TXT",
    "00INDEX.TXT", "FILE_ID.DIZ", "DESC.SDI",     "FILE_ID.ANS",
};

// The area's own record files, as this machine names them: a name of the area's
// directory is one of them when its path leads to the same file. Only a name equal to the
// last part of one of them is looked up.
class AreaFiles {
 public:
  AreaFiles(FileSystem& fs, const std::vector<std::string>& paths) : fs_(fs) {
    for (const std::string& path : paths) {
      std::string native = DosUpper(fs.NativePath(path));
      const size_t slash = native.find_last_of("/\\");
      std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
      files_.push_back({std::move(name), std::move(native)});
    }
  }

  bool Holds(const std::string& area_path, const std::string& name) const {
    const std::string dos_name = DosUpper(name);
    for (const auto& [file_name, native] : files_) {
      if (file_name == dos_name && DosUpper(fs_.NativePath(area_path + name)) == native) {
        return true;
      }
    }
    return false;
  }

 private:
  struct NamedFile {
    std::string name;  // the last part, upper case
    std::string native;
  };
  FileSystem& fs_;
  std::vector<NamedFile> files_;
};

}  // namespace

bool IsCollectionListingName(std::string_view dos_name) {
  return std::find(kCollectionListingNames.begin(), kCollectionListingNames.end(), dos_name) !=
         kCollectionListingNames.end();
}

DirectoryScan::DirectoryScan(FileSystem& fs, const std::string& area_path, File& dir,
                             DuplicateCheck& duplicates, const std::vector<std::string>& area_files)
    : dir_(dir), duplicates_(duplicates) {
  const AreaFiles own(fs, area_files);
  std::vector<std::string> on_disk;
  listed_ = fs.ListFiles(area_path, &on_disk);
  for (const std::string& name : on_disk) {
    if (!IsSearchableName(name)) {
      ++names_not_dos_;
      continue;
    }
    std::string dos_name = DosUpper(name);
    if (IsCollectionListingName(dos_name) || own.Holds(area_path, name)) continue;
    names_.push_back(std::move(dos_name));
  }
  std::sort(names_.begin(), names_.end());
  names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

// A failed check counts as not listed: the upload's own check of the entry then meets the
// same failure and ends the program there, as for a listed name.
bool DirectoryScan::AlreadyListed(const std::string& name) {
  ListedCheck result = ListedCheck::kNotListed;
  // No work record: the scan's checks leave the upload's as it is.
  if (!duplicates_.Check(dir_, name, nullptr, &result).ok()) return false;
  return result == ListedCheck::kListed;
}

std::string_view DirectoryScan::ReadNextEntry() {
  while (next_ < names_.size()) {
    const std::string& name = names_[next_++];
    if (!AlreadyListed(name)) return entry_.assign(name).append(" ");
    left_out_as_listed_.push_back(name);
  }
  return {};
}

bool DirectoryScan::AtEnd() {
  return next_ >= names_.size();
}

}  // namespace loftwick
