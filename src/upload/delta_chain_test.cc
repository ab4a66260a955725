#include "upload/delta_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loftwick {
namespace {

// Records of one layout built one over the other: a name and a description of their own,
// the rest as the record before left it.
std::vector<std::string> RecordsBuiltInTurn(size_t count, size_t size) {
  std::vector<std::string> records;
  std::string work(size, 'x');
  for (size_t i = 0; i < count; ++i) {
    const std::string name = "FILE" + std::to_string(i) + ".ZIP";
    work.replace(0, name.size(), name);
    const std::string description(i % 40, static_cast<char>('a' + i % 26));
    work.replace(20, description.size(), description);
    work[90] = static_cast<char>(i);
    records.push_back(work);
  }
  return records;
}

TEST(DeltaChain, EveryStringComesBackByteForByteInAnyOrder) {
  const std::vector<std::vector<std::string>> cases = {
      RecordsBuiltInTurn(3 * DeltaChain::kWholeEvery + 5, 146),
      // Of other lengths, longer and shorter than the one before, empty, and zero bytes
      // where the one before had none.
      {"", "abc", std::string("a\0c\0\0", 5), "abcdefgh", "ab", "", std::string(600, 'z'),
       std::string(3, '\0'), "a"},
  };
  for (const std::vector<std::string>& strings : cases) {
    DeltaChain chain;
    for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(chain.Add(strings[i]), i);
    ASSERT_EQ(chain.size(), strings.size());
    for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(chain.At(i), strings[i]) << i;
    for (size_t i = strings.size(); i-- > 0;) EXPECT_EQ(chain.At(i), strings[i]) << i;
    for (size_t i = 0; i < strings.size(); i += 7) {
      EXPECT_EQ(chain.At(strings.size() - 1 - i), strings[strings.size() - 1 - i]);
      EXPECT_EQ(chain.At(i), strings[i]);
    }
  }
}

TEST(DeltaChain, RecordsBuiltOverEachOtherKeepLittleMoreThanWhatTheyChanged) {
  const std::vector<std::string> records = RecordsBuiltInTurn(10000, 146);
  DeltaChain chain;
  for (const std::string& record : records) chain.Add(record);
  // Each changes its name (12), up to 39 bytes of description and one byte more.
  EXPECT_LT(chain.BytesKept(), records.size() * 50);
  EXPECT_EQ(chain.At(9999), records[9999]);
}

}  // namespace
}  // namespace loftwick
