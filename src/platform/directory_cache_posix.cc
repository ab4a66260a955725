#include "platform/directory_cache_posix.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

#include "platform/dos_path.h"
#include "platform/file_stamps_posix.h"
#include "platform/native_path_posix.h"

namespace loftwick {
namespace {

// A directory whose last change is more recent than this may change again without its
// modification time moving (file times are coarse; FAT keeps them to two seconds), so
// its listing is read again at every look until its last change is older.
constexpr int64_t kUntrustedChangeNs = 3'000'000'000;

// The names in the directory `key`, without "." and ".."; false when it cannot be read.
// They are gathered first, so that the table is made once for all of them.
bool ReadNames(const std::string& key, NameTable* names) {
  DIR* dir = opendir(key.c_str());
  if (dir == nullptr) return false;
  std::string gathered;  // each name ended by its NUL
  while (const struct dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") gathered.append(name).push_back('\0');
  }
  closedir(dir);
  names->AddEach(gathered);
  return true;
}

std::string LastPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ExistsAsWritten(const std::string& candidate, const std::string& name) {
  struct stat info {};
  return name == "." || name == ".." || lstat(candidate.c_str(), &info) == 0;
}

}  // namespace

const DirectoryListing* CaseResolvingDirectories::ListingOf(const std::string& directory) {
  std::string key = DirectoryKey(directory);
  struct stat info {};
  if (stat(key.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  std::shared_ptr<DirectoryListing>& slot = listings_[key];
  int64_t modified = Nanoseconds(info.st_mtim);
  if (slot && slot->trusted && slot->device == info.st_dev && slot->inode == info.st_ino &&
      slot->modified_ns == modified) {
    return slot.get();
  }
  int64_t read_at = FileTimeNow();
  auto listing = std::make_shared<DirectoryListing>();
  ++listings_read_;
  if (!ReadNames(key, &listing->names)) {
    listings_.erase(key);
    return nullptr;
  }
  listing->device = info.st_dev;
  listing->inode = info.st_ino;
  listing->modified_ns = modified;
  listing->trusted = modified < read_at - kUntrustedChangeNs;
  slot = std::move(listing);
  return slot.get();
}

std::string CaseResolvingDirectories::MatchInDirectory(const std::string& directory,
                                                       const std::string& name) {
  const DirectoryListing* listing = ListingOf(directory);
  if (listing == nullptr) return "";
  return std::string(listing->names.Find(name));
}

std::string CaseResolvingDirectories::ResolveCase(const std::string& native) {
  if (native.empty()) return native;
  std::string resolved = native.front() == '/' ? "/" : "";
  bool missing = false;  // once a component is missing, the rest is taken as written
  size_t start = 0;
  while (start < native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    std::string name = native.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    std::string candidate = Join(resolved, name);
    if (!missing && !ExistsAsWritten(candidate, name)) {
      std::string match = MatchInDirectory(resolved, name);
      if (match.empty()) {
        missing = true;
      } else {
        candidate = Join(resolved, match);
      }
    }
    resolved = candidate;
  }
  if (native.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

std::string CaseResolvingDirectories::Resolve(const std::string& native) {
  size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ResolveCase(native);
  // The directories of a path are resolved once and remembered while they are there:
  // a run looks up every file of a listing in the same one or two directories.
  std::string directory = native.substr(0, slash + 1);
  std::string name = native.substr(slash + 1);
  std::string resolved;
  auto known = resolved_directories_.find(directory);
  if (known != resolved_directories_.end()) {
    resolved = known->second;
  } else {
    resolved = ResolveCase(directory);
    if (IsDirectory(resolved)) resolved_directories_.emplace(directory, resolved);
  }
  if (name.empty()) return resolved;
  std::string candidate = Join(resolved, name);
  if (ExistsAsWritten(candidate, name)) return candidate;
  // A name found in another case before is taken while that file is there.
  auto known_name = found_in_other_case_.find(native);
  if (known_name != found_in_other_case_.end() &&
      ExistsAsWritten(known_name->second, LastPart(known_name->second))) {
    return known_name->second;
  }
  std::string match = MatchInDirectory(resolved, name);
  if (match.empty()) return candidate;
  candidate = Join(resolved, match);
  found_in_other_case_[native] = candidate;
  return candidate;
}

std::string CaseResolvingDirectories::ResolveFile(const std::string& mapped) {
  auto opened = opened_files_.find(mapped);
  return opened != opened_files_.end() ? opened->second : Resolve(mapped);
}

void CaseResolvingDirectories::NoteOpened(const std::string& mapped, const std::string& native) {
  opened_files_[mapped] = native;
}

bool CaseResolvingDirectories::MayBeStale(const std::string& mapped) const {
  return opened_files_.count(mapped) != 0 || !resolved_directories_.empty();
}

std::shared_ptr<const DirectoryListing> CaseResolvingDirectories::KnownTrustedListing(
    const std::string& mapped_directory, std::string* directory) const {
  auto known = resolved_directories_.find(mapped_directory);
  if (known == resolved_directories_.end()) return nullptr;
  *directory = DirectoryKey(known->second);
  auto listing = listings_.find(*directory);
  if (listing == listings_.end() || !listing->second || !listing->second->trusted) return nullptr;
  return listing->second;
}

void CaseResolvingDirectories::ForgetNames() {
  opened_files_.clear();
  resolved_directories_.clear();
  found_in_other_case_.clear();
}

int64_t CaseResolvingDirectories::ModifiedNs(const std::string& directory) const {
  struct stat info {};
  if (stat(DirectoryKey(directory).c_str(), &info) != 0) return -1;
  return Nanoseconds(info.st_mtim);
}

void CaseResolvingDirectories::NoteCreated(const std::string& directory, const std::string& name,
                                           int64_t modified_before_ns) {
  const std::string key = DirectoryKey(directory);
  auto found = listings_.find(key);
  if (found == listings_.end() || !found->second) return;
  DirectoryListing& listing = *found->second;
  struct stat info {};
  // Current before the create: nothing else changed the directory since it was read, so
  // the listing with the new name is what a read now would give.
  if (!listing.trusted || listing.modified_ns != modified_before_ns ||
      stat(key.c_str(), &info) != 0 || info.st_dev != listing.device ||
      info.st_ino != listing.inode) {
    listings_.erase(found);
    return;
  }
  listing.modified_ns = Nanoseconds(info.st_mtim);
  listing.names.Add(name);
}

}  // namespace loftwick
