// Reads an open text file line by line as a stream, with the rules of TextLines: a line
// ends at CR LF, at a lone CR and at a lone LF; Ctrl-Z ends the text; only the first 255
// characters of a line count; reading at the end of the text yields an empty line.
//
// Memory stays bounded whatever the file holds: the file is read through one buffer of a
// fixed size, and the rest of a line past its 255th character is passed over without
// being held, so a listing of one line of a gigabyte costs no more than a short one.
// Before every read of the file `between_reads` is called: it may end the program (a
// signal came), so that no read of a long file keeps it waiting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/line_source.h"

namespace loftwick {

class LineReader : public LineSource {
 public:
  // A failed read of the file is reported through `read_failed`, which must not return
  // (it throws the IoFailureStop of its caller).
  LineReader(File& file, std::function<void()> between_reads,
             std::function<void(const IoStatus&)> read_failed, size_t buffer_size = 1 << 16);

  bool AtEnd() override;
  std::string Next() override;
  void NextInto(std::string* line) override;
  void Skip() override;
  // Bytes taken so far, line ends included.
  int64_t position() const { return taken_; }

 private:
  // The next byte, -1 at the end of the file; Peek leaves it to be taken.
  int Peek();
  void Take();
  bool Fill();
  // Where the line that begins at pos_ stops in the buffer: at its first CR, LF or
  // Ctrl-Z, or at the buffer's end.
  size_t LineStop();
  void TakeLine(std::string* line);

  File& file_;
  std::function<void()> between_reads_;
  std::function<void(const IoStatus&)> read_failed_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  // For CR, LF and Ctrl-Z: where each is next in the buffer at or after the position it
  // was looked for from (end_ when it is not there), or kNotLookedFor. Each is looked
  // for again only once the reading has passed it, so the buffer is searched once for
  // each of the three, not once a line for every byte.
  static constexpr size_t kNotLookedFor = static_cast<size_t>(-1);
  std::array<size_t, 3> next_stop_ = {kNotLookedFor, kNotLookedFor, kNotLookedFor};
  bool file_ended_ = false;
  int64_t taken_ = 0;
};

}  // namespace loftwick
