// For each compact file name of a .dir file, the number of the first record that carries
// it: a hash table of record numbers, 8 bytes a slot, that holds no names of its own. The
// names stay with the caller, who tells the name of a record when a look needs it, so an
// index of 100,000 records takes about 2 MB rather than the 9 MB of a map of strings.
// Record numbers go up to 4,294,967,294 (a .dir file of 600 GiB).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace loftwick {

class FirstRecordTable {
 public:
  // The compact name record `number` carries.
  using NameOf = std::function<std::string(int64_t number)>;

  void Clear();
  // Notes that record `number` carries `name`, unless an earlier record is noted for it.
  void Add(std::string_view name, int64_t number, const NameOf& name_of);
  // The first record noted for `name`; -1 when none is.
  int64_t Find(std::string_view name, const NameOf& name_of) const;
  size_t size() const { return count_; }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t number = kEmpty;
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;

  static uint32_t HashOf(std::string_view name);
  // The slot that holds `name`, or the empty one where it would go.
  size_t SlotOf(std::string_view name, uint32_t hash, const NameOf& name_of) const;
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  size_t count_ = 0;
};

}  // namespace loftwick
