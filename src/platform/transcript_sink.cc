#include "platform/transcript_sink.h"

#include <string>

#include "platform/cp437.h"

namespace loftwick {

void TranscriptSink::RowFinished(std::string_view row_text, bool explicit_end) {
  size_t end = row_text.find_last_not_of(' ') + 1;  // npos + 1 is 0: an all-blank row
  // A row left by the cursor whose text has since been blanked again says nothing; an
  // empty row ended by a line end is an empty line of the screen.
  if (end == 0 && !explicit_end) return;
  std::string line;
  for (char ch : row_text.substr(0, end)) AppendGlyph(static_cast<uint8_t>(ch), utf8_, &line);
  line.push_back('\n');
  out_.Put(line);
}

}  // namespace loftwick
