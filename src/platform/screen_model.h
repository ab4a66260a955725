// The 80x25 text screen the program writes to: cells of a CP437 byte and a DOS text
// attribute, a cursor and a current colour. Writing wraps after column 80 and scrolls the
// whole screen up when the cursor would move below row 25. Positions count from 1.
//
// The characters and the attributes are kept as two planes of 25 rows of 80 bytes: a text
// is copied into its row and its colour set over the same stretch, each in one pass, and a
// finished row is told of as the bytes of its row, without a copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace loftwick {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// Told of every row of text as it is finished, for the plain transcript.
class RowListener {
 public:
  virtual ~RowListener() = default;
  // `row_text` is the row's 80 bytes; `explicit_end` is true when a line end finished it.
  virtual void RowFinished(std::string_view row_text, bool explicit_end) = 0;
};

class ScreenModel {
 public:
  using Frame = std::array<std::array<Cell, kScreenColumns>, kScreenRows>;

  ScreenModel();

  void Clear();                         // every cell blank, cursor to (1, 1)
  void SetCursor(int column, int row);  // clamped to the screen
  void SetColour(uint8_t attr);
  void Write(std::string_view bytes);  // bytes taken as CP437 characters, controls too
  void LineEnd();                      // column 1 of the next row, scrolling on row 25
  void EraseBack();                    // one cell to the left, blanked (line editing)

  int column() const { return column_; }
  int row() const { return row_; }
  uint8_t colour() const { return colour_; }
  Cell At(int column, int row) const {
    return Cell{chars_[row - 1][column - 1], attrs_[row - 1][column - 1]};
  }
  // Every cell, as the terminal's renderer compares them.
  Frame frame() const;
  std::string RowText(int row) const;         // the row's 80 characters
  std::string RowTextTrimmed(int row) const;  // without trailing blanks
  // Tells the listener of every row still holding unfinished text (before input, at exit).
  void FinishPendingRows();

  void SetRowListener(RowListener* listener) { listener_ = listener; }

 private:
  // Sets the cells from the cursor on to `piece`, which ends before the row's last column,
  // and moves the cursor past it.
  void SetCells(std::string_view piece);
  void PutChar(uint8_t ch);
  void NextRow();
  void FinishRow(int row, bool explicit_end);

  using Plane = std::array<std::array<uint8_t, kScreenColumns>, kScreenRows>;

  void BlankRow(int row);

  Plane chars_{};
  Plane attrs_{};
  int column_ = 1;
  int row_ = 1;
  uint8_t colour_ = 7;
  std::array<bool, kScreenRows> pending_{};  // row written with a non-blank since finished
  RowListener* listener_ = nullptr;
};

}  // namespace loftwick
