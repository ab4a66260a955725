#include "bbsdata/record_file.h"

#include <limits>

#include "platform/dos_error.h"

namespace loftwick {
namespace {

// Where record `number` begins; false when no file can be that long.
bool RecordPosition(size_t record_size, int64_t number, int64_t* position) {
  const int64_t size = static_cast<int64_t>(record_size);
  if (number > std::numeric_limits<int64_t>::max() / size) return false;
  *position = number * size;  // a negative number gives a negative position: the seek fails
  return true;
}

}  // namespace

IoStatus CountRecords(File& file, size_t record_size, int64_t* count) {
  int64_t length = 0;
  IoStatus status = file.Size(&length);
  if (!status.ok()) return status;
  *count = length / static_cast<int64_t>(record_size);
  return IoStatus::Ok();
}

IoStatus ReadRecord(File& file, size_t record_size, int64_t number, uint8_t* out) {
  int64_t position = 0;
  if (!RecordPosition(record_size, number, &position)) {
    return IoStatus::Error(kDosReadPastEnd, "record number beyond the end of the file");
  }
  IoStatus status = file.Seek(position);
  if (!status.ok()) return status;
  size_t got = 0;
  status = file.Read(out, record_size, &got);
  if (!status.ok()) return status;
  if (got < record_size) {
    return IoStatus::Error(kDosReadPastEnd, "read past the end of the file");
  }
  return IoStatus::Ok();
}

IoStatus AppendRecord(File& file, size_t record_size, const uint8_t* bytes, int64_t* number) {
  int64_t count = 0;
  IoStatus status = CountRecords(file, record_size, &count);
  if (!status.ok()) return status;
  // At count * size: the end of the file, or the start of a partial record left there,
  // which the new record then covers.
  status = file.Seek(count * static_cast<int64_t>(record_size));
  if (!status.ok()) return status;
  size_t written = 0;
  status = file.Write(bytes, record_size, &written);
  if (!status.ok()) return status;
  if (written < record_size) return IoStatus::Error(kDosDiskFull, "short write");
  *number = count;
  return IoStatus::Ok();
}

IoStatus OpenOrCreateRecordFile(FileSystem& fs, const std::string& path,
                                std::unique_ptr<File>* file) {
  IoStatus status = fs.Open(path, OpenMode::kRecordShared, file);
  // Only a file that is not there is made anew. One that exists but cannot be opened
  // (read-only, no permission, a directory of the path missing) holds the area's
  // records: it is never replaced, and the caller gets the failure.
  if (status.code != kDosFileNotFound) return status;
  return fs.Create(path, file);
}

void Require(const IoStatus& status, FailurePlace place, std::string_view path,
             std::string_view operation) {
  if (status.ok()) return;
  throw IoFailureStop{status.code, place, std::string(path), std::string(operation),
                      status.message};
}

}  // namespace loftwick
