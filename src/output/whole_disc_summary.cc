#include "output/whole_disc_summary.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace loftwick {
namespace {

constexpr int kNameWidth = 30;

// "   6  Area 6                        " : the area number and its name, padded.
std::string AreaColumns(int number, const std::string& name) {
  char text[16];
  std::snprintf(text, sizeof text, "%4d  ", number);
  std::string columns = text + name;
  if (name.size() < kNameWidth) columns.append(kNameWidth - name.size(), ' ');
  return columns;
}

std::string Figures(int64_t read, int64_t added, int64_t missing, int64_t listed) {
  char text[96];
  std::snprintf(text, sizeof text, "%6lld %7lld %8lld %7lld", static_cast<long long>(read),
                static_cast<long long>(added), static_cast<long long>(missing),
                static_cast<long long>(listed));
  return text;
}

std::string Figures(const ReportedUploadRun& run) {
  return Figures(run.entries_read, AppendedCount(run), run.missing.count, run.already_listed.count);
}

// "  12 to 20": the first and last record numbers the area's run added, as loftwick-view
// --from takes them; nothing when it added none.
std::string RecordRange(const ReportedUploadRun& run) {
  int64_t first = 0;
  int64_t last = 0;
  if (!AppendedRange(run, &first, &last)) return "";
  return "  " + std::to_string(first) + " to " + std::to_string(last);
}

// "  (3 fields found)": the count FIELDS auto found for the area; nothing for a given one.
std::string FoundFields(const ReportedUploadRun& run) {
  if (!run.fields_found || !run.fields_found->count) return "";
  const int count = *run.fields_found->count;
  return "  (" + std::to_string(count) + (count == 1 ? " field" : " fields") + " found)";
}

// "  (3 not a file line)": the comments and rules of the area's listing, among the entries
// read, as the summary line of a single run tells them; nothing when there were none.
std::string NotFileLines(const ReportedUploadRun& run) {
  if (run.not_file_lines <= 0) return "";
  return "  (" + std::to_string(run.not_file_lines) + " not a file line)";
}

// The row of a planned area with a listing that had no run: the disc stopped there, or
// before it at `stopped_at`, the first such area.
std::string NotEntered(int area_number, int stopped_at) {
  if (area_number == stopped_at) return "the disc stopped here";
  return "not entered: the disc stopped at area " + std::to_string(stopped_at);
}

// The runs by their area number: a whole disc may hold thousands of areas.
std::unordered_map<int, const ReportedUploadRun*> RunsByArea(
    const std::vector<ReportedUploadRun>& runs) {
  std::unordered_map<int, const ReportedUploadRun*> by_area;
  for (const ReportedUploadRun& run : runs) by_area.emplace(run.area_number, &run);
  return by_area;
}

}  // namespace

std::vector<std::string> WholeDiscPlanLines(const std::string& root,
                                            const std::vector<PlannedArea>& plan) {
  std::vector<std::string> lines = {"Areas under " + root + ": " + std::to_string(plan.size())};
  for (const PlannedArea& area : plan) {
    lines.push_back(AreaColumns(area.area_number, area.area_name) + "  " +
                    area.listing.value_or("no listing"));
  }
  return lines;
}

std::vector<std::string> WholeDiscSummaryLines(const std::string& root,
                                               const std::vector<PlannedArea>& plan,
                                               const std::vector<ReportedUploadRun>& runs,
                                               bool dry_run, bool scan) {
  int64_t read = 0, added = 0, missing = 0, listed = 0, with_listing = 0, refused = 0;
  int64_t not_entered = 0;
  int stopped_at = 0;
  std::vector<std::string> rows;
  const std::unordered_map<int, const ReportedUploadRun*> by_area = RunsByArea(runs);
  for (const PlannedArea& area : plan) {
    const auto found = by_area.find(area.area_number);
    const ReportedUploadRun* run = found == by_area.end() ? nullptr : found->second;
    std::string row = AreaColumns(area.area_number, area.area_name) + "  ";
    if (!run && area.listing) {
      ++not_entered;
      if (stopped_at == 0) stopped_at = area.area_number;
      rows.push_back(row + NotEntered(area.area_number, stopped_at));
    } else if (!run) {
      rows.push_back(row + "no listing");
    } else if (run->refused) {
      ++refused;
      rows.push_back(row + "refused: " + run->refused_file + " (standard error says why)");
    } else if (run->listing_state == ListingState::kMissing) {
      rows.push_back(row + (scan ? "directory missing" : "listing missing"));
    } else {
      ++with_listing;
      rows.push_back(row + Figures(*run) + RecordRange(*run) + FoundFields(*run) +
                     NotFileLines(*run));
      read += run->entries_read;
      added += AppendedCount(*run);
      missing += run->missing.count;
      listed += run->already_listed.count;
    }
  }
  std::vector<std::string> lines = {
      "Whole disc " + root + ": " + std::to_string(plan.size()) + " areas, " +
          std::to_string(with_listing) + (scan ? " directories scanned, " : " listings read, ") +
          std::to_string(static_cast<int64_t>(plan.size()) - with_listing - refused - not_entered) +
          (scan ? " not scanned" : " without a listing") +
          (refused > 0 ? ", " + std::to_string(refused) + " refused" : "") +
          (not_entered > 0 ? ", " + std::to_string(not_entered) + " not entered" : ""),
      AreaColumns(0, "").replace(0, 4, "Area").replace(6, 4, "Name") + "  " +
          (dry_run ? "  Read   Would  Missing  Listed  Records"
                   : "  Read   Added  Missing  Listed  Records")};
  lines.insert(lines.end(), rows.begin(), rows.end());
  lines.push_back(std::string(6, ' ') + std::string("Total") + std::string(kNameWidth - 5, ' ') +
                  "  " + Figures(read, added, missing, listed));
  return lines;
}

}  // namespace loftwick
