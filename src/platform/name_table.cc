#include "platform/name_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dos_path.h"
#include "platform/table_slots.h"

namespace loftwick {
namespace {

constexpr size_t kFirstSlots = 16;
static_assert(NameTable::kHeadBytes == 12, "heads are compared as 12 bytes");
constexpr size_t kLengthBytes = 2;

size_t SlotsFor(size_t count) {
  return SlotsForNames(count, kFirstSlots);
}

// A name that its slot's head holds whole: 12 bytes at most, none of them NUL.
bool FitsHead(std::string_view name) {
  return name.size() <= NameTable::kHeadBytes && name.find('\0') == std::string_view::npos;
}

// The eight bytes of `word` with each ASCII small letter made a capital, all at once:
// the high bit of a byte marks it from 'a' up and below '{', of the bytes below 128.
uint64_t UpperWord(uint64_t word) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const uint64_t low7 = word & kLow7;
  const uint64_t from_a = low7 + 0x1F1F1F1F1F1F1F1FULL;  // 'a' + 0x1F = 0x80
  const uint64_t past_z = low7 + 0x0505050505050505ULL;  // '{' + 0x05 = 0x80
  const uint64_t small = from_a & ~past_z & ~word & kHigh;
  return word ^ (small >> 2);
}

// The head's bytes in DOS upper case.
template <typename HeadArray>
HeadArray UpperHead(const HeadArray& head) {
  uint64_t words[2] = {};
  std::memcpy(words, head.data(), head.size());
  words[0] = UpperWord(words[0]);
  words[1] = UpperWord(words[1]);
  HeadArray upper;
  std::memcpy(upper.data(), words, upper.size());
  return upper;
}

template <typename HeadArray>
HeadArray HeadOf(std::string_view name) {
  HeadArray head{};
  std::memcpy(head.data(), name.data(), std::min(name.size(), head.size()));
  return head;
}

// The upper-case head's words mixed, then the rest of a longer name in upper case, so
// that a name in any case hashes alike.
template <typename HeadArray>
uint64_t HashOf(const HeadArray& upper_head, std::string_view name) {
  uint64_t words[2] = {};
  std::memcpy(words, upper_head.data(), upper_head.size());
  uint64_t hash = MixedTwelveBytes(words[0], words[1], name.size());
  for (size_t at = upper_head.size(); at < name.size(); ++at) {
    hash = (hash ^ static_cast<unsigned char>(AsciiUpper(name[at]))) * 1099511628211ULL;
  }
  return hash ^ (hash >> 32);
}

}  // namespace

std::string_view NameTable::NameIn(const Slot& slot) const {
  if (slot.place == kInHead) {
    return std::string_view(slot.head.data(), strnlen(slot.head.data(), kHeadBytes));
  }
  uint16_t length = 0;
  std::memcpy(&length, long_names_.data() + slot.place, kLengthBytes);
  return std::string_view(long_names_.data() + slot.place + kLengthBytes, length);
}

bool NameTable::Holds(const Slot& slot, std::string_view name, const Head& upper_head) const {
  if (!SameTwelveBytes(UpperHead(slot.head).data(), upper_head.data())) return false;
  if (FitsHead(name)) return slot.place == kInHead;
  return slot.place != kInHead && DosNamesEqual(NameIn(slot), name);
}

size_t NameTable::SlotFor(std::string_view name, const Head& upper_head, uint64_t hash) const {
  const size_t slots = slots_.size();
  for (size_t at = FirstSlotOf(hash, slots);; at = NextSlot(at, slots)) {
    const Slot& slot = slots_[at];
    if (slot.place == kNoPlace || Holds(slot, name, upper_head)) return at;
  }
}

uint32_t NameTable::Keep(std::string_view name) {
  if (FitsHead(name)) return kInHead;
  const auto place = static_cast<uint32_t>(long_names_.size());
  const auto length = static_cast<uint16_t>(name.size());
  long_names_.append(reinterpret_cast<const char*>(&length), kLengthBytes);
  long_names_.append(name);
  long_names_.push_back('\0');
  return place;
}

void NameTable::Reserve(size_t count) {
  const size_t wanted = SlotsFor(count);
  if (wanted > slots_.size()) Rebuild(wanted);
}

// `slot_count` slots; each name kept goes where its hash leads in them.
void NameTable::Rebuild(size_t slot_count) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(slot_count, Slot{});
  for (const Slot& slot : old) {
    if (slot.place == kNoPlace) continue;
    const std::string_view name = NameIn(slot);
    const Head upper = UpperHead(slot.head);
    slots_[SlotFor(name, upper, HashOf(upper, name))] = slot;
  }
}

// The slot a search for `name` begins at.
size_t NameTable::HomeOf(std::string_view name) const {
  return FirstSlotOf(HashOf(UpperHead(HeadOf<Head>(name)), name), slots_.size());
}

void NameTable::Prefetch(std::string_view name) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[HomeOf(name)]);
}

void NameTable::AddEach(std::string_view names) {
  Reserve(count_ + static_cast<size_t>(std::count(names.begin(), names.end(), '\0')));
  // The name from `*at` on, up to its NUL; `*at` then past it.
  const auto take = [names](size_t* at) {
    const size_t end = std::min(names.find('\0', *at), names.size());
    const std::string_view name = names.substr(*at, end - *at);
    *at = end + 1;
    return name;
  };
  // Each name's slot is asked for a few names before it is added, so that its fetch from
  // memory overlaps the adding of those before it.
  constexpr int kAhead = 8;
  size_t ahead = 0;
  for (int n = 0; n < kAhead && ahead < names.size(); ++n) Prefetch(take(&ahead));
  for (size_t at = 0; at < names.size();) {
    if (ahead < names.size()) Prefetch(take(&ahead));
    Add(take(&at));
  }
}

void NameTable::Add(std::string_view name) {
  if (name.empty() || name.size() > 0xFFFF) return;
  if (TableIsFull(count_, slots_.size())) Rebuild(SlotsFor(count_ * 2));
  const Head upper = UpperHead(HeadOf<Head>(name));
  Slot& slot = slots_[SlotFor(name, upper, HashOf(upper, name))];
  if (slot.place == kNoPlace) {
    ++count_;
  } else if (!(name < NameIn(slot))) {
    return;
  }
  slot.head = HeadOf<Head>(name);
  slot.place = Keep(name);
}

std::string_view NameTable::Find(std::string_view name) const {
  if (slots_.empty() || name.empty()) return {};
  const Head upper = UpperHead(HeadOf<Head>(name));
  const Slot& slot = slots_[SlotFor(name, upper, HashOf(upper, name))];
  return slot.place == kNoPlace ? std::string_view() : NameIn(slot);
}

}  // namespace loftwick
