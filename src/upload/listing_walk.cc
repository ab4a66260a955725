#include "upload/listing_walk.h"

#include <algorithm>

#include "shared/text_forms.h"

namespace loftwick {
namespace {

bool HoldsBar(std::string_view line) {
  return line.find('|') != std::string_view::npos;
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
  TextLines lines(text);
  int64_t count = 0;
  for (; !lines.AtEnd(); lines.Skip()) ++count;
  return count;
}

std::string ListingWalk::ReadNextEntry() {
  ++entry_index_;
  std::string entry_line = entry_.Next();
  TextLines ahead = entry_;
  TextLines after_last_joined = ahead;
  std::string look = NormaliseLookAhead(ahead.Next());
  if (!HoldsBar(look)) return entry_line;

  int64_t joined = 0;
  while (HoldsBar(look)) {
    ++joined;
    EraseLeadingBlanks(look);
    AppendCut(entry_line, look);
    after_last_joined = ahead;
    look = NormaliseLookAhead(ahead.Next());
  }
  total_continuation_lines_ += joined;
  ReplaceBars(entry_line);
  entry_ = after_last_joined;
  return entry_line;
}

}  // namespace loftwick
