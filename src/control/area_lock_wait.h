// One LOFTWICK at a time in an area: once the area is chosen, and before anything is
// written to it, the run takes the area's lock (AreaLock), waiting while another
// LOFTWICK holds it. Interactive, the wait is shown on row 25 and lasts until the other
// run ends (Ctrl-C ends it, as at every wait). Unattended, it lasts at most
// kUnattendedLockWaitMs; then the program ends with kAreaHeldExitCode and a line on
// standard error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/stage.h"

namespace loftwick {

class AreaLock;
class Notices;
struct AreaChoice;
struct Platform;
struct CycleRequest;

inline constexpr int kAreaHeldExitCode = 41;
// Ten minutes: far longer than an unattended run of any CD takes, short enough that a
// run left at a prompt on another terminal does not hold up cron for hours.
inline constexpr int64_t kUnattendedLockWaitMs = 10 * 60 * 1000;
// How often the lock is tried again while another run holds it.
inline constexpr int kLockRetryMs = 100;

inline constexpr char kWaitingForAreaText[] =
    "Another LOFTWICK is entering files into this area: waiting until it is done...";

// Goes on once the lock is ours; after a wait `notices` gets a line that says how long it
// took. When no lock can be taken safely, nothing is entered: the screen and `notices` say
// where and why, and the program ends with kAreaHeldExitCode. `lock` may be null: no lock is
// taken.
Next TakeAreaLock(const CycleRequest& request, AreaChoice& area, Platform& platform, AreaLock* lock,
                  Notices& notices);

// The same for the .dir file at `dir_path` of this identity: also the lock a run moves to
// when the .dir file is replaced under it (the lock of the file before is given back);
// `run_begun` then says so in the line of a wait that ran out or of a lock that could not
// be taken.
Next TakeAreaLockOf(const CycleRequest& request, const std::string& dir_path, uint64_t dir_identity,
                    bool run_begun, Platform& platform, AreaLock* lock, Notices& notices);

// Ends the program from the middle of an upload run, with kAreaHeldExitCode, when the .dir
// file was replaced and its lock could not be had: another LOFTWICK held it longer than the
// wait, or it could not be taken safely (the line is in the notices). Caught by main only; the
// records written stay whole.
struct AreaHeldStop {};

}  // namespace loftwick
