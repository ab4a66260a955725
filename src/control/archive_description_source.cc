/*
 * Picks the source of an entry's description. Describe first decides from the option and the entry
 * line whether to open the archive at all, and text found there is split with no leading fields to
 * skip. In every other case the call falls through to the listing's source, so a failed read still
 * yields what the listing gives.
 */
#include "control/archive_description_source.h"

namespace loftwick {

bool ListingGivesDescription(std::string_view entry_line, int fields_before_description) {
  int words = 0;
  size_t at = 0;
  while ((at = entry_line.find_first_not_of(' ', at)) != std::string_view::npos) {
    ++words;
    // After the last word this is npos, and the next search from npos finds nothing and ends the
    // loop.
    at = entry_line.find(' ', at);
  }
  return words > fields_before_description;
}

ArchiveDescriptionSource::ArchiveDescriptionSource(int fields_before_description,
                                                   ArchiveDescriptions use,
                                                   DescriptionSource& listing,
                                                   ArchiveDescriptionReader& reader)
    : fields_before_description_(fields_before_description),
      use_(use),
      listing_(listing),
      reader_(reader) {}

DescriptionLines ArchiveDescriptionSource::Describe(std::string_view entry_line,
                                                    const std::string& file_path) {
  const bool wanted = use_ == ArchiveDescriptions::kAlways ||
                      (use_ == ArchiveDescriptions::kWhenNoneGiven &&
                       !ListingGivesDescription(entry_line, fields_before_description_));
  if (wanted) {
    const ArchiveDescription found = reader_.Read(file_path);
    if (found.kind == ArchiveDescription::Kind::kFound) {
      ++taken_;
      // The cleaned text has no leading fields: it is all description.
      return SplitDescription(found.text, 0);
    }
    // An archive that was read but held no description is not counted here.
    if (found.kind == ArchiveDescription::Kind::kFormatNotRead) ++format_not_read_;
  }
  return listing_.Describe(entry_line, file_path);
}

}  // namespace loftwick
