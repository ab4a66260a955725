// A span of the long-description store read at once, for a look at many texts that lie one
// after another (the read-back's, at a second's age and at the end of a run): a text that
// lies within the span read last costs no read of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "upload/long_description_store.h"

namespace loftwick {

class TextWindow {
 public:
  // As much as one read takes (about 140 first-generation texts).
  static constexpr size_t kSpan = 64 * 1024;

  // `count` bytes from byte `offset` of `store` (fewer at its end): from the span read last
  // when they lie within it, else from a span read anew from `offset`. False when that read
  // failed.
  bool Read(LongDescriptionStore& store, int64_t offset, size_t count, std::string* out);
  // What was read is not taken again: the store changed, or a new look begins.
  void Forget();

 private:
  int64_t start_ = -1;  // the store's offset of bytes_[0]; -1: nothing held
  std::string bytes_;
};

}  // namespace loftwick
