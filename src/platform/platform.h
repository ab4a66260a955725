// The machine's side of the program, handed to every stage that needs it.
#pragma once

#include "platform/area_lock.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace loftwick {

struct Platform {
  Console& console;
  FileSystem& fs;
  Clock& clock;
  AreaLock* area_lock = nullptr;  // none in tests that do not ask for one
};

}  // namespace loftwick
