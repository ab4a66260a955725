// The figures a new file record takes from the file's size: its 128-byte blocks and the
// bytes of the last one, and its file points.
#pragma once

#include <cstdint>

namespace loftwick {

// Whole 128-byte blocks. The field holds 16 bits: files of 8 MiB and more give 65535,
// the largest value it holds, never a wrapped one.
uint16_t BlocksOf(uint32_t size);

// Bytes in the last 128-byte block: size mod 128, and where that is 0, size mod 256 (so a
// size of 128 or 384 gives 128, one of 256 gives 0).
uint8_t LastBlockBytesOf(uint32_t size);

// Settings of the BBS and of loftwick.cfg that file points depend on.
struct FilePointRules {
  uint8_t use_file_points = 0;  // exactly 1: points are computed; else every file gets 0
  uint8_t kb_per_file_point = 0;
  uint8_t min_file_points = 0;
};

// Whole kilobytes divided by KbPerFilePoint, at least MinFilePoints; 0 points from the
// size when KbPerFilePoint is 0. Never more than 32767, the largest value the field holds.
int16_t FilePointsFor(uint32_t size, const FilePointRules& rules);

}  // namespace loftwick
