// How the viewer shows the host's texts. They are CP437 bytes and may hold anything,
// control bytes and escape sequences included, so none of them ever reaches the output
// raw: the table shows glyphs and escapes (JSON, made in shared/json_text.h, carries every
// byte as its own character).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace loftwick {

// For the table (UTF-8): printable ASCII as it is, bytes 128 to 255 as their CP437
// glyphs, control bytes (0 to 31 and 127) as "\xNN" with two upper-case hex digits.
std::string TableText(std::string_view bytes);

// The columns a TableText takes on a terminal: one for each character.
size_t TableColumns(std::string_view table_text);

}  // namespace loftwick
