/*
 * Recognises a DOS path that lost its backslashes to the shell and words the hint about it.
 */
#include "control/unquoted_dos_path.h"

#include "platform/dos_path.h"

namespace loftwick {

bool LooksLikeUnquotedDosPath(std::string_view path) {
  // "D:" alone has nothing after the colon and passes as a drive; D:/GAMES has a separator, so it
  // is not suspected either.
  return path.size() > 2 && HasDriveLetter(path) &&
         path.find_first_of("/\\") == std::string_view::npos;
}

std::string UnquotedDosPathHint(std::string_view what, std::string_view path) {
  return std::string(what) + " " + std::string(path) +
         " has a drive but no \\: the shell may have removed its backslashes; put the path in "
         "single quotes, as in 'D:\\GAMES\\FILES.BBS'";
}

}  // namespace loftwick
