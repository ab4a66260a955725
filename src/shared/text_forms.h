// Small text forms several subsystems write the same way.
#pragma once

#include <string>
#include <string_view>

namespace loftwick {

// A number of 0 to 9 with a 0 in front ("05"); others as they are ("12", "123", "-5").
std::string TwoDigits(int value);

// Removes the blanks at the front of `text`; a text of blanks only becomes empty.
void EraseLeadingBlanks(std::string& text);

// True for a text of one or more of the digits 0 to 9 and nothing else.
bool AllDigits(std::string_view text);

}  // namespace loftwick
