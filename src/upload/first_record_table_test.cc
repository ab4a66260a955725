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
  const FirstRecordTable::NameOf name_of = [&](int64_t n) { return names[static_cast<size_t>(n)]; };
  FirstRecordTable table;
  std::map<std::string, int64_t> first;
  for (size_t n = 0; n < names.size(); ++n) {
    table.Add(names[n], static_cast<int64_t>(n), name_of);
    first.emplace(names[n], static_cast<int64_t>(n));
  }
  EXPECT_EQ(table.size(), first.size());
  for (const auto& [name, number] : first) EXPECT_EQ(table.Find(name, name_of), number) << name;
  EXPECT_EQ(table.Find("F7919.ZIP", name_of), -1);
  EXPECT_EQ(table.Find("", name_of), -1);
  table.Clear();
  EXPECT_EQ(table.Find("F1.ZIP", name_of), -1);
}

}  // namespace
}  // namespace loftwick
