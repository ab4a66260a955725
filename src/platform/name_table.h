// The names of one directory, found without regard to case as DOS finds them, kept
// compact: the directory of a whole disc may hold a hundred thousand of them, and every
// file of a listing is looked up among them.
//
// The names lie one after another in one buffer, each as its length (two bytes), its
// bytes and a NUL; a table of slots, each a name's hash and its place in the buffer, is
// searched from the slot the hash names to the next empty one. A look touches a slot or
// two and the name itself, however many names there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loftwick {

class NameTable {
 public:
  // Adds `name` (1 to 65,535 bytes; an empty one is passed over). Of two names that
  // differ only in case, the first in byte order is kept, whichever came first.
  void Add(std::string_view name);
  // The name kept that matches `name` without regard to case (ASCII letters only, as
  // DOS compares them); empty when none does.
  std::string_view Find(std::string_view name) const;
  // How many names are kept.
  size_t size() const { return count_; }

  // Calls `visit` with each name kept, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Slot& slot : slots_) {
      if (slot.place != kNoPlace) visit(NameAt(slot.place));
    }
  }

 private:
  static constexpr uint32_t kNoPlace = 0xFFFFFFFF;
  struct Slot {
    uint32_t hash = 0;
    uint32_t place = kNoPlace;  // where the name begins in names_
  };

  std::string_view NameAt(uint32_t place) const;
  // The slot that holds `name` (in any case), or the empty one where it would go.
  size_t SlotFor(std::string_view name, uint32_t hash) const;
  uint32_t Append(std::string_view name);
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, at most three quarters used
  std::string names_;
  size_t count_ = 0;
};

}  // namespace loftwick
