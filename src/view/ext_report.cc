/*
 * Walks a stream of length-prefixed lines through a sliding buffer and prints them as a table or a
 * JSON array. Fill tops up the buffer, Next cuts one line from it, and the writers loop on Next. A
 * failed read ends those loops just as the end of the stream does, so only status() tells the two
 * apart.
 */
#include "view/ext_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "shared/json_text.h"
#include "view/text_escape.h"

namespace loftwick {
namespace {

// The bytes asked for at a time: a line is at most 256 of them.
constexpr size_t kSpanBytes = 1 << 20;

// The document without its last line end, each line one step in, as an array's element.
std::string Indented(const std::string& document) {
  std::string text = "  ";
  for (size_t at = 0; at + 1 < document.size(); ++at) {
    text += document[at];
    if (document[at] == '\n') text += "  ";
  }
  return text;
}

}  // namespace

void ExtLines::Fill() {
  while (!at_end_ && status_.ok()) {
    const size_t left = buffer_.size() - at_;
    // A line needs its length byte plus the bytes it counts: for length 5, left must be at least
    // 6.
    if (left > 0 && left > static_cast<uint8_t>(buffer_[at_])) return;
    // Must precede the erase: consumed_ + at_ stays the same stream position while the buffer
    // slides.
    consumed_ += static_cast<int64_t>(at_);
    buffer_.erase(0, at_);
    at_ = 0;
    std::string more;
    status_ = read_(kSpanBytes, &more);
    at_end_ = !status_.ok() || more.empty();
    buffer_ += more;
  }
}

bool ExtLines::Next(ExtLine* line) {
  Fill();
  if (!status_.ok() || at_ >= buffer_.size()) return false;
  // Only at the end of the stream can the buffer hold less than the length byte claims: 9 followed
  // by "cut" gives min(9, 4 - 1) = 3.
  const size_t length =
      std::min<size_t>(static_cast<uint8_t>(buffer_[at_]), buffer_.size() - at_ - 1);
  line->offset = consumed_ + static_cast<int64_t>(at_) + 1;
  line->text = buffer_.substr(at_ + 1, length);
  at_ += length + 1;
  return true;
}

ExtCount CountExtLines(ExtLines& lines) {
  ExtCount count;
  ExtLine line;
  while (lines.Next(&line)) {
    ++count.lines;
    count.last_offset = line.offset;
    count.bytes = line.offset + static_cast<int64_t>(line.text.size());
  }
  return count;
}

void WriteExtTable(std::ostream& out, std::string_view file_name, const ExtCount& count,
                   ExtLines& lines) {
  out << TableText(file_name) << ": " << count.lines << (count.lines == 1 ? " line" : " lines")
      << " of long descriptions in " << count.bytes << " bytes\n\n";
  // Offsets only rise, so the last is the widest.
  const size_t width = count.lines == 0 ? 1 : std::to_string(count.last_offset).size();
  ExtLine line;
  while (lines.Next(&line) && out) {
    const std::string offset = std::to_string(line.offset);
    // The min keeps the unsigned subtraction from wrapping if this pass meets a longer offset than
    // the count did.
    out << std::string(width - std::min(width, offset.size()), ' ') << offset << "  "
        << TableText(line.text) << '\n';
  }
}

void WriteExtJson(std::ostream& out, ExtLines& lines) {
  int64_t written = 0;
  ExtLine line;
  while (lines.Next(&line) && out) {
    const Json object = {{"offset", line.offset}, {"text", JsonText(line.text)}};
    out << (written++ == 0 ? "[\n" : ",\n") << Indented(JsonDocument(object));
  }
  out << (written == 0 ? "[]\n" : "\n]\n");
}

ExtLines::Read ReadFromText(std::string_view stream) {
  // The closure keeps a view, so the stream's bytes must outlive it.
  return [stream, at = size_t{0}](size_t count, std::string* bytes) mutable {
    *bytes = std::string(stream.substr(at, count));
    at += bytes->size();
    return IoStatus::Ok();
  };
}

void WriteExtTable(std::ostream& out, std::string_view file_name, std::string_view stream) {
  ExtLines first(ReadFromText(stream));
  const ExtCount count = CountExtLines(first);
  // Counting used up the first reader, which cannot rewind.
  ExtLines second(ReadFromText(stream));
  WriteExtTable(out, file_name, count, second);
}

void WriteExtJson(std::ostream& out, std::string_view stream) {
  ExtLines lines(ReadFromText(stream));
  WriteExtJson(out, lines);
}

}  // namespace loftwick
