/*
 * Shows the progress of an upload run on two fixed rows of the console: the entry found, and below
 * it what was decided about it. Each decision first blanks its row, then writes its parts in their
 * colours. The four refusals end in HoldDecision, so they can be read before the next text
 * replaces them; Uploading does not wait.
 */
#include "control/upload_screen.h"

#include <string>

#include "shared/screens.h"

namespace loftwick {
namespace {

constexpr int kDecisionRow = 12;
constexpr int kFoundRow = 10;
// Covers row 12 and the first 11 columns of row 13.
constexpr size_t kDecisionRowBlanks = 91;
// Written after the list path to cover what a longer earlier line left behind. With DOOM.ZIP and
// an 18-character path the line is 36 + 57 = 93 characters, so it runs 13 columns into row 11.
constexpr size_t kFoundLineTrailingBlanks = 57;

}  // namespace

void UploadScreen::WriteIn(uint8_t colour, std::string_view text) {
  console_.SetColour(colour);
  console_.Write(text);
}

void UploadScreen::BlankDecisionRow() {
  console_.SetCursor(1, kDecisionRow);
  console_.Write(std::string(kDecisionRowBlanks, ' '));
  // The blanks leave the cursor on row 13, so it has to be set back before the decision is
  // written.
  console_.SetCursor(1, kDecisionRow);
}

// With no pause the decision is shown whenever the screen is next put out, as every
// other text is.
void UploadScreen::HoldDecision() {
  // Without the flush the pause could pass before the text it is meant for is on the screen.
  if (pause_ms_ > 0) console_.Flush();
  clock_.Pause(pause_ms_);
}

void UploadScreen::Found(std::string_view entry_name) {
  console_.SetCursor(1, kFoundRow);
  WriteIn(kLightBlue, "Found ");
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " in ");
  WriteIn(kYellow, texts_.list_path + std::string(kFoundLineTrailingBlanks, ' '));
  console_.SetCursor(1, kFoundRow);
}

void UploadScreen::Missing(std::string_view entry_name) {
  BlankDecisionRow();
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " does not exist in ");
  WriteIn(kYellow, texts_.area_path);
  HoldDecision();
}

void UploadScreen::AlreadyListed(std::string_view entry_name) {
  BlankDecisionRow();
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " already exists in ");
  WriteIn(kYellow, texts_.area_path + " File Listing");
  HoldDecision();
}

// Shown as a missing file is: such a file cannot be entered either.
void UploadScreen::TooLarge(std::string_view entry_name, std::string_view limit_text) {
  BlankDecisionRow();
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " is " + std::string(limit_text) + " or larger: not entered");
  HoldDecision();
}

void UploadScreen::AreaFull(std::string_view entry_name, int64_t record_limit) {
  BlankDecisionRow();
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " not entered: ");
  WriteIn(kYellow, texts_.area_name);
  WriteIn(kLightBlue, " is full (" + std::to_string(record_limit) + " files)");
  HoldDecision();
}

void UploadScreen::Uploading(std::string_view found_name) {
  BlankDecisionRow();
  WriteIn(kLightBlue, texts_.dry_run ? "Would upload " : "Uploading ");
  WriteIn(kLightRed, found_name);
  WriteIn(kLightBlue, " to ");
  WriteIn(kYellow, texts_.area_name);
}

}  // namespace loftwick
