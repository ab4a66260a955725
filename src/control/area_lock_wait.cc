/*
 * Takes the lock on an area's .dir file, waiting while another run holds it. TakeAreaLock reads
 * the file's identity and hands over to TakeAreaLockOf, which tries once and then polls with a
 * pause between tries. An unattended run gives up after kUnattendedLockWaitMs; an attended one has
 * no time limit. Time-out and refusal both end the program with kAreaHeldExitCode, and a null lock
 * means going on without one.
 */
#include "control/area_lock_wait.h"

#include "control/area_picker.h"
#include "control/cycle_request.h"
#include "control/failure_places.h"
#include "output/notices.h"
#include "platform/area_lock.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "shared/screens.h"

namespace loftwick {
namespace {

constexpr int kLastRow = 25;

void ShowWaiting(Console& console) {
  console.SetColour(kYellow);
  console.SetCursor(1, kLastRow);
  console.Write(kWaitingForAreaText);
  // Flushed because the caller goes straight into its polling loop and writes nothing more there.
  console.Flush();
}

void ClearLastRow(Console& console) {
  console.SetColour(kLightGrey);
  console.SetCursor(1, kLastRow);
  // One short of 80 columns, since writing the bottom row's last cell scrolls many terminals. The
  // waiting text must fit in these 79 columns to be wiped whole.
  console.Write(std::string(79, ' '));
}

// The minutes are whole ones, the rest cut off. The 41 is spelled out here and in
// RefuseWithoutLock, so both must agree with kAreaHeldExitCode.
std::string TimedOutText(const std::string& dir_path, bool run_begun) {
  return "another LOFTWICK held the area of " + dir_path + " for " +
         std::to_string(kUnattendedLockWaitMs / 60000) + " minutes; " +
         (run_begun ? "nothing more" : "nothing") +
         " was entered (exit code 41): run again once it is done";
}

// Tenths are cut, not rounded: 12380 ms gives 12 and 380 / 100 = 3, so "12.3 s".
std::string WaitedText(const std::string& dir_path, int64_t waited_ms) {
  return "waited " + std::to_string(waited_ms / 1000) + "." +
         std::to_string(waited_ms % 1000 / 100) +
         " s for another LOFTWICK entering files into the area of " + dir_path;
}

// Without a lock two runs could list a name twice: nothing (more) is entered.
Next RefuseWithoutLock(const std::string& problem, bool run_begun, Platform& platform,
                       Notices& notices) {
  const std::string line =
      problem + ": " + (run_begun ? "nothing more" : "nothing") +
      " was entered (exit code 41); let only the users who run LOFTWICK create files beside "
      "the .dir file";
  // Once the run has begun, the line goes to the notices alone.
  if (!run_begun) MessageScreen(platform.console, line);
  notices.Add(line);
  return Next::EndProgram(kAreaHeldExitCode);
}

}  // namespace

Next TakeAreaLock(const CycleRequest& request, AreaChoice& area, Platform& platform, AreaLock* lock,
                  Notices& notices) {
  if (lock == nullptr) return Next::GoOn();
  FileStamp stamp;
  Require(area.dir->file().Stamp(&stamp), control_place::kDirStampForLock, area.dir->path(),
          "stamp");
  // The false says that no run has begun, so a failure reads "nothing was entered".
  return TakeAreaLockOf(request, area.dir->path(), stamp.identity, false, platform, lock, notices);
}

Next TakeAreaLockOf(const CycleRequest& request, const std::string& dir_path, uint64_t dir_identity,
                    bool run_begun, Platform& platform, AreaLock* lock, Notices& notices) {
  if (lock == nullptr) return Next::GoOn();
  const std::string native_dir_path = platform.fs.NativePath(dir_path);
  std::string problem;
  LockTry taken = lock->TryTake(native_dir_path, dir_identity, &problem);
  if (taken == LockTry::kHeld) {
    Console& console = platform.console;
    ShowWaiting(console);
    const int64_t start = platform.clock.SteadyMilliseconds();
    while (taken == LockTry::kHeld) {
      platform.clock.Pause(kLockRetryMs);  // a signal ends the pause at once
      console.CheckBreak();
      taken = lock->TryTake(native_dir_path, dir_identity, &problem);
      // The time is looked at only after a failed try, so a lock that comes free at the last
      // moment is still taken.
      if (taken == LockTry::kHeld && request.unattended_mode &&
          platform.clock.SteadyMilliseconds() - start >= kUnattendedLockWaitMs) {
        notices.Add(TimedOutText(dir_path, run_begun));
        return Next::EndProgram(kAreaHeldExitCode);
      }
    }
    ClearLastRow(console);
    notices.Add(WaitedText(dir_path, platform.clock.SteadyMilliseconds() - start));
  }
  // Tested after the wait, as a refusal can come from the first try or from a later one.
  if (taken == LockTry::kRefused) return RefuseWithoutLock(problem, run_begun, platform, notices);
  return Next::GoOn();
}

}  // namespace loftwick
