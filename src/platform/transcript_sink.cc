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
  // Printable ASCII is itself in every output, taken a run at a time; the rest as the
  // output's glyph.
  std::string_view text = row_text.substr(0, end);
  while (!text.empty()) {
    size_t plain = 0;
    while (plain < text.size() && text[plain] >= 32 && text[plain] < 127) ++plain;
    pending_.append(text.data(), plain);
    if (plain == text.size()) break;
    AppendGlyph(static_cast<uint8_t>(text[plain]), utf8_, &pending_);
    text.remove_prefix(plain + 1);
  }
  pending_.push_back('\n');
  rows_unlooked_ = true;
  if (pending_.size() >= kPendingBytes) WritePending();
}

// The clock is read once for each row gathered, not at every call that draws.
void TranscriptSink::Show(const ScreenModel&) {
  if (!rows_unlooked_) return;
  rows_unlooked_ = false;
  if (now_ms_() - last_write_ms_ >= kWriteIntervalMs) WritePending();
}

void TranscriptSink::WritePending() {
  last_write_ms_ = now_ms_();
  if (pending_.empty()) return;
  std::string lines;
  lines.swap(pending_);
  out_.Put(lines);
}

}  // namespace loftwick
