// The description of a new file record: the entry's text without its leading fields,
// word-wrapped at 47 characters into the one-line Description and, when the text runs
// longer, up to four more lines stored as one extended.dat record that the file record
// points to by its ExtendedIndex.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "upload/run_context.h"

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
};

// Takes one filled line off the front of `text`. A word moves with the blank after it;
// the first word of a line may bring it to 47 characters, every later one only to 46; the
// last word of the text, which has no blank after it, to 47. A first word that fits on no
// line leaves the line empty.
std::string FillLine(std::string& text);

// Removes `fields_before_description` blank-separated fields from the front of
// `entry_line` (on a line with fewer fields the last one stays), keeps the first 235
// characters, collapses every run of blanks to one and fills the five lines.
DescriptionLines SplitDescription(std::string_view entry_line, int fields_before_description);

// Sets the Description of ctx.entry_work from `entry_line`, and for a long text appends
// an extended record (built in ctx.extended_work) to DataPath + "extended.dat", created
// when missing, and points the record's ExtendedIndex at it. A failed create or first
// count is the IoFailureStop; a failure after that is passed over, and the file record
// still points at the record number counted at the open. An existing extended.dat that
// cannot be opened is the IoFailureStop too: it is never replaced. True when the entry
// opened extended.dat for its record.
bool BuildDescription(RunContext& ctx, Platform& platform, std::string_view entry_line);

// Puts what the run appended to extended.dat on disk: called once at the end of a run that
// wrote to it, before the .dir file, whose records point into it, is put on disk. Its
// failures are passed over, as every failure of extended.dat after the first count is.
void SyncExtendedDat(RunContext& ctx, Platform& platform);

}  // namespace loftwick
