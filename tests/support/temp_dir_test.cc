#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace loftwick {
namespace {

TEST(TempDir, WritesReadsAndRemovesEverythingEvenWithoutRights) {
  std::string path;
  {
    TempDir tmp;
    path = tmp.path();
    ASSERT_FALSE(path.empty());
    tmp.WriteFile("a/b/c.dat", std::string("x\0y", 3));
    EXPECT_EQ(tmp.ReadFile("a/b/c.dat"), std::string("x\0y", 3));
    EXPECT_TRUE(tmp.Exists("a/b"));
    EXPECT_FALSE(tmp.Exists("a/none"));
    // A test that takes rights away must not leave its tree behind.
    ASSERT_EQ(chmod(tmp.Path("a/b/c.dat").c_str(), 0444), 0);
    ASSERT_EQ(chmod(tmp.Path("a/b").c_str(), 0500), 0);
    ASSERT_EQ(chmod(tmp.Path("a").c_str(), 0), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace loftwick
