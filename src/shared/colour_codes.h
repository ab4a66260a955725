// The host's in-text colour codes: a "|" with the two characters after it, or a "^" with
// the one character after it. Area names may carry both kinds; the log's own texts carry
// the caret kind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace loftwick {

// Removes every bar code, then every caret code, from a copy of the text's first 255
// characters. A bar or caret too near the end takes what is left after it.
std::string StripColourCodes(std::string_view text);

// Removes every caret code: each "^" with the one character after it (the caret alone when
// it is the last character). Two carets in a row are one code.
std::string StripCaretCodes(std::string_view text);
// The same in place, in the text from `from` on.
void EraseCaretCodes(std::string& text, size_t from);

}  // namespace loftwick
