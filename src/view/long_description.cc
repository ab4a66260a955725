#include "view/long_description.h"

#include <string_view>

#include "bbsdata/ext_stream.h"
#include "bbsdata/record_from_bytes.h"
#include "bbsdata/records.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"

namespace loftwick {

namespace {

using State = LongDescription::State;

LongDescription Unshown(std::string why) {
  return {State::kUnshown, {}, std::move(why)};
}

std::string Count(int64_t count, std::string_view one) {
  return std::to_string(count) + ' ' + std::string(one) + (count == 1 ? "" : "s");
}

// A record of extended.dat: its lines up to the first empty one, where the host's readers
// stop (the lines after it are zero bytes, or what an earlier record left there).
LongDescription FromExtendedDat(int64_t index, StoreBytes& store) {
  constexpr auto kRecordSize = static_cast<int64_t>(ExtendedDescRecord::kSize);
  const int64_t records = store.Size() / kRecordSize;
  if (index < 0) return Unshown(std::to_string(index) + " names no record of " + store.Name());
  if (index >= records) {
    return Unshown("record " + std::to_string(index) + " is past the end of " + store.Name() +
                   " (" + Count(records, "whole record") + ")");
  }
  const std::optional<std::string> bytes = store.Read(index * kRecordSize, kRecordSize);
  if (!bytes || bytes->size() != ExtendedDescRecord::kSize) {
    return Unshown("record " + std::to_string(index) + " of " + store.Name() + " cannot be read");
  }
  const auto record = RecordFrom<ExtendedDescRecord>(*bytes);
  LongDescription description{State::kShown, {}, ""};
  for (size_t line = 1; line <= ExtendedDescRecord::kLines; ++line) {
    std::string text = record.Line(line);
    if (text.empty()) break;
    description.lines.push_back(std::move(text));
  }
  return description;
}

// The lines of a .EXT from 1-based `pointer`, as the host reads them (line after line until
// their bytes reach `text_size`, one line at least), when they stand there whole: a length
// byte that runs past the end of the file, or one of zero (the host never writes an empty
// line; zeros are what a write that did not finish leaves), is a description cut short.
LongDescription FromExtStream(int64_t pointer, int64_t text_size, StoreBytes& store) {
  if (pointer < 1) return Unshown("TextPointer " + std::to_string(pointer) + " names no byte");
  if (text_size < 0 || text_size > kExtMaxTextSize) {
    return Unshown("TextSize " + std::to_string(text_size) + " is more than a description holds");
  }
  const int64_t start = pointer - 1;
  if (start >= store.Size()) {
    return Unshown("offset " + std::to_string(pointer) + " is past the end of " + store.Name() +
                   " (" + Count(store.Size(), "byte") + ")");
  }
  // The last line may begin just before text_size and run a whole line past it.
  const std::optional<std::string> part =
      store.Read(start, static_cast<size_t>(text_size) + kExtLineWidth + 1);
  if (!part) return Unshown(store.Name() + " cannot be read at offset " + std::to_string(pointer));
  LongDescription description{State::kShown, ReadExtLines(*part, 1, text_size), ""};
  const auto cut_short = [&] {
    return Unshown("the lines at offset " + std::to_string(pointer) + " of " + store.Name() +
                   " are cut short");
  };
  size_t at = 0;
  for (const std::string& line : description.lines) {
    if (line.empty() || static_cast<uint8_t>((*part)[at]) != line.size()) return cut_short();
    at += line.size() + 1;
  }
  if (static_cast<int64_t>(at) < text_size) return cut_short();
  return description;
}

template <typename Record>
Record Load(RecordKind kind, const uint8_t* record) {
  return RecordFrom<Record>(
      std::string_view(reinterpret_cast<const char*>(record), RecordSize(kind)));
}

}  // namespace

LongDescriptionPointer PointerOf(RecordKind kind, const uint8_t* record) {
  switch (GenerationOf(kind)) {
    case HostGeneration::kA:
      return {Load<FileEntryRecord>(kind, record).ExtendedIndex(), 0};
    case HostGeneration::kB:
      return {Load<host_b::FileEntryRecord>(kind, record).ExtendedPointer(), 0};
    case HostGeneration::kC: {
      const auto entry = Load<host_c::FileEntryRecord>(kind, record);
      return {entry.TextPointer(), entry.TextSize()};
    }
  }
  return {};
}

LongDescription LongDescriptionAt(RecordKind kind, const LongDescriptionPointer& pointer,
                                  StoreBytes& store) {
  if (pointer.pointer == -1) return {};
  if (GenerationOf(kind) == HostGeneration::kC) {
    return FromExtStream(pointer.pointer, pointer.text_size, store);
  }
  return FromExtendedDat(pointer.pointer, store);
}

}  // namespace loftwick
