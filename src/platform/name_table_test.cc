#include "platform/name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace loftwick {
namespace {

std::vector<std::string> NamesOf(const NameTable& table) {
  std::vector<std::string> names;
  table.ForEach([&](std::string_view name) { names.emplace_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

TEST(NameTable, FindsANameInAnyCaseAsItWasAdded) {
  NameTable table;
  for (const char* name : {"game.zip", "Mixed.Zip", "README", "caf\x82.txt"}) table.Add(name);
  const struct {
    const char* asked;
    const char* found;
  } cases[] = {
      {"GAME.ZIP", "game.zip"},
      {"game.zip", "game.zip"},
      {"gAmE.zIp", "game.zip"},
      {"MIXED.ZIP", "Mixed.Zip"},
      {"readme", "README"},
      {"CAF\x82.TXT", "caf\x82.txt"},
      {"GAME.ZI", ""},
      {"GAME.ZIPX", ""},
      {"", ""},
      {"CAF\x90.TXT", ""},  // bytes from 128 up have no case: only themselves match
  };
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.asked), c.found) << c.asked;
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(NamesOf(table),
            (std::vector<std::string>{"Mixed.Zip", "README", "caf\x82.txt", "game.zip"}));
}

// The same name kept whatever order a directory gives its names in.
TEST(NameTable, OfNamesThatDifferInCaseKeepsTheFirstInByteOrder) {
  for (const std::vector<std::string>& order :
       {std::vector<std::string>{"b.zip", "B.ZIP", "B.zip"},
        std::vector<std::string>{"B.zip", "b.zip", "B.ZIP"},
        std::vector<std::string>{"B.ZIP", "B.zip", "b.zip"}}) {
    NameTable table;
    for (const std::string& name : order) table.Add(name);
    EXPECT_EQ(table.Find("b.ZIP"), "B.ZIP") << order[0];
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(NamesOf(table), std::vector<std::string>{"B.ZIP"});
  }
}

// Past its first slots the table grows; every name stays found, and none that was not
// added is, a name of any length included.
TEST(NameTable, KeepsEveryNameOfALargeDirectory) {
  NameTable table;
  std::vector<std::string> added;
  for (int k = 0; k < 20000; ++k) added.push_back("file" + std::to_string(k) + ".zip");
  added.push_back(std::string(300, 'l'));
  for (const std::string& name : added) table.Add(name);
  EXPECT_EQ(table.size(), added.size());
  for (const std::string& name : added) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    ASSERT_EQ(table.Find(upper), name);
  }
  for (int k = 20000; k < 21000; ++k) {
    ASSERT_EQ(table.Find("FILE" + std::to_string(k) + ".ZIP"), "") << k;
  }
  std::sort(added.begin(), added.end());
  EXPECT_EQ(NamesOf(table), added);
}

TEST(NameTable, AnEmptyTableFindsNothing) {
  NameTable table;
  EXPECT_EQ(table.Find("GAME.ZIP"), "");
  table.Add("");
  EXPECT_EQ(table.size(), 0u);
  EXPECT_TRUE(NamesOf(table).empty());
}

}  // namespace
}  // namespace loftwick
