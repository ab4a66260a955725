// sysop.log, the BBS's activity log: LOFTWICK appends its header lines at the start of
// every upload run, one line for every file it adds, and a summary line at the end of the
// cycle. Lines end in CR LF; each line is written in one call, with no buffer of our own.
// When the BBS is set for a colour-free log (StripLogColours 1), caret colour codes are
// removed from each text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "control/run_context.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace loftwick {

// Reads the clock, opens LogsPath + "sysop.log" for appending (it must exist: it is never
// created), cuts the log at the first Ctrl-Z of its last 128 bytes, and writes the two
// header lines. A log that cannot be opened this way is the IoFailureStop.
void OpenActivityLog(RunContext& ctx, Platform& platform);

// Writes one text (its first 255 characters, caret codes removed when StripLogColours is
// 1), with or without a line end; it is in the file when the call returns. Does nothing
// when the log is not open. Failures are passed over.
void WriteLogText(RunContext& ctx, std::string_view text, bool line_end);

// The line for one added file: its name as the directory search reports it, and its
// size, shown in whole kilobytes (size div 1024).
void WriteUploadLine(RunContext& ctx, std::string_view found_name, uint32_t size);

// The line written after the completion screen of a cycle.
void WriteSummaryLine(RunContext& ctx);

// Closes the log; closing a log that is not open does nothing; a failed close is passed
// over.
void CloseActivityLog(RunContext& ctx);

// The header's second line for a date and time, before any colour codes are removed.
std::string LogonHeaderText(const DateTime& now);

}  // namespace loftwick
