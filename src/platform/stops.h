// The two ways the program ends at once from deep inside a run. Both are thrown as
// exceptions and caught only by the program driver, which restores the terminal, writes
// the report and returns the exit code; records already written stay in their files.
#pragma once

#include <cstdint>
#include <string>

namespace loftwick {

// Names the call site of a failed operation in the report, as "SSSS:OOOO". Each
// subsystem has its own segment and numbers its call sites itself.
struct FailurePlace {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

inline constexpr uint16_t kControlSegment = 0x0001;
inline constexpr uint16_t kBbsDataSegment = 0x0002;
inline constexpr uint16_t kUploadSegment = 0x0003;
inline constexpr uint16_t kActLogSegment = 0x0004;
inline constexpr uint16_t kPlatformSegment = 0x0005;

// A required file operation failed: the program ends with "Runtime error NNN at
// SSSS:OOOO." and exit code NNN.
struct IoFailureStop {
  int code = 0;
  FailurePlace place;
  std::string path;        // the file as the program named it
  std::string operation;   // "open", "read", "write", ...
  std::string os_message;  // the operating system's words, for standard error
};

inline constexpr int kBreakExitCode = 255;

// A break from the keyboard (Ctrl-C, SIGINT), or the end of the input while the program
// waits for it: "^C" and a line end have been written; the program ends with exit code 255.
// SIGTERM and SIGHUP end the program the same way, with 128 + the signal's number.
struct KeyboardBreak {
  int exit_code = kBreakExitCode;
};

}  // namespace loftwick
