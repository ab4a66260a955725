/*
 * Runs ReplaceFile and CanReplaceFile on real files, links, a FIFO and directories, and checks the
 * result, the error text and what is left on disk. Each test works in its own TempDir, so a
 * temporary file left behind shows as an extra entry in the listing that Names gives.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/replace_file.h"
#include "support/temp_dir.h"

namespace loftwick {
namespace {

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator gives entries in no set order; sorted, they compare with a written-out
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceFile, PutsTheWholeFileInPlaceAndLeavesNothingBeside) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(ReplaceFile(dir.Path("run.json"), "{\"first\": 1}\n", &error)) << error;
  EXPECT_EQ(dir.ReadFile("run.json"), "{\"first\": 1}\n");
  ASSERT_TRUE(ReplaceFile(dir.Path("run.json"), "{}\n", &error)) << error;
  EXPECT_EQ(dir.ReadFile("run.json"), "{}\n");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"run.json"});
}

TEST(ReplaceFile, ASymbolicLinkIsReplacedNotFollowed) {
  TempDir dir;
  dir.WriteFile("listing.bbs", "GAME.ZIP A game\r\n");
  ASSERT_EQ(symlink(dir.Path("listing.bbs").c_str(), dir.Path("run.json").c_str()), 0);
  std::string error;
  ASSERT_TRUE(ReplaceFile(dir.Path("run.json"), "{}\n", &error)) << error;
  // Had the write gone through the link, run.json would still read as "{}\n"; the unchanged
  // listing and the vanished link tell the two apart.
  EXPECT_EQ(dir.ReadFile("listing.bbs"), "GAME.ZIP A game\r\n");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.Path("run.json")));
  EXPECT_EQ(dir.ReadFile("run.json"), "{}\n");
}

TEST(ReplaceFile, AFailureLeavesTheTargetAsItWasAndNoNewFile) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(ReplaceFile(dir.Path("none/run.json"), "{}\n", &error));
  // The message names a file called after the target, with ".tmp-" added, in the same missing
  // directory.
  EXPECT_NE(error.find("none/run.json.tmp-"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  // A target that is a directory with files in it cannot be renamed over.
  dir.WriteFile("run.json/kept", "x");
  EXPECT_FALSE(ReplaceFile(dir.Path("run.json"), "{}\n", &error));
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  // Names lists one level, so run.json is the directory here, and a leftover temporary file would
  // stand beside it.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"run.json"});
  EXPECT_EQ(dir.ReadFile("run.json/kept"), "x");
}

TEST(CanReplaceFile, TellsBeforehandWhatWouldFail) {
  TempDir dir;
  dir.WriteFile("plain", "x");
  dir.MakeDirectory("sub");
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  // The relative target resolves from the link's own directory to a file that may be replaced, so
  // the refusal below is for the link itself. ReplaceFile, by contrast, replaces a link.
  ASSERT_EQ(symlink("plain", dir.Path("link").c_str()), 0);
  std::string error;
  EXPECT_TRUE(CanReplaceFile(dir.Path("run.json"), &error)) << error;
  EXPECT_TRUE(CanReplaceFile(dir.Path("plain"), &error)) << error;
  struct Case {
    std::string path;
    std::string error;
  };
  const std::vector<Case> cases = {
      {dir.Path("none/run.json"), "cannot use " + dir.Path("none") + ": No such file"},
      {dir.Path("plain/run.json"), "cannot use " + dir.Path("plain") + ": Not a directory"},
      {dir.Path("sub"), "cannot replace " + dir.Path("sub") + ": Is a directory"},
      {"/dev/null", "cannot replace /dev/null: it is a character device"},
      {dir.Path("fifo"), "cannot replace " + dir.Path("fifo") + ": it is a FIFO"},
      {dir.Path("link"), "cannot replace " + dir.Path("link") + ": it is a symbolic link"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CanReplaceFile(c.path, &error)) << c.path;
    // A search from position 0 matches just at the start, so the case gives a prefix and the
    // system's wording may run on.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"fifo", "link", "plain", "sub"}));
}

}  // namespace
}  // namespace loftwick
