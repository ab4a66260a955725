/*
 * Opens the configuration file, notes its full size and reads no more than its head, stopping at
 * the first operation that fails.
 */
#include "bbsdata/host_config_file.h"

#include <algorithm>
#include <memory>

namespace loftwick {

std::optional<HostFileFailure> ReadConfigHead(FileSystem& fs, const std::string& path,
                                              ConfigFileHead* config) {
  std::unique_ptr<File> file;
  IoStatus status = fs.Open(path, OpenMode::kRecordShared, &file);
  if (!status.ok()) return HostFileFailure{status, path, "open"};
  status = file->Size(&config->size);
  if (!status.ok()) return HostFileFailure{status, path, "size"};
  // The buffer is sized before the read: a file of 20000 bytes gives 11473, one of 5 bytes gives
  // 5.
  config->head.assign(
      static_cast<size_t>(std::clamp<int64_t>(config->size, 0, kLargestConfigRecord)), '\0');
  size_t got = 0;
  status = file->Read(config->head.data(), config->head.size(), &got);
  if (!status.ok()) return HostFileFailure{status, path, "read"};
  // Trims the buffer to what was really read, so no filler zeros pass for file content.
  config->head.resize(got);
  status = file->Close();
  if (!status.ok()) return HostFileFailure{status, path, "close"};
  return std::nullopt;
}

}  // namespace loftwick
