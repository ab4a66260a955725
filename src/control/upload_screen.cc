#include "control/upload_screen.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "shared/screens.h"

namespace loftwick {
namespace {

constexpr int kDecisionRow = 12;
constexpr int kFoundRow = 10;
constexpr int kProgressRow = 14;
constexpr int kSpaceRow = 16;
// Covers row 12 and the first 11 columns of row 13.
constexpr size_t kDecisionRowBlanks = 91;
constexpr size_t kFoundLineTrailingBlanks = 57;
// The progress row and the Space line cover their row but its last column, so that the
// cursor stays on it.
constexpr size_t kRowWidth = 79;
// A run without pauses redraws its progress row at most this often.
constexpr int64_t kProgressIntervalMs = 100;
// Blanks enough for the longest stretch of them written: made once, not for each entry.
constexpr std::array<char, kDecisionRowBlanks> kBlankBytes = [] {
  std::array<char, kDecisionRowBlanks> blanks{};
  blanks.fill(' ');
  return blanks;
}();
constexpr std::string_view kBlanks(kBlankBytes.data(), kBlankBytes.size());
static_assert(kRowWidth <= kBlanks.size());

// The texts that end every found line and every already-listed line of the run.
std::string FoundLineEnd(const UploadScreenTexts& texts) {
  return texts.list_path + std::string(kFoundLineTrailingBlanks, ' ');
}

std::string AlreadyListedEnd(const UploadScreenTexts& texts) {
  return texts.area_path + " File Listing";
}

}  // namespace

UploadScreen::UploadScreen(Console& console, Clock& clock, const UploadScreenSettings& settings,
                           UploadScreenTexts texts)
    : console_(console),
      clock_(clock),
      settings_(settings),
      texts_(std::move(texts)),
      found_line_end_(FoundLineEnd(texts_)),
      already_listed_end_(AlreadyListedEnd(texts_)) {}

void UploadScreen::WriteIn(uint8_t colour, std::string_view text) {
  console_.SetColour(colour);
  console_.Write(text);
}

void UploadScreen::BlankDecisionRow() {
  console_.SetCursor(1, kDecisionRow);
  console_.Write(kBlanks);
  console_.SetCursor(1, kDecisionRow);
}

// With no pause the decision is shown whenever the screen is next put out, as every
// other text is. The progress row is drawn before a pause, so that it stays readable
// through it.
void UploadScreen::HoldDecision() {
  const int pause = settings_.pause_milliseconds;
  const bool waits = pause > 0 && !waits_dropped_;
  ShowProgress(waits);
  if (waits_dropped_) return;
  if (waits && settings_.space_drops_waits) return WaitUnlessSpace();
  if (waits) console_.Flush();
  clock_.Pause(pause);
}

void UploadScreen::WaitUnlessSpace() {
  if (!space_line_shown_) {
    space_line_shown_ = true;
    console_.SetCursor(1, kSpaceRow);
    WriteIn(kLightCyan, "Space");
    WriteIn(kLightBlue, ": no more waits");
    console_.Flush();
  }
  const int pause = settings_.pause_milliseconds;
  const int64_t end = clock_.SteadyMilliseconds() + pause;
  for (int64_t left = pause; left > 0; left = end - clock_.SteadyMilliseconds()) {
    const int key = console_.KeyWithin(static_cast<int>(left));
    if (key == kNoKey) return;
    if (key == ' ') return DropWaits();
    // No key can come from this input: the pause is the clock's.
    if (key == kEndOfInput) return clock_.Pause(static_cast<int>(left));
  }
}

// The Space line goes: there is no pause left to drop.
void UploadScreen::DropWaits() {
  waits_dropped_ = true;
  console_.SetCursor(1, kSpaceRow);
  console_.Write(kBlanks.substr(0, kRowWidth));
}

void UploadScreen::ShowProgress(bool now) {
  if (!settings_.progress_row) return;
  const int64_t ms = clock_.SteadyMilliseconds();
  if (!now && progress_drawn_ms_ && ms - *progress_drawn_ms_ < kProgressIntervalMs) return;
  progress_drawn_ms_ = ms;
  DrawProgress();
}

// "Entry 120 of 20000: 3 added, 100 missing, 17 already listed", the figures in light cyan.
void UploadScreen::DrawProgress() {
  console_.SetCursor(1, kProgressRow);
  size_t written = 0;
  auto piece = [&](uint8_t colour, const std::string& text) {
    WriteIn(colour, text);
    written += text.size();
  };
  piece(kLightBlue, "Entry ");
  piece(kLightCyan, std::to_string(entries_));
  if (settings_.entry_total) {
    piece(kLightBlue, " of ");
    piece(kLightCyan, std::to_string(*settings_.entry_total));
  }
  piece(kLightBlue, ": ");
  piece(kLightCyan, std::to_string(added_));
  piece(kLightBlue, texts_.dry_run ? " to add, " : " added, ");
  piece(kLightCyan, std::to_string(missing_));
  piece(kLightBlue, " missing, ");
  piece(kLightCyan, std::to_string(already_listed_));
  piece(kLightBlue, " already listed");
  if (written < kRowWidth) console_.Write(kBlanks.substr(0, kRowWidth - written));
}

void UploadScreen::Found(std::string_view entry_name) {
  const Console::ShowAfter show(console_);
  ++entries_;
  console_.SetCursor(1, kFoundRow);
  WriteIn(kLightBlue, "Found ");
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " in ");
  WriteIn(kYellow, found_line_end_);
  console_.SetCursor(1, kFoundRow);
}

void UploadScreen::NotAFileLine(std::string_view) {
  const Console::ShowAfter show(console_);
  ++entries_;
  ShowProgress(false);
}

void UploadScreen::Missing(std::string_view entry_name) {
  const Console::ShowAfter show(console_);
  ++missing_;
  BlankDecisionRow();
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " does not exist in ");
  WriteIn(kYellow, texts_.area_path);
  HoldDecision();
}

void UploadScreen::AlreadyListed(std::string_view entry_name) {
  const Console::ShowAfter show(console_);
  ++already_listed_;
  BlankDecisionRow();
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " already exists in ");
  WriteIn(kYellow, already_listed_end_);
  HoldDecision();
}

// Shown as a missing file is: such a file cannot be entered either.
void UploadScreen::TooLarge(std::string_view entry_name, std::string_view limit_text) {
  const Console::ShowAfter show(console_);
  ++missing_;
  BlankDecisionRow();
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " is " + std::string(limit_text) + " or larger: not entered");
  HoldDecision();
}

void UploadScreen::AreaFull(std::string_view entry_name, int64_t record_limit) {
  const Console::ShowAfter show(console_);
  BlankDecisionRow();
  WriteIn(kLightRed, entry_name);
  WriteIn(kLightBlue, " not entered: ");
  WriteIn(kYellow, texts_.area_name);
  WriteIn(kLightBlue, " is full (" + std::to_string(record_limit) + " files)");
  HoldDecision();
}

void UploadScreen::Uploading(std::string_view found_name) {
  const Console::ShowAfter show(console_);
  ++added_;
  BlankDecisionRow();
  WriteIn(kLightBlue, texts_.dry_run ? "Would upload " : "Uploading ");
  WriteIn(kLightRed, found_name);
  WriteIn(kLightBlue, " to ");
  WriteIn(kYellow, texts_.area_name);
  ShowProgress(false);
}

}  // namespace loftwick
