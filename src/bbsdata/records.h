// The host BBS's record layouts, in one place. Every record is held as its raw bytes, so
// that the bytes the program does not set keep what the record held before: the BBS reads
// those bytes back, and they must come out exactly as the work-record rules say.
//
// Integers are little-endian, signed ones in two's complement. A counted string takes its
// width + 1 bytes: a length byte, then the characters; setting one writes the length byte
// and the characters only. A string whose width the host defines ("host's" below) runs to
// the end of its record at most.
//
// renegade.dat, BbsConfigRecord, 9471 bytes (only record 0 is read, never written):
//   offset  width   type    field
//   0       host's  string  DataPath        users.dat, fbases.dat, extended.dat, .dir files;
//                                           at most 122 characters, ending before LogsPath
//   123     host's  string  LogsPath        sysop.log; ends before StripLogColours
//   1026    1       u8      StripLogColours 1: caret codes removed from log texts
//   2258    1       u8      UseFilePoints   1: file points computed for new entries
//   2260    1       u8      KbPerFilePoint  kilobytes per file point
//
// users.dat, UserRecord, 1567 bytes (one record read):
//   0       host's  string  UserName
//
// fbases.dat, FileAreaRecord, 237 bytes (area n is record n - 1):
//   0       41      string  AreaName        at most 40 characters, may hold colour codes
//   41      13      string  AreaFileName    at most 12: base name of the .dir file
//   54      host's  string  AreaPath        directory of the area's files
//
// <AreaFileName>.dir, FileEntryRecord, 146 bytes:
//   0       13      string  FileName        12 characters, padded 8.3 form
//   13      61      string  Description     at most 60 characters
//   74      2       s16     FilePoints
//   76      2       u16     Downloads
//   78      1       u8      LastBlockBytes  bytes in the last 128-byte block
//   79      2       u16     Blocks          whole 128-byte blocks
//   81      2       u16     UploaderNumber  users.dat record of the uploader
//   83      37      string  UploaderName    at most 36 characters
//   120     9       string  UploadDate      MM/DD/YY
//   129     2       s16     UploadDayNumber days since 1 January 1985
//   131     4       s32     ExtendedIndex   extended.dat record, -1 for none
//   135     1       u8      StatusFlags
//   136     10      bytes   (never set)
//
// extended.dat, ExtendedDescRecord, 459 bytes: nine lines of 51 bytes, line k a string of
// at most 50 characters at offset 51 * (k - 1).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace loftwick {

// Field access on raw record bytes; offsets and widths come from the layouts above.
namespace field {
uint8_t GetU8(const uint8_t* record, size_t offset);
void SetU8(uint8_t* record, size_t offset, uint8_t value);
uint16_t GetU16(const uint8_t* record, size_t offset);
void SetU16(uint8_t* record, size_t offset, uint16_t value);
int16_t GetS16(const uint8_t* record, size_t offset);
void SetS16(uint8_t* record, size_t offset, int16_t value);
int32_t GetS32(const uint8_t* record, size_t offset);
void SetS32(uint8_t* record, size_t offset, int32_t value);
// A counted string of at most `width` characters; a length byte above the width is cut
// at the width, and the text never runs past `record_size`.
std::string GetString(const uint8_t* record, size_t record_size, size_t offset, size_t width);
// A counted string whose width the host defines: as long as its length byte says, but
// never past the end of the record.
std::string GetHostString(const uint8_t* record, size_t record_size, size_t offset);
// Writes the length byte and the characters only (at most `width` of them); the bytes
// after the text keep what they held.
void SetString(uint8_t* record, size_t offset, size_t width, std::string_view text);
}  // namespace field

// A record as bytes, with typed access to its fields by offset: each record below names
// its fields' offsets and widths and reads and writes them through these, so that no text
// is read past the record's own end.
template <size_t N>
struct RecordBytes {
  static constexpr size_t kSize = N;
  std::array<uint8_t, N> bytes{};

  uint8_t* data() { return bytes.data(); }
  const uint8_t* data() const { return bytes.data(); }
  // The record's bytes, for whoever takes a record of any layout as bytes.
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes.data()), N}; }

 protected:
  std::string Text(size_t offset, size_t width) const {
    return field::GetString(data(), N, offset, width);
  }
  std::string HostText(size_t offset) const { return field::GetHostString(data(), N, offset); }
  uint8_t U8(size_t offset) const { return field::GetU8(data(), offset); }
  uint16_t U16(size_t offset) const { return field::GetU16(data(), offset); }
  int16_t S16(size_t offset) const { return field::GetS16(data(), offset); }
  int32_t S32(size_t offset) const { return field::GetS32(data(), offset); }

  void SetText(size_t offset, size_t width, std::string_view v) {
    field::SetString(data(), offset, width, v);
  }
  void SetU8(size_t offset, uint8_t v) { field::SetU8(data(), offset, v); }
  void SetU16(size_t offset, uint16_t v) { field::SetU16(data(), offset, v); }
  void SetS16(size_t offset, int16_t v) { field::SetS16(data(), offset, v); }
  void SetS32(size_t offset, int32_t v) { field::SetS32(data(), offset, v); }
};

struct BbsConfigRecord : RecordBytes<9471> {
  static constexpr size_t kDataPath = 0;
  static constexpr size_t kLogsPath = 123;
  static constexpr size_t kStripLogColours = 1026;
  // The host's widths: each path ends before the next field.
  static constexpr size_t kDataPathWidth = kLogsPath - kDataPath - 1;
  static constexpr size_t kLogsPathWidth = kStripLogColours - kLogsPath - 1;
  static constexpr size_t kUseFilePoints = 2258;
  static constexpr size_t kKbPerFilePoint = 2260;

  std::string DataPath() const { return HostText(kDataPath); }
  std::string LogsPath() const { return HostText(kLogsPath); }
  uint8_t StripLogColours() const { return U8(kStripLogColours); }
  uint8_t UseFilePoints() const { return U8(kUseFilePoints); }
  uint8_t KbPerFilePoint() const { return U8(kKbPerFilePoint); }
};
static_assert(sizeof(BbsConfigRecord) == 9471);

struct UserRecord : RecordBytes<1567> {
  static constexpr size_t kUserName = 0;
  std::string UserName() const { return HostText(kUserName); }
};
static_assert(sizeof(UserRecord) == 1567);

struct FileAreaRecord : RecordBytes<237> {
  static constexpr size_t kAreaName = 0;
  static constexpr size_t kAreaNameWidth = 40;
  static constexpr size_t kAreaFileName = 41;
  static constexpr size_t kAreaFileNameWidth = 12;
  static constexpr size_t kAreaPath = 54;
  static constexpr size_t kAreaPathWidth = kSize - kAreaPath - 1;  // the host's: to the end

  std::string AreaName() const { return Text(kAreaName, kAreaNameWidth); }
  std::string AreaFileName() const { return Text(kAreaFileName, kAreaFileNameWidth); }
  std::string AreaPath() const { return HostText(kAreaPath); }
};
static_assert(sizeof(FileAreaRecord) == 237);

struct FileEntryRecord : RecordBytes<146> {
  static constexpr size_t kFileName = 0;
  static constexpr size_t kFileNameWidth = 12;
  static constexpr size_t kDescription = 13;
  static constexpr size_t kDescriptionWidth = 60;
  static constexpr size_t kFilePoints = 74;
  static constexpr size_t kDownloads = 76;
  static constexpr size_t kLastBlockBytes = 78;
  static constexpr size_t kBlocks = 79;
  static constexpr size_t kUploaderNumber = 81;
  static constexpr size_t kUploaderName = 83;
  static constexpr size_t kUploaderNameWidth = 36;
  static constexpr size_t kUploadDate = 120;
  static constexpr size_t kUploadDateWidth = 8;
  static constexpr size_t kUploadDayNumber = 129;
  static constexpr size_t kExtendedIndex = 131;
  static constexpr size_t kStatusFlags = 135;
  static constexpr size_t kUnsetTail = 136;  // 10 bytes the program never sets

  std::string FileName() const { return Text(kFileName, kFileNameWidth); }
  std::string Description() const { return Text(kDescription, kDescriptionWidth); }
  int16_t FilePoints() const { return S16(kFilePoints); }
  uint16_t Downloads() const { return U16(kDownloads); }
  uint8_t LastBlockBytes() const { return U8(kLastBlockBytes); }
  uint16_t Blocks() const { return U16(kBlocks); }
  uint16_t UploaderNumber() const { return U16(kUploaderNumber); }
  std::string UploaderName() const { return Text(kUploaderName, kUploaderNameWidth); }
  std::string UploadDate() const { return Text(kUploadDate, kUploadDateWidth); }
  int16_t UploadDayNumber() const { return S16(kUploadDayNumber); }
  int32_t ExtendedIndex() const { return S32(kExtendedIndex); }
  uint8_t StatusFlags() const { return U8(kStatusFlags); }

  void SetFileName(std::string_view v) { SetText(kFileName, kFileNameWidth, v); }
  void SetDescription(std::string_view v) { SetText(kDescription, kDescriptionWidth, v); }
  void SetFilePoints(int16_t v) { SetS16(kFilePoints, v); }
  void SetDownloads(uint16_t v) { SetU16(kDownloads, v); }
  void SetLastBlockBytes(uint8_t v) { SetU8(kLastBlockBytes, v); }
  void SetBlocks(uint16_t v) { SetU16(kBlocks, v); }
  void SetUploaderNumber(uint16_t v) { SetU16(kUploaderNumber, v); }
  void SetUploaderName(std::string_view v) { SetText(kUploaderName, kUploaderNameWidth, v); }
  void SetUploadDate(std::string_view v) { SetText(kUploadDate, kUploadDateWidth, v); }
  void SetUploadDayNumber(int16_t v) { SetS16(kUploadDayNumber, v); }
  void SetExtendedIndex(int32_t v) { SetS32(kExtendedIndex, v); }
  void SetStatusFlags(uint8_t v) { SetU8(kStatusFlags, v); }
};
static_assert(sizeof(FileEntryRecord) == 146);

struct ExtendedDescRecord : RecordBytes<459> {
  static constexpr size_t kLines = 9;
  static constexpr size_t kLineBytes = 51;
  static constexpr size_t kLineWidth = 50;

  static constexpr size_t LineOffset(size_t line) { return kLineBytes * (line - 1); }
  // Line 1 to 9.
  std::string Line(size_t line) const { return Text(LineOffset(line), kLineWidth); }
  void SetLine(size_t line, std::string_view v) { SetText(LineOffset(line), kLineWidth, v); }
};
static_assert(sizeof(ExtendedDescRecord) == 459);

}  // namespace loftwick
