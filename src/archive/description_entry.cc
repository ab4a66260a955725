#include "archive/description_entry.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "archive/description_cleaning.h"

namespace loftwick {
namespace {

constexpr std::array<std::string_view, kDescriptionNameCount> kDescriptionNames = {
    "FILE_ID.DIZ", "DESC.SDI", "FILE_ID.ANS"};

constexpr size_t kReadStep = size_t{16} << 10;

bool SameNameAnyCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

int CandidateRank(struct archive_entry* entry) {
  if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_is_encrypted(entry)) return -1;
  const char* name = archive_entry_pathname(entry);
  return name == nullptr ? -1 : DescriptionRank(name);
}

// Reads the current entry's data into memory, at most `limit` bytes of it.
bool ReadEntryData(struct archive* a, size_t limit, std::string* bytes) {
  bytes->clear();
  while (bytes->size() < limit) {
    const size_t at = bytes->size();
    bytes->resize(at + std::min(kReadStep, limit - at));
    const la_ssize_t got = archive_read_data(a, bytes->data() + at, bytes->size() - at);
    if (got < 0) return false;
    bytes->resize(at + static_cast<size_t>(got));
    if (got == 0) break;
  }
  return true;
}

// Formats whose entries may share one packed stream (a solid 7z or RAR, a CAB folder):
// the entries before the description have to be unpacked on the way, and libarchive's
// skip over a large one in a 7z gives a broken read after it. Those entries are read and
// dropped, and what that unpacks is counted. In a ZIP, a tar and the other formats the
// next header is reached by seeking or by passing over the packed bytes; under a
// compression around the whole archive that unpacks the entry's size, which is counted
// before it is passed over (a few bytes of bzip2 can stand for gigabytes of zeros).
bool PassedOverByUnpacking(struct archive* a) {
  const int format = archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
  return format == ARCHIVE_FORMAT_7ZIP || format == ARCHIVE_FORMAT_RAR ||
         format == ARCHIVE_FORMAT_RAR_V5 || format == ARCHIVE_FORMAT_CAB;
}

enum class Passed { kOn, kLimitReached, kBroken };

// Takes what is left of an entry after `taken` bytes from `budget`, before the stream is
// unpacked over it.
Passed CountSizeToPass(struct archive_entry* entry, int64_t taken, int64_t* budget) {
  const int64_t left = std::max<int64_t>(archive_entry_size(entry) - taken, 0);
  if (left > *budget) return Passed::kLimitReached;
  *budget -= left;
  return Passed::kOn;
}

// Unpacks and drops the current entry's data, taking it from `budget`.
Passed UnpackAndDrop(struct archive* a, std::vector<char>& scratch, int64_t* budget) {
  for (;;) {
    const la_ssize_t got = archive_read_data(a, scratch.data(), scratch.size());
    if (got < 0) return Passed::kBroken;
    if (got == 0) return Passed::kOn;
    *budget -= got;
    if (*budget < 0) return Passed::kLimitReached;
  }
}

}  // namespace

int DescriptionRank(std::string_view entry_name) {
  if (entry_name.substr(0, 2) == "./") entry_name.remove_prefix(2);
  if (entry_name.find_first_of("/\\") != std::string_view::npos) return -1;
  for (size_t rank = 0; rank < kDescriptionNames.size(); ++rank) {
    if (SameNameAnyCase(entry_name, kDescriptionNames[rank])) return static_cast<int>(rank);
  }
  return -1;
}

bool FindDescriptionTexts(ArchiveInput& input, const ArchiveLimits& limits,
                          DescriptionTexts* found) {
  struct archive* a = input.handle();
  int64_t unpack_budget = limits.max_unpacked_bytes;
  std::vector<char> scratch(kReadStep);
  std::string bytes;
  for (size_t looked = 0; looked < limits.max_entries; ++looked) {
    struct archive_entry* entry = nullptr;
    const int status = archive_read_next_header(a, &entry);
    if (status == ARCHIVE_EOF) return true;
    if (status < ARCHIVE_WARN) return false;
    const int rank = CandidateRank(entry);
    if (rank >= 0 && (*found)[rank].empty()) {
      if (!ReadEntryData(a, limits.max_description_bytes, &bytes)) return false;
      (*found)[rank] = CleanDescriptionLines(bytes);
      if (rank == 0 && !(*found)[0].empty()) return true;
      // The rest of a larger one is passed over with the next header.
      const bool unpacks = PassedOverByUnpacking(a) || input.CompressedWhole();
      const auto taken = static_cast<int64_t>(bytes.size());
      if (unpacks && CountSizeToPass(entry, taken, &unpack_budget) != Passed::kOn) return true;
      continue;
    }
    Passed passed = Passed::kOn;
    if (PassedOverByUnpacking(a)) {
      passed = UnpackAndDrop(a, scratch, &unpack_budget);
    } else if (input.CompressedWhole()) {
      passed = CountSizeToPass(entry, 0, &unpack_budget);
    }
    if (passed == Passed::kBroken) return false;
    if (passed == Passed::kLimitReached) return true;
  }
  return true;
}

}  // namespace loftwick
