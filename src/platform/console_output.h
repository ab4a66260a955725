// Where the console's bytes go: the program's standard output, or a string in tests.
#pragma once

#include <string_view>

namespace loftwick {

class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  // Writes all the bytes; a failure throws IoFailureStop (the console is a required
  // device, like the host's own files).
  virtual void Put(std::string_view bytes) = 0;
};

}  // namespace loftwick
