/*
 * Wraps another file system so that reads pass through and changes stop here. Open puts each file
 * it gets from the base inside a ReadOnlyFile, which forwards reading calls and turns changing
 * ones into an error. The files and the file system that opened them add to one shared list, so
 * refusals from several open files stand there in the order they were made.
 */
#include "platform/read_only_file_system.h"

namespace loftwick {
namespace {

constexpr char kRefusal[] = "a dry run writes nothing";

class ReadOnlyFile : public File {
 public:
  ReadOnlyFile(std::unique_ptr<File> base, std::string path,
               std::shared_ptr<std::vector<std::string>> refused)
      : base_(std::move(base)), path_(std::move(path)), refused_(std::move(refused)) {}

  IoStatus Seek(int64_t offset) override { return base_->Seek(offset); }
  IoStatus Read(void* buffer, size_t size, size_t* got) override {
    return base_->Read(buffer, size, got);
  }
  // The out-parameters are set even though the call fails, so a caller that looks at them sees no
  // bytes taken.
  IoStatus Write(const void*, size_t, size_t* written) override {
    *written = 0;
    return Refuse("write");
  }
  IoStatus AppendAtEnd(const void*, size_t, size_t* written, int64_t* offset) override {
    *written = 0;
    *offset = 0;
    return Refuse("append");
  }
  IoStatus Size(int64_t* size) override { return base_->Size(size); }
  bool SharedWithOthers() const override { return base_->SharedWithOthers(); }
  IoStatus Truncate(int64_t) override { return Refuse("truncate"); }
  IoStatus Stamp(FileStamp* stamp) override { return base_->Stamp(stamp); }
  IoStatus Sync() override { return Refuse("sync"); }
  IoStatus Close() override { return base_->Close(); }

 private:
  IoStatus Refuse(const std::string& call) {
    refused_->push_back(call + " " + path_);
    return IoStatus::Error(kDosAccessDenied, kRefusal);
  }

  std::unique_ptr<File> base_;
  std::string path_;
  // Shared ownership keeps the list alive for a file that outlives the file system object.
  std::shared_ptr<std::vector<std::string>> refused_;
};

}  // namespace

IoStatus ReadOnlyFileSystem::Open(const std::string& path, OpenMode, std::unique_ptr<File>* file) {
  std::unique_ptr<File> opened;
  IoStatus status = base_.Open(path, OpenMode::kReadOnly, &opened);
  // The wrapper is made only around a file that did open; on failure `*file` stays as the caller
  // had it.
  if (status.ok()) *file = std::make_unique<ReadOnlyFile>(std::move(opened), path, refused_);
  return status;
}

IoStatus ReadOnlyFileSystem::Create(const std::string& path, std::unique_ptr<File>*) {
  refused_->push_back("create " + path);
  return IoStatus::Error(kDosAccessDenied, kRefusal);
}

IoStatus ReadOnlyFileSystem::FindFile(const std::string& path, FoundFile* found) {
  return base_.FindFile(path, found);
}

IoStatus ReadOnlyFileSystem::ListFiles(const std::string& directory,
                                       std::vector<std::string>* names) {
  return base_.ListFiles(directory, names);
}

std::string ReadOnlyFileSystem::NativePath(const std::string& path) {
  return base_.NativePath(path);
}

}  // namespace loftwick
