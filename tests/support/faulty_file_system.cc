/*
 * Puts a wrapper round another file system that makes chosen calls fail by count. The overridden
 * calls first pass through State::Check, which counts them and picks the fault, if any, that the
 * call must report; without one the call goes on to the wrapped object. Open and Create wrap each
 * file they return in a FaultyFile holding the same State, so counts and faults run across the
 * file system and its open files, and a fault armed later also reaches files opened before.
 */
#include "support/faulty_file_system.h"

#include <algorithm>

#include "platform/dos_path.h"

namespace loftwick {

struct FaultyFileSystem::State {
  struct Armed {
    // Counts only the calls that match this fault, from the moment it is added; the totals in
    // `calls` take in every path and earlier calls too.
    Fault fault;
    int64_t matched = 0;
  };
  std::vector<Armed> faults;
  std::array<int64_t, kFsCallKinds> calls{};
  int64_t injected = 0;

  // Counts the call and returns the fault it must fail with, if any.
  const Fault* Check(FsCall kind, const std::string& path) {
    ++calls[static_cast<size_t>(kind)];
    const Fault* hit = nullptr;
    // Both sides are upper-cased, so case does not matter; an empty path_part is found at position
    // 0 of every path and so matches them all.
    std::string upper_path = DosUpper(path);
    // The loop goes on after a hit so that every matching fault advances its count. With faults
    // for the 1st and the 2nd write on one path, the first write brings both counts to 1 and fails
    // by the first fault, and the second write brings them to 2 and fails by the second.
    for (Armed& armed : faults) {
      const Fault& fault = armed.fault;
      if (fault.kind != kind) continue;
      if (upper_path.find(DosUpper(fault.path_part)) == std::string::npos) continue;
      ++armed.matched;
      bool fails = fault.from_then_on ? armed.matched >= fault.nth : armed.matched == fault.nth;
      // When several faults are due at once the one added first wins. The pointer leads into
      // `faults`, so it must be used before a fault is added or the list is cleared.
      if (fails && hit == nullptr) hit = &fault;
    }
    // Goes up by one for a failed call, however many faults were due for it.
    if (hit != nullptr) ++injected;
    return hit;
  }
};

namespace {

using State = FaultyFileSystem::State;

IoStatus Injected(const Fault& fault) {
  std::string what = fault.code == kDosDiskFull ? "No space left on device" : "Injected fault";
  return IoStatus::Error(fault.code, what + " (" + FsCallName(fault.kind) + ")");
}

class FaultyFile : public ForwardingFile {
 public:
  FaultyFile(std::unique_ptr<File> inner, std::string path, std::shared_ptr<State> state)
      : ForwardingFile(std::move(inner)), path_(std::move(path)), state_(std::move(state)) {}

  IoStatus Seek(int64_t offset) override {
    if (const Fault* fault = Check(FsCall::kSeek)) return Injected(*fault);
    return inner().Seek(offset);
  }
  IoStatus Read(void* buffer, size_t size, size_t* got) override {
    *got = 0;
    if (const Fault* fault = Check(FsCall::kRead)) return Injected(*fault);
    return inner().Read(buffer, size, got);
  }
  IoStatus Write(const void* buffer, size_t size, size_t* written) override {
    *written = 0;
    const Fault* fault = Check(FsCall::kWrite);
    if (fault == nullptr) return inner().Write(buffer, size, written);
    // With short_write 40, a write of 128 bytes puts down 40 and one of 16 puts down all 16; both
    // then report the fault, with `written` holding the true count. If the wrapped write itself
    // fails, its own error is returned instead.
    if (fault->short_write) {
      IoStatus partial = inner().Write(buffer, std::min(size, *fault->short_write), written);
      if (!partial.ok()) return partial;
    }
    return Injected(*fault);
  }
  // Taken as the size, a seek and a write, each of which can be failed.
  IoStatus AppendAtEnd(const void* buffer, size_t size, size_t* written, int64_t* offset) override {
    return File::AppendAtEnd(buffer, size, written, offset);
  }
  // The append as above, then the stamp, which can be failed on its own.
  IoStatus AppendAndStamp(const void* buffer, size_t size, size_t* written, int64_t* offset,
                          std::optional<FileStamp>* after) override {
    return File::AppendAndStamp(buffer, size, written, offset, after);
  }
  IoStatus Size(int64_t* size) override {
    *size = 0;
    if (const Fault* fault = Check(FsCall::kSize)) return Injected(*fault);
    return inner().Size(size);
  }
  IoStatus Truncate(int64_t size) override {
    if (const Fault* fault = Check(FsCall::kTruncate)) return Injected(*fault);
    return inner().Truncate(size);
  }
  IoStatus Stamp(FileStamp* stamp) override {
    if (const Fault* fault = Check(FsCall::kStamp)) return Injected(*fault);
    return inner().Stamp(stamp);
  }
  // Taken as a stamp, which can be failed.
  IoStatus StampFromLastLook(FileStamp* stamp) override { return File::StampFromLastLook(stamp); }
  IoStatus Sync() override {
    if (const Fault* fault = Check(FsCall::kSync)) return Injected(*fault);
    return inner().Sync();
  }
  IoStatus Close() override {
    // The injected error takes the place of whatever the wrapped close reported.
    const Fault* fault = Check(FsCall::kClose);
    IoStatus closed = inner().Close();
    return fault != nullptr ? Injected(*fault) : closed;
  }

 private:
  const Fault* Check(FsCall kind) { return state_->Check(kind, path_); }

  std::string path_;
  std::shared_ptr<State> state_;
};

}  // namespace

const char* FsCallName(FsCall kind) {
  // Indexed by the enum's value, so the names must stay in the order of FsCall, and a new kind
  // needs its name at the same place.
  static const char* const kNames[kFsCallKinds] = {"open",  "create", "find", "seek",
                                                   "read",  "write",  "size", "truncate",
                                                   "stamp", "sync",   "close"};
  return kNames[static_cast<size_t>(kind)];
}

FaultyFileSystem::FaultyFileSystem(FileSystem& inner)
    : ForwardingFileSystem(inner), state_(std::make_shared<State>()) {}

FaultyFileSystem::~FaultyFileSystem() = default;

// The new fault's count starts at zero, so calls made before this do not bring it nearer to its
// N-th.
void FaultyFileSystem::AddFault(Fault fault) {
  state_->faults.push_back({std::move(fault), 0});
}

// Leaves the call totals and the injected count as they are.
void FaultyFileSystem::ClearFaults() {
  state_->faults.clear();
}

int64_t FaultyFileSystem::calls(FsCall kind) const {
  return state_->calls[static_cast<size_t>(kind)];
}

int64_t FaultyFileSystem::injected() const {
  return state_->injected;
}

IoStatus FaultyFileSystem::Open(const std::string& path, OpenMode mode,
                                std::unique_ptr<File>* file) {
  if (const Fault* fault = state_->Check(FsCall::kOpen, path)) return Injected(*fault);
  std::unique_ptr<File> opened;
  IoStatus status = inner().Open(path, mode, &opened);
  // The path is kept as the caller gave it, and the file's later calls are matched against that
  // text. On failure `file` is left untouched.
  if (status.ok()) *file = std::make_unique<FaultyFile>(std::move(opened), path, state_);
  return status;
}

IoStatus FaultyFileSystem::Create(const std::string& path, std::unique_ptr<File>* file) {
  if (const Fault* fault = state_->Check(FsCall::kCreate, path)) return Injected(*fault);
  std::unique_ptr<File> opened;
  IoStatus status = inner().Create(path, &opened);
  if (status.ok()) *file = std::make_unique<FaultyFile>(std::move(opened), path, state_);
  return status;
}

IoStatus FaultyFileSystem::FindFile(const std::string& path, FoundFile* found) {
  if (const Fault* fault = state_->Check(FsCall::kFind, path)) return Injected(*fault);
  return inner().FindFile(path, found);
}

// Shares the kStamp count with the stamps taken through open files, so an N-th stamp fault counts
// both sorts together.
IoStatus FaultyFileSystem::StampOf(const std::string& path, FileStamp* stamp) {
  if (const Fault* fault = state_->Check(FsCall::kStamp, path)) return Injected(*fault);
  return inner().StampOf(path, stamp);
}

}  // namespace loftwick
