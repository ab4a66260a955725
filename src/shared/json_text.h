// JSON for what scripts read: the viewer's records and the run report, made with
// nlohmann::json. The host's texts are code page 437 bytes, and a JSON string holds
// Unicode characters, so each byte becomes the one character it stands for.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace loftwick {

// Objects keep their members in the order they are added: a record's fields in record
// order, a report's items in the order the man page gives them.
using Json = nlohmann::ordered_json;

// A host text as a JSON string's UTF-8: bytes 128 to 255 as their CP437 glyphs, the
// control bytes (0 to 31 and 127) as the characters of the same number, so that a script
// gets back exactly the bytes the file holds.
std::string JsonText(std::string_view cp437);

// The document as text of printable ASCII only (every other character as a "\u" escape),
// indented by two, ending in a line end: nothing in it can act on a terminal.
std::string JsonDocument(const Json& value);

}  // namespace loftwick
