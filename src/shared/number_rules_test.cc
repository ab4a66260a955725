#include "shared/number_rules.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

TEST(NumberRules, Texts) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  const Case cases[] = {
      {"5", 5},
      {"  42", 42},
      {"+7", 7},
      {"-1", -1},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"007", 7},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"5 ", std::nullopt},  // a trailing blank spoils it
      {"2 ", std::nullopt},
      {"1a", std::nullopt},
      {"abc", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"$G", std::nullopt},
      {"1F", std::nullopt},   // hex only after a dollar sign
      {"\t5", std::nullopt},  // tabs are not blanks
      {"q", std::nullopt},
      {"99999999999999999999999", INT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberRules, RangeOfTheField) {
  struct Case {
    const char* text;
    int64_t low, high;
    int64_t value;
    bool in_range;
  };
  const Case cases[] = {
      {"32767", kInt16Low, kInt16High, 32767, true},
      {"32768", kInt16Low, kInt16High, 0, false},
      {"-32768", kInt16Low, kInt16High, -32768, true},
      {"-32769", kInt16Low, kInt16High, 0, false},
      {"$FFFF", kInt16Low, kInt16High, 0, false},  // no wrapping to -1
      {"255", 0, 255, 255, true},
      {"256", 0, 255, 0, false},
      {"-1", 0, 255, 0, false},
      {"text", 0, 255, 0, true},  // not a number is 0, not out of range
  };
  for (const Case& c : cases) {
    bool in_range = false;
    EXPECT_EQ(NumberInRange(c.text, c.low, c.high, &in_range), c.value) << c.text;
    EXPECT_EQ(in_range, c.in_range) << c.text;
  }
}

// Where a conversion stops: at the first character that is no digit, at the end of a text
// with no digit, or (held to a limit) at the digit that passes the limit.
TEST(ScanNumber, StopsWhereTheNumberEnds) {
  const struct {
    const char* text;
    PastLimit past_limit;
    bool complete;
    size_t stop;
    uint64_t magnitude;
  } cases[] = {
      {"12", PastLimit::kStop, true, 2, 12},      {"5/", PastLimit::kStop, false, 1, 5},
      {" -", PastLimit::kStop, false, 2, 0},      {"$1g", PastLimit::kStop, false, 2, 1},
      {"1000", PastLimit::kStop, false, 3, 100},  {"1000", PastLimit::kSaturate, true, 4, 999},
      {"-1000", PastLimit::kStop, true, 5, 1000},
  };
  for (const auto& c : cases) {
    const NumberScan scan = ScanNumber(c.text, 999, 1000, c.past_limit);
    EXPECT_EQ(scan.complete, c.complete) << c.text;
    if (!c.complete) {
      EXPECT_EQ(scan.stop, c.stop) << c.text;
    }
    EXPECT_EQ(scan.magnitude, c.magnitude) << c.text;
  }
}

}  // namespace
}  // namespace loftwick
