// The texts that tell what the lines of a listing say of its field count.
#include "control/found_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace loftwick {
namespace {

// Sets the three numbers and leaves finding.best as it is made, so the tests look at the reason
// given and not at quoted lines.
FieldCountFinding Finding(std::optional<int> count, int64_t agreeing, int64_t judged) {
  FieldCountFinding finding;
  finding.count = count;
  finding.agreeing = agreeing;
  finding.judged = judged;
  return finding;
}

TEST(FieldsFoundText, CountsTheAgreeingLines) {
  EXPECT_EQ(FieldsFoundText("FILES.BBS", Finding(3, 412, 415)),
            "FILES.BBS: 3 fields before the description (412 of 415 lines agree)");
  // With one field and one line, both nouns and the verb change to the singular.
  EXPECT_EQ(FieldsFoundText("FILES.BBS", Finding(1, 1, 1)),
            "FILES.BBS: 1 field before the description (1 of 1 line agrees)");
}

TEST(FieldsUntoldText, OneJudgedLineIsNamedInTheSingular) {
  // One of one is full agreement, yet the count is empty: this takes the branch for lines that can
  // be weighed but do not settle it.
  const std::string few = FieldsUntoldText("FILES.BBS", Finding(std::nullopt, 1, 1));
  EXPECT_NE(few.find("(only 1 line can be weighed, and none tells its count alone)"),
            std::string::npos)
      << few;
  const std::string two = FieldsUntoldText("FILES.BBS", Finding(std::nullopt, 2, 2));
  EXPECT_NE(two.find("(only 2 lines can be weighed,"), std::string::npos) << two;
  // Half the lines agree, which is below the share asked for, so the text gives the best tally
  // instead.
  const std::string split = FieldsUntoldText("FILES.BBS", Finding(std::nullopt, 2, 4));
  EXPECT_NE(split.find("(at best 2 of 4 lines agree)"), std::string::npos) << split;
}

}  // namespace
}  // namespace loftwick
