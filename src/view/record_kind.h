// The host files the viewer knows, and how it tells them apart: by the file's name as
// the BBS names them (without regard to case), or by a kind the sysop names.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace loftwick {

enum class RecordKind {
  kFileEntry,     // an area's .dir file
  kExtendedDesc,  // extended.dat
  kFileArea,      // fbases.dat
  kUser,          // users.dat
  kBbsConfig,     // renegade.dat
};

// The kind of the file named by the last component of `path` ("/" and "\" both separate):
// "*.dir", "extended.dat", "fbases.dat", "users.dat" or "renegade.dat"; nullopt otherwise.
std::optional<RecordKind> KindFromFileName(std::string_view path);

// The kind named by --kind: "dir", "extended", "fbases", "users" or "renegade".
std::optional<RecordKind> KindFromOptionName(std::string_view name);

// The names --kind takes, for messages: "dir, extended, fbases, users, renegade".
std::string_view KindOptionNames();

size_t RecordSize(RecordKind kind);

// The record type's name, as in "FileEntryRecord".
std::string_view RecordTypeName(RecordKind kind);

}  // namespace loftwick
