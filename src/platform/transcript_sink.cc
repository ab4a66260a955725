#include "platform/transcript_sink.h"

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "platform/eight_bytes.h"
#include "platform/screen_model.h"

namespace loftwick {
namespace {

constexpr size_t kPendingBytes = 16 * 1024;
constexpr int64_t kWriteIntervalMs = 200;

// A row is looked at eight bytes at a time: most of its bytes are blanks or plain ASCII.
constexpr uint64_t kEachByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

// The length of `row` without its trailing blanks.
size_t TrimmedLength(std::string_view row) {
  size_t end = row.size();
  while (end >= 8 && EightBytesAt(row.data() + end - 8) == kEightBlanks) end -= 8;
  while (end > 0 && row[end - 1] == ' ') --end;
  return end;
}

// How many of the first bytes of `text` are printable ASCII (32 to 126).
size_t PrintableRun(std::string_view text) {
  size_t run = 0;
  for (; run + 8 <= text.size(); run += 8) {
    const uint64_t word = EightBytesAt(text.data() + run);
    // A byte below 32 sets its high bit in the first, one above 126 in the second; a
    // byte the word test cannot clear is looked at alone below.
    const uint64_t below = (word - ' ' * kEachByte) & ~word & kHighBits;
    const uint64_t above = ((word + kEachByte) | word) & kHighBits;
    if ((below | above) != 0) break;
  }
  while (run < text.size() && text[run] >= 32 && text[run] < 127) ++run;
  return run;
}

// Whether every byte of a whole screen row is printable ASCII (its trailing blanks are):
// a loop of a fixed count with no early exit, which the compiler runs over many bytes at
// once. Most rows are all of them.
bool AllPrintable(std::string_view row_text) {
  if (row_text.size() != kScreenColumns) return false;
  const char* const row = row_text.data();
  uint8_t outside = 0;
  for (size_t k = 0; k < kScreenColumns; ++k) {
    outside |= static_cast<uint8_t>(static_cast<uint8_t>(row[k] - ' ') > '~' - ' ');
  }
  return outside == 0;
}

}  // namespace

void TranscriptSink::RowFinished(std::string_view row_text, bool explicit_end) {
  const size_t end = TrimmedLength(row_text);
  // A row left by the cursor whose text has since been blanked again says nothing; an
  // empty row ended by a line end is an empty line of the screen.
  if (end == 0 && !explicit_end) return;
  // Printable ASCII is itself in every output, taken a run at a time; the rest as the
  // output's glyph.
  std::string_view text = row_text.substr(0, end);
  if (AllPrintable(row_text)) {
    pending_.append(text);
    text = {};
  }
  while (!text.empty()) {
    const size_t plain = PrintableRun(text);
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

// The rows go out of a buffer of their own, emptied before the write (a failed write ends
// the program, and nothing is written twice); both keep their room, so that the gathering
// never grows a new buffer.
void TranscriptSink::WritePending() {
  last_write_ms_ = now_ms_();
  if (pending_.empty()) return;
  writing_.swap(pending_);
  pending_.clear();
  out_.Put(writing_);
}

}  // namespace loftwick
