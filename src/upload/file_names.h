// The two forms of a file name. The directory search reports the plain form (name, and a
// dot and the extension only when there is one); the FileName field of a .dir record holds
// the padded form of exactly 12 characters: the name filled with blanks to 8, the dot, the
// extension filled with blanks to 3. Letter case is never changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace loftwick {

inline constexpr size_t kPaddedNameLength = 12;

// "FOO.ZIP" gives "FOO     .ZIP", "README" gives "README  .   ". Defined for plain 8.3
// names, the only ones the directory search reports; anything longer is cut to 12.
std::string PaddedFileName(std::string_view plain);

// A stored FileName back in its plain form: every blank removed, then a dot with nothing
// after it. Both "FOO     .ZIP" and "FOO.ZIP" give "FOO.ZIP".
std::string CompactFileName(std::string_view stored);
// The same, written to `out` (room for `stored.size()` bytes) rather than to a string of
// its own, for the .dir index, which takes the name of every record; returns its length.
size_t CompactFileNameTo(std::string_view stored, char* out);

}  // namespace loftwick
