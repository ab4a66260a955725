/*
 * Answers each question about a record kind from one constant table, kKinds. A file name or option
 * name is matched to a first-generation kind, KindIn moves a kind to another generation through
 * its `base`, and the size and type name come from the kind's own row. The yes-or-no questions
 * about a kind compare `base`, so one test covers its layouts in all generations.
 */
#include "view/record_kind.h"

#include <algorithm>
#include <array>
#include <string>

#include "bbsdata/records.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"

namespace loftwick {

namespace {

struct KindInfo {
  RecordKind kind;
  RecordKind base;  // the first generation's kind of the same file
  HostGeneration generation;
  std::string_view option_name;
  std::string_view file_name;  // empty for the .dir files, which are told by their ending
  std::string_view type_name;
  size_t record_size;
};

using G = HostGeneration;
using K = RecordKind;

// Each RecordKind needs a row here, because Info expects to find one. Rows of the later
// generations leave both names empty, so a lookup by name can end only at a first-generation row,
// whatever the order of the rows.
constexpr std::array<KindInfo, 13> kKinds = {{
    {K::kFileEntry, K::kFileEntry, G::kA, "dir", "", "FileEntryRecord", FileEntryRecord::kSize},
    {K::kExtendedDesc, K::kExtendedDesc, G::kA, "extended", "extended.dat", "ExtendedDescRecord",
     ExtendedDescRecord::kSize},
    {K::kFileArea, K::kFileArea, G::kA, "fbases", "fbases.dat", "FileAreaRecord",
     FileAreaRecord::kSize},
    {K::kUser, K::kUser, G::kA, "users", "users.dat", "UserRecord", UserRecord::kSize},
    {K::kBbsConfig, K::kBbsConfig, G::kA, "renegade", "renegade.dat", "BbsConfigRecord",
     BbsConfigRecord::kSize},
    {K::kFileEntryB, K::kFileEntry, G::kB, "", "", "FileEntryRecord",
     host_b::FileEntryRecord::kSize},
    {K::kFileAreaB, K::kFileArea, G::kB, "", "", "FileAreaRecord", host_b::FileAreaRecord::kSize},
    {K::kUserB, K::kUser, G::kB, "", "", "UserRecord", host_b::UserRecord::kSize},
    {K::kBbsConfigB, K::kBbsConfig, G::kB, "", "", "BbsConfigRecord", host_b::ConfigRecord::kSize},
    {K::kFileEntryC, K::kFileEntry, G::kC, "", "", "FileEntryRecord",
     host_c::FileEntryRecord::kSize},
    {K::kFileAreaC, K::kFileArea, G::kC, "", "", "FileAreaRecord", host_c::FileAreaRecord::kSize},
    {K::kUserC, K::kUser, G::kC, "", "", "UserRecord", host_c::UserRecord::kSize},
    {K::kBbsConfigC, K::kBbsConfig, G::kC, "", "", "BbsConfigRecord", host_c::ConfigRecord::kSize},
}};

// `kind` must have a row in kKinds: the result of the search is used without comparing it to
// end().
const KindInfo& Info(RecordKind kind) {
  return *std::find_if(kKinds.begin(), kKinds.end(),
                       [kind](const KindInfo& info) { return info.kind == kind; });
}

// Folds A to Z only, independent of the locale; bytes above 127 pass through unchanged.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

// "C:\RG\DATA\GAMES.DIR" gives "games.dir"; a path that ends in a separator gives an empty name.
std::string LastComponent(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  return LowerAscii(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

}  // namespace

std::optional<RecordKind> KindFromFileName(std::string_view path) {
  const std::string name = LastComponent(path);
  // The length test asks for at least one character before the ending, so ".dir" by itself is no
  // area file.
  if (name.size() > 4 && name.ends_with(".dir")) return RecordKind::kFileEntry;
  for (const KindInfo& info : kKinds) {
    // Without the test for empty, a path such as "data/" would match the first row that has no
    // file name.
    if (!info.file_name.empty() && name == info.file_name) return info.kind;
  }
  return std::nullopt;
}

std::optional<RecordKind> KindFromOptionName(std::string_view name) {
  const std::string lower = LowerAscii(name);
  for (const KindInfo& info : kKinds) {
    // As with file names, an empty option must not match the rows that have no option name.
    if (!info.option_name.empty() && lower == info.option_name) return info.kind;
  }
  return std::nullopt;
}

std::string_view KindOptionNames() {
  // Written out by hand: it has to follow the option names in kKinds.
  return "dir, extended, fbases, users, renegade";
}

// Going through `base` lets any generation lead to any other: kFileEntryC with kB has base
// kFileEntry, whose kB row is kFileEntryB.
RecordKind KindIn(RecordKind kind, HostGeneration generation) {
  const RecordKind base = Info(kind).base;
  if (base == RecordKind::kExtendedDesc) return base;
  for (const KindInfo& info : kKinds) {
    if (info.base == base && info.generation == generation) return info.kind;
  }
  // No row pairs this base with the generation, so the kind stays as it was passed.
  return kind;
}

HostGeneration GenerationOf(RecordKind kind) {
  return Info(kind).generation;
}

bool ShownInColumns(RecordKind kind) {
  const RecordKind base = Info(kind).base;
  return base == RecordKind::kFileArea || base == RecordKind::kUser;
}

bool ShownPadded(RecordKind kind) {
  return Info(kind).base == RecordKind::kBbsConfig;
}

bool IsFileListing(RecordKind kind) {
  return Info(kind).base == RecordKind::kFileEntry;
}

bool IsAppendedTo(RecordKind kind) {
  const RecordKind base = Info(kind).base;
  return base == RecordKind::kFileEntry || base == RecordKind::kExtendedDesc;
}

// An .ext file has no RecordKind, so KindFromFileName returns nullopt for it and callers have to
// ask this separately.
bool IsExtFileName(std::string_view path) {
  const std::string name = LastComponent(path);
  return name.size() > 4 && name.ends_with(".ext");
}

size_t RecordSize(RecordKind kind) {
  return Info(kind).record_size;
}

std::string_view RecordTypeName(RecordKind kind) {
  return Info(kind).type_name;
}

}  // namespace loftwick
