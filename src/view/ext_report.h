// The viewer's output for a third-generation .EXT: its counted-string lines in file
// order, each with the 1-based offset a record's TextPointer names it by.
#pragma once

#include <ostream>
#include <string_view>

namespace loftwick {

// A heading line naming the file, then one "offset  text" line per line of the stream.
void WriteExtTable(std::ostream& out, std::string_view file_name, std::string_view stream);

// A JSON array of one {"offset", "text"} object per line.
void WriteExtJson(std::ostream& out, std::string_view stream);

}  // namespace loftwick
