#include "control/listing_prompt.h"

#include "control/failure_places.h"
#include "control/fields_before_description.h"
#include "control/found_fields.h"
#include "control/run_context.h"
#include "output/notices.h"
#include "platform/dos_error.h"
#include "platform/line_source.h"
#include "platform/platform.h"
#include "shared/screens.h"

namespace loftwick {
namespace {

// Cuts the sample on the screen; the listing kept in the cycle is not shortened.
constexpr size_t kSampleWidth = 79;

void ShowListingPrompt(Console& console) {
  console.SetCursor(1, 12);
  console.SetColour(kLightBlue);
  console.Write("Enter Complete Path & Filename to CD's (");
  console.SetColour(kLightCyan);
  console.Write("FILES.BBS, or equal");
  console.SetColour(kLightBlue);
  console.Write(") file, (");
  console.SetColour(kLightCyan);
  console.Write("Q");
  console.SetColour(kLightBlue);
  console.Write(")uit,");
  console.LineEnd();
  console.Write("Path & Filename : ");
  console.SetColour(kLightCyan);
}

// The explanation screen; leaves the cursor after "Fields BEFORE Description: ". Row 18,
// which the screen leaves free, shows what LOFTWICK itself would read there.
void ShowExplanation(Console& console, std::string_view sample_line, std::string_view hint) {
  BeginScreen(console);
  console.SetCursor(1, 8);
  console.SetColour(kYellow);
  console.Write(sample_line.substr(0, kSampleWidth));
  console.SetCursor(1, 10);
  console.SetColour(kLightBlue);
  console.WriteLine("By checking the above line (which is the first line in the File you");
  console.WriteLine("specified), how many Fields are BEFORE the Description. Example:");
  console.WriteLine("");
  console.WriteLine("If the above line looked like this:");
  console.SetColour(kYellow);
  console.WriteLine("FILENAME.ZIP 01/12/94 I am the description for this file.");
  console.SetColour(kLightBlue);
  console.WriteLine("");
  console.WriteLine("You would specify \"2\" for Fields BEFORE the Description, because");
  console.WriteLine("the filename is 1 Field and the date would be the second Field.");
  console.SetColour(kLightBlue);  // the hint is the screen's text, as the lines around it
  console.WriteLine(hint);
  console.Write("Fields BEFORE Description: ");
}

}  // namespace

std::string FindSampleLine(LineSource& lines) {
  while (!lines.AtEnd()) {
    std::string line = lines.Next();
    // Only a space counts as a blank, so a line that begins with a tab is taken. From "", "  CD 1"
    // and "A.ZIP 01/12/94 Tool" the third is returned.
    if (!line.empty() && line[0] != ' ') return line;
  }
  return {};
}

void ShowMissingListing(Console& console, std::string_view list_path) {
  MessageScreen(console, std::string(list_path) + " DOES NOT exist!!!");
}

void ReportMissingListing(const std::string& list_path, const IoStatus& failure, Platform& platform,
                          Notices& notices) {
  ShowMissingListing(platform.console, list_path);
  // These two codes mean the file or its directory is absent; any other failure is worded as
  // "cannot be read".
  const bool not_found = failure.code == kDosFileNotFound || failure.code == kDosPathNotFound;
  std::string notice =
      "the listing " + list_path + (not_found ? " does not exist" : " cannot be read");
  const std::string native_path = platform.fs.NativePath(list_path);
  if (native_path != list_path) notice += " (looked for as " + native_path + ")";
  // "No such file" says again what "does not exist" said; an unmapped drive's hint does not.
  const bool said = not_found && native_path != list_path;
  if (!failure.message.empty() && !said) notice += ": " + failure.message;
  notices.Add(notice);
}

Next RunListingPrompt(CycleInputs& cycle, Platform& platform, Notices& notices) {
  Console& console = platform.console;
  ShowListingPrompt(console);
  std::string answer = console.ReadLine();
  if (answer.empty() || answer == "Q" || answer == "q") return Next::EndProgram(0);
  cycle.list_path = answer;
  IoStatus open_failure;
  cycle.listing = ListingFile::Read(platform.fs, cycle.list_path,
                                    {control_place::kSampleRead, control_place::kSampleClose},
                                    &open_failure, [&console] { console.CheckBreak(); });
  if (!cycle.listing) {
    ReportMissingListing(cycle.list_path, open_failure, platform, notices);
    return Next::EndProgram(0);
  }
  // The area is asked for later: the files beside the listing stand for its files.
  const FieldCountFinding finding =
      FindListingFields(*cycle.listing, platform.fs, ListingDirectory(cycle.list_path));
  ShowExplanation(console, FindSampleLine(*cycle.listing->Lines()), FieldsHintText(finding));
  // A typed number outside the field's range counts as no number at all.
  cycle.fields_before_description = ReadFieldsBeforeDescription(console.ReadLine()).count;
  return Next::GoOn();
}

}  // namespace loftwick
