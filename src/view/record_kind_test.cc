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

}  // namespace
}  // namespace loftwick
