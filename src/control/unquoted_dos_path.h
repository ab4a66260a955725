// A DOS path typed on a shell's command line without quotes: the shell takes each
// backslash for an escape and drops it, so D:\GAMES\FILES.BBS arrives as D:GAMESFILES.BBS,
// and "--cd D:\ 2" as the one word "D: 2".
#pragma once

#include <string>
#include <string_view>

namespace loftwick {

// A drive letter and a colon, more after them, and no separator at all.
bool LooksLikeUnquotedDosPath(std::string_view path);

// The line that says so, for `what` ("the listing", "--cd ROOT") given as `path`.
std::string UnquotedDosPathHint(std::string_view what, std::string_view path);

}  // namespace loftwick
