// The pieces every screen of the program shares: the title on row 1, the area list's
// column header on rows 5 and 6, and the one-message screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console.h"

namespace loftwick {

// Colours, as DOS text attribute numbers.
inline constexpr uint8_t kCyan = 3;
inline constexpr uint8_t kRed = 4;
inline constexpr uint8_t kLightGrey = 7;
inline constexpr uint8_t kLightBlue = 9;
inline constexpr uint8_t kLightCyan = 11;
inline constexpr uint8_t kLightRed = 12;
inline constexpr uint8_t kYellow = 14;
inline constexpr uint8_t kWhite = 15;

// "LOFTWICK v3.1 " in light blue and "(04-10-95)" in light cyan at (1, 1); leaves the
// colour at light cyan and the cursor after the date.
void ShowTitle(Console& console);

// The area list's column header on rows 5 and 6; leaves the cursor at (1, 7), yellow.
void ShowAreaHeader(Console& console);

// Clears the screen, shows the title and writes `text` in light grey at (1, 12).
void MessageScreen(Console& console, std::string_view text);

// Clears the screen and shows the title: how every screen begins.
void BeginScreen(Console& console);

}  // namespace loftwick
