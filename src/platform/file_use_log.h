// A FileSystem that notes every file opened or created through it, once each, in the order
// of its first use, and passes every call on to another one unchanged. The run report
// names the host files a run used from it, whatever generation of host they belong to.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace loftwick {

struct FileUse {
  std::string path;         // as first opened
  std::string native_path;  // the path of this machine it stands for
  bool created = false;     // the first use created it
};

class FileUseLog : public ForwardingFileSystem {
 public:
  explicit FileUseLog(FileSystem& base) : ForwardingFileSystem(base) {}

  IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  IoStatus Create(const std::string& path, std::unique_ptr<File>* file) override;

  // The files opened or created with success, each once.
  const std::vector<FileUse>& uses() const { return uses_; }

 private:
  void Note(const std::string& path, bool created);

  std::vector<FileUse> uses_;
  std::unordered_set<std::string> noted_;  // the native paths of uses_, in upper case
};

}  // namespace loftwick
