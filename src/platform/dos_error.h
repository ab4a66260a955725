// DOS error numbers as the host system reports them. Every failed file operation is
// reported with one of these, whatever the machine underneath said.
#pragma once

namespace loftwick {

inline constexpr int kDosOk = 0;
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosTooManyOpenFiles = 4;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosInvalidHandle = 6;  // an operation on a file already closed
inline constexpr int kDosNoMoreFiles = 18;   // a directory search that found nothing
inline constexpr int kDosSeekError = 25;     // a position before the start of a file
inline constexpr int kDosReadPastEnd = 100;  // a record read delivered less than one record
inline constexpr int kDosDiskFull = 101;     // a write wrote fewer bytes than asked

}  // namespace loftwick
