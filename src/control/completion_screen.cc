/*
 * Writes a cycle's closing figures row by row over the screen the run left, covering old text with
 * trailing blanks instead of clearing it.
 */
#include "control/completion_screen.h"

#include <string>

#include "shared/screens.h"

namespace loftwick {
namespace {

constexpr int kPassedOverRow = 14;
constexpr int kKeyRow = 16;
// What the rows written here cover of the run's rows: all but the last column, so that
// the cursor stays on the row.
constexpr size_t kRowWidth = 79;

std::string PassedOverText(const CompletionFigures& figures) {
  std::string text = std::to_string(figures.files_missing) + " missing, " +
                     std::to_string(figures.already_listed) + " already listed";
  if (figures.not_file_lines > 0) {
    text += ", " + std::to_string(figures.not_file_lines) + " not a file line";
  }
  return text;
}

void WritePadded(Console& console, const std::string& text) {
  // "2 missing, 5 already listed" has 27 characters and gets 52 blanks. Text of 79 or more is
  // written as it is, since the unsigned subtraction would wrap round to a huge count.
  console.Write(text.size() < kRowWidth ? text + std::string(kRowWidth - text.size(), ' ') : text);
}

}  // namespace

void ShowCompletion(const CompletionFigures& figures, const CompletionTexts& texts,
                    Console& console) {
  // This colour holds for rows 10, 12 and 14; only the key row changes it.
  console.SetColour(kLightGrey);
  console.SetCursor(1, 10);
  // 25 characters and 44 blanks cover columns 1 to 69.
  console.Write("CD Uploading is Complete," + std::string(44, ' '));
  console.LineEnd();
  console.SetCursor(1, 12);
  console.Write("A total of ");
  console.WriteNumber(static_cast<long>(figures.files_added));
  console.Write((texts.dry_run ? " files would be Uploaded to " : " files were Uploaded to ") +
                std::string(texts.area_name) + "..." + std::string(28, ' '));
  console.LineEnd();
  console.SetCursor(1, kPassedOverRow);
  WritePadded(console, PassedOverText(figures));
  console.LineEnd();
  console.SetCursor(1, kKeyRow);
  if (!texts.key_wait) {
    // Nothing is waited for, so the row is only blanked.
    console.Write(std::string(kRowWidth, ' '));
    return;
  }
  console.SetColour(kLightBlue);
  console.Write("Press ");
  console.SetColour(kLightCyan);
  console.Write("any key");
  // "Press any key" takes 13 columns, leaving 66 blanks.
  console.Write(std::string(kRowWidth - 13, ' '));
  console.LineEnd();
}

}  // namespace loftwick
