/*
 * Turns a path into a snapshot of what stat finds there, and compares such snapshots. PlaceOf
 * records the parent directory first, then either the file's device and inode or, when stat fails
 * on the path, the directory's real path and the name. SameFileAs compares whichever of the two
 * was recorded, while LiesIn calls stat afresh on the directory it is given.
 */
#include <sys/stat.h>

#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/file_place.h"

namespace loftwick {
namespace {

// "a/b/" gives "a", "b" gives "." and "/b" gives "/".
std::string DirectoryPart(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : trimmed.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string RealPathOf(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return "";
  std::string real = resolved;
  // realpath allocated this buffer because it was passed none.
  free(resolved);
  return real;
}

}  // namespace

bool FilePlace::SameFileAs(const FilePlace& other) const {
  if (exists || other.exists) {
    return exists && other.exists && device == other.device && inode == other.inode;
  }
  // An empty real path means the directory was not resolved: two such places never match, even for
  // one path.
  return !real_directory.empty() && real_directory == other.real_directory &&
         DosNamesEqual(name, other.name);
}

bool FilePlace::LiesIn(const std::string& native_directory) const {
  struct stat info {};
  // Zeros mean PlaceOf's stat of the directory failed.
  if (directory_device == 0 && directory_inode == 0) return false;
  return stat(native_directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         static_cast<uint64_t>(info.st_dev) == directory_device &&
         static_cast<uint64_t>(info.st_ino) == directory_inode;
}

FilePlace PlaceOf(const std::string& native_path) {
  FilePlace place;
  const std::string directory = DirectoryPart(native_path);
  struct stat info {};
  if (stat(directory.c_str(), &info) == 0) {
    place.directory_device = static_cast<uint64_t>(info.st_dev);
    place.directory_inode = static_cast<uint64_t>(info.st_ino);
  }
  // This overwrites info, so the directory's numbers are copied out above.
  if (stat(native_path.c_str(), &info) == 0) {
    place.exists = true;
    place.device = static_cast<uint64_t>(info.st_dev);
    place.inode = static_cast<uint64_t>(info.st_ino);
    return place;
  }
  place.real_directory = RealPathOf(directory);
  place.name = NamePart(native_path);
  return place;
}

}  // namespace loftwick
