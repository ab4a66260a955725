#include "bbsdata/record_file.h"

#include <limits>

#include "platform/dos_error.h"

namespace loftwick {
namespace {

// Where record `number` begins; false when no file can be that long.
bool RecordPosition(size_t record_size, int64_t number, int64_t* position) {
  const int64_t size = static_cast<int64_t>(record_size);
  if (number > std::numeric_limits<int64_t>::max() / size ||
      number < std::numeric_limits<int64_t>::min() / size) {
    return false;
  }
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

// The room for the bytes is taken as the string has it: a buffer read into again and
// again is not filled first each time, since the bytes read overwrite it and what is left
// past them is cut.
IoStatus ReadSpan(File& file, int64_t offset, size_t count, std::string* out) {
  out->resize(count);
  size_t got = 0;
  IoStatus status = file.Seek(offset);
  if (status.ok()) status = file.Read(out->data(), count, &got);
  out->resize(status.ok() ? got : 0);
  return status;
}

IoStatus WriteAt(File& file, int64_t offset, std::string_view bytes) {
  size_t written = 0;
  IoStatus status = file.Seek(offset);
  if (status.ok()) status = file.Write(bytes.data(), bytes.size(), &written);
  if (status.ok() && written < bytes.size()) return IoStatus::Error(kDosDiskFull, "short write");
  return status;
}

// A partial record at the end is looked at again, at growing intervals (1, 2, 4, ... ms),
// until it has stood still this many times in a row, about 63 ms in all: another program's
// record in the middle of its write (its writer put aside by a busy machine) moves on long
// before that; one that a cut write left behind never does.
constexpr int kPartialLooks = 6;

// The file's length; with `stamp`, its whole stamp, which is left empty when it cannot be
// taken (the length is then taken on its own). `from_last_look`: the stamp as the last
// look at the notices found it (File::StampFromLastLook).
IoStatus LookAtEnd(File& file, int64_t* length, std::optional<FileStamp>* stamp,
                   bool from_last_look) {
  if (stamp != nullptr) {
    FileStamp now;
    if ((from_last_look ? file.StampFromLastLook(&now) : file.Stamp(&now)).ok()) {
      *stamp = now;
      *length = now.size;
      return IoStatus::Ok();
    }
    stamp->reset();
  }
  return file.Size(length);
}

IoStatus SettledLength(File& file, size_t record_size, Clock& clock, int64_t* length,
                       std::optional<FileStamp>* stamp, bool from_last_look) {
  const int64_t whole = static_cast<int64_t>(record_size);
  IoStatus status = LookAtEnd(file, length, stamp, from_last_look);
  if (!file.SharedWithOthers()) return status;  // no one else can be writing to it
  int still = 0;
  int delay_ms = 1;
  while (status.ok() && *length % whole != 0 && still < kPartialLooks) {
    clock.Pause(delay_ms);
    int64_t later = 0;
    status = LookAtEnd(file, &later, stamp, false);
    if (later == *length) {
      ++still;
      delay_ms *= 2;
    } else {
      still = 0;
      delay_ms = 1;
    }
    *length = later;
  }
  return status;
}

IoStatus AppendRecordAfter(File& file, size_t record_size, int64_t length, const uint8_t* bytes,
                           int64_t* number, std::optional<FileStamp>* after) {
  const int64_t whole = static_cast<int64_t>(record_size);
  size_t written = 0;
  IoStatus status;
  if (after != nullptr) after->reset();
  if (length % whole == 0) {
    // The new record goes to the end as it stands when it is written, so a record the
    // BBS appends in the meantime is never covered.
    int64_t offset = 0;
    status = after != nullptr ? file.AppendAndStamp(bytes, record_size, &written, &offset, after)
                              : file.AppendAtEnd(bytes, record_size, &written, &offset);
    if (!status.ok()) return status;
    *number = offset / whole;
  } else {
    // A partial record that stood still is a write cut short: the new record covers it.
    int64_t count = length / whole;
    status = file.Seek(count * whole);
    if (!status.ok()) return status;
    status = file.Write(bytes, record_size, &written);
    if (!status.ok()) return status;
    *number = count;
    FileStamp now;
    if (after != nullptr && written > 0 && file.Stamp(&now).ok()) *after = now;
  }
  if (written < record_size) return IoStatus::Error(kDosDiskFull, "short write");
  return IoStatus::Ok();
}

IoStatus AppendRecord(File& file, size_t record_size, const uint8_t* bytes, Clock& clock,
                      int64_t* number, std::optional<FileStamp>* before,
                      std::optional<FileStamp>* after, bool from_last_look) {
  int64_t length = 0;
  IoStatus status = SettledLength(file, record_size, clock, &length, before, from_last_look);
  if (!status.ok()) return status;
  return AppendRecordAfter(file, record_size, length, bytes, number, after);
}

IoStatus OpenOrCreateRecordFile(FileSystem& fs, const std::string& path,
                                std::unique_ptr<File>* file) {
  IoStatus status = fs.Open(path, OpenMode::kAppendedRecords, file);
  // Only a file that is not there is made anew. One that exists but cannot be opened
  // (read-only, no permission, a directory of the path missing) holds the area's
  // records: it is never replaced, and the caller gets the failure.
  if (status.code != kDosFileNotFound) return status;
  return fs.Create(path, file);
}

}  // namespace loftwick
