// The names of one directory, found without regard to case as DOS finds them, kept
// compact: the directory of a whole disc may hold a hundred thousand of them, and every
// file of a listing is looked up among them.
//
// A table of slots is searched from the slot a name's hash picks to the next empty one.
// Each slot holds the hash and, for a name of up to 12 bytes (every DOS name), the name
// itself; a longer name lies in one buffer beside the table, each as its length (two
// bytes) and its bytes, and its slot holds its place there. A look at a DOS name thus
// reads a slot or two next to each other in memory, however many names there are.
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
  // Adds `name` (1 to 65,535 bytes; an empty one is passed over). Of two names that
  // differ only in case, the first in byte order is kept, whichever came first.
  void Add(std::string_view name);
  // The name kept that matches `name` without regard to case (ASCII letters only, as
  // DOS compares them); empty when none does. It stays valid until the next Add.
  std::string_view Find(std::string_view name) const;
  // How many names are kept.
  size_t size() const { return count_; }

  // Calls `visit` with each name kept, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Slot& slot : slots_) {
      if (!slot.IsEmpty()) visit(NameOf(slot));
    }
  }

 private:
  static constexpr size_t kInlineBytes = 12;
  struct Slot {
    uint32_t hash = 0;
    // A name of up to 12 bytes and no NUL, NULs after it. Else a NUL first: then a 1 and
    // the place of the name in long_names_ (four bytes from the fifth on), or a 0 for an
    // empty slot.
    std::array<char, kInlineBytes> bytes{};
    bool IsEmpty() const { return bytes[0] == '\0' && bytes[1] == '\0'; }
  };

  std::string_view NameOf(const Slot& slot) const;
  // The slot that holds `name` (in any case), or the empty one where it would go.
  size_t SlotFor(std::string_view name, uint32_t hash) const;
  // Puts `name` into `slot`, in the slot itself when it fits.
  void Keep(Slot& slot, std::string_view name);
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, at most three quarters used
  std::string long_names_;
  size_t count_ = 0;
};

}  // namespace loftwick
