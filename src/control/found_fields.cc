/*
 * Puts the listing's file lines to a FieldCountFinder, which can look up the named files in the
 * area's directory, and words the outcome for the sysop. FindListingFields yields the finding; the
 * text functions only read it and touch no file.
 */
#include "control/found_fields.h"

#include <memory>

#include "platform/file_system.h"
#include "upload/file_line.h"
#include "upload/listing_file.h"

namespace loftwick {
namespace {

constexpr int64_t kNanosecondsPerDay = 86'400'000'000'000;
// A sample line is cut so that the refusal stays one readable line.
constexpr size_t kSampleWidth = 60;

int64_t DayOfNanoseconds(int64_t ns) {
  // Division rounds toward zero, so a negative time with part of a day left over needs one day
  // less: -1 ns gives quotient 0 and remainder -1, hence day -1. A whole negative day leaves no
  // remainder and is kept as it is.
  const int64_t day = ns / kNanosecondsPerDay;
  return ns % kNanosecondsPerDay < 0 ? day - 1 : day;
}

// The area's files as the run's search finds them: names without wildcards or path parts,
// matched without regard to case; the date is the day of the file's last change.
AreaFileLookup FilesOf(FileSystem& fs, const std::string& directory) {
  // The directory is captured by value but the file system by reference, so the lookup must not be
  // used after fs is gone.
  return [&fs, directory](std::string_view name) -> std::optional<AreaFileFacts> {
    if (name.find_first_of("*?/\\:") != std::string_view::npos) return std::nullopt;
    FoundFile found;
    if (!fs.FindFile(directory + std::string(name), &found).ok()) return std::nullopt;
    AreaFileFacts facts{found.size, std::nullopt};
    FileStamp stamp;
    // The stamp is asked for under the name the search found, whose case can differ from the
    // listing's. When that fails, the size is still given and the day stays empty.
    if (fs.StampOf(directory + found.name, &stamp).ok()) {
      facts.day = DayOfNanoseconds(stamp.modified_ns);
    }
    return facts;
  };
}

std::string FieldsWord(int count) {
  return std::to_string(count) + (count == 1 ? " field" : " fields");
}

std::string Sample(const std::string& line) {
  // A line of 60 characters stays whole; one of 61 becomes its first 60 and three dots.
  return line.size() <= kSampleWidth ? line : line.substr(0, kSampleWidth) + "...";
}

std::string CandidateText(const FieldCountCandidate& candidate) {
  return FieldsWord(candidate.count) + " on " + std::to_string(candidate.agreeing) +
         (candidate.agreeing == 1 ? " line" : " lines") + ", as in \"" +
         Sample(candidate.sample_line) + "\"";
}

// "412 of 415 lines agree", or "1 of 1 line agrees" for a single judged line.
std::string AgreeingText(int64_t agreeing, int64_t judged) {
  return std::to_string(agreeing) + " of " + std::to_string(judged) +
         (judged == 1 ? " line agrees" : " lines agree");
}

}  // namespace

FieldCountFinding FindListingFields(ListingFile& listing, FileSystem& fs,
                                    const std::string& area_path) {
  FieldCountFinder finder(FilesOf(fs, area_path));
  const std::unique_ptr<EntrySource> entries = listing.Entries();
  do {
    const std::string_view line = entries->ReadNextEntry();
    if (!line.empty() && IsFileLine(line)) finder.Judge(line);
  } while (!entries->AtEnd());
  return finder.Finding();
}

std::string FieldsFoundText(const std::string& list_path, const FieldCountFinding& finding) {
  return list_path + ": " + FieldsWord(finding.count.value_or(0)) + " before the description (" +
         AgreeingText(finding.agreeing, finding.judged) + ")";
}

std::string FieldsUntoldText(const std::string& list_path, const FieldCountFinding& finding) {
  std::string text = list_path + ": the listing does not tell the fields before the description";
  const std::string judged = std::to_string(finding.judged);
  if (finding.judged == 0) {
    text += " (no line names a file of the area with fields LOFTWICK can weigh)";
  } else if (finding.agreeing * 100 >= finding.judged * kAgreeingPercent) {
    // Reached when the agreeing share is high enough but the count is still open. Multiplying both
    // sides avoids a rounded division: 2 of 2 compares 200 with 2 * kAgreeingPercent, while 2 of 4
    // compares 200 with 4 * kAgreeingPercent and goes to the branch below.
    text += " (only " + judged + (finding.judged == 1 ? " line" : " lines") +
            " can be weighed, and none tells its count alone)";
  } else {
    text += " (at best " + AgreeingText(finding.agreeing, finding.judged) + ")";
  }
  for (size_t i = 0; i < finding.best.size(); ++i) {
    text += (i == 0 ? ": " : "; ") + CandidateText(finding.best[i]);
  }
  return text + "; nothing was written: give FIELDS as a number";
}

std::string FieldsHintText(const FieldCountFinding& finding) {
  if (!finding.count) return "LOFTWICK cannot tell the fields here";
  return "LOFTWICK reads " + FieldsWord(*finding.count) + " here";
}

std::string ListingDirectory(const std::string& list_path) {
  // "D:\GAMES\FILES.BBS" gives "D:\GAMES\" and "C:FILES.BBS" gives "C:". The separator is kept
  // because FilesOf puts the file name straight after the directory.
  const size_t end = list_path.find_last_of("\\/:");
  return end == std::string::npos ? "" : list_path.substr(0, end + 1);
}

}  // namespace loftwick
