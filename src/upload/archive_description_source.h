// Descriptions taken from the archives' own description files (--diz, --diz=prefer): for
// an entry whose listing gives no description, or for every entry, the cleaned lines of
// the FILE_ID.DIZ (or DESC.SDI, or FILE_ID.ANS) inside the file are kept as their author
// wrote them, as the host's own upload takes such a file: the first line is the
// description, each following line one long-description line, each cut to 50 characters,
// as many as the host generation keeps. Where the archive has none, the run's own source
// of descriptions (the listing's text) gives it, as it would without the option.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_description.h"
#include "bbsdata/host_generation.h"
#include "upload/archive_descriptions.h"
#include "upload/description.h"

namespace loftwick {

// How much of an archive's lines a file record takes: the width of its description and
// of each long-description line, and the most long-description lines its store keeps.
struct ArchiveLineLimits {
  size_t description_width = 50;
  size_t line_width = 50;
  size_t long_lines = 9;
};

// The first and second generations keep 9 lines in a 459-byte record, the third 99 in
// its .EXT.
ArchiveLineLimits ArchiveLineLimitsFor(HostGeneration generation);

// The description lines of an archive's cleaned lines (at least one) within `limits`.
DescriptionLines LinesAsWritten(const std::vector<std::string>& lines,
                                const ArchiveLineLimits& limits);

class ArchiveDescriptionSource : public DescriptionSource {
 public:
  // `listing` describes an entry whose archive gives nothing, or that is not asked.
  ArchiveDescriptionSource(int fields_before_description, ArchiveDescriptions use,
                           DescriptionSource& listing, ArchiveDescriptionReader& reader,
                           ArchiveLineLimits limits = {});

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
  const ArchiveLineLimits limits_;
  int64_t taken_ = 0;
  int64_t format_not_read_ = 0;
};

// True when the entry line holds text after its leading fields: more blank-separated
// words than `fields_before_description`, as the description rules read it: a line of no
// more fields than that gives none.
bool ListingGivesDescription(std::string_view entry_line, int fields_before_description);

}  // namespace loftwick
