/*
 * Lets reads through to another file system and stops changes here. Open wraps the file it gets
 * from below in a ReadOnlyFile, which shares one list of refusals with the file system. Create and
 * the file's changing calls, StartWriteBack aside, add a line to that list and return access
 * denied.
 */
#include "platform/read_only_file_system.h"

#include <optional>

namespace loftwick {
namespace {

constexpr char kRefusal[] = "a dry run writes nothing";

class ReadOnlyFile : public ForwardingFile {
 public:
  ReadOnlyFile(std::unique_ptr<File> base, std::string path,
               std::shared_ptr<std::vector<std::string>> refused)
      : ForwardingFile(std::move(base)), path_(std::move(path)), refused_(std::move(refused)) {}

  IoStatus Write(const void*, size_t, size_t* written) override {
    *written = 0;
    return Refuse("write");
  }
  IoStatus AppendAtEnd(const void*, size_t, size_t* written, int64_t* offset) override {
    *written = 0;
    *offset = 0;
    return Refuse("append");
  }
  IoStatus AppendAndStamp(const void*, size_t, size_t* written, int64_t* offset,
                          std::optional<FileStamp>* after) override {
    after->reset();
    // AppendAtEnd zeroes the counts and notes the refusal, so this call is listed once, as "append
    // PATH".
    return AppendAtEnd(nullptr, 0, written, offset);
  }
  IoStatus Truncate(int64_t) override { return Refuse("truncate"); }
  IoStatus Sync() override { return Refuse("sync"); }
  void StartWriteBack() override {}  // nothing of the file goes to disk

 private:
  IoStatus Refuse(const std::string& call) {
    refused_->push_back(call + " " + path_);
    return IoStatus::Error(kDosAccessDenied, kRefusal);
  }

  std::string path_;
  // Owned jointly, so a file that outlives the file system can still note a refusal.
  std::shared_ptr<std::vector<std::string>> refused_;
};

}  // namespace

IoStatus ReadOnlyFileSystem::Open(const std::string& path, OpenMode, std::unique_ptr<File>* file) {
  std::unique_ptr<File> opened;
  IoStatus status = inner().Open(path, OpenMode::kReadOnly, &opened);
  // On failure `*file` is left as it was.
  if (status.ok()) *file = std::make_unique<ReadOnlyFile>(std::move(opened), path, refused_);
  return status;
}

IoStatus ReadOnlyFileSystem::Create(const std::string& path, std::unique_ptr<File>*) {
  refused_->push_back("create " + path);
  return IoStatus::Error(kDosAccessDenied, kRefusal);
}

}  // namespace loftwick
