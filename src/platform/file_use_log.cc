#include "platform/file_use_log.h"

#include "platform/dos_path.h"

namespace loftwick {

void FileUseLog::Note(const std::string& path, bool created) {
  const std::string native = inner().NativePath(path);
  // Names alike but for case are one file: a run that opens thousands of archives finds
  // each one's earlier use at once.
  if (!noted_.insert(DosUpper(native)).second) return;
  uses_.push_back({path, native, created});
}

IoStatus FileUseLog::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) {
  IoStatus status = inner().Open(path, mode, file);
  if (status.ok()) Note(path, false);
  return status;
}

IoStatus FileUseLog::Create(const std::string& path, std::unique_ptr<File>* file) {
  IoStatus status = inner().Create(path, file);
  if (status.ok()) Note(path, true);
  return status;
}

}  // namespace loftwick
