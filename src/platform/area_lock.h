// One LOFTWICK at a time in a file area: two runs appending to the same .dir file at once
// would both find a name missing and list it twice. The lock is LOFTWICK's own, a file of
// its own: no file of the BBS is ever locked, so the BBS, DOSBox and DOSEMU never meet it.
// It never fails open: where no lock can be taken safely, no file is entered.
#pragma once

#include <cstdint>
#include <string>

namespace loftwick {

enum class LockTry {
  kTaken,    // the lock is ours
  kHeld,     // another LOFTWICK holds it
  kRefused,  // no lock can be taken safely: the run must enter nothing
};

class AreaLock {
 public:
  virtual ~AreaLock() = default;
  // Takes the lock of the area whose .dir file is at `dir_native_path` (a path of this
  // machine) and has this identity (FileStamp::identity) without waiting. kRefused comes
  // with `problem` set to a line for standard error that names the lock's place and the
  // cause.
  virtual LockTry TryTake(const std::string& dir_native_path, uint64_t dir_identity,
                          std::string* problem) = 0;
  // Gives back the lock held; nothing when none is.
  virtual void Release() = 0;
};

}  // namespace loftwick
