// The two ways the program ends at once from deep inside a run. Both are thrown as
// exceptions and caught only by the program driver, which restores the terminal, writes
// the report and returns the exit code; records already written stay in their files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/io_status.h"

namespace loftwick {

// Names the call site of a failed operation in the report, as "SSSS:OOOO". Each folder
// keeps its segment and its call sites in one table, its failure_places.h.
struct FailurePlace {
  uint16_t segment = 0;
  uint16_t offset = 0;
  friend bool operator==(const FailurePlace&, const FailurePlace&) = default;
};

// A required file operation failed: the program ends with "Runtime error NNN at
// SSSS:OOOO." and exit code NNN.
struct IoFailureStop {
  int code = 0;
  FailurePlace place;
  std::string path;        // the file as the program named it
  std::string operation;   // "open", "read", "write", ...
  std::string os_message;  // the operating system's words, for standard error
  std::string cause = {};  // what to change, where the program can tell; "" otherwise
};

// Ends the program with the IoFailureStop when `status` is a failure.
void Require(const IoStatus& status, FailurePlace place, std::string_view path,
             std::string_view operation);

// The same, with the stop's cause: `cause_of(status)` gives it (or ""), called only when
// there is a failure.
template <typename CauseOf>
void RequireNamingCause(const IoStatus& status, FailurePlace place, std::string_view path,
                        std::string_view operation, CauseOf cause_of) {
  if (status.ok()) return;
  IoFailureStop stop{status.code, place, std::string(path), std::string(operation), status.message};
  stop.cause = cause_of(status);
  throw stop;
}

inline constexpr int kBreakExitCode = 255;

// A break from the keyboard (Ctrl-C, SIGINT), or the end of the input while the program
// waits for it: "^C" and a line end have been written; the program ends with exit code 255.
// SIGTERM and SIGHUP end the program the same way, with 128 + the signal's number.
struct KeyboardBreak {
  int exit_code = kBreakExitCode;
};

}  // namespace loftwick
