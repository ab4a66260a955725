// The result of one file operation: a DOS error number (0 for success) and, on failure,
// the operating system's own words for it, for the line a sysop reads on standard error.
#pragma once

#include <string>
#include <utility>

#include "platform/dos_error.h"

namespace loftwick {

struct IoStatus {
  int code = kDosOk;
  std::string message;

  bool ok() const { return code == kDosOk; }
  static IoStatus Ok() { return {}; }
  static IoStatus Error(int dos_code, std::string os_message) {
    return IoStatus{dos_code, std::move(os_message)};
  }
};

}  // namespace loftwick
