#include "view/ext_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shared/json_text.h"
#include "view/text_escape.h"

namespace loftwick {
namespace {

struct ExtLine {
  int64_t offset = 0;  // 1-based, as TextPointer counts
  std::string text;
};

// Every line of the stream; a length byte that runs past the end gives the bytes there.
std::vector<ExtLine> LinesOf(std::string_view stream) {
  std::vector<ExtLine> lines;
  size_t at = 0;
  while (at < stream.size()) {
    const size_t length =
        std::min<size_t>(static_cast<uint8_t>(stream[at]), stream.size() - at - 1);
    lines.push_back({static_cast<int64_t>(at) + 1, std::string(stream.substr(at + 1, length))});
    at += length + 1;
  }
  return lines;
}

}  // namespace

void WriteExtTable(std::ostream& out, std::string_view file_name, std::string_view stream) {
  const std::vector<ExtLine> lines = LinesOf(stream);
  out << TableText(file_name) << ": " << lines.size() << (lines.size() == 1 ? " line" : " lines")
      << " of long descriptions in " << stream.size() << " bytes\n\n";
  const size_t width = lines.empty() ? 1 : std::to_string(lines.back().offset).size();
  for (const ExtLine& line : lines) {
    const std::string offset = std::to_string(line.offset);
    out << std::string(width - offset.size(), ' ') << offset << "  " << TableText(line.text)
        << '\n';
  }
}

void WriteExtJson(std::ostream& out, std::string_view stream) {
  Json lines = Json::array();
  for (const ExtLine& line : LinesOf(stream)) {
    lines.push_back({{"offset", line.offset}, {"text", JsonText(line.text)}});
  }
  out << JsonDocument(lines);
}

}  // namespace loftwick
