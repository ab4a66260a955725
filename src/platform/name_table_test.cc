#include "platform/name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/dos_path.h"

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

// A name is compared by its first 12 bytes in upper case, eight at a time: every byte
// has the case DOS gives it, in either word, and names alike in their first 12 bytes
// are told apart by the rest, or by ending there.
TEST(NameTable, EveryByteHasItsDosCaseAndLongNamesAreToldByTheirEnds) {
  NameTable table;
  for (int byte = 1; byte < 256; ++byte) {
    table.Add(std::string(1, static_cast<char>(byte)));
    table.Add(std::string(12, static_cast<char>(byte)));
  }
  const std::vector<std::string> alike = {"samefirst.12", "samefirst.12a", "samefirst.12b",
                                          "samefirst.12ab", std::string("samefirst.12\0", 13)};
  for (const std::string& name : alike) table.Add(name);
  EXPECT_EQ(table.size(), 2u * (255 - 26) + alike.size());
  for (int byte = 1; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const char kept = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : c;
    EXPECT_EQ(table.Find(std::string(1, c)), std::string(1, kept)) << byte;
    EXPECT_EQ(table.Find(std::string(12, c)), std::string(12, kept)) << byte;
    EXPECT_EQ(table.Find(std::string(11, c)), "") << byte;
  }
  for (const std::string& name : alike) EXPECT_EQ(table.Find(DosUpper(name)), name);
  EXPECT_EQ(table.Find("SAMEFIRST.12C"), "");
  EXPECT_EQ(table.Find("SAMEFIRST.1"), "");
}

// Names added all at once, as a directory is read, are kept as added one by one: the
// table made for them, a name in two cases, and a last name without its NUL.
TEST(NameTable, NamesAddedAtOnceAreKeptAsOneByOne) {
  NameTable table;
  table.Add("kept.zip");
  using namespace std::string_view_literals;
  table.AddEach("b.zip\0B.ZIP\0long name of a file\0kept.ZIP\0last"sv);
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(NamesOf(table),
            (std::vector<std::string>{"B.ZIP", "kept.ZIP", "last", "long name of a file"}));
  table.AddEach("");
  EXPECT_EQ(table.size(), 4u);
}

// A table made for a directory's names goes on growing past that as files are added,
// and one made for more than it holds finds as well; made room for again, it keeps what
// it holds.
TEST(NameTable, GrowsPastTheRoomMadeForIt) {
  for (const size_t reserved : {size_t{0}, size_t{100}, size_t{12}, size_t{50000}}) {
    NameTable table;
    table.Reserve(reserved);
    std::vector<std::string> added;
    for (int k = 0; k < 3000; ++k) {
      added.push_back(k % 10 == 0 ? "a long name of its own " + std::to_string(k)
                                  : "f" + std::to_string(k) + ".zip");
      table.Add(added.back());
      if (k == 1500) table.Reserve(reserved * 2 + 1);
    }
    ASSERT_EQ(table.size(), added.size()) << reserved;
    for (const std::string& name : added) ASSERT_EQ(table.Find(DosUpper(name)), name) << reserved;
    EXPECT_EQ(table.Find("F3000.ZIP"), "") << reserved;
    std::sort(added.begin(), added.end());
    EXPECT_EQ(NamesOf(table), added) << reserved;
  }
}

// A table filled up to the most it holds before it grows, and one past that: every name
// is found, and a search for a name not kept ends, however the searches run on from the
// last slot to the first.
TEST(NameTable, AFullTableFindsEveryNameAndEndsEverySearch) {
  for (const int count : {1, 11, 12, 13, 24, 25}) {
    NameTable table;
    for (int k = 0; k < count; ++k) table.Add("n" + std::to_string(k) + ".zip");
    ASSERT_EQ(table.size(), static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      ASSERT_EQ(table.Find("N" + std::to_string(k) + ".ZIP"), "n" + std::to_string(k) + ".zip");
    }
    for (int k = count; k < count + 200; ++k) {
      ASSERT_EQ(table.Find("N" + std::to_string(k) + ".ZIP"), "") << count << ' ' << k;
    }
  }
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
