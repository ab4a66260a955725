/*
 * Open and Create go to the wrapped file system first, and only a success reaches Note, which adds
 * an entry unless one with the same native path is there already. The other calls pass straight
 * through and leave the list as it is.
 */
#include "platform/file_use_log.h"

#include "platform/dos_path.h"

namespace loftwick {

void FileUseLog::Note(const std::string& path, bool created) {
  const std::string native = base_.NativePath(path);
  for (const FileUse& use : uses_) {
    // The first entry stands unchanged: a file opened first and created later keeps created false.
    if (DosNamesEqual(use.native_path, native)) return;
  }
  uses_.push_back({path, native, created});
}

IoStatus FileUseLog::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) {
  IoStatus status = base_.Open(path, mode, file);
  if (status.ok()) Note(path, false);
  return status;
}

IoStatus FileUseLog::Create(const std::string& path, std::unique_ptr<File>* file) {
  IoStatus status = base_.Create(path, file);
  if (status.ok()) Note(path, true);
  return status;
}

IoStatus FileUseLog::FindFile(const std::string& path, FoundFile* found) {
  return base_.FindFile(path, found);
}

IoStatus FileUseLog::ListFiles(const std::string& directory, std::vector<std::string>* names) {
  return base_.ListFiles(directory, names);
}

std::string FileUseLog::NativePath(const std::string& path) {
  return base_.NativePath(path);
}

}  // namespace loftwick
