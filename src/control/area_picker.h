// The file-area picker: lists the areas of fbases.dat page by page, takes the chosen
// number (or the command line's in unattended mode), loads that area's record and opens
// its .dir file for the upload run.
#pragma once

#include "platform/platform.h"
#include "shared/colour_codes.h"  // StripColourCodes, for the area names
#include "upload/run_context.h"

namespace loftwick {

enum class PickResult {
  kAreaTaken,    // ctx.area_number, ctx.area, ctx.plain_area_name, ctx.dir_path and
                 // ctx.dir_file are set, fbases.dat is closed and the screen cleared
  kBackToStart,  // the operator answered Q: the cycle begins again (fbases.dat closed)
};

PickResult PickArea(RunContext& ctx, Platform& platform);

}  // namespace loftwick
