/*
 * Renders spans of raw record bytes as a table or as a JSON array. Both writers decode a record
 * into named fields, each a number or a text, and format those, so the layout of the bytes matters
 * only to the decoder. A writer is fed by Write once per span, in file order, and closed by
 * Finish. What must carry over from one span to the next, such as the count of records written and
 * the column widths, lives in the writer. WriteTable and WriteJson are the same path with a single
 * span.
 */
#include "view/view_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "shared/json_text.h"
#include "view/dir_line.h"
#include "view/record_fields.h"
#include "view/text_escape.h"

namespace loftwick {

namespace {

// Stands both before a field's name in the block form and between two columns of a row.
constexpr std::string_view kGap = "  ";

// The division drops a partial record at the end: 300 bytes of 146-byte records count as 2. The
// loops over a span are bounded by this.
int64_t WholeRecords(const RecordSpan& span) {
  return static_cast<int64_t>(span.bytes.size() / RecordSize(span.kind));
}

// `index` counts from the start of the span and must be below WholeRecords, as nothing is checked
// here. The decoder is given the record's number in the file instead, so that the outcome does not
// depend on how the file was cut into spans.
std::vector<FieldValue> Decode(const RecordSpan& span, int64_t index) {
  const size_t size = RecordSize(span.kind);
  const auto* record = reinterpret_cast<const uint8_t*>(span.bytes.data()) + index * size;
  return DecodeRecord(span.kind, span.first_record + index, record);
}

// A field's value as the table shows it: numbers in decimal, texts escaped.
std::string CellText(const FieldValue& field) {
  if (const auto* number = std::get_if<int64_t>(&field.value)) return std::to_string(*number);
  return TableText(std::get<std::string>(field.value));
}

void Pad(std::ostream& out, size_t columns) {
  for (size_t i = 0; i < columns; ++i) out << ' ';
}

// The count comes from the size of the whole file, not from the span: a span of one record that
// begins at 1200 can stand under a heading of 1201 records.
void WriteHeading(std::ostream& out, std::string_view file_name, const RecordSpan& span) {
  const size_t size = RecordSize(span.kind);
  const int64_t count = span.file_size / static_cast<int64_t>(size);
  out << TableText(file_name) << ": " << count << ' ' << RecordTypeName(span.kind)
      << (count == 1 ? "" : "s") << " of " << size << " bytes";
  if (span.first_record > 0) out << ", shown from record " << span.first_record;
  out << "\n\n";
}

constexpr std::string_view kLongDescription = "LongDescription";

// The lines of record `index`'s long description, when they were read.
const std::vector<std::string>* ShownLines(const RecordSpan& span, int64_t index) {
  // A null result covers three cases: descriptions not looked up, this one not shown, or no lines
  // in it. Otherwise the pointer leads into the span's own vector. That vector is indexed by place
  // in the span and must have an entry for each whole record, or at() throws.
  if (span.long_descriptions == nullptr) return nullptr;
  const LongDescription& description = span.long_descriptions->at(static_cast<size_t>(index));
  if (description.state != LongDescription::State::kShown || description.lines.empty()) {
    return nullptr;
  }
  return &description.lines;
}

bool AnyLinesShown(const RecordSpan& span) {
  for (int64_t index = 0; index < WholeRecords(span); ++index) {
    if (ShownLines(span, index)) return true;
  }
  return false;
}

// The field's name, then its value in the column after the longest name.
void WriteFieldLine(std::ostream& out, std::string_view name, const std::string& cell,
                    size_t name_width) {
  // `name_width` must be at least the length of the name, since the subtraction is unsigned. With
  // a width of 15, "Blocks" is followed by 9 + 2 = 11 spaces. An empty value ends the line right
  // after the name.
  out << kGap << name;
  if (!cell.empty()) Pad(out, name_width - name.size() + kGap.size());
  out << cell << '\n';
}

// The records of a span, each one block of "field value" lines; `long_lines` tells
// whether a long description was shown so far (its name then sets the column), and
// `written` counts the records before the span.
void WriteBlocks(std::ostream& out, const RecordSpan& span, bool* long_lines, int64_t written) {
  *long_lines = *long_lines || AnyLinesShown(span);
  for (int64_t index = 0; index < WholeRecords(span); ++index) {
    const std::vector<FieldValue> fields = Decode(span, index);
    size_t name_width = *long_lines ? kLongDescription.size() : 0;
    for (const FieldValue& field : fields) name_width = std::max(name_width, field.name.size());
    // A blank line goes between records, also where one span follows another, but not before the
    // first record of the output.
    if (written + index > 0) out << '\n';
    out << "record " << span.first_record + index << '\n';
    for (const FieldValue& field : fields) {
      WriteFieldLine(out, field.name, CellText(field), name_width);
    }
    if (const std::vector<std::string>* lines = ShownLines(span, index)) {
      // The lines after the first stand in the value column, under it.
      std::string_view name = kLongDescription;
      for (const std::string& line : *lines) {
        WriteFieldLine(out, name, TableText(line), name_width);
        name = "";
      }
    }
  }
}

// One table row: the record number, then the cells; numbers right-aligned, texts left.
struct Row {
  std::vector<std::string> cells;
  std::vector<bool> numeric;
};

// Each width must be at least that of its cell, as the padding is unsigned. TableColumns measures
// columns on the screen, not bytes: an accented letter takes two bytes of UTF-8 but one column.
void WriteRow(std::ostream& out, const Row& row, const std::vector<size_t>& widths) {
  std::string line;
  for (size_t column = 0; column < row.cells.size(); ++column) {
    const std::string& cell = row.cells[column];
    const size_t padding = widths[column] - TableColumns(cell);
    if (column > 0) line += kGap;
    if (row.numeric[column]) line.append(padding, ' ');
    line += cell;
    if (!row.numeric[column]) line.append(padding, ' ');
  }
  // Padding after the last text cell is cut off. For a line of spaces alone the search gives npos,
  // and npos + 1 is 0, so the whole line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
}

// The rows, each column as wide as its widest cell so far (`*widths`, kept for the rows
// that follow).
void WriteAligned(std::ostream& out, const std::vector<Row>& rows, std::vector<size_t>* widths) {
  // front() below needs at least one row.
  if (rows.empty()) return;
  // Widths from earlier spans are kept, as resize only adds missing columns. The rows must all
  // have the same number of cells.
  widths->resize(rows.front().cells.size(), 0);
  for (const Row& row : rows) {
    for (size_t column = 0; column < row.cells.size(); ++column) {
      (*widths)[column] = std::max((*widths)[column], TableColumns(row.cells[column]));
    }
  }
  // Rows are written only after all of them have been measured; one pass would leave the early
  // rows too narrow.
  for (const Row& row : rows) WriteRow(out, row, *widths);
}

// The rows of a span in columns; the first span's begin with the field names.
std::vector<Row> ColumnRows(const RecordSpan& span, bool with_names) {
  std::vector<Row> rows;
  for (int64_t index = 0; index < WholeRecords(span); ++index) {
    const std::vector<FieldValue> fields = Decode(span, index);
    // The names are taken from the first decoded record, so a span without records yields no
    // heading row. A name is aligned as the values under it are.
    if (rows.empty() && with_names) {
      Row header{{"record"}, {true}};
      for (const FieldValue& field : fields) {
        header.cells.emplace_back(field.name);
        header.numeric.push_back(std::holds_alternative<int64_t>(field.value));
      }
      rows.push_back(header);
    }
    Row row{{std::to_string(span.first_record + index)}, {true}};
    for (const FieldValue& field : fields) {
      row.cells.push_back(CellText(field));
      row.numeric.push_back(std::holds_alternative<int64_t>(field.value));
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<Row> DirLineRows(const RecordSpan& span, bool with_names) {
  // Size is a text, because it can end in "+", but it is aligned to the right like the numbers.
  const std::vector<bool> numeric = {true, false, true, false, true, false, false};
  std::vector<Row> rows;
  if (with_names) {
    rows.push_back(
        {{"record", "FileName", "Size", "Date", "Points", "Uploader", "Description"}, numeric});
  }
  for (int64_t index = 0; index < WholeRecords(span); ++index) {
    const DirLine line = DirLineOf(span.first_record + index, Decode(span, index));
    rows.push_back(
        {{std::to_string(line.record), TableText(line.name), line.size, TableText(line.date),
          std::to_string(line.points), TableText(line.uploader), TableText(line.description)},
         numeric});
  }
  return rows;
}

// An unshown description becomes null, while one with no lines becomes an empty array, so a script
// can tell the two apart.
Json LongDescriptionJson(const LongDescription& description) {
  if (description.state == LongDescription::State::kUnshown) return nullptr;
  Json lines = Json::array();
  for (const std::string& line : description.lines) lines.push_back(JsonText(line));
  return lines;
}

Json JsonObject(int64_t number, const std::vector<FieldValue>& fields) {
  Json object = {{"record", number}};
  for (const FieldValue& field : fields) {
    const std::string name(field.name);
    if (const auto* value = std::get_if<int64_t>(&field.value)) {
      object[name] = *value;
    } else {
      // Texts go through JsonText, not the table's escapes: JSON has its own way to write control
      // characters.
      object[name] = JsonText(std::get<std::string>(field.value));
    }
  }
  return object;
}

// Keeps what the spans of one table share. The stream is held by reference and must outlive the
// writer.
class TableWriter : public RecordOutput {
 public:
  TableWriter(std::ostream& out, std::string_view file_name, TableForm form)
      : out_(out), file_name_(file_name), form_(form) {}

  void Write(const RecordSpan& span) override {
    // The heading is written even when the span holds no record; the first record's number is kept
    // for the message in Finish.
    if (!headed_) {
      WriteHeading(out_, file_name_, span);
      headed_ = true;
      first_record_ = span.first_record;
    }
    // Returning here leaves `written_` at 0, so an empty first span does not use up the row of
    // names.
    if (WholeRecords(span) == 0) return;
    const bool with_names = written_ == 0;
    if (ShownInColumns(span.kind)) {
      WriteAligned(out_, ColumnRows(span, with_names), &widths_);
    } else if (IsFileListing(span.kind) && form_ == TableForm::kShort) {
      WriteAligned(out_, DirLineRows(span, with_names), &widths_);
    } else {
      WriteBlocks(out_, span, &long_lines_, written_);
    }
    // Added last, because `with_names` and WriteBlocks need the count from before this span.
    written_ += WholeRecords(span);
  }

  void Finish() override {
    if (written_ > 0) return;
    out_ << "no records";
    if (first_record_ > 0) out_ << " from record " << first_record_;
    out_ << '\n';
  }

 private:
  std::ostream& out_;
  // A copy, so the view passed to the constructor need not last as long as the writer.
  const std::string file_name_;
  const TableForm form_;
  bool headed_ = false;
  int64_t first_record_ = 0;
  int64_t written_ = 0;
  std::vector<size_t> widths_;
  bool long_lines_ = false;
};

// The array as JsonDocument lays it out, an element at a time: each object indented by
// one step, "," between them, "[]" for none.
class JsonWriter : public RecordOutput {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void Write(const RecordSpan& span) override {
    for (int64_t index = 0; index < WholeRecords(span); ++index) {
      Json record = JsonObject(span.first_record + index, Decode(span, index));
      if (span.long_descriptions != nullptr) {
        record[std::string(kLongDescription)] =
            LongDescriptionJson(span.long_descriptions->at(static_cast<size_t>(index)));
      }
      // The opening bracket or the comma is written before an object, and no line end after it.
      // The writer therefore never needs to know whether another record follows.
      out_ << (written_++ == 0 ? "[\n" : ",\n") << Indented(JsonDocument(record));
    }
  }

  // Closes the array; until it is called the output is not complete JSON. With no records written
  // the bracket was never opened, hence "[]".
  void Finish() override { out_ << (written_ == 0 ? "[]\n" : "\n]\n"); }

 private:
  // The document without its last line end, each line one step in.
  static std::string Indented(const std::string& document) {
    std::string text = "  ";
    // Stops one short of the end to drop the document's last line end; `at + 1` also keeps an
    // empty document from wrapping the unsigned size. Line ends inside texts are escaped in JSON,
    // so indenting after each one changes only the layout.
    for (size_t at = 0; at + 1 < document.size(); ++at) {
      text += document[at];
      if (document[at] == '\n') text += "  ";
    }
    return text;
  }

  std::ostream& out_;
  int64_t written_ = 0;
};

}  // namespace

std::unique_ptr<RecordOutput> MakeTableOutput(std::ostream& out, std::string_view file_name,
                                              TableForm form) {
  return std::make_unique<TableWriter>(out, file_name, form);
}

std::unique_ptr<RecordOutput> MakeJsonOutput(std::ostream& out) {
  return std::make_unique<JsonWriter>(out);
}

void WriteTable(std::ostream& out, std::string_view file_name, const RecordSpan& span,
                TableForm form) {
  TableWriter table(out, file_name, form);
  table.Write(span);
  table.Finish();
}

void WriteJson(std::ostream& out, const RecordSpan& span) {
  JsonWriter json(out);
  json.Write(span);
  json.Finish();
}

// For 300 bytes of 146-byte records the remainder is 8 and the first byte left over is 300 - 8 =
// 292. An empty file has no remainder and gets no note.
std::string PartialRecordNote(RecordKind kind, int64_t file_size) {
  const auto size = static_cast<int64_t>(RecordSize(kind));
  const int64_t remainder = file_size % size;
  if (remainder == 0) return "";
  std::string note = "Note: the last " + std::to_string(remainder) + " bytes, from byte " +
                     std::to_string(file_size - remainder) + ", are only part of a record of " +
                     std::to_string(size) + " bytes";
  // Only kinds of file that are appended to get this clause; for the others the note just states
  // the leftover bytes.
  if (IsAppendedTo(kind)) {
    note += "; the next record appended overwrites them";
  }
  return note + ".";
}

}  // namespace loftwick
