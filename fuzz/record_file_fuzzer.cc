// Record-file reads and appends over a file of any size and content, against a plain model
// of its bytes: a read succeeds exactly for the numbers 0 to count - 1 and yields that
// record's bytes, any other number fails without touching the file, and an append writes
// one whole record at count * size, so every byte before it stays as it was and only a
// partial record at the end is overwritten.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "bbsdata/record_file.h"
#include "fuzz_check.h"
#include "platform/dos_error.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr std::array<size_t, 5> kRecordSizes = {9471, 1567, 237, 146, 459};
constexpr char kPath[] = "C:\\RG\\DATA\\AREA.DIR";

void CheckRead(File& file, size_t record_size, int64_t number, const std::string& model) {
  const int64_t count = static_cast<int64_t>(model.size() / record_size);
  std::string out(record_size, '\x5A');
  IoStatus status = ReadRecord(file, record_size, number, reinterpret_cast<uint8_t*>(out.data()));
  if (number >= 0 && number < count) {
    FUZZ_CHECK(status.ok());
    FUZZ_CHECK(out == model.substr(static_cast<size_t>(number) * record_size, record_size));
  } else {
    FUZZ_CHECK(!status.ok());
    FUZZ_CHECK(status.code == (number < 0 ? kDosSeekError : kDosReadPastEnd));
  }
}

void CheckAppend(File& file, size_t record_size, const std::string& record, std::string* model) {
  const size_t count = model->size() / record_size;
  int64_t number = -1;
  FixedClock clock;
  IoStatus status = AppendRecord(file, record_size, reinterpret_cast<const uint8_t*>(record.data()),
                                 clock, &number);
  FUZZ_CHECK(status.ok());
  FUZZ_CHECK(number == static_cast<int64_t>(count));
  model->resize(count * record_size);
  *model += record;
}

}  // namespace
}  // namespace loftwick

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  FuzzedDataProvider input(data, size);
  const size_t record_size = kRecordSizes[input.ConsumeIntegralInRange<size_t>(0, 4)];
  // A file of a few records and a partial one, with bytes from the input.
  const size_t length = input.ConsumeIntegralInRange<size_t>(0, 4 * record_size);
  std::string model = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(0, 64));
  model.resize(length, '\xA5');

  MemoryFileSystem disk;
  disk.AddFile(kPath, model);
  std::unique_ptr<File> file;
  FUZZ_CHECK(OpenOrCreateRecordFile(disk, kPath, &file).ok());

  while (input.remaining_bytes() > 0) {
    int64_t count = -1;
    FUZZ_CHECK(CountRecords(*file, record_size, &count).ok());
    FUZZ_CHECK(count == static_cast<int64_t>(model.size() / record_size));
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
      case 0:
        CheckRead(*file, record_size, input.ConsumeIntegralInRange<int64_t>(-2, count + 2), model);
        break;
      case 1:
        // Any record number the program can name: its record numbers are at most 32 bits.
        CheckRead(*file, record_size, input.ConsumeIntegral<int32_t>(), model);
        break;
      case 2: {
        std::string record = input.ConsumeBytesAsString(record_size);
        record.resize(record_size, '\x33');
        CheckAppend(*file, record_size, record, &model);
        break;
      }
    }
    FUZZ_CHECK(disk.Contents(kPath) == model);
  }
  FUZZ_CHECK(file->Close().ok());
  return 0;
}
