#include "support/literal_walk.h"

namespace loftwick {
namespace {

bool HoldsBar(const std::string& line) {
  return line.find('|') != std::string::npos;
}

void RemoveLeadingBlanks(std::string& line) {
  while (!line.empty() && line[0] == ' ') line.erase(0, 1);
}

// A line that begins with a blank and holds no "|" loses its leading blanks and, when
// anything is left, gets a "|" in front: after this a continuation line holds a "|".
void NormaliseLookAhead(std::string& line) {
  if (HoldsBar(line) || line.empty() || line[0] != ' ') return;
  RemoveLeadingBlanks(line);
  if (!line.empty()) line = "|" + line;
}

}  // namespace

void TwoHandleWalk::Start() {
  line_count_ = 0;
  while (!entry_handle_.AtEnd()) {
    ++line_count_;
    entry_handle_.Skip();
  }
  entry_handle_.Rewind();
  look_ahead_handle_.Rewind();
  entry_index_ = continuation_count_ = total_continuation_lines_ = 0;
}

void TwoHandleWalk::RepositionLookAhead(int64_t lines) {
  look_ahead_handle_.Rewind();
  for (int64_t i = 0; i < lines; ++i) look_ahead_handle_.Skip();
}

std::string TwoHandleWalk::ReadNextEntry() {
  ++entry_index_;
  std::string entry_line = entry_handle_.Next();
  look_ahead_handle_.Skip();  // the entry line again
  std::string look_ahead_line = look_ahead_handle_.Next();
  NormaliseLookAhead(look_ahead_line);
  if (!HoldsBar(look_ahead_line)) {
    RepositionLookAhead(entry_index_ + total_continuation_lines_);
    return entry_line;
  }
  continuation_count_ = 0;
  while (HoldsBar(look_ahead_line)) {
    ++continuation_count_;
    RemoveLeadingBlanks(look_ahead_line);
    entry_line = (entry_line + look_ahead_line).substr(0, kMaxTextLength);
    look_ahead_line = look_ahead_handle_.Next();
    NormaliseLookAhead(look_ahead_line);
  }
  total_continuation_lines_ += continuation_count_;
  // Every "|" becomes a blank, unless the line begins with one: then all of them stay.
  for (size_t bar = entry_line.find('|'); bar != std::string::npos && bar >= 1;
       bar = entry_line.find('|')) {
    entry_line[bar] = ' ';
  }
  RepositionLookAhead(total_continuation_lines_ + entry_index_);
  for (int64_t i = 0; i < continuation_count_; ++i) entry_handle_.Skip();
  return entry_line;
}

}  // namespace loftwick
