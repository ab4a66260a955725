// Where the lines of a text come from, one after the other: a text held in memory
// (TextLineSource) or a file read as a stream (LineReader). Both follow the rules of
// TextLines.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_lines.h"

namespace loftwick {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // No character is left, or the next one is Ctrl-Z.
  virtual bool AtEnd() = 0;
  // The next line, at most 255 characters; empty at the end of the text.
  virtual std::string Next() = 0;
  // The same into `line`, whose room is kept: a walk over many lines takes them without a
  // string made for each.
  virtual void NextInto(std::string* line) { *line = Next(); }
  // Passes over the next line without keeping it.
  virtual void Skip() = 0;
};

// The lines of a text in memory; the text must outlive the source.
class TextLineSource : public LineSource {
 public:
  explicit TextLineSource(std::string_view text) : lines_(text) {}
  bool AtEnd() override { return lines_.AtEnd(); }
  std::string Next() override { return lines_.Next(); }
  void NextInto(std::string* line) override { line->assign(lines_.NextView()); }
  void Skip() override { lines_.Skip(); }

 private:
  TextLines lines_;
};

}  // namespace loftwick
