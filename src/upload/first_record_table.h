// For each compact file name of a .dir file, the number of the first record that carries
// it. A compact name is at most 12 bytes, so each slot holds the name itself beside the
// record number, 16 bytes in all: a look reads one slot, or the few after it in the same
// cache line, and nothing else, where a table of numbers alone would also read the name
// of every record it met from wherever the caller keeps it. An index of 100,000 records
// takes 3 MB. Record numbers go up to 4,294,967,294 (a .dir file of 600 GiB).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace loftwick {

class FirstRecordTable {
 public:
  static constexpr size_t kLongestName = 12;

  void Clear();
  // Room for `count` names, so that a table filled from a file of known size is made
  // once rather than doubled as it fills; it still grows past that when it must.
  void Reserve(size_t count);
  // Notes that record `number` carries `name`, unless an earlier record is noted for it.
  // A name no file can have (longer than 12 bytes, or holding a NUL byte) is passed over:
  // no look could be for it.
  void Add(std::string_view name, int64_t number);
  // The first record noted for `name`; -1 when none is.
  int64_t Find(std::string_view name) const;
  // Starts bringing the slot of `name` into the cache, for a Find of it after other work
  // (a system call): the slot of a table of 100,000 names is seldom there.
  void Prefetch(std::string_view name) const;
  size_t size() const { return count_; }

 private:
  using Key = std::array<char, kLongestName>;  // the name, filled with NUL bytes
  struct Slot {
    Key name{};
    uint32_t number = kEmpty;
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;

  // False for a name no file can have.
  static bool KeyOf(std::string_view name, Key* key);
  static uint64_t HashOf(const Key& key);
  // The slot that holds `key`, or the empty one where it would go.
  size_t SlotOf(const Key& key) const;
  void Rebuild(size_t slot_count);

  std::vector<Slot> slots_;  // at most three quarters in use (platform/table_slots.h)
  size_t count_ = 0;
};

}  // namespace loftwick
