// DOS error numbers as the host system reports them. Every failed file operation is
// reported with one of these, whatever the machine underneath said.
#pragma once

namespace loftwick {

inline constexpr int kDosOk = 0;
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosTooManyOpenFiles = 4;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosNoMoreFiles = 18;    // a directory search that found nothing
inline constexpr int kDosReadPastEnd = 100;   // a record read delivered less than one record
inline constexpr int kDosDiskFull = 101;      // a write wrote fewer bytes than asked

}  // namespace loftwick
