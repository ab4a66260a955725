// What the run report (output/program_account.h) takes from program control: the options
// as the report names them, and at the end the driver's state.
#pragma once

#include "output/program_account.h"

namespace loftwick {

struct ProgramOptions;
struct RunContext;

ReportedOptions ReportedOptionsOf(const ProgramOptions& options);

DriverAccount DriverAccountOf(const RunContext& ctx);

}  // namespace loftwick
