/*
 * Holds the reading of listing dates and the judging of single words to fixed tables. One table
 * pairs each word with the day number it must give, or none; the other sets words against the size
 * and date of one sample file. Dates are compared as day numbers made by one helper.
 */
#include "upload/listing_field_forms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace loftwick {
namespace {

// Days since 1970-01-01: Day(1970, 1, 2) is 1.
int64_t Day(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

TEST(ListingDateDay, ReadsEachDateFormOfTheListings) {
  // Dashes and slashes put the month first unless a four-digit year leads, dots put the day first,
  // and six bare digits run year, month, day. So 990229 gives none, as 1999 had no 29 February,
  // while 000229 is a day of 2000.
  const struct {
    std::string word;
    std::optional<int64_t> day;
  } cases[] = {
      {"01-02-95", Day(1995, 1, 2)},
      {"01/02/95", Day(1995, 1, 2)},
      {"1/2/95", Day(1995, 1, 2)},
      {"12-15-2010", Day(2010, 12, 15)},
      {"12/15/2010", Day(2010, 12, 15)},
      {"2010-12-15", Day(2010, 12, 15)},
      {"15.12.10", Day(2010, 12, 15)},
      {"15.12.2010", Day(2010, 12, 15)},
      {"930914", Day(1993, 9, 14)},
      {"000229", Day(2000, 2, 29)},
      {"79-01-01", std::nullopt},
      {"02-30-95", std::nullopt},
      {"13/01/95", std::nullopt},
      {"990229", std::nullopt},
      {"123456", std::nullopt},
      {"1-2-3", std::nullopt},
      {"01-02-995", std::nullopt},
      {"01-02", std::nullopt},
      {"", std::nullopt},
      {"1.234.567", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ListingDateDay(c.word), c.day) << c.word;
}

TEST(LookOfField, WeighsEachWordAgainstTheFile) {
  // The size may match in either unit: 11258 / 1024 is 10.99, shown as 11K, and 11258 / 1000
  // rounds to 11.3kb. A date two days off still matches (12-17-10, 101213), one ten days off does
  // not (12-25-10).
  const AreaFileFacts file{11258, Day(2010, 12, 15)};
  const struct {
    std::string word;
    FieldLook look;
  } cases[] = {
      {"11258", FieldLook::kFileFigure},
      {"11,258", FieldLook::kFileFigure},
      {"11.258", FieldLook::kFileFigure},
      {"11K", FieldLook::kFileFigure},
      {"11KB", FieldLook::kFileFigure},
      {"11.3kb", FieldLook::kFileFigure},
      {"12/15/2010", FieldLook::kFileFigure},
      {"12-17-10", FieldLook::kFileFigure},
      {"101213", FieldLook::kFileFigure},
      {"12-25-10", FieldLook::kFieldForm},
      {"11259", FieldLook::kBareNumber},
      {"2", FieldLook::kBareNumber},
      {"123456789012345678901234", FieldLook::kBareNumber},
      {"20K", FieldLook::kFieldForm},
      {"1.4M", FieldLook::kFieldForm},
      {"1,234,567", FieldLook::kFieldForm},
      {"950102", FieldLook::kFieldForm},
      {"06:34", FieldLook::kFieldForm},
      {"6:34p", FieldLook::kFieldForm},
      {"06:34PM", FieldLook::kFieldForm},
      {"23:59:59", FieldLook::kFieldForm},
      {"PM", FieldLook::kFieldForm},
      {"am", FieldLook::kFieldForm},
      {"[3]", FieldLook::kFieldForm},
      {"(12)", FieldLook::kFieldForm},
      {"Bytes", FieldLook::kFieldForm},
      {"bytes", FieldLook::kFieldForm},
      {"KB", FieldLook::kFieldForm},
      {"24:00", FieldLook::kNotAField},
      {"6:61", FieldLook::kNotAField},
      {"[]", FieldLook::kNotAField},
      {"[3", FieldLook::kNotAField},
      {"(v2)", FieldLook::kNotAField},
      {"3D", FieldLook::kNotAField},
      {"K", FieldLook::kNotAField},
      {"1,23", FieldLook::kNotAField},
      {"Game", FieldLook::kNotAField},
      {"-", FieldLook::kNotAField},
      {"v1.2", FieldLook::kNotAField},
  };
  for (const auto& c : cases) EXPECT_EQ(LookOfField(c.word, file), c.look) << c.word;
}

// With the date known, as in the table above, the same word is a file figure.
TEST(LookOfField, AFileWithoutADateHasNoNearDate) {
  EXPECT_EQ(LookOfField("12/15/2010", AreaFileFacts{1, std::nullopt}), FieldLook::kFieldForm);
}

}  // namespace
}  // namespace loftwick
