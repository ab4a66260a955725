// A file record's long description, followed from the record's pointer into the store that
// holds it, the way each host generation keeps it:
//   A  ExtendedIndex, the number of a 459-byte record in extended.dat (-1: none);
//   B  ExtendedPointer, the same into the same file;
//   C  TextPointer, the 1-based offset of the first line in the area's .EXT stream, and
//      TextSize, the bytes of its lines (-1: none).
// Only what the store holds whole is shown: a pointer past its end, or lines cut short by a
// write that did not finish, show no line, and say why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "view/record_kind.h"

namespace loftwick {

struct LongDescription {
  enum class State {
    kNone,     // the record points nowhere
    kShown,    // `lines` are the description's lines, as the host shows them
    kUnshown,  // the record points at a description the store does not hold whole
  };
  State state = State::kNone;
  std::vector<std::string> lines;
  std::string why;  // kUnshown: what stands in the way, e.g. "record 12 is past the end ..."
};

// Where a file record points in its store.
struct LongDescriptionPointer {
  int64_t pointer = -1;   // the record number (A, B) or the 1-based offset (C); -1 for none
  int64_t text_size = 0;  // C only: the bytes of its lines
};

// The pointer of the file record `record`, RecordSize(kind) bytes of a .dir file of any
// generation (IsFileListing(kind)).
LongDescriptionPointer PointerOf(RecordKind kind, const uint8_t* record);

// A store read by position: extended.dat or a .EXT, in a file or in memory. Its size is
// taken once, when the viewer opens it: what the BBS appends later is not looked at.
class StoreBytes {
 public:
  virtual ~StoreBytes() = default;
  virtual int64_t Size() const = 0;
  // Up to `count` bytes from `offset` (fewer only at the end of the store), or nullopt when
  // the read fails.
  virtual std::optional<std::string> Read(int64_t offset, size_t count) = 0;
  // The store's name in the reasons given, such as "extended.dat".
  virtual std::string Name() const = 0;
};

// The long description `pointer` names in `store`, read in the layout of `kind`'s
// generation. `store` may hold anything: nothing read from it runs past its end.
LongDescription LongDescriptionAt(RecordKind kind, const LongDescriptionPointer& pointer,
                                  StoreBytes& store);

}  // namespace loftwick
