// The description of a new file record: the entry's text without its leading fields,
// word-wrapped at 47 characters into the one-line Description and, when the text runs
// longer, up to four more lines stored as one extended.dat record that the file record
// points to by its ExtendedIndex. An archive's description keeps its own lines instead.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace loftwick {

inline constexpr size_t kWrapWidth = 47;              // every filled line, its last blank included
inline constexpr size_t kDescriptionTextLimit = 235;  // five lines of 47
inline constexpr size_t kExtendedLineCount = 4;

struct DescriptionLines {
  std::string description;
  // More than one character was left after `description` (a single one is dropped): the
  // entry gets an extended record, even when all its lines are empty.
  bool has_extended = false;
  std::array<std::string, kExtendedLineCount> extended;  // leading blanks removed
  // A description kept line by line as its author wrote it (an archive's, as the host's
  // own upload takes it): the lines after `description`, each already cut to a long
  // description line's width, a blank line as one blank. When it holds any, they are the
  // long description, in place of `extended`.
  std::vector<std::string> as_written;
};

// Takes one filled line off the front of `text`. A word moves with the blank after it;
// the first word of a line may bring it to 47 characters, every later one only to 46; the
// last word of the text, which has no blank after it, to 47. A first word that fits on no
// line leaves the line empty.
std::string FillLine(std::string& text);

// Removes `fields_before_description` blank-separated fields from the front of
// `entry_line` (a line that holds no more than its fields has an empty description, also
// when it has fewer fields than asked), keeps the first 235
// characters, collapses every run of blanks to one and fills the five lines.
DescriptionLines SplitDescription(std::string_view entry_line, int fields_before_description);
// The same into `lines`, whose strings keep their room: a run splits the text of every file
// it adds.
void SplitDescriptionInto(std::string_view entry_line, int fields_before_description,
                          DescriptionLines* lines);

// Where an entry's description comes from: the text of its listing line, or what else a
// source knows of the file.
class DescriptionSource {
 public:
  virtual ~DescriptionSource() = default;
  // The description lines of a file that is being added: its entry line, and its path in
  // the area as the directory search found it.
  virtual DescriptionLines Describe(std::string_view entry_line, const std::string& file_path) = 0;
  // The same into `lines`, for a source that can fill them in the room they have.
  virtual void DescribeInto(std::string_view entry_line, const std::string& file_path,
                            DescriptionLines* lines) {
    *lines = Describe(entry_line, file_path);
  }
};

// The listing's own text, after its leading fields.
class ListingDescription : public DescriptionSource {
 public:
  explicit ListingDescription(int fields_before_description)
      : fields_before_description_(fields_before_description) {}
  DescriptionLines Describe(std::string_view entry_line, const std::string&) override {
    return SplitDescription(entry_line, fields_before_description_);
  }
  void DescribeInto(std::string_view entry_line, const std::string&,
                    DescriptionLines* lines) override {
    SplitDescriptionInto(entry_line, fields_before_description_, lines);
  }

 private:
  const int fields_before_description_;
};

}  // namespace loftwick
