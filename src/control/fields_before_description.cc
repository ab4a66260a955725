#include "control/fields_before_description.h"

#include <optional>

#include "shared/number_rules.h"

namespace loftwick {

FieldsReading ReadFieldsBeforeDescription(std::string_view text) {
  const std::optional<int64_t> value = ParseNumber(text);
  if (!value) return {FieldsReading::Form::kNotANumber, 0};
  if (*value < kInt16Low || *value > kInt16High) return {FieldsReading::Form::kOutOfRange, 0};
  return {FieldsReading::Form::kNumber, static_cast<int16_t>(*value)};
}

}  // namespace loftwick
