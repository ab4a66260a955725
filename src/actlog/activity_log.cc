#include "actlog/activity_log.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "bbsdata/colour_codes.h"
#include "bbsdata/record_file.h"
#include "platform/text_lines.h"

namespace loftwick {
namespace {

// Call sites of the log's required operations: opening it for appending, with the cut
// at an end-of-file mark that belongs to that.
constexpr FailurePlace kLogOpen{kActLogSegment, 0x0010};
constexpr FailurePlace kLogSize{kActLogSegment, 0x0011};
constexpr FailurePlace kLogSeek{kActLogSegment, 0x0012};
constexpr FailurePlace kLogRead{kActLogSegment, 0x0013};
constexpr FailurePlace kLogTruncate{kActLogSegment, 0x0014};

// How far back from the end of the log an end-of-file mark is looked for.
constexpr int64_t kEndMarkWindow = 128;

constexpr std::array<const char*, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A clock value outside the tables names nothing: an empty name, not a read off the table.
std::string DayName(int day_of_week) {
  return day_of_week >= 0 && day_of_week < 7 ? kDayNames[day_of_week] : "";
}

std::string MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
}

std::string TwoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// The header's second line as the pieces it is written in; each piece has its caret
// codes removed on its own.
std::vector<std::string> LogonHeaderPieces(const DateTime& now) {
  const char* day_half = now.hour >= 12 ? " pm  " : " am  ";
  int hour = now.hour > 12 ? now.hour - 12 : now.hour;
  if (hour == 0) hour = 12;
  return {
      "^3LOFTWICK Logon^5 [",
      std::to_string(hour) + ":",
      TwoDigits(now.minute) + day_half,
      DayName(now.day_of_week) + " ",
      MonthName(now.month) + " ",
      std::to_string(now.day) + ", ",
      std::to_string(now.year) + "]" + "^4 ",
      "(Keyboard)^3",
  };
}

// DOS text files may end in a Ctrl-Z. When one stands in the log's last 128 bytes the
// log is cut at the first of them there, so that new lines follow the old text directly.
void CutAtEndOfFileMark(File& log, const std::string& path) {
  int64_t size = 0;
  Require(log.Size(&size), kLogSize, path, "size");
  const int64_t window_start = std::max<int64_t>(0, size - kEndMarkWindow);
  std::array<char, kEndMarkWindow> tail{};
  size_t got = 0;
  Require(log.Seek(window_start), kLogSeek, path, "seek");
  Require(log.Read(tail.data(), static_cast<size_t>(size - window_start), &got), kLogRead, path,
          "read");
  const auto mark = std::find(tail.begin(), tail.begin() + got, kCtrlZ);
  if (mark == tail.begin() + got) return;
  Require(log.Truncate(window_start + (mark - tail.begin())), kLogTruncate, path, "truncate");
}

// A text as the log takes it: its first 255 characters, with caret codes removed when
// the BBS keeps a colour-free log.
std::string LogTextOf(const RunContext& ctx, std::string_view text) {
  std::string copy(text.substr(0, kMaxTextLength));
  if (ctx.strip_log_colours == 1) copy = StripCaretCodes(copy);
  return copy;
}

// Writes texts that follow one another in the log, each taken on its own (a caret code is
// never made of two of them), in one write and with no buffer of our own: they are in the
// file when this returns, for the BBS to read at once, and never with another program's
// text between them. A failed write (a full disk) is passed over; the run goes on.
void WriteLogPieces(RunContext& ctx, const std::vector<std::string>& pieces, bool line_end) {
  if (!ctx.activity_log) return;
  std::string text;
  for (const std::string& piece : pieces) text += LogTextOf(ctx, piece);
  if (line_end) text += "\r\n";
  if (text.empty()) return;
  size_t written = 0;
  (void)ctx.activity_log->Write(text.data(), text.size(), &written);
}

}  // namespace

std::string LogonHeaderText(const DateTime& now) {
  std::string text;
  for (const std::string& piece : LogonHeaderPieces(now)) text += piece;
  return text;
}

void OpenActivityLog(RunContext& ctx, Platform& platform) {
  const DateTime now = platform.clock.Now();
  CloseActivityLog(ctx);
  const std::string path = ctx.logs_path + "sysop.log";
  std::unique_ptr<File> log;
  // Appending needs the BBS's own log: it is never created.
  Require(platform.fs.Open(path, OpenMode::kLogAppend, &log), kLogOpen, path, "open");
  CutAtEndOfFileMark(*log, path);
  ctx.activity_log = std::move(log);

  WriteLogText(ctx, " ", true);
  WriteLogPieces(ctx, LogonHeaderPieces(now), true);
}

void WriteLogText(RunContext& ctx, std::string_view text, bool line_end) {
  WriteLogPieces(ctx, {std::string(text)}, line_end);
}

void WriteUploadLine(RunContext& ctx, std::string_view found_name, uint32_t size) {
  WriteLogPieces(ctx,
                 {"   ^3Upload ", "\"" + std::string(found_name) + "\"",
                  " to " + ctx.plain_area_name + " (", std::to_string(size / 1024), "k)"},
                 true);
}

void WriteSummaryLine(RunContext& ctx) {
  WriteLogText(ctx, "^4Read: ^30^4 / Time on: ^30", true);
}

void CloseActivityLog(RunContext& ctx) {
  if (!ctx.activity_log) return;
  (void)ctx.activity_log->Close();  // a failed close is passed over
  ctx.activity_log.reset();
}

}  // namespace loftwick
