// The names of one directory, found without regard to case as DOS finds them, kept
// compact: the directory of a whole disc may hold a hundred thousand of them, and every
// file of a listing is looked up among them.
//
// A table of 16-byte slots is searched from the slot the name's hash names to the next
// empty one. Each slot holds the first 12 bytes of its name, so a DOS name (8.3, at most
// 12 bytes) is compared and given back from its slot alone: a look touches one slot, or
// the few after it in the same cache line, however many names there are. A longer name
// (or one holding a NUL byte, which no file name does) also lies in one buffer of such
// names, as its length (two bytes), its bytes and a NUL, where the slot points.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loftwick {

class NameTable {
 public:
  // The bytes of a name its slot holds: all of a DOS name's.
  static constexpr size_t kHeadBytes = 12;

  // Room for `count` names in all, so that a directory read whole fills a table made
  // once rather than doubled as it fills; it still grows past that when it must.
  void Reserve(size_t count);
  // Adds `name` (1 to 65,535 bytes; an empty one is passed over). Of two names that
  // differ only in case, the first in byte order is kept, whichever came first.
  void Add(std::string_view name);
  // Adds each name of `names`, each ended by a NUL byte (as a directory's names are, none
  // of which holds one), as Add does; the table is made for all of them at once.
  void AddEach(std::string_view names);
  // The name kept that matches `name` without regard to case (ASCII letters only, as
  // DOS compares them); empty when none does. It stands until the next Add or Reserve.
  std::string_view Find(std::string_view name) const;
  // Starts bringing the slot of `name` into the cache, for a Find of it after other work:
  // the slot of a table of 100,000 names is seldom there.
  void Prefetch(std::string_view name) const;
  // How many names are kept.
  size_t size() const { return count_; }

  // Calls `visit` with each name kept, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Slot& slot : slots_) {
      if (slot.place != kNoPlace) visit(NameIn(slot));
    }
  }

 private:
  using Head = std::array<char, kHeadBytes>;  // a name's first bytes, filled with NUL bytes
  static constexpr uint32_t kNoPlace = 0xFFFFFFFF;
  // In `place`: the name is kept whole in its slot's head (else in long_names_).
  static constexpr uint32_t kInHead = 0x80000000;
  struct Slot {
    Head head{};
    uint32_t place = kNoPlace;  // kInHead, or where the name begins in long_names_
  };

  std::string_view NameIn(const Slot& slot) const;
  // The slot that holds `name` (in any case), or the empty one where it would go.
  size_t SlotFor(std::string_view name, const Head& upper_head, uint64_t hash) const;
  size_t HomeOf(std::string_view name) const;
  bool Holds(const Slot& slot, std::string_view name, const Head& upper_head) const;
  // Where `name` is kept: kInHead, or its place in long_names_ once put there.
  uint32_t Keep(std::string_view name);
  void Rebuild(size_t slot_count);

  std::vector<Slot> slots_;  // at most three quarters used (platform/table_slots.h)
  std::string long_names_;
  size_t count_ = 0;
};

}  // namespace loftwick
