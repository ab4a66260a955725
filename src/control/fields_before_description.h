// FieldsBeforeDescription as the sysop gives it: the third parameter, the FIELDS of
// --cd ROOT FIELDS, or the answer typed at its prompt. Read here alone, by the number rules,
// so that every way of giving it takes the same forms. The word "auto" (in any case) asks
// LOFTWICK to find the count from the listing and the area's files.
#pragma once

#include <cstdint>
#include <string_view>

namespace loftwick {

struct FieldsReading {
  enum class Form {
    kNumber,      // a number the field holds (0 and below included: the driver refuses them)
    kNotANumber,  // text, or nothing: the number rules take it as 0
    kOutOfRange,  // a number outside -32768 to 32767
    kAuto,        // "auto": found from the listing, before anything is written
  };
  Form form = Form::kNotANumber;
  int16_t count = 0;  // the number; 0 when there is none, it does not fit, or is to be found
};

inline constexpr std::string_view kFindFieldsWord = "auto";

FieldsReading ReadFieldsBeforeDescription(std::string_view text);

}  // namespace loftwick
