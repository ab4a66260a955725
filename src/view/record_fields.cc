/*
 * Turns the raw bytes of one host record into a list of named values. DecodeRecord chooses the
 * record type from the kind, Load copies the bytes into an object of that type, and a helper for
 * that layout calls its accessors one by one. Nothing is kept between calls. The names in a result
 * point at string literals and its texts are owned strings, so the list stays usable after the
 * record object and the input bytes are gone.
 */
#include "view/record_fields.h"

#include <algorithm>

#include "bbsdata/records.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"

namespace loftwick {

namespace {

// Copies exactly Record::kSize bytes with no length check, so the caller must have that many
// readable at `bytes`. Working on a copy means the input pointer needs no particular alignment.
template <typename Record>
Record Load(const uint8_t* bytes) {
  Record record;
  std::copy_n(bytes, Record::kSize, record.data());
  return record;
}

std::vector<FieldValue> FileEntryFields(const FileEntryRecord& r) {
  return {
      {"FileName", r.FileName()},
      {"Description", r.Description()},
      {"FilePoints", r.FilePoints()},
      {"Downloads", r.Downloads()},
      {"LastBlockBytes", r.LastBlockBytes()},
      {"Blocks", r.Blocks()},
      {"UploaderNumber", r.UploaderNumber()},
      {"UploaderName", r.UploaderName()},
      {"UploadDate", r.UploadDate()},
      {"UploadDayNumber", r.UploadDayNumber()},
      {"ExtendedIndex", r.ExtendedIndex()},
      {"StatusFlags", r.StatusFlags()},
  };
}

std::vector<FieldValue> ExtendedDescFields(const ExtendedDescRecord& r) {
  // One name for each line of the record. If kLines grew without new names here, the extra entries
  // would be empty names; if it shrank, the array would not compile.
  static constexpr std::string_view kNames[ExtendedDescRecord::kLines] = {
      "Line1", "Line2", "Line3", "Line4", "Line5", "Line6", "Line7", "Line8", "Line9"};
  std::vector<FieldValue> fields;
  // Line() counts from 1 and kNames from 0, hence the shift: "Line1" is kNames[0] and goes with
  // Line(1).
  for (size_t line = 1; line <= ExtendedDescRecord::kLines; ++line) {
    fields.push_back({kNames[line - 1], r.Line(line)});
  }
  return fields;
}

// The area number beside the record number: area n is record n - 1, and the area number
// is what the picker shows and the command line takes.
std::vector<FieldValue> FileAreaFields(int64_t number, const FileAreaRecord& r) {
  return {
      {"AreaNumber", number + 1},
      {"AreaName", r.AreaName()},
      {"AreaFileName", r.AreaFileName()},
      {"AreaPath", r.AreaPath()},
  };
}

std::vector<FieldValue> BbsConfigFields(const BbsConfigRecord& r) {
  return {
      {"DataPath", r.DataPath()},
      {"LogsPath", r.LogsPath()},
      {"StripLogColours", r.StripLogColours()},
      {"UseFilePoints", r.UseFilePoints()},
      {"KbPerFilePoint", r.KbPerFilePoint()},
  };
}

// The second generation's field names are not all those of FileEntryFields: SizeMod stands in the
// place of LastBlockBytes, OwnerNumber of UploaderNumber, ExtendedPointer of ExtendedIndex.
// Whatever looks a field up by name must expect both sets.
std::vector<FieldValue> FileEntryFieldsB(const host_b::FileEntryRecord& r) {
  return {
      {"FileName", r.FileName()},
      {"Description", r.Description()},
      {"FilePoints", r.FilePoints()},
      {"Downloads", r.Downloads()},
      {"SizeMod", r.SizeMod()},
      {"Blocks", r.Blocks()},
      {"OwnerNumber", r.OwnerNumber()},
      {"OwnerName", r.OwnerName()},
      {"UploadDate", r.UploadDate()},
      {"UploadDayNumber", r.UploadDayNumber()},
      {"ExtendedPointer", r.ExtendedPointer()},
      {"StatusFlags", r.StatusFlags()},
  };
}

// Eleven fields where the earlier layouts give twelve: a single FileSize replaces the pair of
// block count and remainder, and a TextPointer with a TextSize replaces the one extended index or
// pointer.
std::vector<FieldValue> FileEntryFieldsC(const host_c::FileEntryRecord& r) {
  return {
      {"FileName", r.FileName()},       {"Description", r.Description()},
      {"FilePoints", r.FilePoints()},   {"Downloads", r.Downloads()},
      {"FileSize", r.FileSize()},       {"OwnerNumber", r.OwnerNumber()},
      {"OwnerName", r.OwnerName()},     {"FileDate", r.FileDate()},
      {"TextPointer", r.TextPointer()}, {"TextSize", r.TextSize()},
      {"FileFlags", r.FileFlags()},
  };
}

// Serves the area records of both later generations, which offer the same accessors. `number`
// counts from 0, so record 0 is shown as AreaNumber 1, as in FileAreaFields.
template <typename Area>
std::vector<FieldValue> LaterFileAreaFields(int64_t number, const Area& r) {
  return {
      {"AreaNumber", number + 1},         {"AreaName", r.AreaName()},
      {"AreaFileName", r.AreaFileName()}, {"DownloadPath", r.DownloadPath()},
      {"AreaFlags", r.AreaFlags()},
  };
}

std::vector<FieldValue> BbsConfigFieldsB(const host_b::ConfigRecord& r) {
  return {
      {"DataPath", r.DataPath()},
      {"LogsPath", r.LogsPath()},
      {"LogType", r.LogType()},
      {"StripLogColours", r.StripLogColours()},
      {"UseFilePoints", r.UseFilePoints()},
      {"KbPerFilePoint", r.KbPerFilePoint()},
      {"LastDate", r.LastDate()},
  };
}

// LastDate comes before the flags here but at the end in BbsConfigFieldsB, because each list
// follows its own layout; the two must not be merged by position.
std::vector<FieldValue> BbsConfigFieldsC(const host_c::ConfigRecord& r) {
  return {
      {"DataPath", r.DataPath()},
      {"LogsPath", r.LogsPath()},
      {"Version", r.Version()},
      {"LastDate", r.LastDate()},
      {"StripLogColours", r.StripLogColours()},
      {"UseFilePoints", r.UseFilePoints()},
      {"KbPerFilePoint", r.KbPerFilePoint()},
      {"TimeStampLogs", r.TimeStampLogs()},
  };
}

}  // namespace

// `number` matters to the area kinds alone; the others ignore it. The switch has no default, so a
// compiler that warns about unhandled enumerators points here when a kind is added.
std::vector<FieldValue> DecodeRecord(RecordKind kind, int64_t number, const uint8_t* record) {
  switch (kind) {
    case RecordKind::kFileEntry:
      return FileEntryFields(Load<FileEntryRecord>(record));
    case RecordKind::kExtendedDesc:
      return ExtendedDescFields(Load<ExtendedDescRecord>(record));
    case RecordKind::kFileArea:
      return FileAreaFields(number, Load<FileAreaRecord>(record));
    case RecordKind::kUser:
      // The full user record exists just as a temporary that ends with this statement; the name is
      // all that leaves it.
      return {{"UserName", Load<UserRecord>(record).UserName()}};
    case RecordKind::kBbsConfig:
      return BbsConfigFields(Load<BbsConfigRecord>(record));
    case RecordKind::kFileEntryB:
      return FileEntryFieldsB(Load<host_b::FileEntryRecord>(record));
    case RecordKind::kFileAreaB:
      return LaterFileAreaFields(number, Load<host_b::FileAreaRecord>(record));
    case RecordKind::kUserB:
      return {{"UserName", Load<host_b::UserRecord>(record).UserName()}};
    case RecordKind::kBbsConfigB:
      return BbsConfigFieldsB(Load<host_b::ConfigRecord>(record));
    case RecordKind::kFileEntryC:
      return FileEntryFieldsC(Load<host_c::FileEntryRecord>(record));
    case RecordKind::kFileAreaC:
      return LaterFileAreaFields(number, Load<host_c::FileAreaRecord>(record));
    case RecordKind::kUserC:
      return {{"UserName", Load<host_c::UserRecord>(record).UserName()}};
    case RecordKind::kBbsConfigC:
      return BbsConfigFieldsC(Load<host_c::ConfigRecord>(record));
  }
  // Reached only by a value that is none of the enumerators, which gives an empty list.
  return {};
}

}  // namespace loftwick
