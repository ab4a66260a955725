// The record layouts of the host's second generation (Renegade Y2Ka2), beside the first
// generation's in records.h, with the same raw-bytes records and field access. Strings
// are counted strings of the width given; integers little-endian.
//
// renegade.dat, ConfigRecord, 9473 bytes (record 0 read, never written):
//   offset  width  type    field
//   0       41     string  DataPath          at most 40: users.dat, fbases.dat, extended.dat
//   123     41     string  LogsPath          at most 40: sysop.log
//   1025    1      u8      LogType           0 file, 1 printer and file, 2 printer only
//   1026    1      u8      StripLogColours   1: colour codes removed from log lines
//   2258    1      u8      UseFilePoints     1: the file-point system is on
//   2260    1      u8      KbPerFilePoint    kilobytes per file point, 0 gives 0 points
//   2263    1      u8      ValidateAllFiles
//   5891    11     string  LastDate          MM-DD-YYYY, written by daily maintenance
//
// users.dat, UserRecord, 512 bytes (record n is user n):
//   0       37     string  UserName          at most 36
//
// fbases.dat, FileAreaRecord, 237 bytes (area n is record n - 1):
//   0       41     string  AreaName          at most 40, may hold colour codes
//   41      13     string  AreaFileName      at most 12: base name of the .DIR file
//   54      41     string  DownloadPath      the area's files
//   95      41     string  UploadPath
//   136     2      u16     MaxFiles
//   163     1      u8      AreaFlags         $04: the .DIR lies in DownloadPath; $20: CD-ROM
//
// <AreaFileName>.DIR, FileEntryRecord, 148 bytes:
//   0       13     string  FileName          12 characters, padded 8.3 form
//   13      61     string  Description       at most 60 (the host types at most 50)
//   74      2      s16     FilePoints
//   76      2      u16     Downloads
//   78      1      u8      SizeMod           size mod 128
//   79      2      u16     Blocks            size div 128
//   81      2      u16     OwnerNumber       users.dat record of the uploader
//   83      37     string  OwnerName         at most 36, upper case
//   120     11     string  UploadDate        MM-DD-YYYY
//   131     2      u16     UploadDayNumber   days since 1 January 1985
//   133     4      s32     ExtendedPointer   EXTENDED.DAT record, -1 for none
//   137     1      u8      StatusFlags       $01 unvalidated, $02 request, $04 resume, $08 hatched
//   138     10     bytes   Reserved
//
// extended.dat: the same nine-line ExtendedDescRecord as the first generation's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bbsdata/records.h"

namespace loftwick::host_b {

struct ConfigRecord : RecordBytes<9473> {
  static constexpr size_t kPathWidth = 40;
  static constexpr size_t kDataPath = 0;
  static constexpr size_t kLogsPath = 123;
  static constexpr size_t kLogType = 1025;
  static constexpr size_t kStripLogColours = 1026;
  static constexpr size_t kUseFilePoints = 2258;
  static constexpr size_t kKbPerFilePoint = 2260;
  static constexpr size_t kValidateAllFiles = 2263;
  static constexpr size_t kLastDate = 5891;
  static constexpr size_t kLastDateWidth = 10;
  // LogType 2: the host writes nothing to sysop.log.
  static constexpr uint8_t kLogToPrinterOnly = 2;

  std::string DataPath() const { return Text(kDataPath, kPathWidth); }
  std::string LogsPath() const { return Text(kLogsPath, kPathWidth); }
  uint8_t LogType() const { return U8(kLogType); }
  uint8_t StripLogColours() const { return U8(kStripLogColours); }
  uint8_t UseFilePoints() const { return U8(kUseFilePoints); }
  uint8_t KbPerFilePoint() const { return U8(kKbPerFilePoint); }
  uint8_t ValidateAllFiles() const { return U8(kValidateAllFiles); }
  std::string LastDate() const { return Text(kLastDate, kLastDateWidth); }
};
static_assert(sizeof(ConfigRecord) == 9473);
static_assert(ConfigRecord::kLastDate + 1 + ConfigRecord::kLastDateWidth <= ConfigRecord::kSize);

struct UserRecord : RecordBytes<512> {
  static constexpr size_t kUserName = 0;
  static constexpr size_t kUserNameWidth = 36;
  std::string UserName() const { return Text(kUserName, kUserNameWidth); }
};
static_assert(sizeof(UserRecord) == 512);

struct FileAreaRecord : RecordBytes<237> {
  static constexpr size_t kAreaName = 0;
  static constexpr size_t kAreaNameWidth = 40;
  static constexpr size_t kAreaFileName = 41;
  static constexpr size_t kAreaFileNameWidth = 12;
  static constexpr size_t kDownloadPath = 54;
  static constexpr size_t kUploadPath = 95;
  static constexpr size_t kPathWidth = 40;
  static constexpr size_t kMaxFiles = 136;
  static constexpr size_t kAreaFlags = 163;
  static constexpr uint8_t kDirInDownloadPath = 0x04;
  static constexpr uint8_t kCdRom = 0x20;

  std::string AreaName() const { return Text(kAreaName, kAreaNameWidth); }
  std::string AreaFileName() const { return Text(kAreaFileName, kAreaFileNameWidth); }
  std::string DownloadPath() const { return Text(kDownloadPath, kPathWidth); }
  std::string UploadPath() const { return Text(kUploadPath, kPathWidth); }
  uint16_t MaxFiles() const { return U16(kMaxFiles); }
  uint8_t AreaFlags() const { return U8(kAreaFlags); }
};
static_assert(sizeof(FileAreaRecord) == 237);

struct FileEntryRecord : RecordBytes<148> {
  static constexpr size_t kFileName = 0;
  static constexpr size_t kFileNameWidth = 12;
  static constexpr size_t kDescription = 13;
  static constexpr size_t kDescriptionWidth = 60;
  static constexpr size_t kFilePoints = 74;
  static constexpr size_t kDownloads = 76;
  static constexpr size_t kSizeMod = 78;
  static constexpr size_t kBlocks = 79;
  static constexpr size_t kOwnerNumber = 81;
  static constexpr size_t kOwnerName = 83;
  static constexpr size_t kOwnerNameWidth = 36;
  static constexpr size_t kUploadDate = 120;
  static constexpr size_t kUploadDateWidth = 10;
  static constexpr size_t kUploadDayNumber = 131;
  static constexpr size_t kExtendedPointer = 133;
  static constexpr size_t kStatusFlags = 137;
  static constexpr size_t kReserved = 138;
  static constexpr size_t kReservedBytes = 10;
  static constexpr int32_t kNoExtended = -1;

  std::string FileName() const { return Text(kFileName, kFileNameWidth); }
  std::string Description() const { return Text(kDescription, kDescriptionWidth); }
  int16_t FilePoints() const { return S16(kFilePoints); }
  uint16_t Downloads() const { return U16(kDownloads); }
  uint8_t SizeMod() const { return U8(kSizeMod); }
  uint16_t Blocks() const { return U16(kBlocks); }
  uint16_t OwnerNumber() const { return U16(kOwnerNumber); }
  std::string OwnerName() const { return Text(kOwnerName, kOwnerNameWidth); }
  std::string UploadDate() const { return Text(kUploadDate, kUploadDateWidth); }
  uint16_t UploadDayNumber() const { return U16(kUploadDayNumber); }
  int32_t ExtendedPointer() const { return S32(kExtendedPointer); }
  uint8_t StatusFlags() const { return U8(kStatusFlags); }

  void SetFileName(std::string_view v) { SetText(kFileName, kFileNameWidth, v); }
  void SetDescription(std::string_view v) { SetText(kDescription, kDescriptionWidth, v); }
  void SetFilePoints(int16_t v) { SetS16(kFilePoints, v); }
  void SetDownloads(uint16_t v) { SetU16(kDownloads, v); }
  void SetSizeMod(uint8_t v) { SetU8(kSizeMod, v); }
  void SetBlocks(uint16_t v) { SetU16(kBlocks, v); }
  void SetOwnerNumber(uint16_t v) { SetU16(kOwnerNumber, v); }
  void SetOwnerName(std::string_view v) { SetText(kOwnerName, kOwnerNameWidth, v); }
  void SetUploadDate(std::string_view v) { SetText(kUploadDate, kUploadDateWidth, v); }
  void SetUploadDayNumber(uint16_t v) { SetU16(kUploadDayNumber, v); }
  void SetExtendedPointer(int32_t v) { SetS32(kExtendedPointer, v); }
  void SetStatusFlags(uint8_t v) { SetU8(kStatusFlags, v); }
};
static_assert(sizeof(FileEntryRecord) == 148);
static_assert(FileEntryRecord::kReserved + FileEntryRecord::kReservedBytes ==
              FileEntryRecord::kSize);

using ExtendedDescRecord = loftwick::ExtendedDescRecord;

}  // namespace loftwick::host_b
