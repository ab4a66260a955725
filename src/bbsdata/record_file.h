// Record files: fixed-size records with no header. Record n starts at byte n * size; the
// record count is the file's length divided by the record size, the remainder dropped.
//
// The functions here report failures as IoStatus and end nothing themselves; `Require`
// (platform/stops.h) turns a failure of a required operation into the IoFailureStop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace loftwick {

IoStatus CountRecords(File& file, size_t record_size, int64_t* count);

// Positions at record `number` and reads one whole record into `out`. A negative number is
// a failed positioning; a read that delivers less than one record is error 100.
IoStatus ReadRecord(File& file, size_t record_size, int64_t number, uint8_t* out);

// Reads `count` bytes from byte `offset` into `out`, fewer when the file ends first.
IoStatus ReadSpan(File& file, int64_t offset, size_t count, std::string* out);

// Writes `bytes` at byte `offset` in one call, over what stands there. A short write is
// error 101.
IoStatus WriteAt(File& file, int64_t offset, std::string_view bytes);

// The file's length once a partial record at its end has stood still: another program's
// record in the middle of its write moves on; one that a cut write left never does. The
// looks are spaced by `clock`'s pauses; a file no one else writes to is looked at once.
// With `stamp`, each look takes the file's stamp, and `*stamp` receives the last one (the
// file as it stood just before a write that follows), or stays empty when it could not be
// taken; `from_last_look`: the first is the stamp as the last look at the kernel's notices
// found it (File::StampFromLastLook), for a caller that has just looked.
IoStatus SettledLength(File& file, size_t record_size, Clock& clock, int64_t* length,
                       std::optional<FileStamp>* stamp = nullptr, bool from_last_look = false);

// Writes the record after the last whole record of a file of `length` bytes (as
// SettledLength gave it), in one call: at the end of the file as it stands at the moment
// of the write (so a record another program appends meanwhile is not covered), or over a
// partial record left at the end. `*number` receives the record number written to. A
// short write is error 101.
// With `after`, the file's stamp right after the write (File::AppendAndStamp), or empty
// when it could not be taken.
IoStatus AppendRecordAfter(File& file, size_t record_size, int64_t length, const uint8_t* bytes,
                           int64_t* number, std::optional<FileStamp>* after = nullptr);

// SettledLength (with `before` as its stamp, and `from_last_look`), then AppendRecordAfter
// (with `after`).
IoStatus AppendRecord(File& file, size_t record_size, const uint8_t* bytes, Clock& clock,
                      int64_t* number, std::optional<FileStamp>* before = nullptr,
                      std::optional<FileStamp>* after = nullptr, bool from_last_look = false);

// Opens an existing record file that records are appended to (kAppendedRecords: deny-none,
// and a symbolic link only into the BBS's tree); only a missing file (error 2) is created
// empty. A file that exists but cannot be opened is never replaced.
IoStatus OpenOrCreateRecordFile(FileSystem& fs, const std::string& path,
                                std::unique_ptr<File>* file);

template <typename Record>
IoStatus ReadRecord(File& file, int64_t number, Record* record) {
  return ReadRecord(file, Record::kSize, number, record->data());
}

template <typename Record>
IoStatus AppendRecord(File& file, const Record& record, Clock& clock, int64_t* number,
                      std::optional<FileStamp>* before = nullptr) {
  return AppendRecord(file, Record::kSize, record.data(), clock, number, before);
}

}  // namespace loftwick
