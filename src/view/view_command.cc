#include "view/view_command.h"

#include <memory>
#include <optional>

#include "platform/read_all.h"
#include "view/text_escape.h"
#include "view/view_options.h"
#include "view/view_report.h"

namespace loftwick {

namespace {

constexpr std::string_view kProgram = "loftwick-view: ";

int UsageError(std::ostream& err, const std::string& message) {
  err << kProgram << TableText(message) << "\nTry 'loftwick-view --help'.\n";
  return kViewUsageExit;
}

int IoError(std::ostream& err, const IoStatus& status, std::string_view operation,
            const std::string& path) {
  err << kProgram << "cannot " << operation << ' ' << TableText(path) << ": "
      << TableText(status.message) << " (DOS error " << status.code << ")\n";
  return status.code;
}

// The file's size and its bytes from record `from` on (none when `from` is past the last
// whole record).
struct FileBytes {
  int64_t size = 0;
  std::string from_record;
};

IoStatus ReadFrom(File& file, size_t record_size, int64_t from, FileBytes* bytes) {
  IoStatus status = file.Size(&bytes->size);
  if (!status.ok() || from >= bytes->size / static_cast<int64_t>(record_size)) return status;
  status = file.Seek(from * static_cast<int64_t>(record_size));
  if (status.ok()) status = ReadAll(file, &bytes->from_record);
  return status;
}

int View(const ViewOptions& options, FileSystem& fs, std::ostream& out, std::ostream& err) {
  const std::optional<RecordKind> kind =
      options.kind ? options.kind : KindFromFileName(options.path);
  if (!kind) {
    return UsageError(err, "cannot tell the kind of " + options.path +
                               " by its name; name it with --kind K (" +
                               std::string(KindOptionNames()) + ")");
  }
  std::unique_ptr<File> file;
  IoStatus status = fs.Open(options.path, OpenMode::kReadOnly, &file);
  if (!status.ok()) return IoError(err, status, "open", options.path);
  FileBytes bytes;
  status = ReadFrom(*file, RecordSize(*kind), options.from, &bytes);
  if (!status.ok()) return IoError(err, status, "read", options.path);
  status = file->Close();
  if (!status.ok()) return IoError(err, status, "close", options.path);

  const RecordSpan span{*kind, bytes.size, options.from, bytes.from_record};
  const std::string note = PartialRecordNote(*kind, bytes.size);
  if (options.json) {
    WriteJson(out, span);
    if (!note.empty()) err << kProgram << note << '\n';
  } else {
    WriteTable(out, options.path, span);
    if (!note.empty()) out << '\n' << note << '\n';
  }
  return 0;
}

}  // namespace

std::string ViewVersionText() {
  return std::string("loftwick-view ") + LOFTWICK_VERSION;
}

int RunView(const std::vector<std::string>& args, FileSystem& fs, std::ostream& out,
            std::ostream& err) {
  const ParsedViewOptions parsed = ParseViewOptions(args);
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
  return View(*parsed.options, fs, out, err);
}

}  // namespace loftwick
