#include "platform/transcript_sink.h"

#include <string>

#include "platform/cp437.h"

namespace loftwick {
namespace {

constexpr size_t kPendingBytes = 16 * 1024;
constexpr int64_t kWriteIntervalMs = 200;

}  // namespace

void TranscriptSink::RowFinished(std::string_view row_text, bool explicit_end) {
  size_t end = row_text.find_last_not_of(' ') + 1;  // npos + 1 is 0: an all-blank row
  // A row left by the cursor whose text has since been blanked again says nothing; an
  // empty row ended by a line end is an empty line of the screen.
  if (end == 0 && !explicit_end) return;
  std::string line;
  for (char ch : row_text.substr(0, end)) AppendGlyph(static_cast<uint8_t>(ch), utf8_, &line);
  line.push_back('\n');
  pending_ += line;
  if (pending_.size() >= kPendingBytes) WritePending();
}

void TranscriptSink::Show(const ScreenModel&) {
  if (!pending_.empty() && now_ms_() - last_write_ms_ >= kWriteIntervalMs) WritePending();
}

void TranscriptSink::WritePending() {
  last_write_ms_ = now_ms_();
  if (pending_.empty()) return;
  std::string lines;
  lines.swap(pending_);
  out_.Put(lines);
}

}  // namespace loftwick
