// The duplicate check's index of the .dir file against the plain scan of every record from
// record 0, while the file changes between checks the ways a running BBS changes it:
// records appended (covering a partial one at the end), a partial record left, records
// cut off the end, the last record rewritten in place, and records this program appends.
// After every check the result and the work record must be exactly those of the scan.
//
// Every record carries a serial number of its own in the bytes the check never reads, so
// that the bytes of the work record tell which record the check took them from.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "bbsdata/record_file.h"
#include "fuzz_check.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "upload/dir_index.h"
#include "upload/file_names.h"

namespace loftwick {
namespace {

constexpr char kDir[] = "C:\\RG\\DATA\\GAMES.DIR";
// Stored names, padded or not, in either case, with and without an extension.
constexpr std::array<const char*, 8> kStoredNames = {
    "A       .ZIP", "A.ZIP", "a       .zip", "B       .ZIP", "README  .   ", "README", "C.D", ""};
constexpr std::array<const char*, 5> kFoundNames = {"A.ZIP", "a.zip", "B.ZIP", "README", "C.D"};

class Fixture {
 public:
  explicit Fixture(FuzzedDataProvider& input) : input_(input) {
    disk_.AddDirectory("C:\\RG\\DATA");
    disk_.AddFile(kDir, "");
    FUZZ_CHECK(disk_.Open(kDir, OpenMode::kRecordShared, &file_).ok());
  }

  void Step() {
    switch (input_.ConsumeIntegralInRange<int>(0, 5)) {
      case 0:
        BbsAppends();
        break;
      case 1:
        disk_.AppendBytes(kDir, std::string(input_.ConsumeIntegralInRange<size_t>(1, 145), 'p'));
        break;
      case 2:
        CutRecords();
        break;
      case 3:
        RewriteLast();
        break;
      case 4:
        OurAppend();
        break;
      case 5:
        Check();
        break;
    }
  }

 private:
  FileEntryRecord NewRecord() {
    FileEntryRecord record;
    record.bytes.fill(static_cast<uint8_t>(input_.ConsumeIntegral<uint8_t>()));
    record.SetFileName(kStoredNames[input_.ConsumeIntegralInRange<size_t>(0, 7)]);
    const uint64_t serial = ++serial_;
    std::memcpy(record.data() + FileEntryRecord::kUnsetTail, &serial, sizeof serial);
    return record;
  }

  std::string Bytes() const { return disk_.Contents(kDir); }
  static std::string BytesOf(const FileEntryRecord& record) {
    return std::string(reinterpret_cast<const char*>(record.data()), record.kSize);
  }

  // The BBS appends as this program does: at the record count, over a partial record.
  void BbsAppends() {
    std::string bytes = Bytes();
    bytes.resize(bytes.size() / FileEntryRecord::kSize * FileEntryRecord::kSize);
    for (int n = input_.ConsumeIntegralInRange<int>(1, 4); n > 0; --n)
      bytes += BytesOf(NewRecord());
    disk_.AddFile(kDir, bytes);
  }

  void CutRecords() {
    const size_t count = Bytes().size() / FileEntryRecord::kSize;
    const size_t keep = input_.ConsumeIntegralInRange<size_t>(0, count);
    disk_.AddFile(kDir, Bytes().substr(0, keep * FileEntryRecord::kSize));
  }

  void RewriteLast() {
    std::string bytes = Bytes();
    const size_t count = bytes.size() / FileEntryRecord::kSize;
    if (count == 0) return;
    bytes.replace((count - 1) * FileEntryRecord::kSize, FileEntryRecord::kSize,
                  BytesOf(NewRecord()));
    disk_.AddFile(kDir, bytes);
  }

  void OurAppend() {
    const FileEntryRecord record = NewRecord();
    int64_t number = -1;
    FixedClock clock;
    std::optional<FileStamp> before;
    FUZZ_CHECK(AppendRecord(*file_, record, clock, &number, &before).ok());
    index_.NoteAppended(*file_, number, record.view(), before ? &*before : nullptr);
  }

  // The scan from record 0 into a copy of the work record, then the index's check.
  void Check() {
    const std::string name = kFoundNames[input_.ConsumeIntegralInRange<size_t>(0, 4)];
    FileEntryRecord scanned = work_;
    ListedCheck expected = ListedCheck::kNotListed;
    int64_t count = 0;
    FUZZ_CHECK(CountRecords(*file_, FileEntryRecord::kSize, &count).ok());
    for (int64_t n = 0; n < count; ++n) {
      FUZZ_CHECK(ReadRecord(*file_, n, &scanned).ok());
      if (CompactFileName(scanned.FileName()) == name) {
        expected = ListedCheck::kListed;
        break;
      }
    }
    ListedCheck result = ListedCheck::kUnreadable;
    FUZZ_CHECK(index_.Check(*file_, name, &work_, &result).ok());
    FUZZ_CHECK(result == expected);
    FUZZ_CHECK(work_.bytes == scanned.bytes);
    FUZZ_CHECK(index_.known_records() <= count);
  }

  FuzzedDataProvider& input_;
  MemoryFileSystem disk_;
  std::unique_ptr<File> file_;
  DirIndex index_;
  FileEntryRecord work_;
  uint64_t serial_ = 0;
};

}  // namespace
}  // namespace loftwick

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  loftwick::Fixture fixture(input);
  while (input.remaining_bytes() > 0) fixture.Step();
  return 0;
}
