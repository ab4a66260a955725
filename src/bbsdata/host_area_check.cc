#include "bbsdata/host_area_check.h"

#include <functional>
#include <memory>
#include <string_view>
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
  std::string bytes;  // when kept
};

using Pieces = std::function<void(std::string_view)>;

// Reads the file's size and, when `take` is given, its bytes, handed to `take` a piece at
// a time. A missing file is a failure only when it is `required`.
std::optional<HostFileFailure> Look(FileSystem& fs, const std::string& path, bool required,
                                    const Pieces* take, FileLook* look) {
  std::unique_ptr<File> file;
  IoStatus status = fs.Open(path, OpenMode::kRecordShared, &file);
  if (!status.ok()) {
    if (status.code == kDosFileNotFound && !required) return std::nullopt;
    return HostFileFailure{status, path, "open"};
  }
  look->exists = true;
  status = file->Size(&look->size);
  if (!status.ok()) return HostFileFailure{status, path, "size"};
  if (take != nullptr) {
    status = ReadInPieces(*file, *take);
    if (!status.ok()) return HostFileFailure{status, path, "read"};
  }
  status = file->Close();
  if (!status.ok()) return HostFileFailure{status, path, "close"};
  return std::nullopt;
}

// Keeps the bytes of the file `look` reads, in room made for them at once.
Pieces KeepingBytes(FileLook& look) {
  return [&look](std::string_view piece) {
    if (look.bytes.empty() && look.size > 0) look.bytes.reserve(static_cast<size_t>(look.size));
    look.bytes.append(piece);
  };
}

// Notes a failed look at `file`: true when there was one.
bool Failed(std::optional<HostFileFailure> failure, AreaHostFile file, AreaFilesCheck* result) {
  if (!failure) return false;
  result->failure = std::move(failure);
  result->failed_file = file;
  return true;
}

// Keeps the first refusal, and every warning.
void Merge(HostCheck next, HostCheck* into) {
  for (std::string& warning : next.warnings) into->warnings.push_back(std::move(warning));
  // The files are merged in the order they are looked at, so a bad fbases.dat is the refusal
  // reported even when users.dat is bad too.
  if (into->ok()) into->refusal = std::move(next.refusal);
}

}  // namespace

AreaFilesCheck CheckAreaFiles(FileSystem& fs, HostGeneration generation,
                              const std::string& data_path, const HostArea& area,
                              int64_t uploader_number) {
  AreaFilesCheck result;
  const std::string areas_path = data_path + AreasFileName(generation);
  const bool first = generation == HostGeneration::kA;
  if (first) {
    // The chosen area's AreaFileName names the .dir file to open or create.
    result.check = CheckAreaFileName(generation, areas_path, area.file_name);
    if (!result.check.ok()) return result;
  }
  const std::string users_path = data_path + UsersFileName(generation);
  const std::string dir_path = DirPathOf(generation, data_path, area);
  FileLook areas, users, dir;
  const Pieces keep_areas = KeepingBytes(areas);
  if (Failed(Look(fs, areas_path, true, &keep_areas, &areas), AreaHostFile::kAreas, &result)) {
    return result;
  }
  Merge(CheckFileAreas(generation, areas_path, areas.size, areas.bytes), &result.check);
  if (Failed(Look(fs, users_path, true, nullptr, &users), AreaHostFile::kUsers, &result)) {
    return result;
  }
  Merge(CheckUsers(generation, users_path, users.size, uploader_number), &result.check);
  // The .DIR is looked at as it is read; of the later generations' records, where they
  // point is kept for the look at the store.
  DirFileCheck dir_check(generation, dir_path);
  const Pieces check_dir = [&dir_check](std::string_view piece) { dir_check.Take(piece); };
  std::optional<HostFileFailure> dir_failure = Look(fs, dir_path, false, &check_dir, &dir);
  // A failed read of the first generation's .DIR is passed over: the duplicate scan meets
  // it again and passes over its own.
  if (first && dir_failure && dir_failure->operation == "read") return result;
  if (Failed(std::move(dir_failure), AreaHostFile::kDir, &result)) return result;
  Merge(dir_check.Result(), &result.check);
  // The store is read through a .DIR that fits.
  if (first || !result.check.ok()) return result;
  const std::string store_path = LongDescriptionPathOf(generation, data_path, area);
  FileLook store;
  if (Failed(Look(fs, store_path, false, nullptr, &store), AreaHostFile::kStore, &result)) {
    return result;
  }
  Merge(CheckLongDescriptionStore(generation, store_path, store.exists, store.size,
                                  dir_check.store_pointers()),
        &result.check);
  return result;
}

}  // namespace loftwick
