// The file system of a dry run: another one, through which nothing can be written. Every
// open is made for reading only, whatever mode is asked (the host's record files too, so
// the BBS's files are never opened with write access); a create, and a write, append,
// truncate or sync of an open file, is refused with DOS error 5 (access denied) without
// reaching the file system below, and counted.
//
// A dry run's code never asks for any of these: the count stays 0, which the tests check.
// The refusal is the guarantee that, should it ask all the same, nothing is changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace loftwick {

class ReadOnlyFileSystem : public FileSystem {
 public:
  explicit ReadOnlyFileSystem(FileSystem& base) : base_(base) {}

  IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  IoStatus Create(const std::string& path, std::unique_ptr<File>* file) override;
  IoStatus FindFile(const std::string& path, FoundFile* found) override;
  std::string NativePath(const std::string& path) override;
  IoStatus StampOf(const std::string& path, FileStamp* stamp) override {
    return base_.StampOf(path, stamp);
  }
  void SetBbsTree(const std::string& bbs_home_path) override { base_.SetBbsTree(bbs_home_path); }
  IoStatus CheckWritableLink(const std::string& path) override {
    return base_.CheckWritableLink(path);
  }
  IoStatus ListFiles(const std::string& directory, std::vector<std::string>* names) override;

  // Each refused call, as "create PATH", "write PATH" and the like, in order.
  const std::vector<std::string>& refused() const { return *refused_; }

 private:
  FileSystem& base_;
  std::shared_ptr<std::vector<std::string>> refused_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace loftwick
