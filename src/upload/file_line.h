// Which entry lines can name a file at all. Listings open with comments and are ruled off
// with lines of dashes or box characters; such a line's first word cannot be a DOS file
// name, so it is passed over as "not a file line" rather than looked for and reported
// missing.
#pragma once

#include <string_view>

namespace loftwick {

// False when the line's first word (its text before the first blank, or the whole line)
// begins with ";" or is made only of "-", "=", "*" and the code page's box and block
// characters. A line that begins with a blank has no first word: it stays a file line,
// whose empty name the search then reports missing, as the host does.
bool IsFileLine(std::string_view entry_line);

}  // namespace loftwick
