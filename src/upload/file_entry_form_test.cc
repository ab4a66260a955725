#include "upload/file_entry_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace loftwick {
namespace {

// A run that goes on past midnight dates each record by the day it was built on, and
// so does one whose clock is set back a day.
TEST(GenerationAEntryForm, EachRecordTakesTheDateOfItsOwnDay) {
  GenerationAEntryForm form(FilePointRules{}, 1, "SYSOP");
  const struct {
    int month;
    int day;
    const char* text;
    int16_t number;  // days since 1 January 1985
  } days[] = {
      {2, 28, "02/28/95", 3710}, {2, 28, "02/28/95", 3710}, {3, 1, "03/01/95", 3711},
      {3, 1, "03/01/95", 3711},  {2, 28, "02/28/95", 3710},
  };
  for (const auto& d : days) {
    DateTime now;
    now.year = 1995;
    now.month = d.month;
    now.day = d.day;
    now.hour = 23;
    const std::string bytes(form.Build(EntryFacts{FoundFile{"GAME.ZIP", 10}, now, "", {}}));
    FileEntryRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    EXPECT_EQ(record.UploadDate(), d.text);
    EXPECT_EQ(record.UploadDayNumber(), d.number) << d.text;
  }
}

}  // namespace
}  // namespace loftwick
