// The program driver: the start-up once, then the cycle that gathers a listing, a field
// count and a file area, hands them to the upload run, shows the result and writes the
// log's summary line. Unattended mode ends after one cycle; the other modes wait for a key
// and begin again.
//
// The driver returns the exit code of every orderly end. The IoFailureStop and the
// keyboard break come out of it as exceptions (platform/stops.h) for main to report.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace loftwick {

class Console;
class WalkAndCheckFactory;
struct Platform;
struct RunContext;
struct WholeDisc;

// The exit code of an orderly end that refused a number outside its range.
inline constexpr int kOutOfRangeExitCode = 1;

// With the program's own walk and duplicate check, or with `pieces`.
int RunCycles(const std::vector<std::string>& args, RunContext& ctx, Platform& platform);
int RunCycles(const std::vector<std::string>& args, RunContext& ctx, Platform& platform,
              WalkAndCheckFactory& pieces);

// The exit code of a whole disc on which one or more areas had no listing, or lost it.
inline constexpr int kNoListingExitCode = 42;

// The exit code of a whole disc whose ROOT holds no file area's directory.
inline constexpr int kNoAreaExitCode = 44;

// The exit code of a whole disc on which the host files of one or more areas were
// refused; the other areas were entered.
inline constexpr int kAreaRefusedExitCode = 43;

// A whole disc (--cd ROOT FIELDS): the start-up, the plan (every file area at or below
// ROOT, in ctx.plan, shown on `platform`), then for each area with a listing one
// unattended cycle, exactly as "loftwick LISTING AREA FIELDS" runs it, on `runs_platform`
// (in a dry run one whose screen shows nothing). An area whose host files are refused is
// passed over, its refusal its result. Ends with kAreaRefusedExitCode when an area was
// refused, else 0 when every area's listing was read, kNoListingExitCode when not, or as a
// single run ends on the same FIELDS.
int RunWholeDisc(const WholeDisc& disc, const std::vector<std::string>& listing_names,
                 RunContext& ctx, Platform& platform, Platform& runs_platform);

}  // namespace loftwick
