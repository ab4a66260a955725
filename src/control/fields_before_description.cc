/*
 * Sorts the text given for FIELDS into one of four forms, with a count other than 0 possible for
 * kNumber alone.
 */
#include "control/fields_before_description.h"

#include <optional>

#include "shared/number_rules.h"

namespace loftwick {

namespace {

bool IsFindFieldsWord(std::string_view text) {
  if (text.size() != kFindFieldsWord.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Setting bit 0x20 turns "A" (0x41) into "a" (0x61), so "AUTO" and "Auto" match too.
    if ((text[i] | 0x20) != kFindFieldsWord[i]) return false;
  }
  return true;
}

}  // namespace

FieldsReading ReadFieldsBeforeDescription(std::string_view text) {
  if (IsFindFieldsWord(text)) return {FieldsReading::Form::kAuto, 0};
  const std::optional<int64_t> value = ParseNumber(text);
  if (!value) return {FieldsReading::Form::kNotANumber, 0};
  // Checked before the cast, which would otherwise turn 65537 into 1.
  if (*value < kInt16Low || *value > kInt16High) return {FieldsReading::Form::kOutOfRange, 0};
  return {FieldsReading::Form::kNumber, static_cast<int16_t>(*value)};
}

}  // namespace loftwick
