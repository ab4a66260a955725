#include "view/view_command.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/dos_error.h"
#include "platform/read_all.h"
#include "view/description_store.h"
#include "view/ext_report.h"
#include "view/text_escape.h"
#include "view/view_generation.h"
#include "view/view_options.h"
#include "view/view_report.h"

namespace loftwick {

namespace {

constexpr std::string_view kProgram = "loftwick-view: ";

// The message may quote what the user typed, so it goes through TableText like any host text.
// Returning the exit code lets callers report and leave in one statement.
int UsageError(std::ostream& err, const std::string& message) {
  err << kProgram << TableText(message) << "\nTry 'loftwick-view --help'.\n";
  return kViewUsageExit;
}

// A file that is not there has its own exit code; every other failure to open or read it
// is "cannot be read".
int IoError(std::ostream& err, const IoStatus& status, std::string_view operation,
            const std::string& path) {
  err << kProgram << "cannot " << operation << ' ' << TableText(path) << ": "
      << TableText(status.message) << " (DOS error " << status.code << ")\n";
  const bool missing = status.code == kDosFileNotFound || status.code == kDosPathNotFound;
  return missing ? kViewNoSuchFileExit : kViewUnreadableExit;
}

// The file's size and its bytes from record `from` on (none when `from` is past the last
// whole record).
struct FileBytes {
  // The size of the whole file, even when `from_record` starts further on.
  int64_t size = 0;
  std::string from_record;
};

// `from` counts records. With 300 bytes and records of 146 there are two whole ones: from 1 seeks
// to byte 146 and reads the remaining 154, the partial record of 8 bytes included, while from 2
// succeeds with nothing read.
IoStatus ReadFrom(File& file, size_t record_size, int64_t from, FileBytes* bytes) {
  IoStatus status = file.Size(&bytes->size);
  // Comparing before multiplying also keeps the offset below the file's size, so a huge `from`
  // cannot overflow the product in the seek.
  if (!status.ok() || from >= bytes->size / static_cast<int64_t>(record_size)) return status;
  status = file.Seek(from * static_cast<int64_t>(record_size));
  if (status.ok()) status = ReadAll(file, &bytes->from_record);
  return status;
}

// The bytes of a renegade.dat shorter than the generation's record, padded with zeros to
// it as the host pads them, as the one record the file then holds.
std::string PaddedConfig(const FileBytes& bytes, RecordKind layout, int64_t from) {
  // The caller has checked that the file is shorter than the record, so resize only ever adds
  // zeros. The padded file holds record 0 alone, and any other `from` gets no bytes.
  std::string padded = bytes.from_record;
  padded.resize(RecordSize(layout), '\0');
  return from == 0 ? padded : std::string();
}

std::string PaddedNote(int64_t file_size, RecordKind layout) {
  return "Note: the file's " + std::to_string(file_size) +
         " bytes are read as if padded with zeros to " + std::to_string(RecordSize(layout)) +
         ", as the host pads them.";
}

std::string GenerationLine(const GenerationChoice& choice) {
  return "host generation " + std::string(GenerationLetter(choice.generation)) + ", " +
         choice.told_by;
}

// The bytes read at a time: a file of any size is shown in the memory of this many,
// and its first records are shown before the rest is read.
constexpr size_t kSpanBytes = 1 << 20;

// Up to `count` bytes from the file's position, fewer only at its end.
IoStatus ReadUpTo(File& file, size_t count, std::string* bytes) {
  bytes->resize(count);
  size_t total = 0;
  while (total < count) {
    size_t got = 0;
    IoStatus status = file.Read(bytes->data() + total, count - total, &got);
    if (!status.ok()) return status;
    if (got == 0) break;
    total += got;
  }
  bytes->resize(total);
  return IoStatus::Ok();
}

// Where the records go: the table or the JSON on `out`, and the lines around them (the
// generation first, the notes last) on `out` with the table, on `err` with the JSON.
class RecordsShown {
 public:
  RecordsShown(const ViewOptions& options, const GenerationChoice& choice, std::ostream& out,
               std::ostream& err)
      : options_(options),
        choice_(choice),
        out_(out),
        err_(err),
        records_(options.json
                     ? MakeJsonOutput(out)
                     : MakeTableOutput(out, options.path,
                                       options.long_form ? TableForm::kLong : TableForm::kShort)) {}

  void Write(const RecordSpan& span) {
    if (!begun_ && !options_.json) out_ << "Read as " << GenerationLine(choice_) << '\n';
    begun_ = true;
    records_->Write(span);
  }

  void Finish(const std::vector<std::string>& notes) {
    records_->Finish();
    if (options_.json) {
      err_ << kProgram << "read as " << GenerationLine(choice_) << '\n';
      for (const std::string& note : notes) err_ << kProgram << note << '\n';
      return;
    }
    for (const std::string& note : notes) out_ << '\n' << note << '\n';
  }

 private:
  const ViewOptions& options_;
  const GenerationChoice& choice_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<RecordOutput> records_;
  bool begun_ = false;
};

// A renegade.dat shorter than its record, read whole and shown padded.
int ViewPadded(const ViewOptions& options, const GenerationChoice& choice, RecordKind layout,
               File& file, std::ostream& out, std::ostream& err) {
  FileBytes bytes;
  IoStatus status = ReadFrom(file, 1, 0, &bytes);
  if (status.ok()) status = file.Close();
  if (!status.ok()) return IoError(err, status, "read", options.path);
  const std::vector<std::string> notes = {PaddedNote(bytes.size, layout)};
  bytes.from_record = PaddedConfig(bytes, layout, options.from);
  RecordsShown shown(options, choice, out, err);
  shown.Write(RecordSpan{layout, static_cast<int64_t>(RecordSize(layout)), options.from,
                         bytes.from_record});
  shown.Finish(notes);
  return 0;
}

// The records from --from on, a span at a time, each shown before the next is read; a
// closed output ends the reading.
int StreamRecords(const ViewOptions& options, const GenerationChoice& choice, RecordKind layout,
                  int64_t file_size, FileSystem& fs, File& file, std::ostream& out,
                  std::ostream& err) {
  const size_t record_size = RecordSize(layout);
  const int64_t records = file_size / static_cast<int64_t>(record_size);
  const bool with_descriptions = IsFileListing(layout) && (options.long_form || options.json);
  DescriptionReader descriptions(layout, options.path, options.descriptions, fs);
  RecordsShown shown(options, choice, out, err);
  const size_t span_records = std::max<size_t>(1, kSpanBytes / record_size);
  int64_t next = options.from;
  IoStatus status =
      next < records ? file.Seek(next * static_cast<int64_t>(record_size)) : IoStatus::Ok();
  std::string bytes;
  do {
    bytes.clear();
    if (status.ok() && next < records) status = ReadUpTo(file, span_records * record_size, &bytes);
    if (!status.ok()) return IoError(err, status, "read", options.path);
    bytes.resize(bytes.size() - bytes.size() % record_size);
    RecordSpan span{layout, file_size, next, bytes};
    std::vector<LongDescription> long_descriptions;
    if (with_descriptions) {
      long_descriptions = descriptions.Next(next, bytes);
      if (descriptions.failed()) {
        return IoError(err, descriptions.failure(), "open", descriptions.failed_path());
      }
      span.long_descriptions = &long_descriptions;
    }
    shown.Write(span);
    next += static_cast<int64_t>(bytes.size() / record_size);
  } while (!bytes.empty() && next < records && out);
  status = file.Close();
  if (!status.ok()) return IoError(err, status, "read", options.path);
  std::vector<std::string> notes;
  if (std::string note = PartialRecordNote(layout, file_size); !note.empty()) {
    notes.push_back(std::move(note));
  }
  const std::vector<std::string> store_notes = descriptions.Notes();
  notes.insert(notes.end(), store_notes.begin(), store_notes.end());
  shown.Finish(notes);
  return 0;
}

int ViewRecords(const ViewOptions& options, const GenerationHints& hints, RecordKind kind,
                FileSystem& fs, File& file, std::ostream& out, std::ostream& err) {
  int64_t file_size = 0;
  IoStatus status = file.Size(&file_size);
  if (!status.ok()) return IoError(err, status, "read", options.path);
  std::string error;
  const std::optional<GenerationChoice> choice =
      ChooseGeneration(hints, fs, kind, file_size, &error);
  if (!choice) return UsageError(err, error);
  const RecordKind layout = KindIn(kind, choice->generation);
  if (ShownPadded(layout) && file_size < static_cast<int64_t>(RecordSize(layout))) {
    return ViewPadded(options, *choice, layout, file, out, err);
  }
  return StreamRecords(options, *choice, layout, file_size, fs, file, out, err);
}

// The stream read a span at a time from its start: once to count its lines for the
// table's heading, once to show them (the JSON needs no count).
int ViewExt(const ViewOptions& options, File& file, std::ostream& out, std::ostream& err) {
  const ExtLines::Read read = [&file](size_t count, std::string* bytes) {
    return ReadUpTo(file, count, bytes);
  };
  IoStatus status = file.Seek(0);
  ExtLines lines(read);
  if (options.json) {
    if (status.ok()) WriteExtJson(out, lines);
  } else if (status.ok()) {
    const ExtCount count = CountExtLines(lines);
    status = lines.status();
    if (status.ok()) status = file.Seek(0);
    ExtLines shown(read);
    if (status.ok()) WriteExtTable(out, options.path, count, shown);
    if (status.ok()) status = shown.status();
  }
  if (status.ok()) status = lines.status();
  if (status.ok()) status = file.Close();
  if (!status.ok()) return IoError(err, status, "read", options.path);
  return 0;
}

int View(const ViewOptions& options, const GenerationHints& hints, FileSystem& fs,
         std::ostream& out, std::ostream& err) {
  // A kind given by option beats the name: a file called games.ext is read as records when
  // options.kind is set, unless options.ext is set too.
  const bool ext = options.ext || (!options.kind && IsExtFileName(options.path));
  const std::optional<RecordKind> kind =
      options.kind ? options.kind : KindFromFileName(options.path);
  // Tested before the file is opened, so a missing file of unknown kind ends as a usage error, not
  // as "no such file".
  if (!kind && !ext) {
    return UsageError(err, "cannot tell the kind of " + options.path +
                               " by its name; name it with --kind K (" +
                               std::string(KindOptionNames()) + ", ext)");
  }
  std::unique_ptr<File> file;
  const IoStatus status = fs.Open(options.path, OpenMode::kReadOnly, &file);
  if (!status.ok()) return IoError(err, status, "open", options.path);
  // Has to come before `*kind` is used, because `kind` is empty for a file told by its .ext name.
  if (ext) return ViewExt(options, *file, out, err);
  return ViewRecords(options, hints, *kind, fs, *file, out, err);
}

}  // namespace

std::string ViewVersionText() {
  return std::string("loftwick-view ") + LOFTWICK_VERSION;
}

int RunView(const std::vector<std::string>& args, FileSystem& fs, std::ostream& out,
            std::ostream& err) {
  return RunView(args, std::nullopt, fs, out, err);
}

int RunView(const std::vector<std::string>& args, const std::optional<std::string>& host_setting,
            FileSystem& fs, std::ostream& out, std::ostream& err) {
  const ParsedViewOptions parsed = ParseViewOptions(args);
  // `options` is empty exactly when the run stops here with the parser's message; the code below
  // relies on it being set.
  if (!parsed.options) return UsageError(err, parsed.error);
  switch (parsed.options->action) {
    case ViewOptions::Action::kHelp:
      out << ViewUsage();
      return 0;
    case ViewOptions::Action::kVersion:
      out << ViewVersionText() << '\n';
      return 0;
    case ViewOptions::Action::kView:
      break;
  }
  // Both sources of a generation, the option and the host setting, travel on together;
  // ChooseGeneration weighs them once the file's size is known.
  return View(*parsed.options, GenerationHints{parsed.options->generation, host_setting}, fs, out,
              err);
}

}  // namespace loftwick
