// What a cycle is asked to do before it asks anything itself: the listing and the field
// count as typed (empty: the cycle asks for them), the area, and whether it runs
// unattended. A single run asks every cycle what its command line says; a whole disc asks
// one unattended cycle per area, as "loftwick LISTING AREA FIELDS" would.
#pragma once

#include <cstdint>
#include <string>

namespace loftwick {

struct CycleRequest {
  std::string listing_parameter;  // ListPath when not empty
  std::string fields_parameter;   // FieldsBeforeDescription, taken again in every cycle
  int16_t area_number = 0;        // the area, when unattended
  bool unattended_mode = false;
};

}  // namespace loftwick
