/*
 * Turns an errno into a DOS error number and pairs it with the machine's text in an IoStatus. The
 * errno's own number comes first, and the kind of call counts only when there is none. So ENOSPC
 * gives 101 on a read and a write alike, while EIO gives 30 on a read and 29 on a write.
 */
#include "platform/dos_error_posix.h"

#include <cerrno>
#include <system_error>

namespace loftwick {
namespace {

constexpr int kDosWriteFault = 29;
constexpr int kDosReadFault = 30;
constexpr int kDosGeneralFailure = 31;

// The number an errno has whatever the call, or kDosOk when it has none of its own.
int OwnDosCodeFor(int error) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case EBUSY:
    case EAGAIN:
    case ENXIO:
    case ENODEV:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ESPIPE:
      return kDosSeekError;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return kDosDiskFull;
    default:
      return kDosOk;
  }
}

}  // namespace

int DosCodeFor(int error, ErrnoCall call) {
  const int own = OwnDosCodeFor(error);
  // kDosOk here means "no number of its own", so even an error of 0 ends as a failure: with kOther
  // it gives 31.
  if (own != kDosOk) return own;
  switch (call) {
    case ErrnoCall::kRead:
      return kDosReadFault;
    case ErrnoCall::kWrite:
      return kDosWriteFault;
    case ErrnoCall::kOther:
      break;
  }
  return kDosGeneralFailure;
}

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

IoStatus FromErrno(int error, ErrnoCall call) {
  return IoStatus::Error(DosCodeFor(error, call), ErrnoText(error));
}

}  // namespace loftwick
