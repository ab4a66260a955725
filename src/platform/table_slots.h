// Where a name's search begins in a table of slots searched one after another (open
// addressing), and how many slots a table of names is made with. The tables of the area's
// names and of the .dir file's first records are made for the names they will hold, so
// their size is any number of slots, not a power of two: a table for 100,000 names at two
// thirds full takes 150,000 slots, where the next power of two would be 262,144.
#pragma once

#include <cstddef>
#include <cstdint>

namespace loftwick {

// The slot of `slots` a search for a name of hash `hash` begins at: the hash scaled to
// the table (its high bits decide), without a division.
inline size_t FirstSlotOf(uint64_t hash, size_t slots) {
  return static_cast<size_t>((static_cast<unsigned __int128>(hash) * slots) >> 64);
}

// The slot after `at`, the first again after the last.
inline size_t NextSlot(size_t at, size_t slots) {
  return at + 1 == slots ? 0 : at + 1;
}

// The slots a table is made with for `count` names: they then fill two thirds of it, and
// it grows once they would fill more than three quarters (TableIsFull).
inline size_t SlotsForNames(size_t count, size_t fewest) {
  const size_t slots = count + count / 2 + 1;
  return slots < fewest ? fewest : slots;
}

// Whether a table of `slots` holding `count` names must grow before it takes one more.
inline bool TableIsFull(size_t count, size_t slots) {
  return (count + 1) * 4 > slots * 3;
}

}  // namespace loftwick
