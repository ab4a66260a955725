#include "shared/json_text.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/cp437.h"

namespace loftwick {

std::string JsonText(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  for (char ch : cp437) {
    const auto byte = static_cast<uint8_t>(ch);
    if (byte < 128) {
      utf8 += ch;
    } else {
      AppendUtf8(Cp437ToUnicode(byte), &utf8);
    }
  }
  return utf8;
}

std::string JsonDocument(const Json& value) {
  const std::string dumped = value.dump(2, ' ', /*ensure_ascii=*/true);
  // The library leaves DEL as it is, being ASCII; it can stand only inside a string.
  std::string text;
  text.reserve(dumped.size() + 1);
  for (char ch : dumped) {
    if (ch == '\x7f') {
      text += "\\u007f";
    } else {
      text += ch;
    }
  }
  return text + "\n";
}

}  // namespace loftwick
