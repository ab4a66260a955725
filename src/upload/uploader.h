// The uploader named in loftwick.cfg, as users.dat has them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace loftwick {

// The UserName of record `uploader_number` of DataPath + "users.dat"; every failure is the
// IoFailureStop (a number past the last user: error 100).
std::string ReadUploaderName(FileSystem& fs, const std::string& data_path, int16_t uploader_number);

}  // namespace loftwick
