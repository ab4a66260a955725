// The record accessors on any bytes of each record size: no string read runs past its
// field or its record, whatever its length byte says; a string set and read back gives
// the text cut to its width and changes only its length byte and its characters (the work
// records keep every other byte); numbers set and read back are themselves.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "bbsdata/records.h"
#include "fuzz_check.h"

namespace loftwick {
namespace {

template <typename Record>
Record Filled(FuzzedDataProvider& input) {
  Record record;
  std::string bytes = input.ConsumeBytesAsString(Record::kSize);
  std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
  return record;
}

// A counted string read from the record: at most `width` characters, the ones that stand
// after its length byte.
void CheckRead(const uint8_t* record, size_t record_size, size_t offset, size_t width,
               const std::string& text) {
  FUZZ_CHECK(text.size() <= width);
  FUZZ_CHECK(text.size() <= record[offset]);
  FUZZ_CHECK(offset + 1 + text.size() <= record_size);
  FUZZ_CHECK(std::memcmp(text.data(), record + offset + 1, text.size()) == 0);
}

template <size_t N>
void CheckSetString(FuzzedDataProvider& input, RecordBytes<N> record, size_t offset, size_t width) {
  const RecordBytes<N> before = record;
  const std::string text = input.ConsumeRandomLengthString(300);
  field::SetString(record.data(), offset, width, text);
  const std::string back = field::GetString(record.data(), N, offset, width);
  FUZZ_CHECK(back == text.substr(0, width));
  for (size_t i = 0; i < N; ++i) {
    if (i < offset || i > offset + back.size()) FUZZ_CHECK(record.bytes[i] == before.bytes[i]);
  }
}

void CheckNumbers(FuzzedDataProvider& input, FileEntryRecord record) {
  const FileEntryRecord before = record;
  const int16_t points = input.ConsumeIntegral<int16_t>();
  const uint16_t blocks = input.ConsumeIntegral<uint16_t>();
  const int32_t index = input.ConsumeIntegral<int32_t>();
  const uint8_t flags = input.ConsumeIntegral<uint8_t>();
  record.SetFilePoints(points);
  record.SetBlocks(blocks);
  record.SetExtendedIndex(index);
  record.SetStatusFlags(flags);
  FUZZ_CHECK(record.FilePoints() == points);
  FUZZ_CHECK(record.Blocks() == blocks);
  FUZZ_CHECK(record.ExtendedIndex() == index);
  FUZZ_CHECK(record.StatusFlags() == flags);
  // Only the bytes of those four fields changed.
  for (size_t i = 0; i < FileEntryRecord::kSize; ++i) {
    bool in_set_field = (i >= 74 && i < 76) || (i >= 79 && i < 81) || (i >= 131 && i < 136);
    if (!in_set_field) FUZZ_CHECK(record.bytes[i] == before.bytes[i]);
  }
}

}  // namespace
}  // namespace loftwick

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  FuzzedDataProvider input(data, size);

  const BbsConfigRecord config = Filled<BbsConfigRecord>(input);
  CheckRead(config.data(), config.kSize, config.kDataPath, 255, config.DataPath());
  CheckRead(config.data(), config.kSize, config.kLogsPath, 255, config.LogsPath());
  config.StripLogColours();
  config.UseFilePoints();
  config.KbPerFilePoint();

  const UserRecord user = Filled<UserRecord>(input);
  CheckRead(user.data(), user.kSize, user.kUserName, 255, user.UserName());

  const FileAreaRecord area = Filled<FileAreaRecord>(input);
  CheckRead(area.data(), area.kSize, area.kAreaName, area.kAreaNameWidth, area.AreaName());
  CheckRead(area.data(), area.kSize, area.kAreaFileName, area.kAreaFileNameWidth,
            area.AreaFileName());
  // AreaPath is the host's string at the record's end: its length byte may claim more
  // than the 182 bytes left.
  CheckRead(area.data(), area.kSize, area.kAreaPath, 255, area.AreaPath());

  const FileEntryRecord entry = Filled<FileEntryRecord>(input);
  CheckRead(entry.data(), entry.kSize, entry.kFileName, entry.kFileNameWidth, entry.FileName());
  CheckRead(entry.data(), entry.kSize, entry.kDescription, entry.kDescriptionWidth,
            entry.Description());
  CheckRead(entry.data(), entry.kSize, entry.kUploaderName, entry.kUploaderNameWidth,
            entry.UploaderName());
  CheckRead(entry.data(), entry.kSize, entry.kUploadDate, entry.kUploadDateWidth,
            entry.UploadDate());

  const ExtendedDescRecord extended = Filled<ExtendedDescRecord>(input);
  for (size_t line = 1; line <= ExtendedDescRecord::kLines; ++line) {
    CheckRead(extended.data(), extended.kSize, ExtendedDescRecord::LineOffset(line),
              ExtendedDescRecord::kLineWidth, extended.Line(line));
  }

  CheckSetString(input, entry, FileEntryRecord::kDescription, FileEntryRecord::kDescriptionWidth);
  CheckSetString(input, entry, FileEntryRecord::kUploaderName, FileEntryRecord::kUploaderNameWidth);
  CheckSetString(input, extended, ExtendedDescRecord::LineOffset(9),
                 ExtendedDescRecord::kLineWidth);
  CheckNumbers(input, entry);
  return 0;
}
