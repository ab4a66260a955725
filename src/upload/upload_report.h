// What the entry upload tells about each entry as it goes: the engine reports, and the
// screens (program control) decide what is drawn and how long a decision stays.
#pragma once

#include <string_view>

namespace loftwick {

class UploadReport {
 public:
  virtual ~UploadReport() = default;
  // The entry's file is looked for in the area's directory.
  virtual void Found(std::string_view entry_name) = 0;
  // No ordinary file of that name is there.
  virtual void Missing(std::string_view entry_name) = 0;
  // A record of the .dir file already carries the name.
  virtual void AlreadyListed(std::string_view entry_name) = 0;
  // The file is being added, under the name the search reported.
  virtual void Uploading(std::string_view found_name) = 0;
};

}  // namespace loftwick
