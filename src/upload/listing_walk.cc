#include "upload/listing_walk.h"

#include <algorithm>
#include <utility>

namespace loftwick {
namespace {

bool HoldsBar(std::string_view line) {
  return line.find('|') != std::string_view::npos;
}

void EraseLeadingBlanks(std::string& line) {
  line.erase(0, line.find_first_not_of(' '));
}

// An indented line without a "|" gets one in front of its text, so that it is taken as a
// continuation line and joined like one; a line of blanks only becomes empty.
std::string NormaliseLookAhead(std::string line) {
  if (HoldsBar(line) || line.empty() || line.front() != ' ') return line;
  EraseLeadingBlanks(line);
  if (!line.empty()) line.insert(0, "|");
  return line;
}

void AppendCut(std::string& entry_line, std::string_view text) {
  entry_line.append(text.substr(0, kMaxTextLength - std::min(kMaxTextLength, entry_line.size())));
}

// Every "|" becomes a blank, unless the line begins with one: then all of them stay.
void ReplaceBars(std::string& entry_line) {
  if (entry_line.empty() || entry_line.front() == '|') return;
  for (char& c : entry_line) {
    if (c == '|') c = ' ';
  }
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
  return (!read_ahead_ && lines_->AtEnd()) || entry_index_ > line_count_;
}

std::string ListingWalk::TakeLine() {
  if (!read_ahead_) return lines_->Next();
  std::string line = std::move(*read_ahead_);
  read_ahead_.reset();
  return line;
}

std::string ListingWalk::LookAhead() {
  if (!read_ahead_ && !lines_->AtEnd()) read_ahead_ = lines_->Next();
  return NormaliseLookAhead(read_ahead_.value_or(""));
}

std::string ListingWalk::ReadNextEntry() {
  ++entry_index_;
  std::string entry_line = TakeLine();
  std::string look = LookAhead();
  if (!HoldsBar(look)) return entry_line;

  int64_t joined = 0;
  while (HoldsBar(look)) {
    ++joined;
    read_ahead_.reset();  // joined: taken
    EraseLeadingBlanks(look);
    AppendCut(entry_line, look);
    look = LookAhead();
  }
  total_continuation_lines_ += joined;
  ReplaceBars(entry_line);
  return entry_line;
}

}  // namespace loftwick
