// A dry run takes every step of a real run and writes nothing: run here over a disk that
// refuses every change, beside a real run of the same inputs on a twin of that disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/driver.h"
#include "control/run_context.h"
#include "platform/console.h"
#include "platform/dry_run_file_system.h"
#include "platform/platform.h"
#include "platform/read_all.h"
#include "platform/read_only_file_system.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_keys.h"

namespace loftwick {
namespace {

std::string Counted(const std::string& text, size_t width) {
  std::string out(1, static_cast<char>(text.size()));
  out += text;
  out.resize(width + 1, '\0');
  return out;
}

const std::vector<std::string> kHostFiles = {
    "C:\\RG\\DATA\\GAMES.DIR", "C:\\RG\\DATA\\EXTENDED.DAT", "C:\\RG\\LOGS\\SYSOP.LOG"};

// One area, C:\CD\, with a listing of files present, missing, listed twice and with long
// descriptions; GAMES.DIR holds one record and half of another.
void BuildBbs(MemoryFileSystem& fs, bool with_dir_file) {
  fs.AddFile("loftwick.cfg", "C:\\RG\\\r\n1\r\n0\r\n");
  std::string config(9471, '\0');
  config.replace(0, 12, Counted("C:\\RG\\DATA\\", 11));
  config.replace(123, 12, Counted("C:\\RG\\LOGS\\", 11));
  config[2258] = 1;  // file points, 10 kilobytes each
  config[2260] = 10;
  fs.AddFile("C:\\RG\\RENEGADE.DAT", config);
  fs.AddFile("C:\\RG\\LOGS\\SYSOP.LOG", "an old line\r\n\x1a");
  std::string user(1567, '\0');
  user.replace(0, 6, Counted("SYSOP", 5));
  fs.AddFile("C:\\RG\\DATA\\USERS.DAT", user);
  std::string area(237, '\0');
  area.replace(0, 41, Counted("Games", 40));
  area.replace(41, 13, Counted("GAMES", 12));
  area.replace(54, 7, Counted("C:\\CD\\", 6));
  fs.AddFile("C:\\RG\\DATA\\FBASES.DAT", area);
  if (with_dir_file) {
    FileEntryRecord old;
    old.SetFileName("OLD     .ZIP");
    fs.AddFile("C:\\RG\\DATA\\GAMES.DIR",
               std::string(old.bytes.begin(), old.bytes.end()) + std::string(50, 'x'));
  }
  for (const char* name : {"GAME.ZIP", "TOOL.ZIP", "LONG.ZIP", "OLD.ZIP", "MORE.ZIP"}) {
    fs.AddFile(std::string("C:\\CD\\") + name, std::string(3000, 'z'));
  }
  const std::string long_text(150, 'w');
  fs.AddFile("C:\\CD\\FILES.BBS",
             "GAME.ZIP 01/12/94 A game\r\n   | with sound\r\nTOOL.ZIP 02/02/94 A tool\r\n"
             "GAME.ZIP 01/12/94 again\r\nNOPE.ZIP 01/01/94 not there\r\nOLD.ZIP 01/01/94 old\r\n"
             "LONG.ZIP 03/03/94 " +
                 long_text + "\r\nMORE.ZIP 03/03/94 more " + long_text + "\r\n");
}

// The program over one file system, unattended or with keys.
struct Program {
  explicit Program(FileSystem& fs, bool dry_run) : platform{console, fs, clock} {
    ctx.settings.dry_run = dry_run;
    ctx.settings.pause_milliseconds = 0;
    // What both runs did, record by record and name by name, as a report tells it.
    ctx.settings.record_fields_kept = true;
  }
  int Run(const std::vector<std::string>& args, const std::string& typed) {
    keys = ScriptedKeys(typed);
    try {
      return RunCycles(args, ctx, platform);
    } catch (const KeyboardBreak& stop) {
      return stop.exit_code;
    }
  }

  FixedClock clock{MakeDateTime(1995, 4, 10, 9, 5)};
  ScriptedKeys keys;
  Console console{nullptr, &keys};
  Platform platform;
  RunContext ctx;
};

std::string Bytes(FileSystem& fs, const std::string& path) {
  std::unique_ptr<File> file;
  std::string bytes;
  if (!fs.Open(path, OpenMode::kReadOnly, &file).ok()) return "(none)";
  EXPECT_TRUE(ReadAll(*file, &bytes).ok());
  return bytes;
}

class DryRunTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    BuildBbs(real_disk_, GetParam());
    BuildBbs(dry_disk_, GetParam());
    BuildBbs(untouched_, GetParam());
    dry_disk_.ClearLog();
  }

  // Runs both, then checks that the dry run saw what the real run wrote and wrote nothing.
  void RunBoth(const std::vector<std::string>& args, const std::string& typed, int code) {
    Program real(real_disk_, false), dry(dry_fs_, true);
    EXPECT_EQ(real.Run(args, typed), code);
    EXPECT_EQ(dry.Run(args, typed), code);
    for (const std::string& path : kHostFiles) {
      EXPECT_EQ(Bytes(dry_fs_, path), Bytes(real_disk_, path)) << path;
      EXPECT_EQ(Bytes(dry_disk_, path), Bytes(untouched_, path)) << path;
    }
    EXPECT_TRUE(read_only_.refused().empty());
    for (const std::string& line : dry_disk_.log()) {
      for (const char* call : {"create ", "write ", "truncate ", "sync "}) {
        EXPECT_EQ(line.find(call), std::string::npos) << line;
      }
    }
    ASSERT_EQ(dry.ctx.runs.size(), real.ctx.runs.size());
    for (size_t i = 0; i < real.ctx.runs.size(); ++i) {
      EXPECT_EQ(dry.ctx.runs[i].missing, real.ctx.runs[i].missing);
      EXPECT_EQ(dry.ctx.runs[i].already_listed, real.ctx.runs[i].already_listed);
      ASSERT_EQ(dry.ctx.runs[i].appended.size(), real.ctx.runs[i].appended.size());
      for (size_t k = 0; k < real.ctx.runs[i].appended.size(); ++k) {
        EXPECT_EQ(dry.ctx.runs[i].appended[k].record, real.ctx.runs[i].appended[k].record);
        EXPECT_EQ(dry.ctx.runs[i].appended[k].extended_record,
                  real.ctx.runs[i].appended[k].extended_record);
      }
    }
    dry_screen_ = dry.console.screen().RowTextTrimmed(12);
  }

  MemoryFileSystem real_disk_, dry_disk_, untouched_;
  ReadOnlyFileSystem read_only_{dry_disk_};
  DryRunFileSystem dry_fs_{read_only_};
  std::string dry_screen_;
};

TEST_P(DryRunTest, UnattendedSeesWhatTheRunWritesAndWritesNothing) {
  RunBoth({"C:\\CD\\FILES.BBS", "1", "2"}, "", 0);
  // Without a .dir file OLD.ZIP is new as well.
  EXPECT_EQ(dry_screen_, std::string("A total of ") + (GetParam() ? "4" : "5") +
                             " files would be Uploaded to Games...");
}

// The second cycle into the same area finds the first cycle's records, in both.
TEST_P(DryRunTest, ASecondCycleFindsTheFirstOnesRecords) {
  RunBoth({"C:\\CD\\FILES.BBS", "0", "2"}, "1\r \r1\r \r", 255);
}

INSTANTIATE_TEST_SUITE_P(DirFile, DryRunTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Existing" : "Created";
                         });

}  // namespace
}  // namespace loftwick
