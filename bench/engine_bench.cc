// The upload engine's hot paths under Google Benchmark: the listing walk (against the
// literal two-handle walk on small listings, to show its square growth), the description
// splitter, the two file-name forms, and the .dir index check in its three cases: the
// first check of a file, a check of an unchanged file, and a check after the BBS appended
// a record.
//
// Run: build/<dir>/bench/engine_bench [--benchmark_filter=Walk]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bbsdata/record_file.h"
#include "bbsdata/records.h"
#include "platform/file_system_posix.h"
#include "support/fixed_clock.h"
#include "support/literal_walk.h"
#include "support/temp_dir.h"
#include "upload/description.h"
#include "upload/dir_index.h"
#include "upload/file_names.h"
#include "upload/listing_walk.h"

namespace loftwick {
namespace {

// A small deterministic generator, so every run measures the same texts.
class Lcg {
 public:
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }

 private:
  uint64_t state_ = 1;
};

const char* const kWords[] = {"game",    "utility",  "archive", "shareware", "levels", "sound",
                              "version", "graphics", "modem",   "terminal",  "door",   "fixes"};

std::string Words(Lcg& rng, size_t length) {
  std::string text = "Classic";
  while (text.size() < length) text += std::string(" ") + kWords[rng.Below(12)];
  return text;
}

std::string NameOf(uint32_t number) {
  std::string name = "F0000000.ZIP";
  for (int i = 7; i >= 1 && number > 0; --i, number /= 36) {
    name[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[number % 36];
  }
  return name;
}

// A listing of `lines` lines in the usual styles: short entries, long ones, and entries
// with bar and indented continuation lines.
std::string MakeListing(int64_t lines) {
  Lcg rng;
  std::string text;
  int64_t written = 0;
  for (uint32_t entry = 0; written < lines; ++entry) {
    text += NameOf(entry) + "  01/12/94  " + Words(rng, 20 + rng.Below(60)) + "\r\n";
    ++written;
    uint32_t continuations = rng.Below(4) == 0 ? 1 + rng.Below(3) : 0;
    for (uint32_t i = 0; i < continuations && written < lines; ++i, ++written) {
      text += (i % 2 ? "     " : "                       | ") + Words(rng, 40) + "\r\n";
    }
  }
  return text;
}

void BM_ListingWalk(benchmark::State& state) {
  const std::string text = MakeListing(state.range(0));
  const int64_t line_count = CountListingLines(text);
  for (auto _ : state) {
    ListingWalk walk(text, line_count);
    do {
      benchmark::DoNotOptimize(walk.ReadNextEntry());
    } while (!walk.AtEnd());
  }
  state.SetItemsProcessed(state.iterations() * line_count);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ListingWalk)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

void BM_LiteralListingWalk(benchmark::State& state) {
  const std::string text = MakeListing(state.range(0));
  for (auto _ : state) {
    LiteralListingWalk walk(text);
    do {
      benchmark::DoNotOptimize(walk.ReadNextEntry());
    } while (!walk.AtEnd());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LiteralListingWalk)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_SplitDescription(benchmark::State& state) {
  Lcg rng;
  std::vector<std::string> lines;
  for (int i = 0; i < 64; ++i) {
    lines.push_back("NAME.ZIP  01/12/94  " + Words(rng, static_cast<size_t>(state.range(0))));
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SplitDescription(lines[i++ % lines.size()], 2));
  }
  state.SetItemsProcessed(state.iterations());
}
// One line that fits, one with two extended lines, one cut at 235 characters.
BENCHMARK(BM_SplitDescription)->Arg(30)->Arg(120)->Arg(250);

void BM_PaddedFileName(benchmark::State& state) {
  const std::vector<std::string> names = {"GAME0001.ZIP", "README", "A.B", "UTL12.EXE"};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(PaddedFileName(names[i++ % names.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaddedFileName);

void BM_CompactFileName(benchmark::State& state) {
  const std::vector<std::string> names = {"GAME0001.ZIP", "README  .   ", "A       .B  ",
                                          "UTL12   .EXE"};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CompactFileName(names[i++ % names.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompactFileName);

// A .dir file of `records` records on the real file system, open as the run holds it.
class DirFixture {
 public:
  explicit DirFixture(int64_t records) : fs_(DriveMap{}) {
    std::string bytes;
    FileEntryRecord record;
    for (int64_t i = 0; i < records; ++i) {
      record.SetFileName(PaddedFileName(NameOf(static_cast<uint32_t>(i))));
      bytes.append(reinterpret_cast<const char*>(record.data()), FileEntryRecord::kSize);
    }
    dir_.WriteFile("AREA.DIR", bytes);
    // As a .dir file the BBS wrote before the run: its last change lies some ticks of the
    // clock back, so its stamp proves that later changes show.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fs_.Open(dir_.Path("AREA.DIR"), OpenMode::kRecordShared, &file_);
  }
  File& file() { return *file_; }
  FileSystem& fs() { return fs_; }
  std::string path() const { return dir_.Path("AREA.DIR"); }

 private:
  TempDir dir_;
  PosixFileSystem fs_;
  std::unique_ptr<File> file_;
};

void BM_DirIndexFirstCheck(benchmark::State& state) {
  DirFixture fixture(state.range(0));
  FileEntryRecord work;
  ListedCheck result;
  for (auto _ : state) {
    DirIndex index;
    benchmark::DoNotOptimize(index.Check(fixture.file(), "NOTHERE.ZIP", &work, &result));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirIndexFirstCheck)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DirIndexUnchanged(benchmark::State& state) {
  DirFixture fixture(state.range(0));
  FileEntryRecord work;
  ListedCheck result;
  DirIndex index;
  index.Check(fixture.file(), "NOTHERE.ZIP", &work, &result);
  uint32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        index.Check(fixture.file(), NameOf(i++ % (2 * state.range(0))), &work, &result));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirIndexUnchanged)->Arg(10000)->Arg(100000);

// The run appends its own record after each check, as it does for every file it adds
// with nobody else writing: the index takes the record in and reads nothing.
void BM_DirIndexOwnAppend(benchmark::State& state) {
  DirFixture fixture(state.range(0));
  FileEntryRecord work;
  ListedCheck result;
  DirIndex index;
  FixedClock clock;
  uint32_t i = 0;
  for (auto _ : state) {
    const std::string name = NameOf(static_cast<uint32_t>(state.range(0)) + i++);
    benchmark::DoNotOptimize(index.Check(fixture.file(), name, &work, &result));
    work.SetFileName(PaddedFileName(name));
    int64_t number = 0;
    std::optional<FileStamp> before;
    AppendRecord(fixture.file(), work, clock, &number, &before);
    index.NoteAppended(fixture.file(), number, work.view(), before ? &*before : nullptr);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirIndexOwnAppend)->Arg(10000)->Arg(100000);

// The BBS appends one record through its own handle, then the run checks a name: its
// stamp cannot tell an append from a rewrite as well, so the index reads the file again.
void BM_DirIndexAfterAppend(benchmark::State& state) {
  DirFixture fixture(state.range(0));
  std::unique_ptr<File> bbs;
  fixture.fs().Open(fixture.path(), OpenMode::kRecordShared, &bbs);
  FileEntryRecord work, appended;
  ListedCheck result;
  DirIndex index;
  index.Check(fixture.file(), "NOTHERE.ZIP", &work, &result);
  FixedClock clock;
  uint32_t i = 0;
  for (auto _ : state) {
    appended.SetFileName(PaddedFileName(NameOf(static_cast<uint32_t>(state.range(0)) + i++)));
    int64_t number = 0;
    AppendRecord(*bbs, appended, clock, &number);
    benchmark::DoNotOptimize(index.Check(fixture.file(), "NOTHERE.ZIP", &work, &result));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirIndexAfterAppend)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace loftwick

BENCHMARK_MAIN();
