// The listing prompt and the explanation screen with the fields prompt: how the interactive
// mode asks for ListPath and FieldsBeforeDescription.
#pragma once

#include <string>
#include <string_view>

#include "control/stage.h"

namespace loftwick {

class Console;
class LineSource;
class Notices;
struct CycleInputs;
struct IoStatus;
struct Platform;

// Asks for the listing, reads it, shows its sample line and asks for the number of fields.
// The program ends here on a quit answer and on a listing that cannot be opened; otherwise
// the cycle goes on with its list_path, listing and fields_before_description set.
Next RunListingPrompt(CycleInputs& cycle, Platform& platform, Notices& notices);

// The screen of a listing that cannot be opened.
void ShowMissingListing(Console& console, std::string_view list_path);

// That screen, and the notice that names the listing as given and the path of this
// machine it was looked for as, with the reason: a CD not mounted shows on standard
// error, where cron finds it, though the program ends with 0 as the BBS's tools do.
void ReportMissingListing(const std::string& list_path, const IoStatus& failure, Platform& platform,
                          Notices& notices);

// The first line that is not empty and does not begin with a blank; empty when the text
// holds none.
std::string FindSampleLine(LineSource& lines);

}  // namespace loftwick
