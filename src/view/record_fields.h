// One host record taken apart into the fields the program uses, by name, in record order.
// Only those fields are shown: the host's other bytes stay opaque, and of a UserRecord
// only the UserName is ever taken, since the rest holds passwords and personal data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "view/record_kind.h"

namespace loftwick {

struct FieldValue {
  std::string_view name;
  std::variant<int64_t, std::string> value;  // a number, or a text's bytes (CP437)
};

// `record` holds RecordSize(kind) bytes: record number `number` of its file.
std::vector<FieldValue> DecodeRecord(RecordKind kind, int64_t number, const uint8_t* record);

}  // namespace loftwick
