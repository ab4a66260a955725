/*
 * Carries one run of the viewer from its arguments to its exit code. RunView parses the arguments
 * and answers help and version itself; View settles the kind, opens the file and hands it to
 * ViewExt or ViewRecords. ViewRecords needs the file's size to choose the generation, and the
 * generation to know the record size it seeks by, so that order is fixed. It gathers records,
 * notes and descriptions before it writes, so a failure in those steps leaves `out` untouched.
 */
#include "view/view_command.h"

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

void WriteRecords(const ViewOptions& options, const GenerationChoice& choice,
                  const RecordSpan& span, const std::vector<std::string>& notes, std::ostream& out,
                  std::ostream& err) {
  // The generation line moves to `err` along with the notes, since it would break the JSON value
  // on `out`.
  if (options.json) {
    WriteJson(out, span);
    err << kProgram << "read as " << GenerationLine(choice) << '\n';
    for (const std::string& note : notes) err << kProgram << note << '\n';
    return;
  }
  out << "Read as " << GenerationLine(choice) << '\n';
  WriteTable(out, options.path, span, options.long_form ? TableForm::kLong : TableForm::kShort);
  for (const std::string& note : notes) out << '\n' << note << '\n';
}

int ViewRecords(const ViewOptions& options, const GenerationHints& hints, RecordKind kind,
                FileSystem& fs, File& file, std::ostream& out, std::ostream& err) {
  FileBytes bytes;
  IoStatus status = file.Size(&bytes.size);
  if (!status.ok()) return IoError(err, status, "read", options.path);
  std::string error;
  const std::optional<GenerationChoice> choice =
      ChooseGeneration(hints, fs, kind, bytes.size, &error);
  if (!choice) return UsageError(err, error);
  const RecordKind layout = KindIn(kind, choice->generation);
  const auto record_size = static_cast<int64_t>(RecordSize(layout));
  // For example, a renegade.dat of 9000 bytes read in the second generation's layout, whose record
  // is 9473 bytes.
  const bool padded = ShownPadded(layout) && bytes.size < record_size;
  // A short config holds no whole record, so counting in real records would read nothing. It is
  // read byte by byte from the start instead, and PaddedConfig applies options.from afterwards.
  status =
      padded ? ReadFrom(file, 1, 0, &bytes) : ReadFrom(file, record_size, options.from, &bytes);
  // The file is closed before any description file is looked for, and a failed close is reported
  // as a failed read.
  if (status.ok()) status = file.Close();
  if (!status.ok()) return IoError(err, status, "read", options.path);

  std::vector<std::string> notes;
  if (padded) {
    // The note gives the true size, so it has to be made before bytes.size is replaced below.
    notes.push_back(PaddedNote(bytes.size, layout));
    bytes.from_record = PaddedConfig(bytes, layout, options.from);
    // From here on the file counts as exactly one whole record, which leaves no remainder for
    // PartialRecordNote.
    bytes.size = record_size;
  }
  RecordSpan span{layout, bytes.size, options.from, bytes.from_record};
  if (std::string note = PartialRecordNote(layout, bytes.size); !note.empty()) {
    notes.push_back(std::move(note));
  }
  // Declared outside the block below because `span` keeps a pointer into it until WriteRecords is
  // done.
  SpanDescriptions descriptions;
  // The short table does without long descriptions, so no other file has to be opened for it.
  if (IsFileListing(layout) && (options.long_form || options.json)) {
    descriptions = DescriptionsOf(layout, options.from, bytes.from_record, options.path,
                                  options.descriptions, fs);
    // A failure here ends the run before any output and names the description file's path, not the
    // one on the command line.
    if (descriptions.failure) {
      return IoError(err, *descriptions.failure, "open", descriptions.failed_path);
    }
    span.long_descriptions = &descriptions.by_record;
    notes.insert(notes.end(), descriptions.notes.begin(), descriptions.notes.end());
  }
  WriteRecords(options, *choice, span, notes, out, err);
  return 0;
}

int ViewExt(const ViewOptions& options, File& file, std::ostream& out, std::ostream& err) {
  FileBytes bytes;
  IoStatus status = ReadFrom(file, 1, 0, &bytes);
  if (status.ok()) status = file.Close();
  if (!status.ok()) return IoError(err, status, "read", options.path);
  if (options.json) {
    WriteExtJson(out, bytes.from_record);
  } else {
    WriteExtTable(out, options.path, bytes.from_record);
  }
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
