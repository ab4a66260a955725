// The texts a --cd run shows around its runs: the plan before the first (every area under
// ROOT with its listing, or "no listing") and the combined summary after the last (per
// area the entries read, files added, missing and already listed and the numbers of the
// first and last record added, then the totals). The lines are code page 437 text, as the
// area names are.
#pragma once

#include <string>
#include <vector>

#include "output/run_report.h"

namespace loftwick {

std::vector<std::string> WholeDiscPlanLines(const std::string& root,
                                            const std::vector<PlannedArea>& plan);

// `runs` are the runs the plan led to, in its order; a planned area without a run had no
// listing, or, with one, was not entered since the disc stopped at it or before it. `dry_run` words
// the figures as what would be done; `scan` tells of directories scanned in place of listings read.
std::vector<std::string> WholeDiscSummaryLines(const std::string& root,
                                               const std::vector<PlannedArea>& plan,
                                               const std::vector<ReportedUploadRun>& runs,
                                               bool dry_run, bool scan);

}  // namespace loftwick
