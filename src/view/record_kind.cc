#include "view/record_kind.h"

#include <algorithm>
#include <array>
#include <string>

#include "bbsdata/records.h"

namespace loftwick {

namespace {

struct KindInfo {
  RecordKind kind;
  std::string_view option_name;
  std::string_view file_name;  // empty for the .dir files, which are told by their ending
  std::string_view type_name;
  size_t record_size;
};

constexpr std::array<KindInfo, 5> kKinds = {{
    {RecordKind::kFileEntry, "dir", "", "FileEntryRecord", FileEntryRecord::kSize},
    {RecordKind::kExtendedDesc, "extended", "extended.dat", "ExtendedDescRecord",
     ExtendedDescRecord::kSize},
    {RecordKind::kFileArea, "fbases", "fbases.dat", "FileAreaRecord", FileAreaRecord::kSize},
    {RecordKind::kUser, "users", "users.dat", "UserRecord", UserRecord::kSize},
    {RecordKind::kBbsConfig, "renegade", "renegade.dat", "BbsConfigRecord", BbsConfigRecord::kSize},
}};

const KindInfo& Info(RecordKind kind) {
  return *std::find_if(kKinds.begin(), kKinds.end(),
                       [kind](const KindInfo& info) { return info.kind == kind; });
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::optional<RecordKind> KindFromFileName(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  const std::string name =
      LowerAscii(separator == std::string_view::npos ? path : path.substr(separator + 1));
  if (name.size() > 4 && name.ends_with(".dir")) return RecordKind::kFileEntry;
  for (const KindInfo& info : kKinds) {
    if (!info.file_name.empty() && name == info.file_name) return info.kind;
  }
  return std::nullopt;
}

std::optional<RecordKind> KindFromOptionName(std::string_view name) {
  const std::string lower = LowerAscii(name);
  for (const KindInfo& info : kKinds) {
    if (lower == info.option_name) return info.kind;
  }
  return std::nullopt;
}

std::string_view KindOptionNames() {
  return "dir, extended, fbases, users, renegade";
}

size_t RecordSize(RecordKind kind) {
  return Info(kind).record_size;
}

std::string_view RecordTypeName(RecordKind kind) {
  return Info(kind).type_name;
}

}  // namespace loftwick
