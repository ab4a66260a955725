// What the program takes from its own loftwick.cfg and from the BBS's renegade.dat, once,
// at start-up.
//
// loftwick.cfg, in the current directory, three text lines:
//   1  BbsHomePath     directory of renegade.dat, with its trailing separator
//   2  MinFilePoints   0 to 255: the least file points of a new entry
//   3  UploaderNumber  users.dat record of the uploader, -32768 to 32767
#pragma once

#include <string>

#include "bbsdata/host_check.h"

namespace loftwick {

class Notices;
struct Platform;
struct StartupSettings;

inline constexpr char kConfigFileName[] = "loftwick.cfg";
inline constexpr char kBbsConfigFileName[] = "renegade.dat";

// Reads loftwick.cfg into `settings`. A file that cannot be opened or read is the IoFailureStop
// (a missing one names the directory it was looked for in as its cause); an empty one is
// taken as three empty lines, and a notice says so. Returns false when a number lies
// outside its range, with `*problem` saying which.
bool ReadConfigFile(StartupSettings& settings, Platform& platform, Notices& notices,
                    std::string* problem);

// Reads BbsHomePath + "renegade.dat", tells the host's generation from it (LOFTWICK_HOST
// may name it) and takes DataPath, LogsPath, StripLogColours and the generation's other
// settings from it. A failed file operation is the IoFailureStop (when the file is not
// there but would be with a separator after BbsHomePath, the stop's cause says so); a
// file of no known build,
// or one whose path fields do not fit its generation, is the refusal the check returns.
HostCheck ReadBbsConfig(StartupSettings& settings, Platform& platform);

// The refusal of a LOFTWICK_HOST that names no generation.
HostRefusal UnknownHostSetting(const std::string& value);

}  // namespace loftwick
