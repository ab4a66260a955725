// A sequence of byte strings kept as what each changed of the one before it: the records
// (or texts) a run writes, each built over the one before, differ from it in a few dozen
// bytes (the name, the description, the sizes), so a record of 146 bytes is kept in about
// 50. Every kWholeEvery-th string is kept whole, so that reading one back applies at most
// that many changes; reading them in order applies one change each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace loftwick {

class DeltaChain {
 public:
  static constexpr size_t kWholeEvery = 64;

  // Keeps `bytes` as the next string; returns its index, from 0 on.
  size_t Add(std::string_view bytes);
  // The string kept as `index`, byte for byte; it stands until the next At.
  const std::string& At(size_t index) const;
  size_t size() const { return starts_.size(); }
  // The bytes the chain holds for its strings: their changes, and where each begins.
  size_t BytesKept() const { return kept_ + starts_.size() * sizeof(uint64_t); }

 private:
  // Changes are kept in blocks of this size, which never move once written.
  static constexpr size_t kBlockBytes = 64 * 1024;

  // Applies the changes kept as `index` to `bytes`, the string before it (empty for a
  // whole one).
  void Apply(size_t index, std::string* bytes) const;

  // A block's bytes are written only as far as `used`: none is filled before it is
  // written, as a string grown to the most a string could take would be.
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    size_t used = 0;
  };
  std::vector<Block> blocks_;
  std::vector<uint64_t> starts_;  // block << 32 | offset in it, per string
  size_t kept_ = 0;
  std::string last_;    // the string added last, which the next is kept against
  std::string padded_;  // last_ cut or padded to the length of the string added
  // The string read last, so that reading in order costs one change each.
  mutable size_t read_index_ = SIZE_MAX;
  mutable std::string read_bytes_;
};

}  // namespace loftwick
