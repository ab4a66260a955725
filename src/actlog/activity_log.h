// sysop.log, the BBS's activity log: LOFTWICK appends its header lines at the start of
// every upload run, one line for every file it adds, and a summary line at the end of the
// cycle. Lines end in CR LF; each line is written in one call, with no buffer of our own.
// When the BBS is set for a colour-free log (StripLogColours 1), caret colour codes are
// removed from each text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace loftwick {

struct ActivityLogSettings {
  std::string logs_path;          // LogsPath, with its trailing separator
  uint8_t strip_log_colours = 0;  // 1: caret codes are removed from every text
  // When set, every line gets the third-generation host's time stamp (log_stamp.h), the
  // time read from this clock as the line is written.
  Clock* stamp_clock = nullptr;
};

// The one owner of sysop.log: nothing else opens, writes or closes it.
class ActivityLog {
 public:
  explicit ActivityLog(ActivityLogSettings settings) : settings_(std::move(settings)) {}
  ~ActivityLog() { Close(); }
  ActivityLog(const ActivityLog&) = delete;
  ActivityLog& operator=(const ActivityLog&) = delete;

  // Opens LogsPath + "sysop.log" for appending (it must exist: it is never created), cuts
  // the log at the first Ctrl-Z of its last 128 bytes, and writes the two header lines for
  // `now`. A log that cannot be opened this way is the IoFailureStop. An open log is
  // closed first.
  void Open(FileSystem& fs, const DateTime& now);
  bool is_open() const { return file_ != nullptr; }

  // Writes one text (its first 255 characters, caret codes removed when StripLogColours is
  // 1), with or without a line end; it is in the file when the call returns. Does nothing
  // when the log is not open. Failures are passed over.
  void WriteText(std::string_view text, bool line_end);

  // The line for one added file: its name as the directory search reports it, the area's
  // name without colour codes, and its size, shown in whole kilobytes (size div 1024).
  void WriteUploadLine(std::string_view found_name, uint32_t size, std::string_view area_name);

  // The line written after the completion screen of a cycle.
  void WriteSummaryLine();

  // Closing a log that is not open does nothing; a failed close is passed over.
  void Close();

  // The texts (lines, or the pieces of one) whose write failed or was cut short since this
  // log was made: a full disk or a file-size limit. The records are written all the same.
  int64_t texts_lost() const { return texts_lost_; }

 private:
  void WritePieces(const std::vector<std::string>& pieces, bool line_end);
  // A text is made in text_ (whose room is kept from line to line) of pieces, each with
  // its caret codes removed on its own, then written at once.
  void StartText(bool line_end);
  // Appends one piece, made of `parts` one after the other.
  void AppendPiece(std::initializer_list<std::string_view> parts);
  void FinishText(bool line_end);

  const ActivityLogSettings settings_;
  std::unique_ptr<File> file_;
  std::string text_;
  int64_t texts_lost_ = 0;
};

// The header's second line for a date and time, before any colour codes are removed.
std::string LogonHeaderText(const DateTime& now);

}  // namespace loftwick
