// The DOS rules for paths and names, kept apart from the machine: which drive letter
// stands for which directory here (LOFTWICK_DRIVES), how a DOS path becomes a path of
// this machine, what DOS accepts as a file name (the 8.3 form) and which names are the
// devices DOS keeps for itself. Nothing here touches the file system.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_status.h"

namespace loftwick {

inline constexpr const char* kDrivesSetting = "LOFTWICK_DRIVES";

// The directory each DOS drive letter stands for on this machine.
class DriveMap {
 public:
  // Reads a setting such as "C=/srv/bbs/c;D=/media/cdrom": items apart by ";", each a
  // drive letter in either case (a colon after it is allowed), "=" and a directory.
  // Blanks around an item, its letter and its directory are passed over, and so are
  // empty items. Each item that cannot be taken adds one line to `problems`; a letter
  // given twice keeps its last directory and is reported as well.
  static DriveMap Parse(std::string_view setting, std::vector<std::string>* problems);

  // Maps `letter` (either case) to `directory`.
  void Set(char letter, std::string directory);
  // The directory of a drive, or nothing when the letter is not mapped.
  std::optional<std::string> Root(char letter) const;

  // The setting's text for this map with `letter` mapped to `directory` as well, drives in
  // the order of their letters: "C=/srv/bbs/c;D=/media/cdrom;E=/path/for/E".
  std::string SettingWith(char letter, std::string_view directory) const;

 private:
  std::array<std::optional<std::string>, 26> roots_;
};

// The path begins with a drive letter and a colon ("C:", "d:\FILES").
bool HasDriveLetter(std::string_view path);

// Turns a path as the BBS or the sysop writes it into a path of this machine. A drive
// letter is replaced by its directory; every backslash becomes "/"; "C:FOO" counts from
// the drive's directory as "C:\FOO" does. A path without a drive letter (native, or
// relative to the current directory) keeps its form. A drive that is not mapped is
// error 3 (path not found, as DOS reports a missing drive), with a message that gives the
// whole setting to use, the drives mapped now kept, in the shell's quotes, and names
// the setting to add. The whole path is used: nothing is cut to DOS's 79 characters.
// "." and ".." are resolved as DOS resolves them: ".." at the drive's root is the root, so
// a path with a drive letter never leads out of the directory its drive stands for.
IoStatus ToNativePath(const DriveMap& drives, std::string_view path, std::string* native);

// The drive letter (upper case) of a failure ToNativePath gave because the drive is not
// mapped, as an open of that path reports it; none for any other status.
std::optional<char> UnmappedDriveOf(const IoStatus& status);

// An ASCII letter to upper case; every other byte (code-page characters included) stays.
inline constexpr char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
// The text with each byte as AsciiUpper gives it.
std::string DosUpper(std::string_view text);
// Names compare as DOS compares them: ASCII letters without regard to case.
bool DosNamesEqual(std::string_view a, std::string_view b);

// A name of the 8.3 form: 1 to 8 characters, then optionally a dot and 1 to 3
// characters; only letters, digits, bytes from 128 up and ! # $ % & ' ( ) - @ ^ _ ` { } ~.
bool IsDosFileName(std::string_view name);
// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 and CLOCK$, in any case, with or
// without an extension: DOS opens the device whatever directory the name stands in.
bool IsDosDeviceName(std::string_view name);
// A name the directory search may find: of the 8.3 form and not a device. Such a name
// holds no wildcard, no separator, no drive colon and is neither "." nor "..", so a name
// taken from a listing can never reach outside the directory it is looked for in.
bool IsSearchableName(std::string_view name);

// The last component of a path: what follows its last "/" or "\" (or its drive colon).
std::string_view LastPathComponent(std::string_view path);

}  // namespace loftwick
