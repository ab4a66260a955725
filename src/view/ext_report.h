// The viewer's output for a third-generation .EXT: its counted-string lines in file
// order, each with the 1-based offset a record's TextPointer names it by. A stream of any
// size is read a span at a time: once to count its lines, once to show them.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/io_status.h"

namespace loftwick {

struct ExtLine {
  int64_t offset = 0;  // 1-based, as TextPointer counts
  std::string text;
};

// The lines of a stream, from its start, as `read` gives its bytes: up to `count` more at
// each call, none at the end. A length byte that runs past the end gives the bytes there.
class ExtLines {
 public:
  using Read = std::function<IoStatus(size_t count, std::string* bytes)>;
  explicit ExtLines(Read read) : read_(std::move(read)) {}

  // The next line; false at the end of the stream, or when a read failed (status()).
  bool Next(ExtLine* line);
  const IoStatus& status() const { return status_; }

 private:
  // Bytes enough in the buffer for a line at `at_`: its length byte and what it counts.
  void Fill();

  Read read_;
  IoStatus status_;
  std::string buffer_;
  size_t at_ = 0;         // the next line's place in buffer_
  int64_t consumed_ = 0;  // bytes of the stream before buffer_
  bool at_end_ = false;   // read_ has given everything
};

// What a first pass over a stream finds.
struct ExtCount {
  int64_t lines = 0;
  int64_t bytes = 0;
  int64_t last_offset = 0;
};
ExtCount CountExtLines(ExtLines& lines);

// A heading line naming the file, then one "offset  text" line per line: `count` from a
// first pass over the stream, `lines` the second.
void WriteExtTable(std::ostream& out, std::string_view file_name, const ExtCount& count,
                   ExtLines& lines);
// A JSON array of one {"offset", "text"} object per line.
void WriteExtJson(std::ostream& out, ExtLines& lines);

// The same over a stream held in memory.
ExtLines::Read ReadFromText(std::string_view stream);
void WriteExtTable(std::ostream& out, std::string_view file_name, std::string_view stream);
void WriteExtJson(std::ostream& out, std::string_view stream);

}  // namespace loftwick
