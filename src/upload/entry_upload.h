// One entry of the listing: the listed file must exist in the area's directory and must
// not be in the area's .dir file yet; then a new FileEntryRecord is built in the work
// record (with its description and extended record) and appended to the .dir file. Each
// decision is shown on rows 10 and 12; each added file leaves its line in sysop.log.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "upload/duplicate_check.h"
#include "upload/run_context.h"

namespace loftwick {

// What an upload run holds for all of its entries.
struct UploadSession {
  explicit UploadSession(DuplicateCheck& check) : duplicates(check) {}
  std::string uploader_name;      // UserName of the uploader's users.dat record
  DuplicateCheck& duplicates;     // of ctx.dir_file
  bool extended_written = false;  // extended.dat is to be put on disk at the end
};

// The listed name: the text of the entry line before its first blank, of any length;
// empty when the line begins with a blank or holds none (such a line names no file).
std::string EntryNameOf(std::string_view entry_line);

// Takes one non-empty entry line through the checks and, when they pass, adds the file.
// Failures of the .dir file's count and append end the program (IoFailureStop); a record
// that cannot be read during the duplicate check skips the entry without a message.
void UploadEntry(RunContext& ctx, Platform& platform, UploadSession& session,
                 std::string_view entry_line);

}  // namespace loftwick
