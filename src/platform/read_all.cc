/*
 * Reads until a read succeeds with zero bytes, in pieces of at most 64 KB; ReadAll gathers them in
 * a string.
 */
#include "platform/read_all.h"

namespace loftwick {

IoStatus ReadAll(File& file, std::string* text) {
  text->clear();
  return ReadInPieces(file, [text](std::string_view piece) { text->append(piece); });
}

IoStatus ReadInPieces(File& file, const std::function<void(std::string_view)>& take) {
  char buffer[1 << 16];
  for (;;) {
    size_t got = 0;
    IoStatus status = file.Read(buffer, sizeof buffer, &got);
    // Pieces already taken before a failure stay taken.
    if (!status.ok()) return status;
    if (got == 0) return IoStatus::Ok();
    take(std::string_view(buffer, got));
  }
}

}  // namespace loftwick
