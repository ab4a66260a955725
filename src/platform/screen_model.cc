#include "platform/screen_model.h"

#include <algorithm>
#include <cstdint>

#include "platform/eight_bytes.h"

namespace loftwick {
namespace {

// Whether `text` holds anything but blanks, looked at eight bytes at a time.
bool ShowsText(std::string_view text) {
  size_t at = 0;
  for (; at + sizeof kEightBlanks <= text.size(); at += sizeof kEightBlanks) {
    if (EightBytesAt(text.data() + at) != kEightBlanks) return true;
  }
  for (; at < text.size(); ++at) {
    if (text[at] != ' ') return true;
  }
  return false;
}

// The text into the cells, in the colour: a loop of its own, which the compiler runs over
// many bytes at once.
void CopyIntoCells(Cell* cells, std::string_view text, uint8_t colour) {
  for (size_t k = 0; k < text.size(); ++k) {
    cells[k].ch = static_cast<uint8_t>(text[k]);
    cells[k].attr = colour;
  }
}

}  // namespace

ScreenModel::ScreenModel() {
  Clear();
}

void ScreenModel::Clear() {
  FinishPendingRows();
  for (auto& row : frame_) row.fill(Cell{' ', colour_});
  column_ = 1;
  row_ = 1;
}

void ScreenModel::SetCursor(int column, int row) {
  row = std::clamp(row, 1, kScreenRows);
  if (row != row_ && pending_[row_ - 1]) FinishRow(row_, false);
  column_ = std::clamp(column, 1, kScreenColumns);
  row_ = row;
}

void ScreenModel::SetColour(uint8_t attr) {
  colour_ = attr;
}

void ScreenModel::Write(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    // The bytes that land before the row's last column are set in one pass; the one for
    // the last column moves the cursor on (and may scroll) as PutChar does.
    const size_t room = static_cast<size_t>(kScreenColumns - column_);
    const std::string_view piece = bytes.substr(at, std::min(room, bytes.size() - at));
    CopyIntoCells(&frame_[row_ - 1][column_ - 1], piece, colour_);
    if (ShowsText(piece)) pending_[row_ - 1] = true;
    column_ += static_cast<int>(piece.size());
    at += piece.size();
    if (at < bytes.size()) PutChar(static_cast<uint8_t>(bytes[at++]));
  }
}

void ScreenModel::LineEnd() {
  FinishRow(row_, true);
  column_ = 1;
  NextRow();
}

void ScreenModel::EraseBack() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kScreenColumns;
  } else {
    return;
  }
  frame_[row_ - 1][column_ - 1] = Cell{' ', colour_};
}

std::string ScreenModel::RowText(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (const Cell& cell : frame_[row - 1]) text.push_back(static_cast<char>(cell.ch));
  return text;
}

std::string ScreenModel::RowTextTrimmed(int row) const {
  std::string text = RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void ScreenModel::FinishPendingRows() {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (pending_[row - 1]) FinishRow(row, false);
  }
}

void ScreenModel::PutChar(uint8_t ch) {
  frame_[row_ - 1][column_ - 1] = Cell{ch, colour_};
  if (ch != ' ') pending_[row_ - 1] = true;
  if (column_ < kScreenColumns) {
    ++column_;
    return;
  }
  // Writing the last column moves the cursor on at once, as the host's console does, so
  // text that fills row 25 to its end scrolls the screen.
  if (pending_[row_ - 1]) FinishRow(row_, false);
  column_ = 1;
  NextRow();
}

void ScreenModel::NextRow() {
  if (row_ < kScreenRows) {
    ++row_;
    return;
  }
  std::move(frame_.begin() + 1, frame_.end(), frame_.begin());
  frame_.back().fill(Cell{' ', colour_});
  std::move(pending_.begin() + 1, pending_.end(), pending_.begin());
  pending_.back() = false;
}

void ScreenModel::FinishRow(int row, bool explicit_end) {
  pending_[row - 1] = false;
  if (listener_ == nullptr) return;
  // One buffer for every finished row: a row of each entry is finished many times a run.
  const std::array<Cell, kScreenColumns>& cells = frame_[row - 1];
  for (size_t column = 0; column < cells.size(); ++column) {
    finished_row_[column] = static_cast<char>(cells[column].ch);
  }
  listener_->RowFinished(std::string_view(finished_row_.data(), finished_row_.size()),
                         explicit_end);
}

}  // namespace loftwick
