/*
 * Checks how names lead to kinds, how a kind and a generation lead to a layout and its size, and
 * that the questions about a kind hold for later generations too. Each test walks a table of cases
 * with EXPECT, so one failing case does not hide those after it.
 */
#include "view/record_kind.h"

#include <gtest/gtest.h>

#include <optional>

namespace loftwick {
namespace {

TEST(RecordKind, ToldByTheFileNameWithoutRegardToCase) {
  struct Case {
    const char* path;
    std::optional<RecordKind> kind;
  };
  // The rejected names each guard a rule: "oldusers.dat" shows that the whole name is compared and
  // not its ending, "GAMES.DIR.bak" that the ending must come last, and ".dir" that something must
  // stand before it.
  const Case cases[] = {
      {"GAMES.DIR", RecordKind::kFileEntry},
      {"games.dir", RecordKind::kFileEntry},
      {"/srv/bbs/data/Games.Dir", RecordKind::kFileEntry},
      {"C:\\RG\\DATA\\GAMES.DIR", RecordKind::kFileEntry},
      {"EXTENDED.DAT", RecordKind::kExtendedDesc},
      {"data/fbases.dat", RecordKind::kFileArea},
      {"C:\\RG\\DATA\\USERS.DAT", RecordKind::kUser},
      {"RENEGADE.DAT", RecordKind::kBbsConfig},
      // Only the last component counts.
      {"users.dat/GAMES.DIR", RecordKind::kFileEntry},
      {"GAMES.DIR/notes", std::nullopt},
      {"GAMES.DIR.bak", std::nullopt},
      {"oldusers.dat", std::nullopt},
      {"users.dat.1", std::nullopt},
      {".dir", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KindFromFileName(c.path), c.kind) << c.path;
}

TEST(RecordKind, NamedByTheKindOption) {
  struct Case {
    const char* name;
    std::optional<RecordKind> kind;
  };
  // The empty name matters because the later generations' rows have empty option names, which must
  // not count as a match. "users.dat" and "user" show that neither a file name nor a shortened
  // name is taken.
  const Case cases[] = {
      {"dir", RecordKind::kFileEntry},
      {"DIR", RecordKind::kFileEntry},
      {"extended", RecordKind::kExtendedDesc},
      {"fbases", RecordKind::kFileArea},
      {"users", RecordKind::kUser},
      {"renegade", RecordKind::kBbsConfig},
      {"users.dat", std::nullopt},
      {"user", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KindFromOptionName(c.name), c.kind) << c.name;
}

TEST(RecordKind, EachFileInEachGenerationsLayout) {
  using G = HostGeneration;
  using K = RecordKind;
  // The sizes are literal numbers instead of the records' kSize, so a layout that changes its
  // length by accident fails here.
  const struct {
    K kind;
    G generation;
    K layout;
    size_t size;
  } cases[] = {
      {K::kFileEntry, G::kA, K::kFileEntry, 146},
      {K::kFileEntry, G::kB, K::kFileEntryB, 148},
      {K::kFileEntry, G::kC, K::kFileEntryC, 124},
      {K::kFileArea, G::kB, K::kFileAreaB, 237},
      {K::kFileArea, G::kC, K::kFileAreaC, 221},
      {K::kUser, G::kB, K::kUserB, 512},
      {K::kUser, G::kC, K::kUserC, 562},
      {K::kBbsConfig, G::kB, K::kBbsConfigB, 9473},
      {K::kBbsConfig, G::kC, K::kBbsConfigC, 11473},
      // extended.dat keeps its one layout; in C it is an upgrade's leftover.
      {K::kExtendedDesc, G::kB, K::kExtendedDesc, 459},
      {K::kExtendedDesc, G::kC, K::kExtendedDesc, 459},
      // A later kind back to another generation.
      {K::kFileEntryC, G::kB, K::kFileEntryB, 148},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KindIn(c.kind, c.generation), c.layout);
    // Asks for the size of the expected layout, not of KindIn's result, so the two checks fail
    // independently.
    EXPECT_EQ(RecordSize(c.layout), c.size);
  }
  // Mostly later kinds, since these answers depend on each row naming the right base.
  EXPECT_TRUE(ShownInColumns(K::kUserC));
  EXPECT_TRUE(ShownInColumns(K::kFileAreaB));
  EXPECT_FALSE(ShownInColumns(K::kFileEntryC));
  EXPECT_TRUE(IsAppendedTo(K::kFileEntryB));
  EXPECT_FALSE(IsAppendedTo(K::kBbsConfigC));
  EXPECT_EQ(GenerationOf(K::kUserB), G::kB);
  EXPECT_TRUE(IsExtFileName("C:\\RG\\DATA\\games.Ext"));
  EXPECT_FALSE(IsExtFileName(".ext"));
}

}  // namespace
}  // namespace loftwick
