// The text of an archive's description file (FILE_ID.DIZ, DESC.SDI, FILE_ID.ANS) made into
// one line of description, as a listing's entry line with its continuation lines would be.
//
// In order: a SAUCE record at the end (with its comment block) is dropped, and so is
// everything from the first Ctrl-Z on; ANSI escape sequences are removed (a cursor move
// leaves a blank, since art files use it between words); every other control byte (form
// feed, tab, NUL, DEL, a stray ESC...) becomes a blank. The lines (ended by CR LF, CR or
// LF) lose their leading and trailing blanks; the empty ones are dropped, and so are the
// ornamental lines at the top and the bottom, made only of box-drawing, block or dash
// characters. What is left is joined with one blank between lines and cut to 255
// characters. Bytes above 127 are kept as they are: the text stays in code page 437.
#pragma once

#include <string>
#include <string_view>

namespace loftwick {

std::string CleanDescriptionText(std::string_view file_text);

// The parts of the cleaning, each on its own for the tests.
std::string_view WithoutSauce(std::string_view file_text);
std::string WithoutAnsiSequences(std::string_view text);
// True for a line (blanks trimmed) made only of box-drawing, block and dash characters.
bool IsOrnamentalLine(std::string_view line);

}  // namespace loftwick
