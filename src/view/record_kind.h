// The host files the viewer knows, and how it tells them apart: by the file's name as
// the BBS names them (without regard to case), or by a kind the sysop names. Each kind
// has its layout in each host generation; the kinds told by name are the first
// generation's, and KindIn gives the layout of another.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "bbsdata/host_generation.h"

namespace loftwick {

enum class RecordKind {
  kFileEntry,     // an area's .dir file
  kExtendedDesc,  // extended.dat
  kFileArea,      // fbases.dat
  kUser,          // users.dat
  kBbsConfig,     // renegade.dat
  // The same files in the later generations (the second one's extended.dat is the
  // first one's).
  kFileEntryB,
  kFileAreaB,
  kUserB,
  kBbsConfigB,
  kFileEntryC,
  kFileAreaC,
  kUserC,
  kBbsConfigC,
};

// The layout of `kind`'s file in `generation`. The third generation has no extended.dat
// (one left from an upgrade is read in the layout it was written in, the second's).
RecordKind KindIn(RecordKind kind, HostGeneration generation);

HostGeneration GenerationOf(RecordKind kind);

// The narrow records (fbases.dat, users.dat), shown as aligned columns.
bool ShownInColumns(RecordKind kind);

// renegade.dat, which the host reads as if padded with zeros to its record size.
bool ShownPadded(RecordKind kind);

// An area's .dir file, of any generation.
bool IsFileListing(RecordKind kind);

// The files LOFTWICK appends records to: the .dir files and extended.dat.
bool IsAppendedTo(RecordKind kind);

// True for the name of a third-generation .EXT file: "*.ext", without regard to case.
bool IsExtFileName(std::string_view path);

// The kind of the file named by the last component of `path` ("/" and "\" both separate):
// "*.dir", "extended.dat", "fbases.dat", "users.dat" or "renegade.dat"; nullopt otherwise.
std::optional<RecordKind> KindFromFileName(std::string_view path);

// The kind named by --kind: "dir", "extended", "fbases", "users" or "renegade" (the
// first generation's layout: KindIn gives the others).
std::optional<RecordKind> KindFromOptionName(std::string_view name);

// The names --kind takes, for messages: "dir, extended, fbases, users, renegade".
std::string_view KindOptionNames();

size_t RecordSize(RecordKind kind);

// The record type's name, as in "FileEntryRecord".
std::string_view RecordTypeName(RecordKind kind);

}  // namespace loftwick
