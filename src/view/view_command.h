// The viewer as a whole, over any file system: reads the command line, opens the file
// for reading only (the BBS may hold it open; the viewer never writes), and prints the
// table or the JSON.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace loftwick {

class FileSystem;

// "loftwick-view 3.1.0".
std::string ViewVersionText();

// `args` without the program's name. The report goes to `out`, messages to `err`; in JSON
// mode the note on a partial record goes to `err` too, so `out` stays one JSON value.
// Returns the exit code: 0, or one of view_options.h (a wrong command line or a file of
// unknown kind, no such file, a file that cannot be read).
int RunView(const std::vector<std::string>& args, FileSystem& fs, std::ostream& out,
            std::ostream& err);

// The same, with LOFTWICK_HOST's value when it is set: it names the host generation.
int RunView(const std::vector<std::string>& args, const std::optional<std::string>& host_setting,
            FileSystem& fs, std::ostream& out, std::ostream& err);

}  // namespace loftwick
