/*
 * Fills the run report's structures field by field from the program's options and run context,
 * changing neither.
 */
#include "control/driver_account.h"

#include "control/program_options.h"
#include "control/run_context.h"
#include "control/startup_settings.h"

namespace loftwick {

ReportedOptions ReportedOptionsOf(const ProgramOptions& options) {
  ReportedOptions reported;
  reported.dry_run = options.dry_run;
  reported.archive_descriptions = options.archive_descriptions;
  // Without a whole-disc run there is nothing to dereference, so the root keeps its default.
  if (options.whole_disc) reported.whole_disc_root = options.whole_disc->root;
  reported.listing_name = options.listing_name;
  reported.scan = options.scan;
  return reported;
}

DriverAccount DriverAccountOf(const RunContext& ctx) {
  const StartupSettings& settings = ctx.settings;
  DriverAccount driver;
  // Derived, not stored: no arguments give true, a listing named on the command line gives false.
  driver.listing_asked = settings.command_line.listing_parameter.empty();
  driver.unattended = settings.command_line.unattended_mode;
  // Until the flag is set, the account's generation stays at its default.
  if (settings.generation_told) driver.generation = settings.generation;
  driver.current_directory = settings.current_directory;
  driver.runs = ctx.runs;
  driver.plan = ctx.plan;
  driver.area_under_way = ctx.area_under_way;
  driver.area_refusal = ctx.area_refusal;
  return driver;
}

}  // namespace loftwick
