// Helpers for paths of this machine ("/srv/bbs/data/FILE.DIR"), once a DOS path is mapped.
#pragma once

#include <string>

#include "platform/io_status.h"

namespace loftwick {

// The path with every symbolic link, "." and ".." resolved; "" when it leads nowhere.
std::string RealPath(const std::string& path);

// `path` lies in `directory` or below it; both are real paths.
bool IsInside(const std::string& path, const std::string& directory);

bool IsDirectory(const std::string& path);

std::string Join(const std::string& directory, const std::string& name);

// The directory as a key and as an argument to opendir: no trailing "/", "." for "".
std::string DirectoryKey(std::string directory);

std::string ParentOf(const std::string& path);

// After ENOENT: the file is missing (2) when its directory is there, else the path (3).
IoStatus Missing(const std::string& native);

}  // namespace loftwick
