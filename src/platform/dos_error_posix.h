// The DOS error number for the machine's errno, and the machine's words for it.
//
//   ENOENT                                       2
//   ENOTDIR, ENAMETOOLONG, ELOOP                 3
//   EMFILE, ENFILE                               4
//   EACCES, EPERM, EROFS, EISDIR, ETXTBSY,
//   EEXIST, EBUSY, EAGAIN, ENXIO, ENODEV         5
//   EBADF                                        6
//   ESPIPE                                       25
//   ENOSPC, EFBIG, EDQUOT                        101
//   anything else: 29 (write fault) on a write, 30 (read fault) on a read, 31 (general
//   failure) on any other call.
#pragma once

#include <string>

#include "platform/io_status.h"

namespace loftwick {

// The kind of call that failed, which decides the number of an errno with none of its own.
enum class ErrnoCall { kRead, kWrite, kOther };

int DosCodeFor(int error, ErrnoCall call);

// The machine's own text for `error`.
std::string ErrnoText(int error);

IoStatus FromErrno(int error, ErrnoCall call = ErrnoCall::kOther);

}  // namespace loftwick
