#include "view/long_description.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/bbs_bytes.h"

namespace loftwick {
namespace {

using State = LongDescription::State;

// A store in memory, with a read that can be made to fail.
class BytesStore : public StoreBytes {
 public:
  BytesStore(std::string bytes, std::string name) : bytes_(std::move(bytes)), name_(name) {}
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  std::string Name() const override { return name_; }
  std::optional<std::string> Read(int64_t offset, size_t count) override {
    if (fail_reads_) return std::nullopt;
    if (offset < 0 || offset > Size()) return std::string();
    return bytes_.substr(static_cast<size_t>(offset), count);
  }
  bool fail_reads_ = false;

 private:
  std::string bytes_;
  std::string name_;
};

// An extended.dat record written out by hand: nine lines of 51 bytes, line k at
// 51 * (k - 1), each a length byte and its characters, the rest as `fill`.
std::string ExtendedRecord(const std::vector<std::string>& lines, char fill = '\0') {
  testing_tree::LayoutBytes record(459, fill);
  for (size_t k = 0; k < lines.size(); ++k) record.Text(51 * k, lines[k]);
  return record.bytes;
}

struct Case {
  const char* what;
  int64_t pointer;
  int64_t text_size;
  State state;
  std::vector<std::string> lines;
  std::string why;  // a part of the reason, for a description not shown
};

void ExpectCases(RecordKind kind, BytesStore& store, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LongDescription got = LongDescriptionAt(kind, {c.pointer, c.text_size}, store);
    EXPECT_EQ(got.state, c.state);
    EXPECT_EQ(got.lines, c.lines);
    EXPECT_NE(got.why.find(c.why), std::string::npos) << got.why;
  }
}

// The first two generations keep one record per description in extended.dat: the
// first generation's with the bytes an earlier record left after a shorter line, the
// second's built on zero bytes. Both read up to the first empty line, as the host does.
TEST(LongDescription, ExtendedDatRecordsOfTheFirstTwoGenerations) {
  const std::string first = ExtendedRecord(
      {"limit of forty seven characters and then ", "continues for a while", "", "after the end"},
      'z');
  const std::string second = ExtendedRecord({"one line"});
  // Two whole records and 100 bytes of a third, as a write cut short leaves them.
  BytesStore store(first + second + std::string(100, 'x'), "extended.dat");
  const std::vector<Case> cases = {
      {"none", -1, 0, State::kNone, {}, ""},
      {"record 0",
       0,
       0,
       State::kShown,
       {"limit of forty seven characters and then ", "continues for a while"},
       ""},
      {"record 1", 1, 0, State::kShown, {"one line"}, ""},
      {"the part of a record",
       2,
       0,
       State::kUnshown,
       {},
       "record 2 is past the end of "
       "extended.dat (2 whole records)"},
      {"far past the end",
       std::numeric_limits<int32_t>::max(),
       0,
       State::kUnshown,
       {},
       "past the end"},
      {"not the host's", -5, 0, State::kUnshown, {}, "-5 names no record of extended.dat"},
  };
  for (RecordKind kind : {RecordKind::kFileEntry, RecordKind::kFileEntryB}) {
    SCOPED_TRACE(std::string(GenerationLetter(GenerationOf(kind))));
    ExpectCases(kind, store, cases);
  }
  store.fail_reads_ = true;
  ExpectCases(RecordKind::kFileEntryB, store,
              {{"a failed read", 1, 0, State::kUnshown, {}, "cannot be read"}});
}

// The third generation's .EXT: a 1-based offset and the bytes of the lines.
TEST(LongDescription, ExtStreamOfTheThirdGeneration) {
  BytesStore store(std::string("\x03one\x03two\x05three\x02"
                               "ab"),
                   "GAMES.EXT");
  const std::vector<Case> cases = {
      {"none", -1, 0, State::kNone, {}, ""},
      {"two lines", 1, 8, State::kShown, {"one", "two"}, ""},
      {"the last line", 9, 6, State::kShown, {"three"}, ""},
      {"a size 0 still reads one line", 5, 0, State::kShown, {"two"}, ""},
      {"the whole stream", 1, 17, State::kShown, {"one", "two", "three", "ab"}, ""},
      {"more bytes than the stream holds", 5, 14, State::kUnshown, {}, "cut short"},
      {"past the end",
       18,
       3,
       State::kUnshown,
       {},
       "offset 18 is past the end of GAMES.EXT "
       "(17 bytes)"},
      {"far past the end",
       std::numeric_limits<int32_t>::max(),
       51,
       State::kUnshown,
       {},
       "past the end"},
      {"offset 0", 0, 4, State::kUnshown, {}, "TextPointer 0 names no byte"},
      {"a negative size", 1, -4, State::kUnshown, {}, "TextSize -4"},
      {"a size no description has", 1, 5050, State::kUnshown, {}, "TextSize 5050"},
  };
  ExpectCases(RecordKind::kFileEntryC, store, cases);
}

// What a write that did not finish leaves: a line whose length byte runs past the end of
// the file, or zero bytes where lines should stand.
TEST(LongDescription, ExtLinesCutShortShowNone) {
  BytesStore past_the_end(std::string("\x03one\x09"
                                      "abc"),
                          "GAMES.EXT");
  ExpectCases(RecordKind::kFileEntryC, past_the_end,
              {{"length past the end", 5, 10, State::kUnshown, {}, "cut short"},
               {"length past the end, size 0", 5, 0, State::kUnshown, {}, "cut short"},
               {"the whole line before it", 1, 4, State::kShown, {"one"}, ""}});
  BytesStore zeros(std::string("\x03one") + std::string(8, '\0'), "GAMES.EXT");
  ExpectCases(RecordKind::kFileEntryC, zeros,
              {{"zero bytes", 5, 8, State::kUnshown, {}, "cut short"},
               {"a line, then zeros", 1, 8, State::kUnshown, {}, "cut short"}});
}

// The pointer stands where each generation's .dir record keeps it, written out by hand.
TEST(LongDescription, PointerOfEachGenerationsRecord) {
  const std::string a = testing_tree::LayoutBytes(146).Int(131, 263, 4).bytes;
  const std::string b = testing_tree::LayoutBytes(148).Int(133, -1, 4).bytes;
  const std::string c = testing_tree::LayoutBytes(124).Int(117, 12, 4).Int(121, 51, 2).bytes;
  const auto at = [](const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
  };
  EXPECT_EQ(PointerOf(RecordKind::kFileEntry, at(a)).pointer, 263);
  EXPECT_EQ(PointerOf(RecordKind::kFileEntryB, at(b)).pointer, -1);
  const LongDescriptionPointer third = PointerOf(RecordKind::kFileEntryC, at(c));
  EXPECT_EQ(third.pointer, 12);
  EXPECT_EQ(third.text_size, 51);
}

}  // namespace
}  // namespace loftwick
