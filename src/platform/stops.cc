/*
 * Turns a failed IoStatus into a thrown IoFailureStop with its own copies of path and operation.
 */
#include "platform/stops.h"

namespace loftwick {

void Require(const IoStatus& status, FailurePlace place, std::string_view path,
             std::string_view operation) {
  if (status.ok()) return;
  throw IoFailureStop{status.code, place, std::string(path), std::string(operation),
                      status.message};
}

}  // namespace loftwick
