// The records of a ZIP file that the description reader reads, as named offsets and
// sizes. All numbers are little-endian.
//
// End of central directory record (22 bytes, then its comment of up to 65,535 bytes):
//   0  4  signature PK 5 6          10  2  entries in all
//   4  2  number of this disk        12  4  size of the central directory
//   6  2  disk where it begins       16  4  offset of the central directory
//   8  2  entries on this disk       20  2  length of the comment
//
// Zip64 end locator (20 bytes, right before the end record):
//   0  4  signature PK 6 7            8  8  offset of the zip64 end record
//   4  4  disk of the zip64 end record  16  4  number of disks
//
// Zip64 end record (56 bytes and more):
//   0  4  signature PK 6 6           24  8  entries on this disk
//   4  8  size of the record after this field   32  8  entries in all
//  16  4  number of this disk        40  8  size of the central directory
//  20  4  disk where it begins       48  8  offset of the central directory
//
// Central directory header (46 bytes, then the name, the extra fields, the comment):
//   0  4  signature PK 1 2           24  4  unpacked size
//   4  2  version made by (its high byte the system: 0 MS-DOS, 3 Unix)
//   8  2  flags                      28  2  length of the name
//  10  2  method (0 stored, 8 deflated)   30  2  length of the extra fields
//  16  4  CRC-32                     32  2  length of the comment
//  20  4  packed size                38  4  external attributes
//                                    42  4  offset of the local header
//
// Local header (30 bytes, then the name, the extra fields, the packed data):
//   0  4  signature PK 3 4           18  4  packed size
//   6  2  flags                      22  4  unpacked size
//   8  2  method                     26  2  length of the name
//  14  4  CRC-32                     28  2  length of the extra fields
//
// Extra field: 2 bytes of kind, 2 of size, the data. The zip64 field (kind 1) holds, in
// this order and only for those whose header field is 0xFFFFFFFF, the unpacked size, the
// packed size and the local header offset, 8 bytes each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace loftwick {
namespace zip {

inline constexpr std::string_view kEndSignature{"PK\x05\x06", 4};
inline constexpr std::string_view kZip64LocatorSignature{"PK\x06\x07", 4};
inline constexpr std::string_view kZip64EndSignature{"PK\x06\x06", 4};
inline constexpr std::string_view kCentralSignature{"PK\x01\x02", 4};
inline constexpr std::string_view kLocalSignature{"PK\x03\x04", 4};

inline constexpr size_t kEndSize = 22;
inline constexpr size_t kEndThisDisk = 4;
inline constexpr size_t kEndDirectoryDisk = 6;
inline constexpr size_t kEndEntriesOnDisk = 8;
inline constexpr size_t kEndEntries = 10;
inline constexpr size_t kEndDirectorySize = 12;
inline constexpr size_t kEndDirectoryOffset = 16;
inline constexpr size_t kMaxCommentSize = 0xFFFF;

inline constexpr size_t kLocatorSize = 20;
inline constexpr size_t kLocatorDisk = 4;
inline constexpr size_t kLocatorEndOffset = 8;
inline constexpr size_t kLocatorDisks = 16;

inline constexpr size_t kZip64EndSmallest = 56;
inline constexpr size_t kZip64EndRemainingSize = 4;
inline constexpr size_t kZip64EndSizeBefore = 12;  // what the record's size does not count
inline constexpr size_t kZip64EndLargest = 16384;  // a larger one is taken for damage
inline constexpr size_t kZip64EndThisDisk = 16;
inline constexpr size_t kZip64EndDirectoryDisk = 20;
inline constexpr size_t kZip64EndEntriesOnDisk = 24;
inline constexpr size_t kZip64EndEntries = 32;
inline constexpr size_t kZip64EndDirectorySize = 40;
inline constexpr size_t kZip64EndDirectoryOffset = 48;

inline constexpr size_t kCentralSize = 46;
inline constexpr size_t kCentralSystem = 5;
inline constexpr size_t kCentralFlags = 8;
inline constexpr size_t kCentralMethod = 10;
inline constexpr size_t kCentralCrc = 16;
inline constexpr size_t kCentralPackedSize = 20;
inline constexpr size_t kCentralUnpackedSize = 24;
inline constexpr size_t kCentralNameLength = 28;
inline constexpr size_t kCentralExtraLength = 30;
inline constexpr size_t kCentralCommentLength = 32;
inline constexpr size_t kCentralAttributes = 38;
inline constexpr size_t kCentralLocalOffset = 42;

inline constexpr size_t kLocalSize = 30;
inline constexpr size_t kLocalFlags = 6;
inline constexpr size_t kLocalMethod = 8;
inline constexpr size_t kLocalCrc = 14;
inline constexpr size_t kLocalPackedSize = 18;
inline constexpr size_t kLocalUnpackedSize = 22;
inline constexpr size_t kLocalNameLength = 26;
inline constexpr size_t kLocalExtraLength = 28;

inline constexpr size_t kExtraHeaderSize = 4;
inline constexpr uint16_t kZip64ExtraKind = 1;
// A 32-bit size or offset of this value is in the zip64 extra field.
inline constexpr uint32_t kInZip64 = 0xFFFFFFFF;

// Flags: data encrypted (traditionally, or strongly), and the central directory
// encrypted too (all three set).
inline constexpr uint16_t kFlagEncrypted = 0x0001;
inline constexpr uint16_t kFlagStrongEncryption = 0x0040;
inline constexpr uint16_t kFlagDirectoryEncrypted = 0x2000;

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflated = 8;

inline constexpr uint8_t kSystemMsDos = 0;
inline constexpr uint8_t kSystemUnix = 3;
inline constexpr uint32_t kMsDosDirectory = 0x10;

inline uint16_t Le16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

inline uint32_t Le32(std::string_view bytes, size_t at) {
  return Le16(bytes, at) | static_cast<uint32_t>(Le16(bytes, at + 2)) << 16;
}

inline uint64_t Le64(std::string_view bytes, size_t at) {
  return Le32(bytes, at) | static_cast<uint64_t>(Le32(bytes, at + 4)) << 32;
}

}  // namespace zip
}  // namespace loftwick
