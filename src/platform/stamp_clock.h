// How far the time stamps of a file tell one change from the next.
//
// A file system stamps each change with the clock as it stood at its last tick (the
// kernel's coarse clock, a few milliseconds a tick), cut to the step it keeps (FAT keeps
// two seconds). Two changes within one tick or one step leave the same stamp, and a
// change that keeps the length (a record rewritten in place) then leaves no trace. So a
// look at a file proves that any later change will show in its stamp only once the
// clock has moved on past the file's last change by a whole tick and step.
//
// Some file systems (ext4, xfs, btrfs and tmpfs from Linux 6.13 on) give a change that
// follows a look a finer stamp of its own; they show it by stamping a change later than
// the clock's last tick. From then on every look proves it. Other file systems of the
// kernel's clock (ramfs) stamp with the later of the tick and the floor those fine stamps
// move on, which may lie past the tick too: their stamps are never taken for such proof.
#pragma once

#include <cstdint>

namespace loftwick {

struct StampClock {
  int64_t step_ns = 1;  // the file system keeps its times to this step
  // The stamps come from this machine's kernel. Other stamps (a network file system)
  // come from a clock that may stand up to kOtherClockAllowanceNs off this one.
  bool this_machine = true;
  // The file system gives a change that follows a look a finer stamp of its own (ext4,
  // xfs, btrfs, tmpfs). Others of the kernel's clock (ramfs) stamp with the coarse clock
  // or the later floor that those fine stamps move on: a stamp later than the tick then
  // proves nothing.
  bool may_stamp_finely = true;
};

inline constexpr int64_t kOtherClockAllowanceNs = 2'000'000'000;

// What the looks at one open file have shown of its stamps so far.
struct StampEvidence {
  bool finer_than_tick = false;
};

// True once the looks have shown that the file system stamps finely: every look then
// proves that a later change will show, and the clock need not be read.
bool FineStampsShown(const StampClock& clock, const StampEvidence& evidence);

// True when any change after a look is bound to give the file another stamp: its change
// time `changed_ns` lies behind `coarse_now_ns`, the coarse clock at the look, by a whole
// step. Notes in `evidence` a stamp finer than the tick.
bool LaterChangesShow(const StampClock& clock, int64_t changed_ns, int64_t coarse_now_ns,
                      StampEvidence* evidence);

}  // namespace loftwick
