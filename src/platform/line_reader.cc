/*
 * Streams lines out of a file through one buffer, where pos_ to end_ are the bytes read but not
 * yet taken. Next, NextInto and Skip ask AtEnd first, then TakeLine goes from stop to stop and
 * refills as the buffer runs out. The places in next_stop_ are buffer indexes, so a refill voids
 * them.
 */
#include "platform/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/text_lines.h"

namespace loftwick {

// A size of 0 becomes 1, as a read into no room would look like the end of the file.
LineReader::LineReader(File& file, std::function<void()> between_reads,
                       std::function<void(const IoStatus&)> read_failed, size_t buffer_size)
    : file_(file),
      between_reads_(std::move(between_reads)),
      read_failed_(std::move(read_failed)),
      buffer_(buffer_size == 0 ? 1 : buffer_size) {}

bool LineReader::Fill() {
  if (file_ended_) return false;
  if (between_reads_) between_reads_();
  size_t got = 0;
  IoStatus status = file_.Read(buffer_.data(), buffer_.size(), &got);
  if (!status.ok()) read_failed_(status);
  pos_ = 0;
  end_ = got;
  next_stop_.fill(kNotLookedFor);
  if (got == 0) file_ended_ = true;
  return got > 0;
}

int LineReader::Peek() {
  if (pos_ == end_ && !Fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

void LineReader::Take() {
  ++pos_;
  ++taken_;
}

bool LineReader::AtEnd() {
  const int next = Peek();
  return next < 0 || next == kCtrlZ;
}

size_t LineReader::LineStop() {
  static constexpr std::array<char, 3> kStops = {'\r', '\n', kCtrlZ};
  size_t stop = end_;
  for (size_t k = 0; k < kStops.size(); ++k) {
    size_t& next = next_stop_[k];
    // With "ab\rcd\n" in the buffer, CR is found at 2 and LF at 5; from position 3 only CR is
    // searched for again.
    if (next == kNotLookedFor || next < pos_) {
      const void* found = std::memchr(buffer_.data() + pos_, kStops[k], end_ - pos_);
      next = found == nullptr
                 ? end_
                 : static_cast<size_t>(static_cast<const char*>(found) - buffer_.data());
    }
    stop = std::min(stop, next);
  }
  return stop;
}

void LineReader::TakeLine(std::string* line) {
  for (;;) {
    // Whole runs of the buffer at once: a line of a gigabyte is passed over at the speed
    // of the reads.
    if (pos_ == end_ && !Fill()) return;
    const size_t stop = LineStop();
    if (line != nullptr && line->size() < kMaxTextLength) {
      line->append(buffer_.data() + pos_, std::min(stop - pos_, kMaxTextLength - line->size()));
    }
    // Counts the whole run, including what the length limit kept out of the line.
    taken_ += static_cast<int64_t>(stop - pos_);
    pos_ = stop;
    if (pos_ < end_) break;
  }
  const int end = Peek();
  // Ctrl-Z is not taken, so AtEnd stays true from here on.
  if (end != '\r' && end != '\n') return;  // Ctrl-Z: the text ends here
  Take();
  // This Peek may refill, so a CR LF pair split between two reads still ends one line.
  if (end == '\r' && Peek() == '\n') Take();
}

std::string LineReader::Next() {
  std::string line;
  NextInto(&line);
  return line;
}

void LineReader::NextInto(std::string* line) {
  line->clear();
  if (!AtEnd()) TakeLine(line);
}

void LineReader::Skip() {
  if (!AtEnd()) TakeLine(nullptr);
}

}  // namespace loftwick
