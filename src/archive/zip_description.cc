/*
 * Lists a ZIP's central directory, then unpacks only the entries whose names rank as descriptions.
 * ReadDirectory records a place for every entry and copies the candidates alone; the places,
 * sorted by offset, drive the loop that hands candidates to TakeCandidate. Texts gather in
 * `found`, indexed by rank, until damage, a method not unpacked here or a text of rank 0 ends the
 * look.
 */
#include "archive/zip_description.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "archive/archive_bytes.h"
#include "archive/description_cleaning.h"
#include "archive/zip_directory.h"
#include "archive/zip_entry_data.h"

namespace loftwick {
namespace {

// Each entry of the central directory by the place of its local header; `candidate`
// indexes the description files' entries, -1 for any other.
struct Place {
  int64_t offset;
  uint32_t order;
  int32_t candidate;
};

struct Directory {
  std::vector<Place> places;
  std::vector<ZipCentralEntry> candidates;
};

bool ReadDirectory(ArchiveBytes& bytes, const ZipEnd& end, Directory* directory) {
  const bool read = ReadZipDirectory(bytes, end, [directory](const ZipCentralEntry& entry) {
    int32_t candidate = -1;
    if (entry.regular_file && DescriptionRank(entry.name) >= 0) {
      candidate = static_cast<int32_t>(directory->candidates.size());
      directory->candidates.push_back(entry);
    }
    directory->places.push_back(
        {entry.local_offset, static_cast<uint32_t>(directory->places.size()), candidate});
    return true;
  });
  // std::sort is not stable, so `order` keeps entries that share an offset as the directory named
  // them.
  std::sort(directory->places.begin(), directory->places.end(), [](const Place& a, const Place& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.order < b.order;
  });
  return read;
}

// Reads a description file's entry into `found`; `*complete` when it gave the
// best-ranked text, which ends the look.
ZipLook TakeCandidate(ArchiveBytes& bytes, const ZipCentralEntry& central,
                      const ArchiveLimits& limits, DescriptionTexts* found, bool* complete) {
  ZipLocalEntry local;
  if (!ReadLocalHeader(bytes, central, &local)) return ZipLook::kDamaged;
  const int rank = DescriptionRank(local.name);
  // Tested before the method, so an entry whose rank already has a text cannot end the look with
  // kOtherMethod. A text that cleaned to nothing leaves its rank open to a later entry.
  if (rank < 0 || DataEncrypted(local) || !(*found)[rank].empty()) return ZipLook::kDone;
  if (!MethodUnpackedHere(local.method)) return ZipLook::kOtherMethod;
  std::string data;
  if (!ReadEntryData(bytes, local, limits.max_description_bytes, &data)) return ZipLook::kDamaged;
  (*found)[rank] = CleanDescriptionLines(data);
  *complete = rank == 0 && !(*found)[0].empty();
  return ZipLook::kDone;
}

}  // namespace

ZipLook FindZipDescriptionTexts(ArchiveBytes& bytes, const ZipEnd& end, const ArchiveLimits& limits,
                                DescriptionTexts* found) {
  Directory directory;
  if (!ReadDirectory(bytes, end, &directory)) return ZipLook::kDamaged;
  size_t looked = 0;
  for (size_t i = 0; i < directory.places.size() && looked < limits.max_entries; ++i) {
    const Place& place = directory.places[i];
    // Repeats do not count towards the limit: with offsets 0, 0, 90 and a limit of 2, the entry at
    // 90 is still looked at.
    if (i > 0 && place.offset == directory.places[i - 1].offset) continue;
    ++looked;
    if (place.candidate < 0) continue;
    bool complete = false;
    const ZipLook look =
        TakeCandidate(bytes, directory.candidates[place.candidate], limits, found, &complete);
    // Texts found before a failure stay in `found`.
    if (look != ZipLook::kDone || complete) return look;
  }
  return ZipLook::kDone;
}

}  // namespace loftwick
