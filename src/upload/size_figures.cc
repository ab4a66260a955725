/*
 * Turns a file's size into narrow record figures by integer division and remainder, each bounded
 * before its cast.
 */
#include "upload/size_figures.h"

#include <algorithm>

namespace loftwick {

uint16_t BlocksOf(uint32_t size) {
  return static_cast<uint16_t>(std::min<uint32_t>(size / 128, 65535));
}

uint8_t LastBlockBytesOf(uint32_t size) {
  uint32_t bytes = size % 128;
  // Size is a multiple of 128 here, so this gives 0 or 128.
  if (bytes == 0) bytes = size % 256;
  return static_cast<uint8_t>(bytes);
}

int16_t FilePointsFor(uint32_t size, const FilePointRules& rules) {
  if (rules.use_file_points != 1) return 0;
  uint32_t kilobytes = size / 1024;
  uint32_t points = rules.kb_per_file_point == 0 ? 0 : kilobytes / rules.kb_per_file_point;
  // Also lifts the 0 points of a zero divisor to the minimum.
  if (rules.min_file_points >= points) points = rules.min_file_points;
  return static_cast<int16_t>(std::min<uint32_t>(points, 32767));
}

}  // namespace loftwick
