// The report of an IoFailureStop: on standard output the host's own form,
// "Runtime error 002 at 0002:0010." and CR LF, and on standard error one line that names
// the file, the operation and the operating system's words, so a sysop can act on it.
// Control bytes of a path are shown as \xNN.
#pragma once

#include <string>
#include <string_view>

#include "platform/stops.h"

namespace loftwick {

std::string RuntimeErrorText(const IoFailureStop& stop);

// A text for standard error that may hold bytes from outside (a path, a setting of the
// environment): every control byte (C0, DEL, C1) is shown as \xNN, so none of them acts
// on the sysop's terminal.
std::string ReportText(std::string_view text);

// `native_path` is the machine's path of the file (empty when it is the same).
std::string FailureDetailText(const IoFailureStop& stop, const std::string& native_path);

}  // namespace loftwick
