#include "bbsdata/host_area_check.h"

#include <memory>
#include <utility>

#include "bbsdata/host_file_checks.h"
#include "platform/dos_error.h"
#include "platform/read_all.h"

namespace loftwick {
namespace {

// One host file as the look found it.
struct FileLook {
  bool exists = false;
  int64_t size = 0;
  std::string bytes;  // when asked for
};

// Reads the file's size and, when `whole`, its bytes. A missing file is a failure only
// when it is `required`.
std::optional<HostFileFailure> Look(FileSystem& fs, const std::string& path, bool required,
                                    bool whole, FileLook* look) {
  std::unique_ptr<File> file;
  IoStatus status = fs.Open(path, OpenMode::kRecordShared, &file);
  if (!status.ok()) {
    if (status.code == kDosFileNotFound && !required) return std::nullopt;
    return HostFileFailure{status, path, "open"};
  }
  look->exists = true;
  status = file->Size(&look->size);
  if (!status.ok()) return HostFileFailure{status, path, "size"};
  if (whole) {
    status = ReadAll(*file, &look->bytes);
    if (!status.ok()) return HostFileFailure{status, path, "read"};
  }
  status = file->Close();
  if (!status.ok()) return HostFileFailure{status, path, "close"};
  return std::nullopt;
}

// Keeps the first refusal, and every warning.
void Merge(HostCheck next, HostCheck* into) {
  for (std::string& warning : next.warnings) into->warnings.push_back(std::move(warning));
  if (into->ok()) into->refusal = std::move(next.refusal);
}

}  // namespace

AreaFilesCheck CheckAreaFiles(FileSystem& fs, HostGeneration generation,
                              const std::string& data_path, const HostArea& area,
                              int64_t uploader_number) {
  AreaFilesCheck result;
  const std::string areas_path = data_path + AreasFileName(generation);
  if (generation == HostGeneration::kA) {
    // The chosen area's AreaFileName names the .dir file to open or create.
    result.check = CheckAreaFileName(generation, areas_path, area.file_name);
    return result;
  }
  const std::string users_path = data_path + UsersFileName(generation);
  const std::string dir_path = DirPathOf(generation, data_path, area);
  const std::string store_path = LongDescriptionPathOf(generation, data_path, area);
  FileLook areas, users, dir, store;
  if ((result.failure = Look(fs, areas_path, true, true, &areas))) return result;
  Merge(CheckFileAreas(generation, areas_path, areas.size, areas.bytes), &result.check);
  if ((result.failure = Look(fs, users_path, true, false, &users))) return result;
  Merge(CheckUsers(generation, users_path, users.size, uploader_number), &result.check);
  if ((result.failure = Look(fs, dir_path, false, true, &dir))) return result;
  Merge(CheckDirFile(generation, dir_path, dir.size, dir.bytes), &result.check);
  if (!result.check.ok()) return result;  // the store is read through a .DIR that fits
  if ((result.failure = Look(fs, store_path, false, false, &store))) return result;
  Merge(CheckLongDescriptionStore(generation, store_path, store.exists, store.size, dir.bytes),
        &result.check);
  return result;
}

}  // namespace loftwick
