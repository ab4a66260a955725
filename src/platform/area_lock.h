// One LOFTWICK at a time in a file area: two runs appending to the same .dir file at once
// would both find a name missing and list it twice. The lock is LOFTWICK's own, a file of
// its own outside the BBS's tree: no file of the BBS is ever locked, so the BBS, DOSBox
// and DOSEMU never meet it.
#pragma once

#include <cstdint>
#include <string>

namespace loftwick {

class AreaLock {
 public:
  virtual ~AreaLock() = default;
  // Takes the lock of the area whose .dir file has this identity (FileStamp::identity)
  // without waiting: true once it is ours, false while another LOFTWICK holds it. When no
  // lock can be made at all (no directory to keep it in), the run goes on as it would
  // without one: true, with `problem` set to a line for standard error.
  virtual bool TryTake(uint64_t dir_identity, std::string* problem) = 0;
  // Gives back the lock held; nothing when none is.
  virtual void Release() = 0;
};

}  // namespace loftwick
