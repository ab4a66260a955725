#include "upload/listing_walk.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace loftwick {
namespace {

bool HoldsBar(std::string_view line) {
  return line.find('|') != std::string_view::npos;
}

// The text a line read ahead joins onto the entry before it: a line that holds a "|"
// joins from its first non-blank on; an indented line without one joins its text behind
// a "|" put in front of it. None for a line that begins an entry (a line of blanks alone
// among them).
struct JoinedText {
  std::string_view bar;  // "|" when one is put in front of the text
  std::string_view text;
};

std::optional<JoinedText> JoinedTextOf(std::string_view line) {
  const size_t text_at = line.find_first_not_of(' ');
  if (text_at == std::string_view::npos) return std::nullopt;
  if (HoldsBar(line)) return JoinedText{"", line.substr(text_at)};
  if (text_at == 0) return std::nullopt;
  return JoinedText{"|", line.substr(text_at)};
}

void AppendCut(std::string& entry_line, std::string_view text) {
  entry_line.append(text.substr(0, kMaxTextLength - std::min(kMaxTextLength, entry_line.size())));
}

// Every "|" becomes a blank, unless the line begins with one: then all of them stay.
void ReplaceBars(std::string& entry_line) {
  if (entry_line.empty() || entry_line.front() == '|') return;
  for (char& c : entry_line) c = c == '|' ? ' ' : c;
}

}  // namespace

int64_t CountListingLines(std::string_view text) {
  TextLineSource lines(text);
  return CountLines(lines);
}

int64_t CountLines(LineSource& lines) {
  int64_t count = 0;
  for (; !lines.AtEnd(); lines.Skip()) ++count;
  return count;
}

ListingWalk::ListingWalk(std::string_view text, int64_t line_count)
    : lines_(std::make_unique<TextLineSource>(text)), line_count_(line_count) {}

ListingWalk::ListingWalk(std::unique_ptr<LineSource> lines) : lines_(std::move(lines)) {}

bool ListingWalk::AtEnd() {
  return (!holds_read_ahead_ && lines_->AtEnd()) || entry_index_ > line_count_;
}

void ListingWalk::TakeLine() {
  if (!holds_read_ahead_) return lines_->NextInto(&entry_);
  entry_.swap(read_ahead_);
  holds_read_ahead_ = false;
}

std::optional<std::string_view> ListingWalk::LookAhead() {
  if (!holds_read_ahead_ && !lines_->AtEnd()) {
    lines_->NextInto(&read_ahead_);
    holds_read_ahead_ = true;
  }
  if (!holds_read_ahead_) return std::nullopt;
  return read_ahead_;
}

std::string_view ListingWalk::ReadNextEntry() {
  ++entry_index_;
  TakeLine();
  int64_t joined = 0;
  for (std::optional<std::string_view> look = LookAhead(); look; look = LookAhead()) {
    const std::optional<JoinedText> join = JoinedTextOf(*look);
    if (!join) break;
    // Room for the whole entry at the first line joined, not a new string at each.
    if (joined++ == 0) entry_.reserve(kMaxTextLength);
    AppendCut(entry_, join->bar);
    AppendCut(entry_, join->text);
    holds_read_ahead_ = false;  // joined: taken
  }
  if (joined == 0) return entry_;
  total_continuation_lines_ += joined;
  ReplaceBars(entry_);
  return entry_;
}

}  // namespace loftwick
