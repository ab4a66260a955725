// The file-area picker: lists the areas of fbases.dat page by page, takes the chosen
// number (or the command line's in unattended mode), loads that area's record and opens
// its .dir file for the upload run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bbsdata/dir_file.h"
#include "bbsdata/records.h"
#include "control/run_context.h"
#include "control/stage.h"
#include "platform/platform.h"

namespace loftwick {

// The area taken: its number and record, its name without colour codes, and its .dir
// file, open.
struct AreaChoice {
  int16_t area_number = 0;
  FileAreaRecord area;
  std::string plain_area_name;
  std::unique_ptr<DirFile> dir;
};

// Goes on with `*choice` set, fbases.dat closed and the screen cleared; or, when the
// operator answers Q, begins the next cycle (fbases.dat closed).
Next PickArea(const StartupSettings& settings, Platform& platform,
              std::optional<AreaChoice>* choice);

}  // namespace loftwick
