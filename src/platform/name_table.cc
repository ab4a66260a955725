#include "platform/name_table.h"

#include <cstring>

#include "platform/dos_path.h"

namespace loftwick {
namespace {

constexpr size_t kFirstSlots = 16;
constexpr size_t kLengthBytes = 2;

// FNV-1a of the name in DOS upper case, so that a name in any case hashes alike.
uint32_t HashOf(std::string_view name) {
  uint64_t hash = 14695981039346656037ULL;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(AsciiUpper(c));
    hash *= 1099511628211ULL;
  }
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

std::string_view NameTable::NameAt(uint32_t place) const {
  uint16_t length = 0;
  std::memcpy(&length, names_.data() + place, kLengthBytes);
  return std::string_view(names_.data() + place + kLengthBytes, length);
}

size_t NameTable::SlotFor(std::string_view name, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.place == kNoPlace) return at;
    if (slot.hash == hash && DosNamesEqual(NameAt(slot.place), name)) return at;
  }
}

uint32_t NameTable::Append(std::string_view name) {
  const auto place = static_cast<uint32_t>(names_.size());
  const auto length = static_cast<uint16_t>(name.size());
  names_.append(reinterpret_cast<const char*>(&length), kLengthBytes);
  names_.append(name);
  names_.push_back('\0');
  return place;
}

void NameTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? kFirstSlots : old.size() * 2, Slot{});
  for (const Slot& slot : old) {
    if (slot.place != kNoPlace) slots_[SlotFor(NameAt(slot.place), slot.hash)] = slot;
  }
}

void NameTable::Add(std::string_view name) {
  if (name.empty() || name.size() > 0xFFFF) return;
  if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
  const uint32_t hash = HashOf(name);
  Slot& slot = slots_[SlotFor(name, hash)];
  if (slot.place == kNoPlace) {
    slot = Slot{hash, Append(name)};
    ++count_;
  } else if (name < NameAt(slot.place)) {
    slot.place = Append(name);
  }
}

std::string_view NameTable::Find(std::string_view name) const {
  if (slots_.empty() || name.empty()) return {};
  const Slot& slot = slots_[SlotFor(name, HashOf(name))];
  return slot.place == kNoPlace ? std::string_view() : NameAt(slot.place);
}

}  // namespace loftwick
