/*
 * Checks the order in which ChooseGeneration asks its sources, by giving several of them different
 * answers and looking at which one wins. A table of cases drives one loop that builds a file
 * system and the hints from a row, then compares the generation and a part of the explanation. A
 * second test covers the setting that is refused.
 */
#include "view/view_generation.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_file_system.h"

namespace loftwick {
namespace {

using G = HostGeneration;

// One row of the table: the hints, the file being read and the tree around it, then the answer
// expected.
struct ChoiceCase {
  const char* what;
  std::optional<G> option;
  const char* host_setting;  // null: LOFTWICK_HOST not set
  RecordKind kind;
  int64_t file_size;
  std::string loftwick_cfg;  // empty: none in the current directory
  int64_t tree_config_size;  // of C:\RG\renegade.dat, 0: none
  G expected;
  std::string told_part;
};

// Rows set sources against each other. In the first, the option says C while LOFTWICK_HOST says B
// and the tree's 9473 bytes mean B; in the second, LOFTWICK_HOST's B beats a tree of 11473 bytes,
// which means C.
TEST(ChooseGeneration, InTheOrderLoftwickTellsIt) {
  const std::string cfg = "C:\\RG\\\r\n0\r\n0\r\n";
  // what, --generation, LOFTWICK_HOST, kind, file size, loftwick.cfg, the tree's
  // renegade.dat size, the generation expected, a part of how it was told.
  const ChoiceCase cases[] = {
      {"the option first", G::kC, "B", RecordKind::kFileEntry, 148, cfg, 9473, G::kC,
       "named by --generation"},
      {"then LOFTWICK_HOST",
       {},
       "B",
       RecordKind::kFileEntry,
       124,
       cfg,
       11473,
       G::kB,
       "named by LOFTWICK_HOST"},
      {"renegade.dat by its own size",
       {},
       nullptr,
       RecordKind::kBbsConfig,
       11392,
       cfg,
       9473,
       G::kC,
       "told by the file's size (11392 bytes)"},
      {"renegade.dat of another size: the tree's",
       {},
       nullptr,
       RecordKind::kBbsConfig,
       500,
       cfg,
       9473,
       G::kB,
       "loftwick.cfg"},
      {"the tree's renegade.dat",
       {},
       nullptr,
       RecordKind::kFileEntry,
       0,
       cfg,
       11471,
       G::kC,
       "told by the size of C:\\RG\\renegade.dat (11471 bytes), named in loftwick.cfg"},
      {"a tree of unknown size",
       {},
       nullptr,
       RecordKind::kFileEntry,
       0,
       cfg,
       9499,
       G::kA,
       "the default"},
      {"no tree renegade.dat", {}, nullptr, RecordKind::kUser, 512, cfg, 0, G::kA, "the default"},
      {"no loftwick.cfg", {}, nullptr, RecordKind::kFileArea, 221, "", 11473, G::kA, "the default"},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // New for each case, so a loftwick.cfg or renegade.dat of an earlier row cannot answer for a
    // later one.
    MemoryFileSystem fs;
    if (!c.loftwick_cfg.empty()) fs.AddFile("loftwick.cfg", c.loftwick_cfg);
    if (c.tree_config_size > 0) {
      // The content is of no interest, as the generation is told from the size alone.
      fs.AddFile("C:\\RG\\renegade.dat",
                 std::string(static_cast<size_t>(c.tree_config_size), '\0'));
    }
    std::string error;
    GenerationHints hints{c.option, std::nullopt};
    // The check is needed because building a std::string from a null pointer is undefined; a null
    // leaves the hint unset.
    if (c.host_setting) hints.host_setting = c.host_setting;
    const auto choice = ChooseGeneration(hints, fs, c.kind, c.file_size, &error);
    // Stops before `choice` is dereferenced when it is empty; the cases after it are then not run.
    ASSERT_TRUE(choice) << error;
    EXPECT_EQ(choice->generation, c.expected);
    EXPECT_NE(choice->told_by.find(c.told_part), std::string::npos) << choice->told_by;
  }
}

TEST(ChooseGeneration, AHostSettingThatNamesNoGenerationIsAnError) {
  MemoryFileSystem fs;
  std::string error;
  // The letter must be a capital: "b" is refused and not taken as B. It does not fall through to
  // the default either, so a mistyped setting is noticed.
  EXPECT_FALSE(ChooseGeneration({{}, "b"}, fs, RecordKind::kFileEntry, 0, &error));
  EXPECT_EQ(error, "LOFTWICK_HOST is \"b\": it takes A, B or C");
}

}  // namespace
}  // namespace loftwick
