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

#include "platform/forwarding_file_system.h"

namespace loftwick {

class ReadOnlyFileSystem : public ForwardingFileSystem {
 public:
  explicit ReadOnlyFileSystem(FileSystem& base) : ForwardingFileSystem(base) {}

  IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  IoStatus Create(const std::string& path, std::unique_ptr<File>* file) override;

  // Each refused call, as "create PATH", "write PATH" and the like, in order.
  const std::vector<std::string>& refused() const { return *refused_; }

 private:
  std::shared_ptr<std::vector<std::string>> refused_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace loftwick
