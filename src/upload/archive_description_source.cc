/*
 * Chooses, entry by entry, between the description inside an archive and the one its listing
 * gives. Describe first settles whether the archive is wanted at all, then reads it, and cuts the
 * lines found to the limits of the host generation. Whatever yields no archive text ends at the
 * listing source, and two counters record the outcomes for the caller.
 */
#include "upload/archive_description_source.h"

#include "bbsdata/ext_stream.h"

namespace loftwick {

bool ListingGivesDescription(std::string_view entry_line, int fields_before_description) {
  int words = 0;
  size_t at = 0;
  // Each turn finds the start of a word, then the blank after it. After the last word `at` is
  // npos, from which the next search finds nothing. "GAME.ZIP 01/12/94 x" counts 3, more than 2
  // fields, so it has a description.
  while ((at = entry_line.find_first_not_of(' ', at)) != std::string_view::npos) {
    ++words;
    at = entry_line.find(' ', at);
  }
  return words > fields_before_description;
}

ArchiveLineLimits ArchiveLineLimitsFor(HostGeneration generation) {
  ArchiveLineLimits limits;
  if (generation == HostGeneration::kC) limits.long_lines = kExtMaxLines;
  return limits;
}

DescriptionLines LinesAsWritten(const std::vector<std::string>& lines,
                                const ArchiveLineLimits& limits) {
  DescriptionLines described;
  if (lines.empty()) return described;
  described.description = lines.front().substr(0, limits.description_width);
  for (size_t i = 1; i < lines.size() && described.as_written.size() < limits.long_lines; ++i) {
    described.as_written.push_back(lines[i].substr(0, limits.line_width));
  }
  described.has_extended = !described.as_written.empty();
  return described;
}

ArchiveDescriptionSource::ArchiveDescriptionSource(int fields_before_description,
                                                   ArchiveDescriptions use,
                                                   DescriptionSource& listing,
                                                   ArchiveDescriptionReader& reader,
                                                   ArchiveLineLimits limits)
    : fields_before_description_(fields_before_description),
      use_(use),
      listing_(listing),
      reader_(reader),
      limits_(limits) {}

DescriptionLines ArchiveDescriptionSource::Describe(std::string_view entry_line,
                                                    const std::string& file_path) {
  // The order of the tests matters only for work: kAlways never looks at the entry line.
  const bool wanted = use_ == ArchiveDescriptions::kAlways ||
                      (use_ == ArchiveDescriptions::kWhenNoneGiven &&
                       !ListingGivesDescription(entry_line, fields_before_description_));
  if (wanted) {
    const ArchiveDescription found = reader_.Read(file_path);
    if (found.kind == ArchiveDescription::Kind::kFound) {
      ++taken_;
      return LinesAsWritten(found.lines, limits_);
    }
    // Counted only when the archive was asked; the listing then still describes the entry.
    if (found.kind == ArchiveDescription::Kind::kFormatNotRead) ++format_not_read_;
  }
  return listing_.Describe(entry_line, file_path);
}

}  // namespace loftwick
