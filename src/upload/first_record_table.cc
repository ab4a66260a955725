/*
 * A hash table with open addressing. Add, Find and Prefetch turn the name into a fixed key with
 * KeyOf and hash it to a first slot; Add and Find then walk on through SlotOf until they meet the
 * key or an empty slot. Names are never removed singly, so an empty slot reliably ends a search.
 */
#include "upload/first_record_table.h"

#include <cstring>
#include <utility>

#include "platform/eight_bytes.h"
#include "platform/table_slots.h"

namespace loftwick {
namespace {

constexpr size_t kFirstSlots = 1024;
static_assert(FirstRecordTable::kLongestName == 12, "keys are compared as 12 bytes");

size_t SlotsFor(size_t count) {
  return SlotsForNames(count, kFirstSlots);
}

}  // namespace

void FirstRecordTable::Clear() {
  slots_ = {};
  count_ = 0;
}

// Never shrinks the table.
void FirstRecordTable::Reserve(size_t count) {
  const size_t wanted = SlotsFor(count);
  if (wanted > slots_.size()) Rebuild(wanted);
}

bool FirstRecordTable::KeyOf(std::string_view name, Key* key) {
  // NUL is the filler of a key, so "A" followed by a NUL would otherwise become the same key as
  // "A".
  if (name.size() > kLongestName || name.find('\0') != std::string_view::npos) return false;
  key->fill('\0');
  std::memcpy(key->data(), name.data(), name.size());
  return true;
}

// The key's two words mixed, so that names alike but for a letter land far apart.
uint64_t FirstRecordTable::HashOf(const Key& key) {
  const uint64_t hash =
      MixedTwelveBytes(EightBytesAt(key.data()), TailOfTwelveBytes(key.data()), 0);
  return hash ^ (hash >> 32);
}

// Needs at least one empty slot, or a search for an unknown name would never end.
size_t FirstRecordTable::SlotOf(const Key& key) const {
  const size_t slots = slots_.size();
  for (size_t at = FirstSlotOf(HashOf(key), slots);; at = NextSlot(at, slots)) {
    const Slot& slot = slots_[at];
    // The number marks a slot as empty, not the name: the empty name has an all-NUL key too.
    if (slot.number == kEmpty || SameTwelveBytes(slot.name.data(), key.data())) return at;
  }
}

void FirstRecordTable::Add(std::string_view name, int64_t number) {
  Key key;
  if (!KeyOf(name, &key)) return;
  // Grown before the slot is looked up, since Rebuild replaces the slots and would leave the
  // reference dangling.
  if (TableIsFull(count_, slots_.size())) Rebuild(SlotsFor(count_ * 2));
  Slot& slot = slots_[SlotOf(key)];
  if (slot.number != kEmpty) return;  // an earlier record carries it
  slot = {key, static_cast<uint32_t>(number)};
  ++count_;
}

int64_t FirstRecordTable::Find(std::string_view name) const {
  Key key;
  if (slots_.empty() || !KeyOf(name, &key)) return -1;
  const uint32_t number = slots_[SlotOf(key)].number;
  return number == kEmpty ? -1 : static_cast<int64_t>(number);
}

void FirstRecordTable::Prefetch(std::string_view name) const {
  Key key;
  if (slots_.empty() || !KeyOf(name, &key)) return;
  __builtin_prefetch(&slots_[FirstSlotOf(HashOf(key), slots_.size())]);
}

// `slot_count` slots; each name noted goes where its hash leads in them.
void FirstRecordTable::Rebuild(size_t slot_count) {
  // The old slots are moved out first so that SlotOf searches the new ones. count_ stays as it is,
  // because the same names go back in.
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(slot_count, Slot{});
  for (const Slot& slot : old) {
    if (slot.number != kEmpty) slots_[SlotOf(slot.name)] = slot;
  }
}

}  // namespace loftwick
