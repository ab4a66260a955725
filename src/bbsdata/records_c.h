// The record layouts of the host's third generation (Renegade 1.20 to 1.40), beside the
// first generation's in records.h, with the same raw-bytes records and field access.
// Strings are counted strings of the width given; integers little-endian.
//
// renegade.dat, ConfigRecord: 11392, 11422, 11471 or 11473 bytes by version; held here as
// 11473 bytes, a shorter file read as if padded with zeros (the host pads it so):
//   offset  width  type    field
//   0       71     string  ForgotPasswordQuestion  at most 70
//   275     41     string  DataPath          at most 40: USERS.DAT, FBASES.DAT, .DIR files
//   357     41     string  LogsPath          at most 40: SYSOP.LOG
//   880     21     string  Version           written by the installer only, e.g. 1.40/DOS
//   914     11     string  LastDate          MM-DD-YYYY, written by daily maintenance
//   1405    21     string  UploadValidationAcs
//   1615    1      u8      UploaderPointsPerFilePoint
//   1616    1      u8      KbPerFilePoint    kilobytes per file point, 0 gives 0 points
//   1772    1      u8      StripLogColours   1: colour codes removed from log lines
//   1784    1      u8      UseFilePoints     1: the file-point system is on
//   1785    1      u8      ValidateAllFiles
//   11469   1      u8      TimeStampLogs     1: log lines stamped (files of 11471 bytes on)
//
// USERS.DAT, UserRecord, 562 bytes (record n is user n):
//   0       37     string  UserName          at most 36
//
// FBASES.DAT, FileAreaRecord, 221 bytes (area n is record n - 1):
//   0       41     string  AreaName          at most 40, may hold colour codes
//   41      9      string  AreaFileName      at most 8: base name of the .DIR and .EXT
//   50      41     string  DownloadPath      the area's files
//   91      41     string  UploadPath
//   132     2      s16     MaxFiles
//   134     21     string  Password
//   155     1      u8      ArchiveType
//   156     1      u8      CommentType
//   157     21     string  Acs
//   178     21     string  UploadAcs
//   199     21     string  DownloadAcs
//   220     1      u8      AreaFlags         $04: the .DIR lies in DownloadPath; $20: CD-ROM
//
// <AreaFileName>.DIR, FileEntryRecord, 124 bytes:
//   0       13     string  FileName          12 characters, padded 8.3 form
//   13      51     string  Description       at most 50
//   64      2      s16     FilePoints
//   66      4      s32     Downloads
//   70      4      s32     FileSize          in bytes
//   74      2      s16     OwnerNumber       USERS.DAT record of the uploader
//   76      37     string  OwnerName         at most 36, upper case
//   113     4      s32     FileDate          seconds since 1970 of the local date at 00:00:01
//   117     4      s32     TextPointer       1-based byte offset in the .EXT, -1 for none
//   121     2      s16     TextSize          bytes of the long description in the .EXT
//   123     1      u8      FileFlags         $01 unvalidated, $02 request, $04 resume,
//                                            $08 hatched, $10 owner credited
//
// <AreaFileName>.EXT holds the long descriptions as a stream of counted strings: see
// ext_stream.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bbsdata/records.h"

namespace loftwick::host_c {

struct ConfigRecord : RecordBytes<11473> {
  static constexpr size_t kForgotPasswordQuestion = 0;
  static constexpr size_t kForgotPasswordQuestionWidth = 70;
  static constexpr size_t kPathWidth = 40;
  static constexpr size_t kDataPath = 275;
  static constexpr size_t kLogsPath = 357;
  static constexpr size_t kVersion = 880;
  static constexpr size_t kVersionWidth = 20;
  static constexpr size_t kLastDate = 914;
  static constexpr size_t kLastDateWidth = 10;
  static constexpr size_t kUploadValidationAcs = 1405;
  static constexpr size_t kUploaderPointsPerFilePoint = 1615;
  static constexpr size_t kKbPerFilePoint = 1616;
  static constexpr size_t kStripLogColours = 1772;
  static constexpr size_t kUseFilePoints = 1784;
  static constexpr size_t kValidateAllFiles = 1785;
  static constexpr size_t kTimeStampLogs = 11469;
  // The sizes of the versions: 1.20, the 1.25 snapshots, 1.25 to 1.30, 1.30 on.
  static constexpr int64_t kSizes[] = {11392, 11422, 11471, 11473};
  // TimeStampLogs exists in files of this size and more.
  static constexpr int64_t kTimeStampSize = 11471;
  // The size of the snapshots whose earlier builds never stamp a log line and whose later
  // ones always do: the file does not tell which it is.
  static constexpr int64_t kUnsureLogFormSize = 11422;

  std::string ForgotPasswordQuestion() const {
    return Text(kForgotPasswordQuestion, kForgotPasswordQuestionWidth);
  }
  std::string DataPath() const { return Text(kDataPath, kPathWidth); }
  std::string LogsPath() const { return Text(kLogsPath, kPathWidth); }
  std::string Version() const { return Text(kVersion, kVersionWidth); }
  std::string LastDate() const { return Text(kLastDate, kLastDateWidth); }
  uint8_t KbPerFilePoint() const { return U8(kKbPerFilePoint); }
  uint8_t StripLogColours() const { return U8(kStripLogColours); }
  uint8_t UseFilePoints() const { return U8(kUseFilePoints); }
  uint8_t ValidateAllFiles() const { return U8(kValidateAllFiles); }
  uint8_t TimeStampLogs() const { return U8(kTimeStampLogs); }
};
static_assert(sizeof(ConfigRecord) == 11473);
static_assert(ConfigRecord::kTimeStampLogs < ConfigRecord::kTimeStampSize);

struct UserRecord : RecordBytes<562> {
  static constexpr size_t kUserName = 0;
  static constexpr size_t kUserNameWidth = 36;
  std::string UserName() const { return Text(kUserName, kUserNameWidth); }
};
static_assert(sizeof(UserRecord) == 562);

struct FileAreaRecord : RecordBytes<221> {
  static constexpr size_t kAreaName = 0;
  static constexpr size_t kAreaNameWidth = 40;
  static constexpr size_t kAreaFileName = 41;
  static constexpr size_t kAreaFileNameWidth = 8;
  static constexpr size_t kDownloadPath = 50;
  static constexpr size_t kUploadPath = 91;
  static constexpr size_t kPathWidth = 40;
  static constexpr size_t kMaxFiles = 132;
  static constexpr size_t kAreaFlags = 220;
  static constexpr uint8_t kDirInDownloadPath = 0x04;
  static constexpr uint8_t kCdRom = 0x20;

  std::string AreaName() const { return Text(kAreaName, kAreaNameWidth); }
  std::string AreaFileName() const { return Text(kAreaFileName, kAreaFileNameWidth); }
  std::string DownloadPath() const { return Text(kDownloadPath, kPathWidth); }
  std::string UploadPath() const { return Text(kUploadPath, kPathWidth); }
  int16_t MaxFiles() const { return S16(kMaxFiles); }
  uint8_t AreaFlags() const { return U8(kAreaFlags); }
};
static_assert(sizeof(FileAreaRecord) == 221);
static_assert(FileAreaRecord::kAreaFlags + 1 == FileAreaRecord::kSize);

struct FileEntryRecord : RecordBytes<124> {
  static constexpr size_t kFileName = 0;
  static constexpr size_t kFileNameWidth = 12;
  static constexpr size_t kDescription = 13;
  static constexpr size_t kDescriptionWidth = 50;
  static constexpr size_t kFilePoints = 64;
  static constexpr size_t kDownloads = 66;
  static constexpr size_t kFileSize = 70;
  static constexpr size_t kOwnerNumber = 74;
  static constexpr size_t kOwnerName = 76;
  static constexpr size_t kOwnerNameWidth = 36;
  static constexpr size_t kFileDate = 113;
  static constexpr size_t kTextPointer = 117;
  static constexpr size_t kTextSize = 121;
  static constexpr size_t kFileFlags = 123;
  static constexpr int32_t kNoText = -1;
  // Flags above $10 are not the host's.
  static constexpr uint8_t kUnusedFlags = 0xE0;

  std::string FileName() const { return Text(kFileName, kFileNameWidth); }
  std::string Description() const { return Text(kDescription, kDescriptionWidth); }
  int16_t FilePoints() const { return S16(kFilePoints); }
  int32_t Downloads() const { return S32(kDownloads); }
  int32_t FileSize() const { return S32(kFileSize); }
  int16_t OwnerNumber() const { return S16(kOwnerNumber); }
  std::string OwnerName() const { return Text(kOwnerName, kOwnerNameWidth); }
  int32_t FileDate() const { return S32(kFileDate); }
  int32_t TextPointer() const { return S32(kTextPointer); }
  int16_t TextSize() const { return S16(kTextSize); }
  uint8_t FileFlags() const { return U8(kFileFlags); }

  void SetFileName(std::string_view v) { SetText(kFileName, kFileNameWidth, v); }
  void SetDescription(std::string_view v) { SetText(kDescription, kDescriptionWidth, v); }
  void SetFilePoints(int16_t v) { SetS16(kFilePoints, v); }
  void SetDownloads(int32_t v) { SetS32(kDownloads, v); }
  void SetFileSize(int32_t v) { SetS32(kFileSize, v); }
  void SetOwnerNumber(int16_t v) { SetS16(kOwnerNumber, v); }
  void SetOwnerName(std::string_view v) { SetText(kOwnerName, kOwnerNameWidth, v); }
  void SetFileDate(int32_t v) { SetS32(kFileDate, v); }
  void SetTextPointer(int32_t v) { SetS32(kTextPointer, v); }
  void SetTextSize(int16_t v) { SetS16(kTextSize, v); }
  void SetFileFlags(uint8_t v) { SetU8(kFileFlags, v); }
};
static_assert(sizeof(FileEntryRecord) == 124);
static_assert(FileEntryRecord::kFileFlags + 1 == FileEntryRecord::kSize);

}  // namespace loftwick::host_c
