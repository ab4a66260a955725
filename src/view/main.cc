// loftwick-view: prints the records of a Renegade BBS file as a table or as JSON.
//
// main builds the machine's file system (with the drive letters of LOFTWICK_DRIVES, so
// that a path in DOS form works as it does for loftwick) and runs the viewer on it.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system_posix.h"
#include "view/view_command.h"
#include "view/view_options.h"

int main(int argc, char** argv) {
  // A reader that has seen enough (| head) ends the viewer as it ends cat, without a word,
  // also when the viewer was started with the signal ignored.
  std::signal(SIGPIPE, SIG_DFL);
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> problems;
  loftwick::PosixFileSystem fs(loftwick::DriveMapFromEnvironment(&problems));
  for (const std::string& problem : problems) std::cerr << "loftwick-view: " << problem << "\n";
  const char* host = std::getenv("LOFTWICK_HOST");
  const std::optional<std::string> host_setting =
      host ? std::optional<std::string>(host) : std::nullopt;
  const int code = loftwick::RunView(args, host_setting, fs, std::cout, std::cerr);
  // A report that did not reach its file (a full disk) must not end as a success.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "loftwick-view: cannot write the output\n";
    return loftwick::kViewOutputExit;
  }
  return code;
}
