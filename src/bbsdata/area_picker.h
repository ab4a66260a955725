// The file-area picker: lists the areas of fbases.dat page by page, takes the chosen
// number (or the command line's in unattended mode), loads that area's record and opens
// its .dir file for the upload run.
#pragma once

#include <string>
#include <string_view>

#include "control/run_context.h"
#include "platform/platform.h"

namespace loftwick {

enum class PickResult {
  kAreaTaken,    // ctx.area, ctx.plain_area_name, ctx.dir_path and ctx.dir_file are set
  kBackToStart,  // the operator answered Q: the cycle begins again
};

PickResult PickArea(RunContext& ctx, Platform& platform);

// Removes the host's colour codes: every "|" with the two characters after it, then every
// "^" with the one character after it.
std::string StripColourCodes(std::string_view text);

}  // namespace loftwick
