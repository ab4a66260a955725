// FIELDS given as "auto": the count found from the listing's entries and the files of the
// area's directory, before anything of the area is written, and the lines that tell the
// sysop what was found, or why nothing was.
#pragma once

#include <string>

#include "upload/field_count_finder.h"

namespace loftwick {

class FileSystem;
class ListingFile;

// The exit code of a run whose listing did not tell its field count: nothing was written.
inline constexpr int kFieldsUntoldExitCode = 45;

// The finding over the entries of `listing` (empty lines and lines that are no file lines
// left out, as the run leaves them out), with the files of the directory `area_path` (with
// its trailing separator; empty for the current directory).
FieldCountFinding FindListingFields(ListingFile& listing, FileSystem& fs,
                                    const std::string& area_path);

// "FILES.BBS: 3 fields before the description (412 of 415 lines agree)".
std::string FieldsFoundText(const std::string& list_path, const FieldCountFinding& finding);

// One line: the listing did not tell its count, its two best counts with a line of each,
// and what to do instead.
std::string FieldsUntoldText(const std::string& list_path, const FieldCountFinding& finding);

// For the explanation screen: "LOFTWICK reads 2 fields here", or that it cannot tell.
std::string FieldsHintText(const FieldCountFinding& finding);

// The directory a listing lies in, as a path prefix: its text up to the last "\", "/" or
// drive colon; empty for a bare name.
std::string ListingDirectory(const std::string& list_path);

}  // namespace loftwick
