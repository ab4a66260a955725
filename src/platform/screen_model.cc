#include "platform/screen_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace loftwick {
namespace {

// A row of blanks, to tell a text of blanks alone by one comparison of its bytes.
constexpr std::array<char, kScreenColumns> kBlankRow = [] {
  std::array<char, kScreenColumns> blanks{};
  blanks.fill(' ');
  return blanks;
}();

// Whether `text` (at most a row's width) holds anything but blanks.
bool ShowsText(std::string_view text) {
  return std::memcmp(text.data(), kBlankRow.data(), text.size()) != 0;
}

// The row's bytes as the text they hold.
std::string_view TextOf(const std::array<uint8_t, kScreenColumns>& row) {
  return std::string_view(reinterpret_cast<const char*>(row.data()), row.size());
}

}  // namespace

ScreenModel::ScreenModel() {
  Clear();
}

void ScreenModel::Clear() {
  FinishPendingRows();
  for (int row = 1; row <= kScreenRows; ++row) BlankRow(row);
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
  // The bytes that land before the row's last column are set in one pass; the one for the
  // last column moves the cursor on (and may scroll) as PutChar does. Most texts end
  // before it: one stretch of cells.
  for (;;) {
    const size_t room = static_cast<size_t>(kScreenColumns - column_);
    if (bytes.size() <= room) return SetCells(bytes);
    SetCells(bytes.substr(0, room));
    PutChar(static_cast<uint8_t>(bytes[room]));
    bytes.remove_prefix(room + 1);
  }
}

void ScreenModel::SetCells(std::string_view piece) {
  const size_t row = static_cast<size_t>(row_ - 1);
  const size_t column = static_cast<size_t>(column_ - 1);
  std::memcpy(&chars_[row][column], piece.data(), piece.size());
  std::memset(&attrs_[row][column], colour_, piece.size());
  // A text that begins with other than a blank shows at once; one that begins with
  // blanks is compared whole.
  if (!pending_[row] && !piece.empty() && (piece.front() != ' ' || ShowsText(piece))) {
    pending_[row] = true;
  }
  column_ += static_cast<int>(piece.size());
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
  chars_[row_ - 1][column_ - 1] = ' ';
  attrs_[row_ - 1][column_ - 1] = colour_;
}

ScreenModel::Frame ScreenModel::frame() const {
  Frame frame;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      frame[row - 1][column - 1] = At(column, row);
    }
  }
  return frame;
}

std::string ScreenModel::RowText(int row) const {
  return std::string(TextOf(chars_[row - 1]));
}

std::string ScreenModel::RowTextTrimmed(int row) const {
  std::string text = RowText(row);
  // For an all-blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void ScreenModel::FinishPendingRows() {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (pending_[row - 1]) FinishRow(row, false);
  }
}

void ScreenModel::PutChar(uint8_t ch) {
  chars_[row_ - 1][column_ - 1] = ch;
  attrs_[row_ - 1][column_ - 1] = colour_;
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
  std::move(chars_.begin() + 1, chars_.end(), chars_.begin());
  std::move(attrs_.begin() + 1, attrs_.end(), attrs_.begin());
  BlankRow(kScreenRows);
  std::move(pending_.begin() + 1, pending_.end(), pending_.begin());
  pending_.back() = false;
}

void ScreenModel::BlankRow(int row) {
  chars_[row - 1].fill(' ');
  attrs_[row - 1].fill(colour_);
}

void ScreenModel::FinishRow(int row, bool explicit_end) {
  pending_[row - 1] = false;
  if (listener_ != nullptr) listener_->RowFinished(TextOf(chars_[row - 1]), explicit_end);
}

}  // namespace loftwick
