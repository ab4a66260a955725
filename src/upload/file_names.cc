#include "upload/file_names.h"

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

std::string CompactFileName(std::string_view stored) {
  std::string name(stored.size(), ' ');
  size_t kept = 0;
  for (char c : stored) {
    if (c != ' ') name[kept++] = c;
  }
  name.resize(kept);
  size_t dot = name.find('.');
  if (dot != std::string::npos && dot + 1 == name.size()) name.erase(dot);
  return name;
}

}  // namespace loftwick
