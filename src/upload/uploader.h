// The uploader named in loftwick.cfg, as users.dat has them.
#pragma once

#include <cstdint>
#include <string>

#include "bbsdata/host_generation.h"
#include "platform/file_system.h"

namespace loftwick {

// The UserName of record `uploader_number` of DataPath + "users.dat"; every failure is the
// IoFailureStop (a number past the last user: error 100).
std::string ReadUploaderName(FileSystem& fs, const std::string& data_path, int16_t uploader_number);

// The same in the generation's users file and record: USERS.DAT's 562-byte records in the
// third, users.dat's 512-byte ones in the second, the first's as above.
std::string ReadUploaderName(FileSystem& fs, HostGeneration generation,
                             const std::string& data_path, int16_t uploader_number);

}  // namespace loftwick
