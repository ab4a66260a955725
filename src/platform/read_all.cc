/*
 * Reads in 64 KiB pieces until a read gives zero bytes; on an error `text` keeps the pieces
 * already read.
 */
#include "platform/read_all.h"

namespace loftwick {

IoStatus ReadAll(File& file, std::string* text) {
  text->clear();
  char buffer[1 << 16];
  for (;;) {
    size_t got = 0;
    IoStatus status = file.Read(buffer, sizeof buffer, &got);
    if (!status.ok()) return status;
    text->append(buffer, got);
    if (got == 0) return IoStatus::Ok();
  }
}

}  // namespace loftwick
