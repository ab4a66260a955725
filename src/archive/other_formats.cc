#include "archive/other_formats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace loftwick {
namespace {

using namespace std::string_view_literals;

constexpr std::array kSignatures = {
    "7z\xBC\xAF\x27\x1C"sv,        // 7z
    "MSCF\0\0\0\0"sv,              // CAB
    "070707"sv,                    // cpio, old portable
    "070701"sv,                    // cpio, new
    "070702"sv,                    // cpio, new with CRC
    "\xFD\x37\x7A\x58\x5A\x00"sv,  // xz
    "LZIP"sv,                      // lzip
    "\x1F\x9D"sv,                  // compress
    "\x28\xB5\x2F\xFD"sv,          // zstd
    "\x04\x22\x4D\x18"sv,          // lz4
};

// The starts of the formats and compressions that rank below a ZIP's end record, or have
// a start wider than one signature, for MayStartAsLibraryArchive.
constexpr std::array kOtherStarts = {
    "Rar!\x1A\x07"sv,      // RAR and RAR 5
    "MSCF"sv,              // CAB
    "070727"sv,            // cpio, afio's large form
    "\xC7\x71"sv,          // cpio, binary, little-endian
    "\x71\xC7"sv,          // cpio, binary, big-endian
    "\x1F\x8B"sv,          // gzip
    "BZh"sv,               // bzip2
    "\x02\x21\x4C\x18"sv,  // lz4, the legacy frame
};

bool StartsWith(std::string_view head, std::string_view signature) {
  return head.substr(0, signature.size()) == signature;
}

// gzip: its two bytes, the method deflate, and no reserved flag set.
bool IsGzip(std::string_view head) {
  return head.size() >= 4 && StartsWith(head, "\x1F\x8B\x08"sv) &&
         (static_cast<uint8_t>(head[3]) & 0xE0) == 0;
}

// bzip2: "BZh", the block size from 1 to 9, then the magic of a block or of the end.
bool IsBzip2(std::string_view head) {
  if (head.size() < 10 || !StartsWith(head, "BZh") || head[3] < '1' || head[3] > '9') return false;
  const std::string_view magic = head.substr(4, 6);
  return magic == "\x31\x41\x59\x26\x53\x59"sv || magic == "\x17\x72\x45\x38\x50\x90"sv;
}

constexpr size_t kTarChecksumAt = 148;
constexpr size_t kTarChecksumSize = 8;

// The checksum field's octal number, after any leading blanks.
int64_t TarChecksumField(std::string_view field) {
  size_t at = field.find_first_not_of(' ');
  int64_t value = 0;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '7'; ++at) {
    value = value * 8 + (field[at] - '0');
  }
  return value;
}

// LHA: a header's method "-lh?-" or "-lz?-" after its size and checksum.
bool MayBeLha(std::string_view head) {
  return head.size() >= 7 && head[2] == '-' && head[3] == 'l' && head[6] == '-';
}

// A raw LZMA stream: its properties byte at most 224, then a dictionary size of 2^n or
// 2^n + 2^(n-1).
bool MayBeLzma(std::string_view head) {
  if (head.size() < 5 || static_cast<uint8_t>(head[0]) > 224) return false;
  uint32_t dictionary = 0;
  for (int i = 4; i >= 1; --i) dictionary = (dictionary << 8) | static_cast<uint8_t>(head[i]);
  return std::popcount(dictionary) <= 2;
}

// lz4 and zstd skippable frames: 0x184D2A50 to 0x184D2A5F, little-endian.
bool MayBeSkippableFrame(std::string_view head) {
  return head.size() >= 4 && (static_cast<uint8_t>(head[0]) & 0xF0) == 0x50 &&
         head.substr(1, 3) == "\x2A\x4D\x18"sv;
}

}  // namespace

bool StartsAsTar(std::string_view head) {
  if (head.size() < kTarHeaderSize) return false;
  int64_t unsigned_sum = 0;
  int64_t signed_sum = 0;
  bool all_zero = true;
  for (size_t i = 0; i < kTarHeaderSize; ++i) {
    const bool in_field = i >= kTarChecksumAt && i < kTarChecksumAt + kTarChecksumSize;
    const char c = in_field ? ' ' : head[i];
    all_zero = all_zero && head[i] == '\0';
    unsigned_sum += static_cast<uint8_t>(c);
    signed_sum += static_cast<signed char>(c);
  }
  // A block of zeros ends a tar; it starts none.
  if (all_zero) return false;
  const int64_t field = TarChecksumField(head.substr(kTarChecksumAt, kTarChecksumSize));
  return field == unsigned_sum || field == signed_sum;
}

bool StartsAsOtherLibraryFormat(std::string_view head) {
  for (std::string_view signature : kSignatures) {
    if (StartsWith(head, signature)) return true;
  }
  return IsGzip(head) || IsBzip2(head);
}

bool MayStartAsLibraryArchive(std::string_view head) {
  if (StartsAsOtherLibraryFormat(head) || StartsAsTar(head) || MayBeLha(head) || MayBeLzma(head) ||
      MayBeSkippableFrame(head)) {
    return true;
  }
  for (std::string_view start : kOtherStarts) {
    if (StartsWith(head, start)) return true;
  }
  return false;
}

size_t AppendedArchiveStart(std::string_view bytes) {
  size_t first = std::string_view::npos;
  for (std::string_view start : {"7z\xBC\xAF\x27\x1C"sv, "Rar!\x1A\x07"sv, "MSCF\0\0\0\0"sv}) {
    first = std::min(first, bytes.find(start));
  }
  // LHA's method, "-lh?-" or "-lz?-", two bytes into its first header.
  for (size_t at = bytes.find("-l"); at != std::string_view::npos && at < first;
       at = bytes.find("-l", at + 1)) {
    if (at >= 2 && MayBeLha(bytes.substr(at - 2))) return at - 2;
  }
  return first;
}

}  // namespace loftwick
