// The completion screen of a cycle, written over what the upload run left on the screen:
// rows 10 and 12 as the host's tool writes them, with their trailing blanks; row 14 with
// what was passed over; and, when a key is waited for after it, "Press any key" on row 16.
// Rows 14 and 16 cover the run's progress row and its Space line.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console.h"

namespace loftwick {

struct CompletionFigures {
  int64_t files_added = 0;
  int64_t files_missing = 0;
  int64_t already_listed = 0;
  int64_t not_file_lines = 0;  // told only when there were any
};

struct CompletionTexts {
  std::string_view area_name;
  bool dry_run = false;   // how many files would be added
  bool key_wait = false;  // a key is waited for next
};

void ShowCompletion(const CompletionFigures& figures, const CompletionTexts& texts,
                    Console& console);

}  // namespace loftwick
