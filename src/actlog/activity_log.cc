#include "actlog/activity_log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "actlog/failure_places.h"
#include "actlog/log_stamp.h"
#include "platform/dos_error.h"
#include "platform/stops.h"
#include "platform/text_lines.h"
#include "shared/colour_codes.h"
#include "shared/text_forms.h"

namespace loftwick {
namespace {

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
  Require(log.Size(&size), actlog_place::kLogSize, path, "size");
  const int64_t window_start = std::max<int64_t>(0, size - kEndMarkWindow);
  std::array<char, kEndMarkWindow> tail{};
  size_t got = 0;
  Require(log.Seek(window_start), actlog_place::kLogSeek, path, "seek");
  Require(log.Read(tail.data(), static_cast<size_t>(size - window_start), &got),
          actlog_place::kLogRead, path, "read");
  const auto mark = std::find(tail.begin(), tail.begin() + got, kCtrlZ);
  if (mark == tail.begin() + got) return;
  Require(log.Truncate(window_start + (mark - tail.begin())), actlog_place::kLogTruncate, path,
          "truncate");
}

// What to change when the BBS's log is not where renegade.dat says: the run never makes it.
std::string MissingLogCause(const std::string& logs_path, const IoStatus& failure) {
  if (failure.code != kDosFileNotFound) return "";
  return "no sysop.log in " + logs_path +
         ", the LogsPath of renegade.dat: LOFTWICK appends to the BBS's log but never creates "
         "it; check LogsPath, or create an empty sysop.log there";
}

}  // namespace

std::string LogonHeaderText(const DateTime& now) {
  std::string text;
  for (const std::string& piece : LogonHeaderPieces(now)) text += piece;
  return text;
}

// Writes texts that follow one another in the log, each taken on its own (a caret code is
// never made of two of them), in one write and with no buffer of our own: they are in the
// file when this returns, for the BBS to read at once, and never with another program's
// text between them. A failed write (a full disk) is passed over; the run goes on.
void ActivityLog::WritePieces(const std::vector<std::string>& pieces, bool line_end) {
  if (!file_) return;
  StartText(line_end);
  for (const std::string& piece : pieces) AppendPiece({piece});
  FinishText(line_end);
}

void ActivityLog::StartText(bool line_end) {
  text_.clear();
  if (settings_.stamp_clock && line_end) AppendPiece({LogStampPiece(settings_.stamp_clock->Now())});
}

// A piece as the log takes it: its first 255 characters, with caret codes removed when
// the BBS keeps a colour-free log. Its control bytes (below 32) become blanks as the text
// is finished: an area name holding a CR LF would otherwise forge a line of the log, and
// an escape sequence would act on the terminal of whoever reads it.
void ActivityLog::AppendPiece(std::initializer_list<std::string_view> parts) {
  const size_t from = text_.size();
  for (const std::string_view part : parts) text_.append(part);
  text_.resize(std::min(text_.size(), from + kMaxTextLength));
  if (settings_.strip_log_colours == 1) EraseCaretCodes(text_, from);
}

// The control bytes of every piece become blanks at once, in one loop over the whole text
// by pointers, whose end no write can move: a loop the compiler runs over many bytes at a
// time. A piece's caret codes were removed before: a blank in place of a control byte
// makes and breaks none.
void ActivityLog::FinishText(bool line_end) {
  if (settings_.stamp_clock && line_end) AppendPiece({kLogStampEnd});
  char* const end = text_.data() + text_.size();
  for (char* at = text_.data(); at != end; ++at) {
    *at = static_cast<unsigned char>(*at) < 0x20 ? ' ' : *at;
  }
  if (line_end) text_ += "\r\n";
  if (text_.empty()) return;
  size_t written = 0;
  if (!file_->Write(text_.data(), text_.size(), &written).ok() || written < text_.size()) {
    ++texts_lost_;
  }
}

void ActivityLog::Open(FileSystem& fs, const DateTime& now) {
  Close();
  const std::string path = settings_.logs_path + "sysop.log";
  std::unique_ptr<File> log;
  // Appending needs the BBS's own log: it is never created.
  RequireNamingCause(
      fs.Open(path, OpenMode::kLogAppend, &log), actlog_place::kLogOpen, path, "open",
      [&](const IoStatus& failure) { return MissingLogCause(settings_.logs_path, failure); });
  CutAtEndOfFileMark(*log, path);
  file_ = std::move(log);

  WriteText(" ", true);
  WritePieces(LogonHeaderPieces(now), true);
}

void ActivityLog::WriteText(std::string_view text, bool line_end) {
  WritePieces({std::string(text)}, line_end);
}

void ActivityLog::WriteUploadLine(std::string_view found_name, uint32_t size,
                                  std::string_view area_name) {
  // Made in the log's own text: a line is written for every file added.
  if (!file_) return;
  std::array<char, 16> kilobytes{};
  const auto figure = std::to_chars(kilobytes.begin(), kilobytes.end(), size / 1024);
  StartText(true);
  AppendPiece({"   ^3Upload "});
  AppendPiece({"\"", found_name, "\""});
  AppendPiece({" to ", area_name, " ("});
  AppendPiece({std::string_view(kilobytes.data(), figure.ptr - kilobytes.data())});
  AppendPiece({"k)"});
  FinishText(true);
}

void ActivityLog::WriteSummaryLine() {
  WriteText("^4Read: ^30^4 / Time on: ^30", true);
}

void ActivityLog::Close() {
  if (!file_) return;
  (void)file_->Close();  // a failed close is passed over
  file_.reset();
}

}  // namespace loftwick
