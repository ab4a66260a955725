// Whole runs of the program over a BBS in memory in which one file operation fails: for
// every host file and every kind of call, the N-th call fails (N = 1, 2, 3, ... until a
// run no longer reaches it). After each run the result must be what the failure tables
// give for that call site: the IoFailureStop with the failed call's number, or a failure
// that is passed over and changes nothing but what it names. And whatever failed, no byte
// of an existing record changes, every record written is whole (a short write leaves at
// most one partial record at the end), and a second run without the fault completes the
// job without adding anything twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "control/driver.h"
#include "control/run_context.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/platform.h"
#include "platform/stops.h"
#include "platform/text_lines.h"
#include "reliability/memory_bbs.h"
#include "support/faulty_file_system.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_keys.h"

namespace loftwick {
namespace {

constexpr size_t kShortWriteBytes = 50;

struct Scenario {
  const char* name;
  bool fresh;  // the .dir file and extended.dat are missing before the run
  std::vector<std::string> args;
  const char* keys;
};

// Unattended into area 1; and interactive, with the listing typed, 2 fields, area 1, a key
// after the completion screen and Q at the next listing prompt.
const Scenario kScenarios[] = {
    {"unattended", false, {kListingPath, "1", "2"}, ""},
    {"interactive, files created", true, {}, "C:\\CD\\FILES.BBS\r2\r1\r q\r"},
    // The count found from the listing and the area's files before the .dir file is opened:
    // the listing is read once more, and the area's files searched once more.
    {"unattended, fields auto", false, {kListingPath, "1", "auto"}, ""},
};

struct Outcome {
  enum Kind { kEnded, kStopped, kBroken } kind = kEnded;
  int code = 0;
  IoFailureStop stop;

  std::string Describe() const {
    std::ostringstream out;
    if (kind == kEnded) out << "ended with " << code;
    if (kind == kBroken) out << "broke off with " << code;
    if (kind == kStopped)
      out << "stopped with " << code << " at " << stop.operation << " of " << stop.path;
    return out.str();
  }
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

Outcome RunWhole(FileSystem& fs, const Scenario& scenario) {
  FixedClock clock(MakeDateTime(1995, 4, 10, 9, 5));
  ScriptedKeys keys(scenario.keys);
  Console console(nullptr, &keys);
  Platform platform{console, fs, clock};
  RunContext ctx;
  ctx.settings.pause_milliseconds = 0;
  Outcome outcome;
  try {
    outcome.code = RunCycles(scenario.args, ctx, platform);
  } catch (const IoFailureStop& stop) {
    outcome = Outcome{Outcome::kStopped, stop.code, stop};
  } catch (const KeyboardBreak& stop) {
    outcome = Outcome{Outcome::kBroken, stop.exit_code, {}};
  }
  return outcome;
}

// One file operation of a run, as the memory file system logs it: "write PATH 146@292".
struct Call {
  std::string kind;
  std::string path;
  size_t size = 0;    // bytes asked, for a read or a write
  size_t offset = 0;  // where they were read or written
};

std::vector<Call> ParseLog(const std::vector<std::string>& log) {
  std::vector<Call> calls;
  for (const std::string& line : log) {
    std::istringstream words(line);
    Call call;
    std::string span;
    words >> call.kind >> call.path >> span;
    if (size_t at = span.find('@'); at != std::string::npos) {
      call.size = std::stoul(span.substr(0, at));
      call.offset = std::stoul(span.substr(at + 1));
    }
    calls.push_back(call);
  }
  return calls;
}

// Which of the program's files a fault is aimed at, by a part of its path.
enum class Target { kCfg, kRenegade, kUsers, kAreas, kDir, kExtended, kLog, kListing, kAreaDir };

struct TargetFile {
  Target target;
  const char* path_part;
};

const TargetFile kTargets[] = {
    {Target::kCfg, "loftwick.cfg"}, {Target::kRenegade, "renegade.dat"},
    {Target::kUsers, "users.dat"},  {Target::kAreas, "fbases.dat"},
    {Target::kDir, "games.dir"},    {Target::kExtended, "extended.dat"},
    {Target::kLog, "sysop.log"},    {Target::kListing, "files.bbs"},
    {Target::kAreaDir, "C:\\CD\\"},
};

struct Flavour {
  FsCall call;
  int code;
  bool short_write = false;
  bool from_then_on = false;  // a disk that stays full: every later write fails too
};

const Flavour kFlavours[] = {
    {FsCall::kOpen, kDosAccessDenied},  {FsCall::kCreate, kDosAccessDenied},
    {FsCall::kFind, kDosFileNotFound},  {FsCall::kSeek, kDosAccessDenied},
    {FsCall::kRead, kDosAccessDenied},  {FsCall::kWrite, kDosDiskFull, true},
    {FsCall::kWrite, kDosAccessDenied}, {FsCall::kWrite, kDosDiskFull, false, true},
    {FsCall::kSize, kDosAccessDenied},  {FsCall::kTruncate, kDosAccessDenied},
    {FsCall::kStamp, kDosAccessDenied}, {FsCall::kSync, kDosAccessDenied},
    {FsCall::kClose, kDosAccessDenied},
};

Fault FaultFor(const TargetFile& target, const Flavour& flavour, int64_t n) {
  Fault fault = Fault::On(flavour.call).Path(target.path_part).Nth(n).Code(flavour.code);
  if (flavour.from_then_on) fault = fault.FromThenOn();
  return flavour.short_write ? fault.ShortWrite(kShortWriteBytes) : fault;
}

// Where the failed call stands in the run: the call itself and the calls on the same file
// just before and after it, taken from the run without a fault, which is the same run up
// to the failure.
struct Site {
  Call call;
  std::string previous;  // "" when the call is the file's first
  std::string next;      // "" when it is the file's last
};

std::optional<Site> NthCall(const std::vector<Call>& calls, const TargetFile& target, FsCall kind,
                            int64_t n) {
  const std::string part = DosUpper(target.path_part);
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].kind != FsCallName(kind) ||
        DosUpper(calls[i].path).find(part) == std::string::npos)
      continue;
    if (--n > 0) continue;
    Site site{calls[i], "", ""};
    for (size_t k = i; k-- > 0;) {
      if (calls[k].path == calls[i].path) {
        site.previous = calls[k].kind;
        break;
      }
    }
    for (size_t k = i + 1; k < calls.size(); ++k) {
      if (calls[k].path == calls[i].path) {
        site.next = calls[k].kind;
        break;
      }
    }
    return site;
  }
  return std::nullopt;
}

// What the failure tables give for a failed call.
enum class Expect {
  kStop,          // the IoFailureStop with the call's error number
  kOrderlyEnd,    // the listing cannot be opened: the program's own end, nothing written
  kNoEffect,      // passed over: the files come out as in a run without the fault
  kEntrySkipped,  // passed over: one entry fewer is added (a file search, a scan read)
  kExtendedLost,  // passed over: the extended record may be missing, the file record stays
  kLogPieceLost,  // passed over: sysop.log lacks what the failed write was to add
  kNeverCalled,   // an existing record file is never cut
};

const char* ExpectName(Expect expect) {
  static const char* const kNames[] = {"stop",          "orderly end",   "no effect",
                                       "entry skipped", "extended lost", "log piece lost",
                                       "never called"};
  return kNames[static_cast<int>(expect)];
}

Expect ExpectedFor(Target target, FsCall kind, const Site& site) {
  switch (target) {
    case Target::kListing:
      return kind == FsCall::kOpen ? Expect::kOrderlyEnd : Expect::kStop;
    case Target::kLog:
      if (kind == FsCall::kWrite) return Expect::kLogPieceLost;
      return kind == FsCall::kClose ? Expect::kNoEffect : Expect::kStop;
    case Target::kDir:
      if (kind == FsCall::kTruncate) return Expect::kNeverCalled;
      if (kind == FsCall::kStamp) return Expect::kNoEffect;
      if (kind == FsCall::kRead || (kind == FsCall::kSeek && site.next == "read"))
        return Expect::kEntrySkipped;
      return Expect::kStop;
    case Target::kExtended:
      if (kind == FsCall::kTruncate) return Expect::kNeverCalled;
      // The file is opened once, for the run's first extended record: required.
      if (kind == FsCall::kOpen || kind == FsCall::kCreate) return Expect::kStop;
      // The count that gives a record its number (the first look at the file's size for
      // that record) is required. The write's own look at the end, and everything after
      // it, is passed over.
      if (kind == FsCall::kSize && site.previous != "size") return Expect::kStop;
      if (kind == FsCall::kSync || kind == FsCall::kClose) return Expect::kNoEffect;
      return Expect::kExtendedLost;
    case Target::kAreaDir:
      return Expect::kEntrySkipped;
    default:
      return Expect::kStop;
  }
}

// The bytes of every host file after a run.
std::map<std::string, std::string> Files(const MemoryFileSystem& disk, const MemoryBbs& bbs) {
  std::map<std::string, std::string> files;
  for (const auto& [path, bytes] : bbs.before) {
    files[path] = disk.Exists(path) ? disk.Contents(path) : "";
  }
  return files;
}

bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  size_t at = 0;
  for (const std::string& item : part) {
    while (at < whole.size() && whole[at] != item) ++at;
    if (at++ >= whole.size()) return false;
  }
  return true;
}

std::vector<std::string> NewNames(const std::string& dir_before, const std::string& dir_after) {
  std::vector<std::string> names = DirFileNames(dir_after);
  names.erase(names.begin(), names.begin() + static_cast<long>(DirFileNames(dir_before).size()));
  return names;
}

// What one run without a fault does to the BBS of a scenario.
struct Reference {
  Outcome outcome;
  std::map<std::string, std::string> files;
  std::vector<Call> calls;
};

Reference RunReference(const Scenario& scenario) {
  MemoryBbs bbs(scenario.fresh);
  Reference reference;
  reference.outcome = RunWhole(bbs.disk, scenario);
  reference.files = Files(bbs.disk, bbs);
  reference.calls = ParseLog(bbs.disk.log());
  return reference;
}

class FaultInjection : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override { reference_ = RunReference(GetParam()); }

  // Guarantee 1 and whole records, after any run.
  void CheckRecordFilesKept(const MemoryBbs& bbs, const std::map<std::string, std::string>& after,
                            bool short_write_on_dir, bool short_write_on_extended) {
    CheckAppendOnly(bbs.Before(kDirPath), after.at(kDirPath), FileEntryRecord::kSize,
                    short_write_on_dir);
    CheckAppendOnly(bbs.Before(kExtendedPath), after.at(kExtendedPath), ExtendedDescRecord::kSize,
                    short_write_on_extended);
    // sysop.log only grows, once the end-of-file mark after its text is cut off.
    const std::string log = bbs.Before(kLogPath);
    const std::string log_text = log.substr(0, log.find(kCtrlZ));
    EXPECT_EQ(after.at(kLogPath).substr(0, log_text.size()), log_text) << "sysop.log only grows";
    for (const char* path : {kBbsConfigPath, kRenegadePath, kUsersPath, kAreasPath, kListingPath}) {
      EXPECT_EQ(after.at(path), bbs.Before(path)) << path << " is never written";
    }
  }

  static void CheckAppendOnly(const std::string& before, const std::string& after, size_t size,
                              bool short_write) {
    const size_t whole = before.size() / size * size;
    EXPECT_GE(after.size(), whole);
    EXPECT_EQ(after.substr(0, whole), before.substr(0, whole)) << "an existing record changed";
    const size_t tail = after.size() % size;
    const bool untouched_partial = after == before;
    EXPECT_TRUE(tail == 0 || untouched_partial || (short_write && tail == kShortWriteBytes))
        << "a record of " << size << " bytes is not whole: " << tail << " bytes at the end";
  }

  // Every file record the run added was announced in sysop.log before it was written.
  static void CheckAnnounced(const MemoryBbs& bbs,
                             const std::map<std::string, std::string>& after) {
    for (const std::string& name : NewNames(bbs.Before(kDirPath), after.at(kDirPath))) {
      std::string plain = name.substr(0, name.find(' ')) + name.substr(name.find('.'));
      EXPECT_NE(after.at(kLogPath).find("Upload \"" + plain + "\""), std::string::npos) << name;
    }
  }

  void CheckStop(const Outcome& outcome, const Flavour& flavour) {
    ASSERT_EQ(outcome.kind, Outcome::kStopped) << outcome.Describe();
    EXPECT_EQ(outcome.code, flavour.code);
    const std::string place = std::to_string(outcome.stop.place.segment) + ":" +
                              std::to_string(outcome.stop.place.offset);
    auto [known, added] = place_files_.emplace(place, DosUpper(outcome.stop.path));
    EXPECT_EQ(known->second, DosUpper(outcome.stop.path))
        << "the failure place " << place << " names two files";
  }

  // A run after the stop, without the fault, completes what the stopped run began.
  void CheckSecondRunCompletes(MemoryBbs& bbs) {
    const Outcome second = RunWhole(bbs.disk, GetParam());
    EXPECT_EQ(second.kind, Outcome::kEnded) << second.Describe();
    const std::string dir = bbs.disk.Contents(kDirPath);
    EXPECT_EQ(dir.size() % FileEntryRecord::kSize, 0u) << "the partial record was not covered";
    EXPECT_EQ(DirFileNames(dir), DirFileNames(reference_.files.at(kDirPath)))
        << "a file was lost or added twice";
  }

  void CheckPassedOver(Expect expect, const Outcome& outcome, const Site& site,
                       const Flavour& flavour, const MemoryBbs& bbs,
                       const std::map<std::string, std::string>& after) {
    ASSERT_EQ(outcome.kind, reference_.outcome.kind) << outcome.Describe();
    EXPECT_EQ(outcome.code, reference_.outcome.code);
    const auto& ref = reference_.files;
    const std::vector<std::string> names = NewNames(bbs.Before(kDirPath), after.at(kDirPath));
    const std::vector<std::string> ref_names = NewNames(bbs.Before(kDirPath), ref.at(kDirPath));
    switch (expect) {
      case Expect::kNoEffect:
        EXPECT_EQ(after, ref);
        break;
      case Expect::kEntrySkipped:
        EXPECT_TRUE(IsSubsequence(names, ref_names));
        EXPECT_GE(names.size() + 1, ref_names.size());
        break;
      case Expect::kExtendedLost:
        EXPECT_EQ(names, ref_names);
        EXPECT_LE(after.at(kExtendedPath).size(), ref.at(kExtendedPath).size());
        break;
      case Expect::kLogPieceLost:
        EXPECT_EQ(after.at(kDirPath), ref.at(kDirPath));
        EXPECT_EQ(after.at(kExtendedPath), ref.at(kExtendedPath));
        EXPECT_EQ(after.at(kLogPath), LogWithoutWrite(site, flavour));
        break;
      default:
        ADD_FAILURE() << "not a passed-over failure";
    }
  }

  // The reference log with the failed write's bytes left out (a short write keeps the
  // bytes it wrote), or with nothing after them when every later write fails as well. The
  // log is only appended to, so each later write just moves up.
  std::string LogWithoutWrite(const Site& site, const Flavour& flavour) const {
    std::string log = reference_.files.at(kLogPath);
    if (flavour.from_then_on) return log.substr(0, site.call.offset);
    const size_t kept = flavour.short_write ? std::min(site.call.size, kShortWriteBytes) : 0;
    log.erase(site.call.offset + kept, site.call.size - kept);
    return log;
  }

  Reference reference_;
  std::map<std::string, std::string> place_files_;  // failure place -> the file it names
};

const char* TargetName(Target target) {
  for (const TargetFile& file : kTargets) {
    if (file.target == target) return file.path_part;
  }
  return "?";
}

TEST_P(FaultInjection, EveryFailedCallGivesWhatTheFailureTablesSay) {
  ASSERT_EQ(reference_.outcome.kind, Outcome::kEnded) << reference_.outcome.Describe();
  ASSERT_EQ(reference_.outcome.code, 0);
  const MemoryBbs pristine(GetParam().fresh);
  // DUP.ZIP is already listed, unless the .dir file was missing.
  std::vector<std::string> added = {"GAME    .ZIP", "LONG    .ZIP", "TWO     .ZIP"};
  if (GetParam().fresh) added.insert(added.begin() + 2, "DUP     .ZIP");
  ASSERT_EQ(NewNames(pristine.Before(kDirPath), reference_.files.at(kDirPath)), added);

  std::map<std::string, int> injected;  // per expected result, for the summary line
  for (const TargetFile& target : kTargets) {
    for (const Flavour& flavour : kFlavours) {
      // The directory search is the one call on the area's directory; the other files
      // are never searched for.
      if ((target.target == Target::kAreaDir) != (flavour.call == FsCall::kFind)) continue;
      for (int64_t n = 1;; ++n) {
        SCOPED_TRACE(std::string(target.path_part) + ": " + FsCallName(flavour.call) + " #" +
                     std::to_string(n) + " fails with " + std::to_string(flavour.code) +
                     (flavour.short_write ? " after a short write" : "") +
                     (flavour.from_then_on ? ", and every one after it" : ""));
        MemoryBbs bbs(GetParam().fresh);
        FaultyFileSystem faulty(bbs.disk);
        faulty.AddFault(FaultFor(target, flavour, n));
        const Outcome outcome = RunWhole(faulty, GetParam());
        const std::optional<Site> site = NthCall(reference_.calls, target, flavour.call, n);
        const std::map<std::string, std::string> after = Files(bbs.disk, bbs);
        if (faulty.injected() == 0) {
          EXPECT_FALSE(site.has_value()) << "the call was made without the fault but not with it";
          EXPECT_EQ(after, reference_.files);
          break;
        }
        ASSERT_TRUE(site.has_value()) << "a call the run without the fault does not make";
        const bool short_write = flavour.short_write;
        CheckRecordFilesKept(bbs, after, short_write && target.target == Target::kDir,
                             short_write && target.target == Target::kExtended);
        const Expect expect = ExpectedFor(target.target, flavour.call, *site);
        ++injected[ExpectName(expect)];
        switch (expect) {
          case Expect::kStop:
            CheckStop(outcome, flavour);
            CheckAnnounced(bbs, after);
            CheckSecondRunCompletes(bbs);
            break;
          case Expect::kOrderlyEnd:
            EXPECT_EQ(outcome.kind, Outcome::kEnded) << outcome.Describe();
            EXPECT_EQ(outcome.code, 0);
            EXPECT_EQ(DirFileNames(after.at(kDirPath)), DirFileNames(bbs.Before(kDirPath)));
            EXPECT_EQ(after.at(kExtendedPath), bbs.Before(kExtendedPath));
            EXPECT_EQ(after.at(kLogPath), bbs.Before(kLogPath));
            break;
          case Expect::kNeverCalled:
            ADD_FAILURE() << TargetName(target.target) << " must never be cut";
            break;
          default:
            CheckPassedOver(expect, outcome, *site, flavour, bbs, after);
            if (expect != Expect::kLogPieceLost) CheckAnnounced(bbs, after);
        }
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
  std::cout << "[ faults   ] " << GetParam().name << ":";
  for (const auto& [result, count] : injected) std::cout << " " << result << " " << count << ";";
  std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(WholeRuns, FaultInjection, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           if (info.param.fresh) return std::string("InteractiveFilesCreated");
                           return info.param.args.back() == "auto"
                                      ? std::string("UnattendedFieldsAuto")
                                      : std::string("UnattendedOverExistingFiles");
                         });

}  // namespace
}  // namespace loftwick
