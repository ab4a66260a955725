#include "support/literal_walk.h"

namespace loftwick {
namespace {

bool HoldsBar(const std::string& line) {
  return line.find('|') != std::string::npos;
}

void RemoveLeadingBlanks(std::string& line) {
  while (!line.empty() && line[0] == ' ') line.erase(0, 1);
}

void NormaliseLookAhead(std::string& look_ahead_line) {
  if (!HoldsBar(look_ahead_line) && !look_ahead_line.empty() && look_ahead_line[0] == ' ') {
    RemoveLeadingBlanks(look_ahead_line);
    if (!look_ahead_line.empty()) look_ahead_line = "|" + look_ahead_line;
  }
}

}  // namespace

LiteralListingWalk::LiteralListingWalk(std::string_view text)
    : text_(text), entry_handle_(text), look_ahead_handle_(text) {
  TextLines counter(text);
  while (!counter.AtEnd()) {
    ++line_count_;
    counter.Next();
  }
}

void LiteralListingWalk::RepositionLookAhead(int64_t lines) {
  look_ahead_handle_ = TextLines(text_);
  for (int64_t i = 0; i < lines; ++i) look_ahead_handle_.Next();
}

std::string LiteralListingWalk::ReadNextEntry() {
  ++entry_index_;
  std::string entry_line = entry_handle_.Next();
  look_ahead_handle_.Next();  // the entry line again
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
  // Replace the first "|" while it stands at position 2 or later.
  for (size_t bar = entry_line.find('|'); bar != std::string::npos && bar >= 1;
       bar = entry_line.find('|')) {
    entry_line[bar] = ' ';
  }
  RepositionLookAhead(total_continuation_lines_ + entry_index_);
  for (int64_t i = 0; i < continuation_count_; ++i) entry_handle_.Next();
  return entry_line;
}

}  // namespace loftwick
