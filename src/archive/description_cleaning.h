// The text of an archive's description file (FILE_ID.DIZ, DESC.SDI, FILE_ID.ANS), cleaned
// and kept line by line as its author wrote it, and the same made into one line of text.
//
// In order: a SAUCE record at the end (with its comment block) is dropped, and so is
// everything from the first Ctrl-Z on; ANSI escape sequences are removed (a cursor move
// leaves a blank, since art files use it between words), and so are the control strings
// (OSC, DCS and the like, up to BEL or ESC \) with their text; every other control byte (form
// feed, tab, NUL, DEL, a stray ESC...) becomes a blank. The lines (ended by CR LF, CR or
// LF) lose their trailing blanks; the empty ones at the top and the bottom are dropped, and
// so are the ornamental lines there, made only of box-drawing, block or dash characters.
// Bytes above 127 are kept as they are: the text stays in code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace loftwick {

// The cleaned lines, each with its leading blanks (the author's columns); an empty line
// between two others is kept as one blank, as the host's own upload keeps it. None when
// nothing is left.
std::vector<std::string> CleanDescriptionLines(std::string_view file_text);

// The cleaned lines as one text: each without its leading blanks, the empty ones dropped,
// joined with one blank and cut to 255 characters.
std::string JoinedDescriptionText(const std::vector<std::string>& lines);

// JoinedDescriptionText of CleanDescriptionLines.
std::string CleanDescriptionText(std::string_view file_text);

// The parts of the cleaning, each on its own for the tests.
std::string_view WithoutSauce(std::string_view file_text);
std::string WithoutAnsiSequences(std::string_view text);
// True for a line (blanks trimmed) made only of box-drawing, block and dash characters.
bool IsOrnamentalLine(std::string_view line);

}  // namespace loftwick
