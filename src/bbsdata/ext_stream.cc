/*
 * Writes description lines as counted strings and reads them back by the 1-based offset and byte
 * count that a record keeps for them.
 */
#include "bbsdata/ext_stream.h"

#include <algorithm>

namespace loftwick {

std::string ExtStreamBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    const size_t length = std::min(line.size(), kExtLineWidth);
    bytes += static_cast<char>(length);
    bytes.append(line, 0, length);
  }
  return bytes;
}

std::vector<std::string> ReadExtLines(std::string_view stream, int64_t text_pointer,
                                      int64_t text_size) {
  std::vector<std::string> lines;
  if (text_pointer < 1) return lines;
  size_t at = static_cast<size_t>(text_pointer - 1);
  int64_t read = 0;
  do {
    if (at >= stream.size()) break;
    // The length byte is held to the bytes left after it, so a line cut short by the end of the
    // stream gives what exists: for a 9 followed by "ab", min(9, 2) is 2.
    const size_t length =
        std::min<size_t>(static_cast<uint8_t>(stream[at]), stream.size() - at - 1);
    lines.emplace_back(stream.substr(at + 1, length));
    at += length + 1;
    read += static_cast<int64_t>(length) + 1;
  } while (read < text_size);
  return lines;
}

}  // namespace loftwick
