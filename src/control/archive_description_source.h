// Descriptions taken from the archives' own description files (--diz, --diz=prefer): for
// an entry whose listing gives no description, or for every entry, the cleaned text of the
// FILE_ID.DIZ (or DESC.SDI, or FILE_ID.ANS) inside the file goes through the same
// description rules as a listing's text would. Where the archive has none, the run's own
// source of descriptions (the listing's text) gives it, as it would without the option.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/archive_description.h"
#include "control/program_options.h"
#include "upload/description.h"

namespace loftwick {

class ArchiveDescriptionSource : public DescriptionSource {
 public:
  // `listing` describes an entry whose archive gives nothing, or that is not asked.
  ArchiveDescriptionSource(int fields_before_description, ArchiveDescriptions use,
                           DescriptionSource& listing, ArchiveDescriptionReader& reader);

  DescriptionLines Describe(std::string_view entry_line, const std::string& file_path) override;

  // Files whose description came from their archive.
  int64_t taken() const { return taken_; }
  // Archives passed over since their format is not read (ARJ and the like).
  int64_t format_not_read() const { return format_not_read_; }

 private:
  const int fields_before_description_;
  const ArchiveDescriptions use_;
  DescriptionSource& listing_;
  ArchiveDescriptionReader& reader_;
  int64_t taken_ = 0;
  int64_t format_not_read_ = 0;
};

// True when the entry line holds text after its leading fields: more blank-separated
// words than `fields_before_description`, as the description rules read it: a line of no
// more fields than that gives none.
bool ListingGivesDescription(std::string_view entry_line, int fields_before_description);

}  // namespace loftwick
