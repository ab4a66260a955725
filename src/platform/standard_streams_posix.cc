/*
 * Asks isatty about the descriptor; redirected to a file gives false.
 */
#include <unistd.h>

#include "platform/standard_streams.h"

namespace loftwick {

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

}  // namespace loftwick
