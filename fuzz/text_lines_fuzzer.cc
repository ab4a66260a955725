// The text-line reader on any bytes: every line is at most 255 characters and holds no CR,
// no LF and no Ctrl-Z, it is the start of the raw text between two line ends, every read moves
// on until the end (so no listing can make a walk stand still), passing over a line moves
// exactly as reading it does, and the listing's line count is the number of reads.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/text_lines.h"
#include "upload/listing_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TextLines reader(text);
  TextLines skipper(text);
  int64_t lines = 0;
  while (!reader.AtEnd()) {
    const size_t start = reader.position();
    const std::string line = reader.Next();
    skipper.Skip();
    ++lines;
    FUZZ_CHECK(reader.position() > start);
    FUZZ_CHECK(reader.position() <= text.size());
    FUZZ_CHECK(skipper.position() == reader.position());
    FUZZ_CHECK(line.size() <= kMaxTextLength);
    FUZZ_CHECK(line.find('\r') == std::string::npos);
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    FUZZ_CHECK(line.find(kCtrlZ) == std::string::npos);
    FUZZ_CHECK(text.substr(start, line.size()) == line);
    const size_t after = start + line.size();
    if (line.size() < kMaxTextLength) {
      // A line shorter than the limit is all of its text: what follows ends the line.
      FUZZ_CHECK(after == text.size() || text[after] == '\r' || text[after] == '\n' ||
                 text[after] == kCtrlZ);
    }
  }
  FUZZ_CHECK(lines == CountListingLines(text));
  FUZZ_CHECK(lines <= static_cast<int64_t>(size));
  // At the end every read yields an empty line and stays put.
  const size_t end = reader.position();
  FUZZ_CHECK(reader.Next().empty());
  FUZZ_CHECK(reader.position() == end);
  FUZZ_CHECK(end == text.size() || text[end] == kCtrlZ);
  return 0;
}
