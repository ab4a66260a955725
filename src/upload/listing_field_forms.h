// The forms the fields of a listing's entry line take before its description: sizes,
// dates, times, download counters and the words that go with them, as DOS listings write
// them. Each word is weighed against what the area's directory tells of the file the line
// names, so that a size equal to the file's own size, or a date near its own date, counts
// for more than a word that only looks like a field.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace loftwick {

// What the area's directory tells of a file a listing line names.
struct AreaFileFacts {
  uint64_t size = 0;
  // The day of its last change, in days since 1 January 1970; none when it is not known.
  std::optional<int64_t> day;
};

// How much a word of an entry line looks like a field.
enum class FieldLook {
  kNotAField,  // a description's word
  // A bare number that is neither the file's size nor a date: a field in one listing, the
  // first word of a description ("2 player", "1000 fonts") in another.
  kBareNumber,
  kFieldForm,   // a size with separators or a suffix, a date, a time, a counter, "Bytes"
  kFileFigure,  // the file's own size, or a date within a few days of its own
};

// The look of `word` (a text without blanks) on the line of the file that `facts` tells
// of.
FieldLook LookOfField(std::string_view word, const AreaFileFacts& facts);

// The day, in days since 1 January 1970, of a date in one of the listing forms: MM-DD-YY,
// MM/DD/YY, MM-DD-YYYY, MM/DD/YYYY, YYYY-MM-DD, DD.MM.YY, DD.MM.YYYY or YYMMDD (a one-digit
// month or day is taken in the forms with separators). A two-digit year of 80 or more is
// of the 1900s, a lower one of the 2000s. None for any other text or an impossible date.
std::optional<int64_t> ListingDateDay(std::string_view word);

}  // namespace loftwick
