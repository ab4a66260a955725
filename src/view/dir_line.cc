/*
 * Builds the listing line of a record from its decoded fields. DirLineOf fills each column through
 * Number and Text, which look a field up by name, while SizeText and DateText choose between the
 * forms the generations store by which fields are present. No record kind is passed in and no
 * state is kept; a field that is absent or of another type leaves its column empty, or 0 for
 * points.
 */
#include "view/dir_line.h"

#include <chrono>
#include <optional>
#include <string_view>

#include "bbsdata/host_dates.h"

namespace loftwick {

namespace {

constexpr int64_t kBlockBytes = 128;
constexpr int64_t kLargestBlocks = 65535;

// Gives the first field of that name, or null. The pointer is into `fields` and holds only while
// that vector is unchanged.
const FieldValue* Find(const std::vector<FieldValue>& fields, std::string_view name) {
  for (const FieldValue& field : fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// A field that holds text counts as absent here, so callers need one check for both cases.
std::optional<int64_t> Number(const std::vector<FieldValue>& fields, std::string_view name) {
  const FieldValue* field = Find(fields, name);
  if (field == nullptr) return std::nullopt;
  if (const auto* number = std::get_if<int64_t>(&field->value)) return *number;
  return std::nullopt;
}

// The text of the first of `names` that the record has.
std::string Text(const std::vector<FieldValue>& fields,
                 std::initializer_list<std::string_view> names) {
  // A name that is present with an empty text ends the search; later names are tried only when a
  // field is missing or is not text.
  for (std::string_view name : names) {
    const FieldValue* field = Find(fields, name);
    if (field == nullptr) continue;
    if (const auto* text = std::get_if<std::string>(&field->value)) return *text;
  }
  return "";
}

std::string SizeText(const std::vector<FieldValue>& fields) {
  // A FileSize of 0 is a known size and gives "0", not an empty column.
  if (const std::optional<int64_t> size = Number(fields, "FileSize")) {
    return std::to_string(*size);
  }
  const std::optional<int64_t> blocks = Number(fields, "Blocks");
  if (!blocks) return "";
  std::optional<int64_t> last = Number(fields, "SizeMod");
  // The first generation stores a size that is a whole number of blocks with 128 or 0.
  if (const std::optional<int64_t> last_block = Number(fields, "LastBlockBytes")) {
    // 128 becomes 0 and smaller counts stay as they are: 3 blocks with 128 give 3 * 128 + 0 = 384,
    // where adding the 128 would give 512.
    last = *last_block % kBlockBytes;
  }
  const int64_t size = *blocks * kBlockBytes + last.value_or(0);
  return std::to_string(size) + (*blocks == kLargestBlocks ? "+" : "");
}

// UploadDate as it stands, or the third generation's FileDate (seconds since 1970) as the
// host shows it, MM-DD-YYYY.
std::string DateText(const std::vector<FieldValue>& fields) {
  std::string text = Text(fields, {"UploadDate"});
  const std::optional<int64_t> seconds = Number(fields, "FileDate");
  if (!text.empty() || !seconds) return text;
  // Whole days are enough for the date: 1797984001 / 86400 is day 20810, which is 12-23-2026, and
  // the one second left over is dropped. No time zone is applied.
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{*seconds / kSecondsPerDay}}};
  return DashedDateText({static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                         static_cast<int>(unsigned{date.day()})});
}

}  // namespace

DirLine DirLineOf(int64_t record, const std::vector<FieldValue>& fields) {
  DirLine line;
  line.record = record;
  line.name = Text(fields, {"FileName"});
  line.size = SizeText(fields);
  line.date = DateText(fields);
  line.points = Number(fields, "FilePoints").value_or(0);
  line.uploader = Text(fields, {"UploaderName", "OwnerName"});
  line.description = Text(fields, {"Description"});
  return line;
}

}  // namespace loftwick
