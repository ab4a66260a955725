/*
 * Some of these helpers ask the system what is on disk, and the others only work on the text of a
 * path. Missing joins the two, checking the parent directory to choose between two DOS errors.
 */
#include "platform/native_path_posix.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos_error_posix.h"

namespace loftwick {

std::string RealPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return "";
  std::string real = resolved;
  // Given a null buffer, realpath allocates the result itself, so it is freed here once copied.
  free(resolved);
  return real;
}

bool IsInside(const std::string& path, const std::string& directory) {
  if (directory.empty()) return false;
  if (directory == "/") return true;
  // The "/" after the prefix keeps "/srv/database" from passing as inside "/srv/data".
  return path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0 &&
         path[directory.size()] == '/';
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string DirectoryKey(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory.empty() ? "." : directory;
}

std::string ParentOf(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  // With its trailing "/" trimmed, "/srv/data/" gives "/srv", not "/srv/data".
  size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : trimmed.substr(0, slash);
}

IoStatus Missing(const std::string& native) {
  int code = IsDirectory(ParentOf(native)) ? kDosFileNotFound : kDosPathNotFound;
  return IoStatus::Error(code, ErrnoText(ENOENT));
}

}  // namespace loftwick
