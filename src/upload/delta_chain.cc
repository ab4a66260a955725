#include "upload/delta_chain.h"

#include <algorithm>

#include "platform/eight_bytes.h"

namespace loftwick {
namespace {

// Writes `value` at `out`, seven bits a byte, the lowest first; returns where it ended.
char* PutNumber(uint64_t value, char* out) {
  do {
    const auto low = static_cast<char>(value & 0x7f);
    value >>= 7;
    *out++ = static_cast<char>(low | (value != 0 ? 0x80 : 0));
  } while (value != 0);
  return out;
}

constexpr size_t kMostNumberBytes = 10;

// At most the bytes Encode writes for a string of `size`: its runs lie at least eight
// unchanged bytes apart.
size_t MostEncodedBytes(size_t size) {
  return size + (size / 9 + 4) * 2 * kMostNumberBytes;
}

uint64_t TakeNumber(const char** at) {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<uint8_t>(*(*at)++);
    value |= static_cast<uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

// Whether `a` and `b` hold the same eight bytes at `at`.
bool SameWord(std::string_view a, std::string_view b, size_t at) {
  return EightBytesAt(a.data() + at) == EightBytesAt(b.data() + at);
}

// The first place from `from` on where `a` and `b`, of one length, differ (their length
// where they do not), eight bytes at a time.
size_t FirstDifference(std::string_view a, std::string_view b, size_t from) {
  while (from + sizeof(uint64_t) <= a.size() && SameWord(a, b, from)) from += sizeof(uint64_t);
  while (from < a.size() && a[from] == b[from]) ++from;
  return from;
}

// Where the run of changed bytes that begins at `at` ends: before the first eight bytes
// after it that are all the same (a shorter stretch costs less kept than a run's two
// numbers), or at the end; taken eight bytes at a time.
size_t RunEnd(std::string_view bytes, std::string_view before, size_t at) {
  size_t end = at + 1;
  while (end + sizeof(uint64_t) <= bytes.size() && !SameWord(bytes, before, end)) {
    end += sizeof(uint64_t);
  }
  if (end + sizeof(uint64_t) > bytes.size()) end = bytes.size();
  while (end > at + 1 && bytes[end - 1] == before[end - 1]) --end;
  return end;
}

// Writes at `out` `bytes` as its length, then runs (bytes passed over, bytes changed, the
// changed bytes) against `before` (cut, or padded with zero bytes in `padded`, to the
// length of `bytes`), ended by a run of none; returns the bytes written.
size_t Encode(std::string_view before, std::string_view bytes, char* out, std::string* padded) {
  if (before.size() != bytes.size()) {
    padded->assign(before.substr(0, std::min(before.size(), bytes.size())));
    padded->resize(bytes.size(), '\0');
    before = *padded;
  }
  char* const start = out;
  out = PutNumber(bytes.size(), out);
  size_t done = 0;
  for (size_t at = FirstDifference(bytes, before, 0); at < bytes.size();
       at = FirstDifference(bytes, before, at)) {
    const size_t end = RunEnd(bytes, before, at);
    out = PutNumber(at - done, out);
    out = PutNumber(end - at, out);
    out = std::copy_n(bytes.data() + at, end - at, out);
    done = at = end;
  }
  out = PutNumber(0, out);
  out = PutNumber(0, out);
  return static_cast<size_t>(out - start);
}

}  // namespace

size_t DeltaChain::Add(std::string_view bytes) {
  const size_t index = starts_.size();
  const bool whole = index % kWholeEvery == 0;
  const size_t most = MostEncodedBytes(bytes.size());
  if (blocks_.empty() || blocks_.back().used + most > blocks_.back().size) {
    const size_t size = std::max(kBlockBytes, most);
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), size, 0});
  }
  Block& block = blocks_.back();
  const size_t start = block.used;
  const size_t written = Encode(whole ? std::string_view() : std::string_view(last_), bytes,
                                block.bytes.get() + start, &padded_);
  block.used += written;
  starts_.push_back(static_cast<uint64_t>(blocks_.size() - 1) << 32 | start);
  kept_ += written;
  last_.assign(bytes.data(), bytes.size());
  return index;
}

void DeltaChain::Apply(size_t index, std::string* bytes) const {
  const uint64_t start = starts_[index];
  const char* at = blocks_[start >> 32].bytes.get() + (start & 0xffffffff);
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

const std::string& DeltaChain::At(size_t index) const {
  const size_t whole = index - index % kWholeEvery;
  size_t next = whole;
  if (read_index_ != SIZE_MAX && read_index_ >= whole && read_index_ <= index) {
    next = read_index_ + 1;
  }
  for (; next <= index; ++next) {
    if (next == whole) read_bytes_.clear();
    Apply(next, &read_bytes_);
  }
  read_index_ = index;
  return read_bytes_;
}

}  // namespace loftwick
