// The two work records of the first generation: every new record is built over what the
// previous one left, from entry to entry and from run to run, as the host's own program does.
#pragma once

#include "bbsdata/records.h"

namespace loftwick {

struct WorkRecords {
  FileEntryRecord entry;
  ExtendedDescRecord extended;
};

}  // namespace loftwick
