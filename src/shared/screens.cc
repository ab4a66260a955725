/*
 * Draws through a console that keeps its cursor and colour between calls, so each piece sets both
 * before it writes, and the title must follow the clearing of the screen, which would otherwise
 * wipe it out.
 */
#include "shared/screens.h"

#include <string>

namespace loftwick {

void ShowTitle(Console& console) {
  console.SetCursor(1, 1);
  console.SetColour(kLightBlue);
  console.Write("LOFTWICK v3.1 ");
  console.SetColour(kLightCyan);
  console.Write("(04-10-95)");
}

void ShowAreaHeader(Console& console) {
  console.SetCursor(1, 5);
  console.SetColour(kWhite);
  console.WriteLine("Area #        Area Filename        Area Description");
  console.SetColour(kYellow);
  console.WriteLine(std::string(78, '-'));
}

void BeginScreen(Console& console) {
  console.Clear();
  ShowTitle(console);
}

void MessageScreen(Console& console, std::string_view text) {
  BeginScreen(console);
  console.SetCursor(1, 12);
  console.SetColour(kLightGrey);
  console.WriteLine(text);
}

}  // namespace loftwick
