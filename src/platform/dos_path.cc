#include "platform/dos_path.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace loftwick {
namespace {

constexpr bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Needs an ASCII letter, which Set and Root check first: a or A gives 0 and Z gives 25, the index
// into roots_.
int DriveIndex(char letter) {
  return AsciiUpper(letter) - 'A';
}

// How an unmapped drive's failure begins: "drive C: is not mapped; set ...".
constexpr std::string_view kUnmappedDrive = "drive ";
constexpr std::string_view kIsNotMapped = ": is not mapped;";

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// `text` in the shell's single quotes, a quote inside it written as '\''.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote added
  // and the quoting opened again.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string BadItemProblem(std::string_view item, const char* why) {
  return std::string(kDrivesSetting) + ": cannot use \"" + std::string(item) + "\" (" + why +
         "); write LETTER=DIRECTORY, as in C=/srv/bbs/c";
}

// Takes one "C=/dir" item; returns false with a problem line when it cannot.
bool ParseItem(std::string_view item, char* letter, std::string* directory, std::string* problem) {
  size_t equals = item.find('=');
  if (equals == std::string_view::npos) {
    *problem = BadItemProblem(item, "no \"=\"");
    return false;
  }
  std::string_view drive = TrimBlanks(item.substr(0, equals));
  std::string_view root = TrimBlanks(item.substr(equals + 1));
  // The colon is optional: "C:=/dir" reads as "C=/dir".
  if (drive.size() == 2 && drive[1] == ':') drive.remove_suffix(1);
  if (drive.size() != 1 || !IsAsciiLetter(drive[0])) {
    *problem = BadItemProblem(item, "the drive is not one letter");
    return false;
  }
  if (root.empty()) {
    *problem = BadItemProblem(item, "no directory");
    return false;
  }
  *letter = AsciiUpper(drive[0]);
  *directory = std::string(root);
  return true;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Where a directory of the setting holds another item, "C=/srv/c,D=/cdrom" written with
// another separator than ";" (a comma, a colon as in PATH, a blank): the index of that
// separator, or npos.
size_t AnotherItemAt(std::string_view directory) {
  for (size_t at = 0; at + 2 < directory.size(); ++at) {
    if (std::strchr(", :", directory[at]) == nullptr || directory[at] == '\0') continue;
    size_t equals = at + 2;
    if (directory[equals] == ':' && equals + 1 < directory.size()) ++equals;
    if (IsAsciiLetter(directory[at + 1]) && directory[equals] == '=') return at;
  }
  return std::string_view::npos;
}

// The problem of a directory that holds another item, with the setting as it was meant.
std::string AnotherItemProblem(std::string_view item, size_t at) {
  std::string meant(item);
  meant[at] = ';';
  return std::string(kDrivesSetting) + ": \"" + std::string(item) +
         "\" maps one drive to a directory that names another: drives are separated with " +
         "\";\", as in " + meant;
}

std::string WithForwardSlashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// The part of a drive's path below its root, as DOS resolves it: "." is passed over and
// ".." takes away the name before it, and at the root, where there is none, stays there
// (C:\..\X is C:\X), so that no path climbs out of the directory its drive stands for.
// Empty names (doubled separators) are passed over; a trailing separator stays.
std::string BelowDriveRoot(std::string_view rest) {
  std::vector<std::string_view> names;
  bool ends_as_directory = false;
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('/'), rest.size());
    const std::string_view name = rest.substr(0, end);
    ends_as_directory = end < rest.size() || name == "." || name == "..";
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  std::string below;
  for (std::string_view name : names) {
    if (!below.empty()) below += '/';
    below += name;
  }
  if (ends_as_directory && !below.empty()) below += '/';
  return below;
}

// The bytes a DOS name may hold, made once as a table: the name of every entry is looked at
// byte by byte.
constexpr std::array<bool, 256> kNameCharacters = [] {
  std::array<bool, 256> table{};
  for (size_t byte = 0; byte < table.size(); ++byte) {
    const char c = static_cast<char>(byte);
    table[byte] = byte >= 128 || IsAsciiLetter(c) || (c >= '0' && c <= '9');
  }
  for (const char c : std::string_view("!#$%&'()-@^_`{}~")) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}();

bool IsNameCharacter(char c) {
  return kNameCharacters[static_cast<unsigned char>(c)];
}

bool IsNamePart(std::string_view part, size_t max_length) {
  return !part.empty() && part.size() <= max_length &&
         std::all_of(part.begin(), part.end(), IsNameCharacter);
}

}  // namespace

DriveMap DriveMap::Parse(std::string_view setting, std::vector<std::string>* problems) {
  DriveMap map;
  while (true) {
    size_t end = setting.find(';');
    std::string_view item = TrimBlanks(setting.substr(0, end));
    char letter = 0;
    std::string directory, problem;
    if (item.empty()) {
      // Empty items ("C=/c;;" or a trailing ";") say nothing.
    } else if (!ParseItem(item, &letter, &directory, &problem)) {
      problems->push_back(problem);
    } else {
      const size_t another = AnotherItemAt(directory);
      if (another != std::string_view::npos) {
        problems->push_back(AnotherItemProblem(item, item.size() - directory.size() + another));
      }
      if (map.Root(letter)) {
        problems->push_back(std::string(kDrivesSetting) + ": drive " + letter +
                            ": is given twice; the last directory counts");
      }
      map.Set(letter, directory);
    }
    if (end == std::string_view::npos) break;
    setting.remove_prefix(end + 1);
  }
  return map;
}

void DriveMap::Set(char letter, std::string directory) {
  if (IsAsciiLetter(letter)) roots_[DriveIndex(letter)] = std::move(directory);
}

std::optional<std::string> DriveMap::Root(char letter) const {
  if (!IsAsciiLetter(letter)) return std::nullopt;
  return roots_[DriveIndex(letter)];
}

// Works on a copy, so the map itself is unchanged. With C at /c, asking for D and /d gives
// "C=/c;D=/d", in letter order whatever the order of setting.
std::string DriveMap::SettingWith(char letter, std::string_view directory) const {
  DriveMap with = *this;
  with.Set(letter, std::string(directory));
  std::string setting;
  for (int index = 0; index < static_cast<int>(with.roots_.size()); ++index) {
    if (!with.roots_[index]) continue;
    if (!setting.empty()) setting += ';';
    setting += static_cast<char>('A' + index);
    setting += '=' + *with.roots_[index];
  }
  return setting;
}

bool HasDriveLetter(std::string_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

IoStatus ToNativePath(const DriveMap& drives, std::string_view path, std::string* native) {
  if (!HasDriveLetter(path)) {
    *native = WithForwardSlashes(path);
    return IoStatus::Ok();
  }
  char letter = AsciiUpper(path[0]);
  std::optional<std::string> root = drives.Root(letter);
  if (!root) {
    native->clear();
    const std::string directory = std::string("/path/for/") + letter;
    return IoStatus::Error(kDosPathNotFound,
                           std::string(kUnmappedDrive) + letter + std::string(kIsNotMapped) +
                               " set " + kDrivesSetting + "=" +
                               ShellQuoted(drives.SettingWith(letter, directory)));
  }
  std::string base = *root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base != "/") base += '/';
  *native = base + BelowDriveRoot(WithForwardSlashes(path.substr(2)));
  return IoStatus::Ok();
}

std::optional<char> UnmappedDriveOf(const IoStatus& status) {
  const std::string_view message = status.message;
  const size_t letter_at = kUnmappedDrive.size();
  if (status.code != kDosPathNotFound || !message.starts_with(kUnmappedDrive) ||
      message.size() <= letter_at || !IsAsciiLetter(message[letter_at]) ||
      !message.substr(letter_at + 1).starts_with(kIsNotMapped)) {
    return std::nullopt;
  }
  return AsciiUpper(message[letter_at]);
}

std::string DosUpper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
  return out;
}

bool DosNamesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

bool IsDosFileName(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return IsNamePart(name, 8);
  // A second dot falls into the extension, where it is no name character, so "A.B.C" fails; so
  // does "README.", whose extension is empty.
  return IsNamePart(name.substr(0, dot), 8) && IsNamePart(name.substr(dot + 1), 3);
}

bool IsDosDeviceName(std::string_view name) {
  const std::string_view base = name.substr(0, name.find('.'));
  // The device names have 3, 4 or 6 characters: most names are told by their length.
  if (base.size() != 3 && base.size() != 4 && base.size() != 6) return false;
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CLOCK$"}) {
    if (DosNamesEqual(base, device)) return true;
  }
  const std::string_view kind = base.substr(0, 3);
  return base.size() == 4 && (DosNamesEqual(kind, "COM") || DosNamesEqual(kind, "LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

bool IsSearchableName(std::string_view name) {
  return IsDosFileName(name) && !IsDosDeviceName(name);
}

std::string_view LastPathComponent(std::string_view path) {
  size_t start = HasDriveLetter(path) ? 2 : 0;
  // i stands one past the character looked at, so the unsigned index never goes below zero.
  // "C:\a\b.txt" and "C:b.txt" both give "b.txt", and a path that ends in a separator gives an
  // empty view.
  for (size_t i = path.size(); i > start; --i) {
    if (IsSeparator(path[i - 1])) return path.substr(i);
  }
  return path.substr(start);
}

}  // namespace loftwick
