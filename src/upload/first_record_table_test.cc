#include "upload/first_record_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace loftwick {
namespace {

// Names repeat (every one is carried by several records) and the table grows many times
// over: each name gives the first record that carries it, as a map of the first ones does.
TEST(FirstRecordTable, GivesTheFirstRecordOfEachName) {
  std::vector<std::string> names;
  for (int n = 0; n < 20000; ++n) names.push_back("F" + std::to_string(n % 7919) + ".ZIP");
  FirstRecordTable table;
  std::map<std::string, int64_t> first;
  for (size_t n = 0; n < names.size(); ++n) {
    table.Add(names[n], static_cast<int64_t>(n));
    first.emplace(names[n], static_cast<int64_t>(n));
  }
  EXPECT_EQ(table.size(), first.size());
  for (const auto& [name, number] : first) EXPECT_EQ(table.Find(name), number) << name;
  EXPECT_EQ(table.Find("F7919.ZIP"), -1);
  EXPECT_EQ(table.Find(""), -1);
  table.Clear();
  EXPECT_EQ(table.Find("F1.ZIP"), -1);
}

// The names are kept in 12 bytes filled with NUL bytes: names that are one another's
// beginnings, that differ only in their last byte or past the eighth, and the empty name
// are each a name of their own.
TEST(FirstRecordTable, NamesAlikeButForTheirEndsAreTold) {
  const std::vector<std::string> names = {
      "",           "A",           "A.",           "A.Z",          "ABCDEFGH",     "ABCDEFGH.",
      "ABCDEFGH.Z", "ABCDEFGH.ZI", "ABCDEFGH.ZIP", "ABCDEFGH.ZIQ", "ABCDEFGI.ZIP", "abcdefgh.zip"};
  FirstRecordTable table;
  for (size_t n = 0; n < names.size(); ++n) table.Add(names[n], static_cast<int64_t>(n));
  ASSERT_EQ(table.size(), names.size());
  for (size_t n = 0; n < names.size(); ++n) {
    EXPECT_EQ(table.Find(names[n]), static_cast<int64_t>(n)) << '"' << names[n] << '"';
  }
  EXPECT_EQ(table.Find("ABCDEFGH.ZIPX"), -1);
  EXPECT_EQ(table.Find("B"), -1);
}

// A record's name may hold what no file's name can (a NUL byte); no look is for such a
// name, and it must not stand for the name it would be without its NUL bytes.
TEST(FirstRecordTable, ANameNoFileCanHaveIsPassedOver) {
  FirstRecordTable table;
  table.Add(std::string("A\0", 2), 0);
  table.Add(std::string("A\0B", 3), 1);
  table.Add("A", 2);
  table.Add("ABCDEFGHIJKLM", 3);
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table.Find("A"), 2);
  EXPECT_EQ(table.Find(std::string("A\0", 2)), -1);
  EXPECT_EQ(table.Find("ABCDEFGHIJKLM"), -1);
}

// A table filled up to the most it holds before it grows (three quarters of its first
// 1,024 slots), and one past that: every name is found, and a search for a name not noted
// ends, however the searches run on from the last slot to the first.
TEST(FirstRecordTable, AFullTableFindsEveryNameAndEndsEverySearch) {
  for (const int count : {767, 768, 769}) {
    FirstRecordTable table;
    for (int n = 0; n < count; ++n) table.Add("F" + std::to_string(n) + ".ZIP", n);
    ASSERT_EQ(table.size(), static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) ASSERT_EQ(table.Find("F" + std::to_string(n) + ".ZIP"), n);
    for (int n = count; n < count + 2000; ++n) {
      ASSERT_EQ(table.Find("F" + std::to_string(n) + ".ZIP"), -1) << count << ' ' << n;
    }
  }
}

// A table made for the records of a file goes on growing past that when the run appends
// more, and a table made for more than it holds finds as well; made room for again, it
// keeps what it holds.
TEST(FirstRecordTable, GrowsPastTheRoomMadeForIt) {
  struct Case {
    size_t reserved;
    int names;
  };
  for (const Case& c : {Case{0, 5000}, Case{100, 5000}, Case{768, 769}, Case{100000, 3000}}) {
    FirstRecordTable table;
    table.Reserve(c.reserved);
    for (int n = 0; n < c.names; ++n) {
      table.Add("N" + std::to_string(n), n);
      if (n == c.names / 2) table.Reserve(c.reserved * 2 + 1);
    }
    ASSERT_EQ(table.size(), static_cast<size_t>(c.names)) << c.reserved;
    for (int n = 0; n < c.names; ++n) {
      ASSERT_EQ(table.Find("N" + std::to_string(n)), n) << c.reserved << ' ' << n;
    }
    EXPECT_EQ(table.Find("N" + std::to_string(c.names)), -1) << c.reserved;
  }
}

}  // namespace
}  // namespace loftwick
