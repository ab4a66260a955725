// A small BBS in memory for the upload engine's tests: users.dat with two users, an empty
// sysop.log, the GAMES area's empty .dir file, the area's directory on the CD and its
// listing. The clock stands at 9:05 on Monday 10 April 1995. Expected record bytes are
// built here from the record layouts, field by field at their offsets, independently of
// the record code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"
#include "support/bbs_bytes.h"
#include "support/faulty_file_system.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_keys.h"

namespace loftwick::testing_tree {

inline const std::string kDataPath = "C:\\BBS\\DATA\\";
inline const std::string kLogsPath = "C:\\BBS\\LOGS\\";
inline const std::string kAreaPath = "C:\\CD\\GAMES\\";
inline const std::string kListPath = "D:\\GAMES\\FILES.BBS";
inline const std::string kDirPath = kDataPath + "GAMES.DIR";
inline const std::string kExtendedPath = kDataPath + "extended.dat";
inline const std::string kUsersPath = kDataPath + "users.dat";
inline const std::string kLogPath = kLogsPath + "sysop.log";
inline const std::string kUploaderName = "The Sysop";
inline constexpr int16_t kUploaderNumber = 1;
inline const std::string kToday = "04/10/95";
inline constexpr int16_t kTodayDayNumber = 3751;

// The fields of a FileEntryRecord as the record layout names them.
struct EntryFields {
  std::string file_name = "";  // as stored: the padded form
  std::string description = "";
  int16_t file_points = 0;
  uint8_t last_block_bytes = 0;
  uint16_t blocks = 0;
  uint16_t uploader_number = kUploaderNumber;
  std::string uploader_name = kUploaderName;
  std::string upload_date = kToday;
  int16_t upload_day_number = kTodayDayNumber;
  int32_t extended_index = -1;
};

// The 146 bytes of a record: `held` (what the work record held before) with the fields
// written over it, each string as its length byte and its characters only.
std::string EntryRecordBytes(const EntryFields& fields, std::string held = std::string(146, '\0'));

// The 459 bytes of an extended record with lines 1 to 9 (as many as given) written over
// `held`.
std::string ExtendedRecordBytes(const std::vector<std::string>& lines,
                                std::string held = std::string(459, '\0'));

class UploadTree {
 public:
  UploadTree();

  // A file of `size` bytes in the area's directory.
  void AddAreaFile(const std::string& name, size_t size);
  void SetListing(const std::string& text) { disk.AddFile(kListPath, text); }

  std::string Dir() const { return disk.Contents(kDirPath); }
  std::string Log() const { return disk.Contents(kLogPath); }
  // The log as the run left it, without the header lines.
  std::string LogAfterHeader() const;

  MemoryFileSystem disk;
  FaultyFileSystem fs{disk};
  FixedClock clock;
  ScriptedKeys keys;
  Console console{nullptr, &keys};
  Platform platform{console, fs, clock};
};

}  // namespace loftwick::testing_tree
