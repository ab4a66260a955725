// Puts a whole file in place at once: the contents go to a new file beside the target,
// are put on disk, and the new file is renamed over the target. A reader sees the old
// file or the new one, never a part; a failure leaves the target as it was and removes
// the new file.
#pragma once

#include <string>
#include <string_view>

namespace loftwick {

// `path` is a path of this machine. The new file gets the permissions a created file
// gets (0666 less the umask); a symbolic link at `path` is replaced, not followed.
// Returns false with `*error` in the system's words when the file could not be put there.
bool ReplaceFile(const std::string& path, std::string_view contents, std::string* error);

// Whether a file could be created beside `path` now (its directory exists, is a directory
// and is writable) and put in its place (nothing is there, or a regular file: never a
// directory, a device, a FIFO, a socket or a symbolic link), with the reason in `*error`
// when not. Nothing is created.
bool CanReplaceFile(const std::string& path, std::string* error);

}  // namespace loftwick
