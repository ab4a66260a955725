// Bases for the shims that stand in front of another file system (read-only, dry run, use
// log, faults): every call goes on to the one below unchanged, so that a shim overrides
// only the calls it changes and says nothing of the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace loftwick {

// An open file that passes every call on to the file below it.
class ForwardingFile : public File {
 public:
  explicit ForwardingFile(std::unique_ptr<File> inner) : inner_(std::move(inner)) {}

  IoStatus Seek(int64_t offset) override { return inner_->Seek(offset); }
  IoStatus Read(void* buffer, size_t size, size_t* got) override {
    return inner_->Read(buffer, size, got);
  }
  IoStatus Write(const void* buffer, size_t size, size_t* written) override {
    return inner_->Write(buffer, size, written);
  }
  IoStatus AppendAtEnd(const void* buffer, size_t size, size_t* written, int64_t* offset) override {
    return inner_->AppendAtEnd(buffer, size, written, offset);
  }
  IoStatus AppendAndStamp(const void* buffer, size_t size, size_t* written, int64_t* offset,
                          std::optional<FileStamp>* after) override {
    return inner_->AppendAndStamp(buffer, size, written, offset, after);
  }
  IoStatus Size(int64_t* size) override { return inner_->Size(size); }
  bool SharedWithOthers() const override { return inner_->SharedWithOthers(); }
  IoStatus Truncate(int64_t size) override { return inner_->Truncate(size); }
  IoStatus Stamp(FileStamp* stamp) override { return inner_->Stamp(stamp); }
  IoStatus StampFromLastLook(FileStamp* stamp) override { return inner_->StampFromLastLook(stamp); }
  IoStatus Sync() override { return inner_->Sync(); }
  void StartWriteBack() override { inner_->StartWriteBack(); }
  IoStatus Close() override { return inner_->Close(); }

 protected:
  File& inner() { return *inner_; }

 private:
  std::unique_ptr<File> inner_;
};

// A file system that passes every call on to the one below it.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    return inner_.Open(path, mode, file);
  }
  IoStatus Create(const std::string& path, std::unique_ptr<File>* file) override {
    return inner_.Create(path, file);
  }
  IoStatus FindFile(const std::string& path, FoundFile* found) override {
    return inner_.FindFile(path, found);
  }
  // The search of the file system below answers for it: a shim that changes what
  // FindFile gives must make its search through FileSystem::SearchIn, as the faults' does.
  std::unique_ptr<DirectorySearch> SearchIn(const std::string& directory) override {
    return inner_.SearchIn(directory);
  }
  void SetBbsTree(const std::string& bbs_home_path) override { inner_.SetBbsTree(bbs_home_path); }
  IoStatus CheckWritableLink(const std::string& path) override {
    return inner_.CheckWritableLink(path);
  }
  std::string NativePath(const std::string& path) override { return inner_.NativePath(path); }
  IoStatus StampOf(const std::string& path, FileStamp* stamp) override {
    return inner_.StampOf(path, stamp);
  }
  IoStatus ListFiles(const std::string& directory, std::vector<std::string>* names) override {
    return inner_.ListFiles(directory, names);
  }

 protected:
  FileSystem& inner() const { return inner_; }

 private:
  FileSystem& inner_;
};

}  // namespace loftwick
