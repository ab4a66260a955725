#include "upload/file_names.h"

#include <cstring>

namespace loftwick {

std::string PaddedFileName(std::string_view plain) {
  std::string name(plain.substr(0, kPaddedNameLength));
  if (name.find('.') == std::string::npos) name = (name + ".   ").substr(0, kPaddedNameLength);
  size_t dot = name.find('.');
  if (dot == std::string::npos) return name;  // a 12-character name without a dot
  // The extension part, dot included, takes 4 characters; the name part is filled up to
  // bring the whole to 12. A name part of more than 8 characters leaves no room: cut.
  if (name.size() - dot < 4) name.append(4 - (name.size() - dot), ' ');
  if (name.size() < kPaddedNameLength) name.insert(dot, kPaddedNameLength - name.size(), ' ');
  return name.substr(0, kPaddedNameLength);
}

// Every byte is written, and kept unless it is a blank: a loop without a branch per byte,
// run for the name of every record of the .dir file.
size_t CompactFileNameTo(std::string_view stored, char* out) {
  size_t kept = 0;
  for (const char c : stored) {
    out[kept] = c;
    kept += c != ' ' ? 1 : 0;
  }
  // A dot with nothing after it goes when it is the name's first; it is looked for only
  // when the name ends in one.
  if (kept > 0 && out[kept - 1] == '.' && std::memchr(out, '.', kept - 1) == nullptr) --kept;
  return kept;
}

std::string CompactFileName(std::string_view stored) {
  std::string name(stored.size(), ' ');
  name.resize(CompactFileNameTo(stored, name.data()));
  return name;
}

}  // namespace loftwick
