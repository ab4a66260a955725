// The .EXT file of a third-generation area: the long descriptions of its .DIR records as
// one stream of counted strings, a length byte (1 to 50) and the characters, with no
// header and no separator. A record points to its first line by TextPointer, the 1-based
// byte offset of that line's length byte, and gives the bytes of all its lines in
// TextSize; the lines of one record stand together.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loftwick {

inline constexpr size_t kExtLineWidth = 50;
// The most lines the host keeps for one file, and so the largest TextSize.
inline constexpr size_t kExtMaxLines = 99;
inline constexpr int64_t kExtMaxTextSize = kExtMaxLines * (kExtLineWidth + 1);

// The bytes that store `lines`: each cut to 50 characters; an empty line is never written
// (the host ends a description at its first empty line), so the caller passes none.
std::string ExtStreamBytes(const std::vector<std::string>& lines);

// The lines of one record as the host reads them: from 1-based `text_pointer`, line after
// line until their bytes reach `text_size` (one line at least), or until the stream ends.
std::vector<std::string> ReadExtLines(std::string_view stream, int64_t text_pointer,
                                      int64_t text_size);

}  // namespace loftwick
