#include "upload/first_record_table.h"

namespace loftwick {
namespace {

constexpr size_t kFirstSlots = 1024;

}  // namespace

void FirstRecordTable::Clear() {
  slots_.clear();
  count_ = 0;
}

uint32_t FirstRecordTable::HashOf(std::string_view name) {
  const uint64_t hash = std::hash<std::string_view>{}(name);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

size_t FirstRecordTable::SlotOf(std::string_view name, uint32_t hash, const NameOf& name_of) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.number == kEmpty) return at;
    if (slot.hash == hash && name_of(slot.number) == name) return at;
  }
}

void FirstRecordTable::Add(std::string_view name, int64_t number, const NameOf& name_of) {
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const uint32_t hash = HashOf(name);
  Slot& slot = slots_[SlotOf(name, hash, name_of)];
  if (slot.number != kEmpty) return;  // an earlier record carries it
  slot = {hash, static_cast<uint32_t>(number)};
  ++count_;
}

int64_t FirstRecordTable::Find(std::string_view name, const NameOf& name_of) const {
  if (slots_.empty()) return -1;
  const uint32_t number = slots_[SlotOf(name, HashOf(name), name_of)].number;
  return number == kEmpty ? -1 : static_cast<int64_t>(number);
}

// Twice the slots; each noted record goes where its hash leads in the larger table.
void FirstRecordTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? kFirstSlots : old.size() * 2, Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.number == kEmpty) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].number != kEmpty) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace loftwick
