// A small BBS in memory for whole runs of the program: loftwick.cfg in the current
// directory, renegade.dat in C:\RG\, the data files in C:\RG\DATA\, sysop.log in
// C:\RG\LOGS\ and one area, Games, whose files and listing lie in C:\CD\.
//
// The listing has an entry added with a short description, two added with extended text,
// one whose file is missing and one the .dir file already holds. The .dir file starts
// with two records and a partial one at its end; extended.dat with one record; sysop.log
// with a line of the BBS's own and an end-of-file mark after it. `fresh` leaves out the .dir file
// and extended.dat, so that the run creates them.
#pragma once

#include <string>
#include <vector>

#include "bbsdata/records.h"
#include "support/memory_file_system.h"

namespace loftwick {

inline constexpr char kBbsConfigPath[] = "loftwick.cfg";
inline constexpr char kRenegadePath[] = "C:\\RG\\RENEGADE.DAT";
inline constexpr char kUsersPath[] = "C:\\RG\\DATA\\USERS.DAT";
inline constexpr char kAreasPath[] = "C:\\RG\\DATA\\FBASES.DAT";
inline constexpr char kDirPath[] = "C:\\RG\\DATA\\GAMES.DIR";
inline constexpr char kExtendedPath[] = "C:\\RG\\DATA\\EXTENDED.DAT";
inline constexpr char kLogPath[] = "C:\\RG\\LOGS\\SYSOP.LOG";
inline constexpr char kListingPath[] = "C:\\CD\\FILES.BBS";
inline constexpr char kAreaDirectory[] = "C:\\CD\\";

// The bytes of a BBS before a run, and a memory file system holding them.
struct MemoryBbs {
  explicit MemoryBbs(bool fresh);

  MemoryFileSystem disk;
  // Every host file and what it held before the run ("" for a file that was missing).
  std::vector<std::pair<std::string, std::string>> before;

  std::string Before(const std::string& path) const;
};

// The names of the file records of a .dir file, partial record left out, in order.
std::vector<std::string> DirFileNames(const std::string& dir_bytes);

}  // namespace loftwick
