#include "platform/name_table.h"

#include <cstring>

#include "platform/dos_path.h"

namespace loftwick {
namespace {

constexpr size_t kFirstSlots = 16;
constexpr size_t kLengthBytes = 2;
constexpr size_t kPlaceAt = 4;  // where a long name's place stands in its slot's bytes

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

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

std::string_view NameTable::NameOf(const Slot& slot) const {
  if (slot.bytes[0] != '\0') {
    const char* end = static_cast<const char*>(std::memchr(slot.bytes.data(), '\0', kInlineBytes));
    return std::string_view(slot.bytes.data(), end == nullptr
                                                   ? kInlineBytes
                                                   : static_cast<size_t>(end - slot.bytes.data()));
  }
  uint32_t place = 0;
  std::memcpy(&place, slot.bytes.data() + kPlaceAt, sizeof place);
  uint16_t length = 0;
  std::memcpy(&length, long_names_.data() + place, kLengthBytes);
  return std::string_view(long_names_.data() + place + kLengthBytes, length);
}

size_t NameTable::SlotFor(std::string_view name, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.IsEmpty()) return at;
    if (slot.hash == hash && DosNamesEqual(NameOf(slot), name)) return at;
  }
}

void NameTable::Keep(Slot& slot, std::string_view name) {
  slot.bytes.fill('\0');
  if (name.size() <= kInlineBytes && name.find('\0') == std::string_view::npos) {
    std::memcpy(slot.bytes.data(), name.data(), name.size());
    return;
  }
  const auto place = static_cast<uint32_t>(long_names_.size());
  const auto length = static_cast<uint16_t>(name.size());
  long_names_.append(reinterpret_cast<const char*>(&length), kLengthBytes);
  long_names_.append(name);
  slot.bytes[1] = 1;
  std::memcpy(slot.bytes.data() + kPlaceAt, &place, sizeof place);
}

void NameTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? kFirstSlots : old.size() * 2, Slot{});
  for (const Slot& slot : old) {
    if (!slot.IsEmpty()) slots_[SlotFor(NameOf(slot), slot.hash)] = slot;
  }
}

void NameTable::Add(std::string_view name) {
  if (name.empty() || name.size() > 0xFFFF) return;
  if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
  const uint32_t hash = HashOf(name);
  Slot& slot = slots_[SlotFor(name, hash)];
  if (slot.IsEmpty()) {
    slot.hash = hash;
    Keep(slot, name);
    ++count_;
  } else if (name < NameOf(slot)) {
    Keep(slot, name);
  }
}

std::string_view NameTable::Find(std::string_view name) const {
  if (slots_.empty() || name.empty()) return {};
  const Slot& slot = slots_[SlotFor(name, HashOf(name))];
  return slot.IsEmpty() ? std::string_view() : NameOf(slot);
}

}  // namespace loftwick
