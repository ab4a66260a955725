// The one-pass listing walk on any listing, against the two-handle walk it replaces: the
// same EntryLines in the same order and the same counts after every entry. Every EntryLine
// is at most 255 characters, and the walk ends after at most one entry more than the
// listing has lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "support/literal_walk.h"
#include "upload/listing_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LiteralListingWalk literal(text);
  const int64_t lines = CountListingLines(text);
  FUZZ_CHECK(lines == literal.line_count());
  ListingWalk walk(text, lines);
  do {
    const std::string entry(walk.ReadNextEntry());
    const std::string expected = literal.ReadNextEntry();
    FUZZ_CHECK(entry == expected);
    FUZZ_CHECK(entry.size() <= kMaxTextLength);
    FUZZ_CHECK(walk.entry_index() == literal.entry_index());
    FUZZ_CHECK(walk.total_continuation_lines() == literal.total_continuation_lines());
    FUZZ_CHECK(walk.entry_index() <= lines + 1);
    FUZZ_CHECK(walk.AtEnd() == literal.AtEnd());
  } while (!walk.AtEnd());
  return 0;
}
