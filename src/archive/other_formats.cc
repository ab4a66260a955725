#include "archive/other_formats.h"

#include <array>

namespace loftwick {
namespace {

using namespace std::string_view_literals;

constexpr std::array kSignatures = {
    "7z\xBC\xAF\x27\x1C"sv,        // 7z
    "Rar!\x1A\x07"sv,              // RAR and RAR 5
    "MSCF\0\0\0\0"sv,              // CAB
    "070707"sv,                    // cpio, old portable
    "070701"sv,                    // cpio, new
    "070702"sv,                    // cpio, new with CRC
    "\xC7\x71"sv,                  // cpio, binary little-endian
    "\x71\xC7"sv,                  // cpio, binary big-endian
    "\x1F\x8B"sv,                  // gzip
    "BZh"sv,                       // bzip2
    "\xFD\x37\x7A\x58\x5A\x00"sv,  // xz
    "LZIP"sv,                      // lzip
    "\x1F\x9D"sv,                  // compress
    "\x28\xB5\x2F\xFD"sv,          // zstd
    "\x04\x22\x4D\x18"sv,          // lz4
};

// LHA: "-lh" or "-lz", a method character and "-" after the header's size and checksum.
bool IsLha(std::string_view head) {
  if (head.size() < 7 || head[2] != '-' || head[6] != '-') return false;
  const std::string_view method = head.substr(3, 2);
  return method == "lh" || method == "lz";
}

}  // namespace

bool StartsAsOtherLibraryFormat(std::string_view head) {
  for (std::string_view signature : kSignatures) {
    if (head.substr(0, signature.size()) == signature) return true;
  }
  return IsLha(head);
}

}  // namespace loftwick
