#include "upload/delta_chain.h"

#include <algorithm>

namespace loftwick {
namespace {

// Runs of changed bytes this close together are kept as one: a run costs two numbers.
constexpr size_t kJoinGap = 3;

void PutNumber(uint64_t value, std::string* out) {
  do {
    const auto low = static_cast<char>(value & 0x7f);
    value >>= 7;
    out->push_back(static_cast<char>(low | (value != 0 ? 0x80 : 0)));
  } while (value != 0);
}

uint64_t TakeNumber(const char** at) {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<uint8_t>(*(*at)++);
    value |= static_cast<uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

// A byte of `before`, zero past its end.
char ByteOf(std::string_view before, size_t at) {
  return at < before.size() ? before[at] : '\0';
}

// `bytes` as its length, then runs (bytes passed over, bytes changed, the changed bytes)
// against `before`, ended by a run of none.
std::string Encode(std::string_view before, std::string_view bytes) {
  std::string out;
  PutNumber(bytes.size(), &out);
  size_t done = 0;
  for (size_t at = 0; at < bytes.size();) {
    if (bytes[at] == ByteOf(before, at)) {
      ++at;
      continue;
    }
    size_t end = at + 1;
    for (size_t same = 0; end < bytes.size() && same <= kJoinGap; ++end) {
      same = bytes[end] == ByteOf(before, end) ? same + 1 : 0;
    }
    while (end > at + 1 && bytes[end - 1] == ByteOf(before, end - 1)) --end;
    PutNumber(at - done, &out);
    PutNumber(end - at, &out);
    out.append(bytes.substr(at, end - at));
    done = at = end;
  }
  PutNumber(0, &out);
  PutNumber(0, &out);
  return out;
}

}  // namespace

size_t DeltaChain::Add(std::string_view bytes) {
  const size_t index = starts_.size();
  const bool whole = index % kWholeEvery == 0;
  Put(Encode(whole ? std::string_view() : std::string_view(last_), bytes));
  last_.assign(bytes.data(), bytes.size());
  return index;
}

void DeltaChain::Put(std::string_view encoded) {
  if (blocks_.empty() || blocks_.back().size() + encoded.size() > blocks_.back().capacity()) {
    blocks_.emplace_back().reserve(std::max(kBlockBytes, encoded.size()));
  }
  std::string& block = blocks_.back();
  starts_.push_back(static_cast<uint64_t>(blocks_.size() - 1) << 32 | block.size());
  block.append(encoded);
  kept_ += encoded.size();
}

void DeltaChain::Apply(size_t index, std::string* bytes) const {
  const uint64_t start = starts_[index];
  const char* at = blocks_[start >> 32].data() + (start & 0xffffffff);
  bytes->resize(TakeNumber(&at), '\0');
  for (size_t offset = 0;;) {
    offset += TakeNumber(&at);
    const uint64_t count = TakeNumber(&at);
    if (count == 0) return;
    std::copy_n(at, count, bytes->begin() + static_cast<std::ptrdiff_t>(offset));
    at += count;
    offset += count;
  }
}

std::string DeltaChain::At(size_t index) const {
  const size_t whole = index - index % kWholeEvery;
  size_t next = whole;
  std::string bytes;
  if (read_index_ != SIZE_MAX && read_index_ >= whole && read_index_ <= index) {
    bytes = read_bytes_;
    next = read_index_ + 1;
  }
  for (; next <= index; ++next) {
    if (next == whole) bytes.clear();
    Apply(next, &bytes);
  }
  read_index_ = index;
  read_bytes_ = bytes;
  return bytes;
}

}  // namespace loftwick
