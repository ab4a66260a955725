// Where a name's search begins in a table of slots searched one after another (open
// addressing), and how many slots a table of names is made with. The tables of the area's
// names and of the .dir file's first records are made for the names they will hold, so
// their size is any number of slots, not a power of two: a table for 100,000 names at two
// thirds full takes 150,000 slots, where the next power of two would be 262,144.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Whether the 12 bytes at `a` and at `b` are the same: a slot's key of a name, compared as
// two words rather than through a call.
inline bool SameTwelveBytes(const char* a, const char* b) {
  uint64_t a_head = 0;
  uint64_t b_head = 0;
  uint32_t a_tail = 0;
  uint32_t b_tail = 0;
  std::memcpy(&a_head, a, sizeof a_head);
  std::memcpy(&b_head, b, sizeof b_head);
  std::memcpy(&a_tail, a + sizeof a_head, sizeof a_tail);
  std::memcpy(&b_tail, b + sizeof b_head, sizeof b_tail);
  return a_head == b_head && a_tail == b_tail;
}

}  // namespace loftwick
