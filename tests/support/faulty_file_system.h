// A FileSystem that fails chosen calls of another one, for fault-injection tests.
//
// A Fault names a kind of call, optionally a part of the path, the N-th such call and
// the DOS error it reports, once or from then on. Calls are counted per kind, so a test
// can run a job with N = 1, 2, 3, ... until a run ends without reaching the fault, and
// check the result and the files after every run:
//
//   for (int n = 1;; ++n) {
//     MemoryFileSystem disk = ...;
//     FaultyFileSystem faulty(disk);
//     faulty.AddFault(Fault::On(FsCall::kWrite).Path(".DIR").Nth(n).Code(kDosDiskFull));
//     RunTheJob(faulty);
//     ... check ...
//     if (faulty.injected() == 0) break;
//   }
//
// A failed call does not reach the wrapped file system, with two exceptions: a write
// with `short_write` set writes that many bytes first, as a full disk does, and a close
// closes the wrapped file all the same (the handle is gone whatever DOS reports).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace loftwick {

enum class FsCall {
  kOpen,
  kCreate,
  kFind,
  kSeek,
  kRead,
  kWrite,
  kSize,
  kTruncate,
  kStamp,
  kSync,
  kClose,
};
inline constexpr size_t kFsCallKinds = 11;

const char* FsCallName(FsCall kind);

struct Fault {
  FsCall kind = FsCall::kOpen;
  // Only calls on paths holding this text count (without regard to case); "" counts all.
  // A file's calls go by the path it was opened or created with.
  std::string path_part;
  // The first matching call to fail, counting from 1.
  int64_t nth = 1;
  // Fail every matching call from the N-th on, not only the N-th.
  bool from_then_on = false;
  int code = kDosAccessDenied;
  // For kWrite: really write this many bytes (at most the size asked) before failing.
  std::optional<size_t> short_write;

  // Builds a fault step by step: Fault::On(FsCall::kWrite).Path(".DIR").Nth(2).Code(101).
  static Fault On(FsCall call) {
    Fault fault;
    fault.kind = call;
    return fault;
  }
  Fault Path(std::string part) const {
    return With([&](Fault& f) { f.path_part = part; });
  }
  Fault Nth(int64_t n) const {
    return With([&](Fault& f) { f.nth = n; });
  }
  Fault FromThenOn() const {
    return With([](Fault& f) { f.from_then_on = true; });
  }
  Fault Code(int dos_code) const {
    return With([&](Fault& f) { f.code = dos_code; });
  }
  // A full disk: `bytes` are written, then error 101.
  Fault ShortWrite(size_t bytes) const {
    return With([&](Fault& f) {
      f.short_write = bytes;
      f.code = kDosDiskFull;
    });
  }

 private:
  template <typename Change>
  Fault With(Change change) const {
    Fault copy = *this;
    change(copy);
    return copy;
  }
};

class FaultyFileSystem : public ForwardingFileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner);
  ~FaultyFileSystem() override;

  void AddFault(Fault fault);
  void ClearFaults();

  // Calls of a kind made so far, on any path, failed ones included.
  int64_t calls(FsCall kind) const;
  // Calls failed on purpose so far.
  int64_t injected() const;

  IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  IoStatus Create(const std::string& path, std::unique_ptr<File>* file) override;
  IoStatus FindFile(const std::string& path, FoundFile* found) override;
  // Each name a search is asked for is a FindFile of its joined path, counted and failed
  // as one.
  std::unique_ptr<DirectorySearch> SearchIn(const std::string& directory) override {
    return FileSystem::SearchIn(directory);
  }
  // Counted, and failed, as a stamp of the file the path names.
  IoStatus StampOf(const std::string& path, FileStamp* stamp) override;

  // What the wrapper and its open files share; public for the file wrapper only.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace loftwick
