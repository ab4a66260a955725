// The listing prompt and the explanation screen with the fields prompt: how the interactive
// mode asks for ListPath and FieldsBeforeDescription.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "upload/run_context.h"

namespace loftwick {

// Asks for the listing, shows its sample line and asks for the number of fields. Returns
// an exit code when the program ends here (a quit answer, a listing that cannot be
// opened), nullopt when ctx.list_path and ctx.fields_before_description are set.
std::optional<int> RunListingPrompt(RunContext& ctx, Platform& platform);

// The first line that is not empty and does not begin with a blank; empty when the text
// holds none.
std::string FindSampleLine(std::string_view text);

}  // namespace loftwick
