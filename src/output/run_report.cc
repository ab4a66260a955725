/*
 * Turns a ProgramReport into its JSON form and sums up the records a run appended. ReportJson puts
 * the document together from one helper for each part, and RunJson and TotalsJson share
 * CountsJson, so a run's counts and the totals have the same members. Paths, names and
 * descriptions go through JsonText, and an optional without a value becomes null. Nothing here
 * changes the report.
 */
#include "output/run_report.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace loftwick {
namespace {

// Local time as the clock gives it, without a zone: 2026-12-23T17:05:09.
std::string LocalTimeText(const DateTime& when) {
  // A date and time in their usual ranges take 19 characters; anything longer than the buffer is
  // cut, not written past its end.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", when.year, when.month, when.day,
                when.hour, when.minute, when.second);
  return text;
}

Json Texts(const std::vector<std::string>& texts) {
  // Made an array outright, because a default Json is null and an empty list would then be written
  // as null instead of [].
  Json array = Json::array();
  for (const std::string& text : texts) array.push_back(JsonText(text));
  return array;
}

// For numbers. Text goes through TextOrNull instead, since this would put the string's bytes in
// without JsonText.
template <typename T>
Json OrNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json TextOrNull(const std::optional<std::string>& text) {
  return text ? Json(JsonText(*text)) : Json(nullptr);
}

Json FileJson(const ReportedFile& file) {
  // The braces become an object, not an array, because each element is a pair whose first item is
  // a string. The other helpers rely on the same rule.
  return {{"role", file.role},
          {"path", JsonText(file.path)},
          {"native_path", JsonText(file.native_path)}};
}

Json RecordJson(const ReportedRecord& record) {
  return {{"record", record.record},
          {"file_name", JsonText(record.file_name)},
          {"stored_name", JsonText(record.stored_name)},
          {"size", record.size},
          {"upload_date", JsonText(record.upload_date)},
          {"file_points", record.file_points},
          {"description", JsonText(record.description)},
          {"extended_record", OrNull(record.extended_record)},
          {"extended_lines", Texts(record.extended_lines)}};
}

// Each value must be an integer, since TotalsJson reads them all back as int64_t; a count added
// here shows up in the totals with no change there. The missing and already listed figures come
// from the counters, not from the lists of names, which may have been left empty.
Json CountsJson(const ReportedUploadRun& run) {
  return {{"entries_read", run.entries_read},
          {"added", AppendedCount(run)},
          {"missing", run.missing.count},
          {"already_listed", run.already_listed.count},
          {"too_large", static_cast<int64_t>(run.too_large.size())},
          {"area_full", static_cast<int64_t>(run.area_full.size())},
          {"not_file_lines", run.not_file_lines},
          {"descriptions_from_archives", run.descriptions_from_archives},
          {"archives_not_read", run.archives_not_read},
          {"names_not_8_3", run.names_not_8_3},
          {"appended_again", run.appended_again},
          {"stored_again", run.stored_again}};
}

// Two nulls differ here: the whole member is null when FIELDS was a number, while "count" alone is
// null when the listing was judged but did not tell its field count.
Json FieldsFoundJson(const std::optional<ReportedFieldsFinding>& found) {
  if (!found) return nullptr;
  return {{"count", OrNull(found->count)},
          {"lines_agreeing", found->lines_agreeing},
          {"lines_judged", found->lines_judged},
          {"said", JsonText(found->said)}};
}

const char* ListingStateText(ListingState state) {
  switch (state) {
    case ListingState::kRead:
      return "read";
    case ListingState::kMissing:
      return "missing";
    case ListingState::kNotRead:
      return "not read";
  }
  return "read";
}

// The arrays hold only what was kept with its details. A run that kept bare numbers and no names
// has empty arrays here, while its "counts" still give the true figures.
Json RunJson(const ReportedUploadRun& run) {
  Json records = Json::array();
  for (const ReportedRecord& record : run.appended) records.push_back(RecordJson(record));
  return {{"area_number", run.area_number},
          {"area_name", JsonText(run.area_name)},
          {"area_path", JsonText(run.area_path)},
          {"dir_file", JsonText(run.dir_file)},
          {"listing", JsonText(run.listing)},
          {"listing_state", ListingStateText(run.listing_state)},
          {"fields_before_description", run.fields_before_description},
          {"fields_found", FieldsFoundJson(run.fields_found)},
          {"counts", CountsJson(run)},
          {"records_appended", records},
          {"missing", Texts(run.missing.names)},
          {"already_listed", Texts(run.already_listed.names)},
          {"too_large", Texts(run.too_large)},
          {"area_full", Texts(run.area_full)},
          {"elapsed_ms", run.elapsed_ms},
          {"refused", TextOrNull(run.refused)},
          {"exit_code", run.exit_code}};
}

Json PlanJson(const std::vector<PlannedArea>& plan) {
  Json areas = Json::array();
  for (const PlannedArea& area : plan) {
    // An area without a listing stays in the plan, with null for its listing.
    areas.push_back({{"area_number", area.area_number},
                     {"area_name", JsonText(area.area_name)},
                     {"area_path", JsonText(area.area_path)},
                     {"listing", TextOrNull(area.listing)}});
  }
  return areas;
}

Json TotalsJson(const ProgramReport& report) {
  Json totals = {{"runs", static_cast<int64_t>(report.runs.size())}};
  // The counts of an empty run, all zero, give the totals their members, so they are there even
  // when there were no runs. It has a name because items() only refers to the object it walks, and
  // a temporary could be gone before the loop's first pass.
  const Json none = CountsJson(ReportedUploadRun{});
  for (const auto& [name, value] : none.items()) totals[name] = value;
  for (const ReportedUploadRun& run : report.runs) {
    const Json counts = CountsJson(run);
    for (const auto& [name, value] : counts.items()) {
      // Relies on the zeros set above: a name not yet there would be created as null, and reading
      // null as a number throws. Two runs that added 3 and 4 records give 0 + 3 + 4 = 7.
      totals[name] = totals[name].get<int64_t>() + value.get<int64_t>();
    }
  }
  return totals;
}

Json FailureJson(const std::optional<ReportedFailure>& failure) {
  if (!failure) return nullptr;
  return {{"code", failure->code},
          {"report", failure->report},
          {"operation", failure->operation},
          {"path", JsonText(failure->path)},
          {"native_path", JsonText(failure->native_path)},
          {"os_message", failure->os_message},
          {"area_number", OrNull(failure->area_number)}};
}

Json InputsJson(const ProgramReport& report) {
  return {{"command_line", Texts(report.command_line)},
          {"mode", report.mode},
          {"dry_run", report.dry_run},
          {"archive_descriptions", report.archive_descriptions},
          {"whole_disc_root", TextOrNull(report.whole_disc_root)},
          {"listing_name", TextOrNull(report.listing_name)}};
}

}  // namespace

// A record stands in one of the two lists, with its fields or as a number alone, so the sum of
// both sizes counts it once.
int64_t AppendedCount(const ReportedUploadRun& run) {
  return static_cast<int64_t>(run.appended.size() + run.appended_numbers.size());
}

bool AppendedRange(const ReportedUploadRun& run, int64_t* first, int64_t* last) {
  bool any = false;
  // The first number sets both ends whatever the caller's variables held, and later ones widen the
  // range: 12, 10, 15 give 10 and 15. The numbers need not come in order. With no records neither
  // variable is written, so the caller must look at the result first.
  const auto take = [&](int64_t number) {
    *first = any ? std::min(*first, number) : number;
    *last = any ? std::max(*last, number) : number;
    any = true;
  };
  for (const ReportedRecord& record : run.appended) take(record.record);
  for (const int64_t number : run.appended_numbers) take(number);
  return any;
}

Json ReportJson(const ProgramReport& report) {
  Json files = Json::array();
  for (const ReportedFile& file : report.host_files) files.push_back(FileJson(file));
  Json runs = Json::array();
  for (const ReportedUploadRun& run : report.runs) runs.push_back(RunJson(run));
  // Null when the program ended before the generation was known. Both branches are made Json so
  // that the conditional has one type.
  const Json generation = report.host_generation
                              ? Json(std::string(GenerationLetter(*report.host_generation)))
                              : Json(nullptr);
  return {{"program", "loftwick"},
          {"version", report.version},
          {"format", kReportFormat},
          {"started", LocalTimeText(report.started)},
          {"inputs", InputsJson(report)},
          {"host_generation", generation},
          {"host_files", files},
          {"plan", PlanJson(report.plan)},
          {"runs", runs},
          {"totals", TotalsJson(report)},
          {"failure", FailureJson(report.failure)},
          {"elapsed_ms", report.elapsed_ms},
          {"exit_code", report.exit_code}};
}

}  // namespace loftwick
