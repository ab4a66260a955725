/*
 * Opens the entry handle, merely names the look-ahead handle's file, then starts the walk.
 */
#include "reopening_walk.h"

#include "bench_places.h"

namespace loftwick {

void ReopenedHandle::Rewind() {
  Require(handle_.Open(*fs_, path_), bench_place::kListingReopen, path_, "open");
}

bool ReopeningWalk::Open(FileSystem& fs, const std::string& path) {
  if (!entry_handle_.Open(fs, path).ok()) return false;
  look_ahead_handle_.Bind(fs, path);
  // Start comes last, since it counts lines through the entry handle.
  walk_.Start();
  return true;
}

void ReopeningWalk::Close() {
  entry_handle_.Close();
  look_ahead_handle_.Close();
}

}  // namespace loftwick
