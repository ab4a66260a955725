// Where a name's search begins in a table of slots searched one after another (open
// addressing), and how many slots a table of names is made with. The tables of the area's
// names and of the .dir file's first records are made for the names they will hold, so
// their size is any number of slots, not a power of two: a table for 100,000 names at two
// thirds full takes 150,000 slots, where the next power of two would be 262,144.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/eight_bytes.h"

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

// The last four of a name's 12 bytes at `key`, as one word.
inline uint32_t TailOfTwelveBytes(const char* key) {
  uint32_t tail = 0;
  std::memcpy(&tail, key + sizeof(uint64_t), sizeof tail);
  return tail;
}

// Whether the 12 bytes at `a` and at `b` are the same: a slot's key of a name, compared as
// two words rather than through a call.
inline bool SameTwelveBytes(const char* a, const char* b) {
  return EightBytesAt(a) == EightBytesAt(b) && TailOfTwelveBytes(a) == TailOfTwelveBytes(b);
}

// A hash of a name's 12 bytes, as their first eight and their last four (`head`, `tail`),
// and of `seed`: the two words mixed, so that names alike but for a letter land far apart.
// A table folds its high half into its low one once it has mixed in all it hashes.
inline uint64_t MixedTwelveBytes(uint64_t head, uint64_t tail, uint64_t seed) {
  uint64_t hash = (head ^ (tail << 29) ^ seed) * 0x9E3779B97F4A7C15ULL;
  hash ^= hash >> 29;
  return (hash ^ tail) * 0xBF58476D1CE4E5B9ULL;
}

}  // namespace loftwick
