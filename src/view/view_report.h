// The viewer's output, from the bytes of a record file to text: a table for a person,
// or a JSON array for a script. Nothing here touches a file.
//
// The table shows each record by its record number (0 is the file's first record, as the
// BBS counts them): the files of wide records (.dir, extended.dat, renegade.dat) as one
// block of "field value" lines per record, the narrow ones (fbases.dat, users.dat) as
// aligned columns, one row per record.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "view/long_description.h"
#include "view/record_kind.h"

namespace loftwick {

struct RecordSpan {
  RecordKind kind;
  int64_t file_size = 0;     // bytes in the whole file
  int64_t first_record = 0;  // the number of the record `bytes` begins with
  std::string_view bytes;    // the file from that record on; a partial record is ignored
  // A .dir file's long descriptions, one per whole record of `bytes`, when they were looked
  // up (--long and --json): the long form shows their lines after the record's fields, the
  // JSON each as "LongDescription", an array of its lines ([] for a record that has none,
  // null for one the store does not hold whole).
  const std::vector<LongDescription>* long_descriptions = nullptr;
};

// How the table shows a .dir file: one line per record with what a sysop scans for
// (number, name, size, date, points, uploader, description), or every field the program
// uses, one block of lines per record. The other files have one form each.
enum class TableForm { kShort, kLong };

// A heading line naming the file and its records, then the records.
void WriteTable(std::ostream& out, std::string_view file_name, const RecordSpan& span,
                TableForm form = TableForm::kShort);

// A JSON array of one object per record: "record" (its number), then its fields.
void WriteJson(std::ostream& out, const RecordSpan& span);

// The same outputs written a span at a time, so that a file of any size is shown in the
// memory of one span: Write takes the file's records in order, each span beginning where
// the last one ended; Finish ends the output. The table's columns take the widths of the
// first span and widen when a later one needs it.
class RecordOutput {
 public:
  virtual ~RecordOutput() = default;
  virtual void Write(const RecordSpan& span) = 0;
  virtual void Finish() = 0;
};

std::unique_ptr<RecordOutput> MakeTableOutput(std::ostream& out, std::string_view file_name,
                                              TableForm form);
std::unique_ptr<RecordOutput> MakeJsonOutput(std::ostream& out);

// The line that tells of bytes at the end of the file that make no whole record, or ""
// when the file ends on a record boundary.
std::string PartialRecordNote(RecordKind kind, int64_t file_size);

}  // namespace loftwick
