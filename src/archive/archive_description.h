// The description an archive file carries for itself: the cleaned lines of its
// FILE_ID.DIZ (or DESC.SDI, or FILE_ID.ANS) as its author wrote them, and their text as
// one line.
//
// The archive is outside input and is only read: through the file system, into memory,
// within ArchiveLimits; nothing is ever extracted or written. Whatever goes wrong (no
// archive, no description file, an encrypted or broken archive, a zip bomb, limits
// spent) gives no description, never a failure of the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_limits.h"

namespace loftwick {

class File;
class FileSystem;

struct ArchiveDescription {
  enum class Kind {
    kNone,           // no description
    kFound,          // `text` holds it
    kFormatNotRead,  // an archive of a format that is not read (`format` names it)
  };
  Kind kind = Kind::kNone;
  std::vector<std::string> lines;  // the cleaned lines as written, at least one when found
  std::string text;                // them as one line, at most 255 characters
  std::string_view format;         // "ARJ", "ARC", ...
};

class ArchiveDescriptionReader {
 public:
  explicit ArchiveDescriptionReader(FileSystem& file_system, ArchiveLimits limits = {});

  // The description of the file at `path` (a path as the file system takes it).
  ArchiveDescription Read(const std::string& path);
  // The same for a file already open; its position is not kept.
  ArchiveDescription ReadOpen(File& file);

 private:
  FileSystem& file_system_;
  const ArchiveLimits limits_;
};

}  // namespace loftwick
