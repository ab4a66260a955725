// The viewer's reading of a long description on any store bytes, from any pointer: it
// never reads past the store, the state is "none" exactly for -1, and what it shows is
// what the store holds there: extended.dat's lines in the record the pointer names, up to
// its first empty line; a .EXT's lines whole, side by side from the pointer's offset,
// reaching the record's TextSize.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "view/long_description.h"

namespace loftwick {
namespace {

class FuzzedStore : public StoreBytes {
 public:
  explicit FuzzedStore(std::string bytes) : bytes_(std::move(bytes)) {}
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  std::string Name() const override { return "store"; }
  std::optional<std::string> Read(int64_t offset, size_t count) override {
    FUZZ_CHECK(offset >= 0 && offset <= Size());
    return bytes_.substr(static_cast<size_t>(offset), count);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

void CheckExtendedDat(const FuzzedStore& store, int64_t pointer, const LongDescription& got) {
  FUZZ_CHECK(got.lines.size() <= 9);
  for (size_t k = 0; k < got.lines.size(); ++k) {
    const std::string& line = got.lines[k];
    const size_t at = static_cast<size_t>(pointer) * 459 + 51 * k;
    FUZZ_CHECK(!line.empty() && line.size() <= 50);
    FUZZ_CHECK(store.bytes().compare(at + 1, line.size(), line) == 0);
  }
}

void CheckExt(const FuzzedStore& store, int64_t pointer, int64_t text_size,
              const LongDescription& got) {
  FUZZ_CHECK(!got.lines.empty());
  size_t at = static_cast<size_t>(pointer - 1);
  for (const std::string& line : got.lines) {
    FUZZ_CHECK(!line.empty());
    FUZZ_CHECK(static_cast<uint8_t>(store.bytes()[at]) == line.size());
    FUZZ_CHECK(store.bytes().compare(at + 1, line.size(), line) == 0);
    at += line.size() + 1;
  }
  FUZZ_CHECK(static_cast<int64_t>(at - static_cast<size_t>(pointer - 1)) >= text_size);
}

}  // namespace
}  // namespace loftwick

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  FuzzedDataProvider input(data, size);
  const RecordKind kinds[] = {RecordKind::kFileEntry, RecordKind::kFileEntryB,
                              RecordKind::kFileEntryC};
  const RecordKind kind = kinds[input.ConsumeIntegralInRange<int>(0, 2)];
  // Pointers near the store most of the time, any 32-bit value now and then.
  const int64_t pointer = input.ConsumeBool() ? input.ConsumeIntegralInRange<int64_t>(-2, 40)
                                              : input.ConsumeIntegral<int32_t>();
  const int64_t text_size = input.ConsumeIntegral<int16_t>();
  FuzzedStore store(input.ConsumeRemainingBytesAsString());
  const LongDescription got = LongDescriptionAt(kind, {pointer, text_size}, store);
  using State = LongDescription::State;
  FUZZ_CHECK((got.state == State::kNone) == (pointer == -1));
  FUZZ_CHECK(got.state == State::kShown || got.lines.empty());
  FUZZ_CHECK((got.state == State::kUnshown) == !got.why.empty());
  if (got.state != State::kShown) return 0;
  if (kind == RecordKind::kFileEntryC) {
    CheckExt(store, pointer, text_size, got);
  } else {
    CheckExtendedDat(store, pointer, got);
  }
  return 0;
}
