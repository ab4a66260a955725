/*
 * Takes the three steps in a fixed order and checks each before the next, so a failed open stops
 * before the file pointer is used.
 */
#include "control/read_text_file.h"

#include <memory>

#include "bbsdata/record_file.h"
#include "platform/read_all.h"

namespace loftwick {

void ReadTextFile(FileSystem& fs, const std::string& path, std::string* text,
                  const TextFilePlaces& places) {
  std::unique_ptr<File> file;
  Require(fs.Open(path, OpenMode::kReadOnly, &file), places.open, path, "open");
  Require(ReadAll(*file, text), places.read, path, "read");
  Require(file->Close(), places.close, path, "close");
}

}  // namespace loftwick
