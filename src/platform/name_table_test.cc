#include "platform/name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
  // DOS names of 12 bytes and longer names, and one holding a NUL (which no file name
  // does), are kept alike.
  const std::string with_nul("a\0b", 3);
  for (std::string_view name :
       {std::string_view("game.zip"), std::string_view("Mixed.Zip"), std::string_view("README"),
        std::string_view("caf\x82.txt"), std::string_view("twelve.bytes"),
        std::string_view("thirteen.byte"), std::string_view(with_nul)}) {
    table.Add(name);
  }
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
      {"TWELVE.BYTES", "twelve.bytes"},
      {"TWELVE.BYTE", ""},
      {"THIRTEEN.BYTE", "thirteen.byte"},
      {"THIRTEEN.BYTES", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.asked), c.found) << c.asked;
  EXPECT_EQ(table.Find(std::string_view("A\0B", 3)), with_nul);
  EXPECT_EQ(table.Find("A"), "");
  EXPECT_EQ(table.size(), 7u);
  EXPECT_EQ(NamesOf(table),
            (std::vector<std::string>{"Mixed.Zip", "README", with_nul, "caf\x82.txt", "game.zip",
                                      "thirteen.byte", "twelve.bytes"}));
}

// The same name kept whatever order a directory gives its names in.
TEST(NameTable, OfNamesThatDifferInCaseKeepsTheFirstInByteOrder) {
  // A DOS name and a longer one.
  for (const std::string kept : {"B.ZIP", "BOOK.OF.NAMES"}) {
    std::string lower = kept;
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    std::string mixed = lower;
    mixed[0] = kept[0];
    for (const std::vector<std::string>& order : {std::vector<std::string>{lower, kept, mixed},
                                                  std::vector<std::string>{mixed, lower, kept},
                                                  std::vector<std::string>{kept, mixed, lower}}) {
      NameTable table;
      for (const std::string& name : order) table.Add(name);
      EXPECT_EQ(table.Find(lower), kept) << order[0];
      EXPECT_EQ(table.size(), 1u);
      EXPECT_EQ(NamesOf(table), std::vector<std::string>{kept});
    }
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
