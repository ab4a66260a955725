/*
 * Finds the long descriptions that belong to a span of .dir records, for showing them. The
 * pointers are taken from the records first; if there are any, the store is opened, either the
 * file the user named or the first candidate that exists, and each pointer is resolved through it.
 * The result runs parallel to the records and carries notes on where the texts came from or why
 * some are not shown. A named file that fails is reported as a failure, whereas a store that was
 * merely looked for costs no more than a note.
 */
#include "view/description_store.h"

#include <memory>

#include "platform/dos_error.h"
#include "view/view_generation.h"

namespace loftwick {

namespace {

// The notes name at most this many records whose descriptions are not shown; a store that
// is not the file's own would otherwise fill the screen with them.
constexpr size_t kUnshownNotes = 5;

// Keeps the separator, so a file name can be appended directly: "C:\BBS\GAMES.DIR" gives "C:\BBS\"
// and "C:GAMES.DIR" gives "C:". A bare name gives an empty text.
std::string DirectoryOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\:");
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

std::string WithExtension(const std::string& path, std::string_view extension) {
  const size_t name = DirectoryOf(path).size();
  const size_t dot = path.rfind('.');
  // A dot before the name belongs to a directory and is no extension: "C:\BBS.V3\GAMES" becomes
  // "C:\BBS.V3\GAMES.EXT", not "C:\BBS.EXT".
  const std::string base = dot == std::string::npos || dot < name ? path : path.substr(0, dot);
  return base + std::string(extension);
}

// DataPath of the renegade.dat that loftwick.cfg names, read in the layout its size tells
// (`generation` for a size of no known build).
std::optional<std::string> ConfiguredDataPath(HostGeneration generation, FileSystem& fs) {
  const std::optional<ConfiguredRenegadeDat> dat = ReadConfiguredRenegadeDat(fs);
  if (!dat || dat->head.empty()) return std::nullopt;
  HostConfig config{GenerationOfConfigSize(dat->size).value_or(generation), false, dat->size,
                    dat->head};
  // Only the head of the file was read, so the record is brought to the full size of its layout,
  // with zeros for the rest, before settings are taken from it.
  config.record.resize(static_cast<size_t>(ConfigRecordSize(config.generation)), '\0');
  return SettingsOf(config).data_path;
}

// Owns the open file and closes it when destroyed. The size is the one found at opening and is not
// asked for again.
class FileStore : public StoreBytes {
 public:
  FileStore(std::unique_ptr<File> file, int64_t size, std::string name)
      : file_(std::move(file)), size_(size), name_(std::move(name)) {}
  ~FileStore() override { (void)file_->Close(); }

  int64_t Size() const override { return size_; }
  std::string Name() const override { return name_; }
  std::optional<std::string> Read(int64_t offset, size_t count) override {
    std::string bytes(count, '\0');
    size_t got = 0;
    if (!file_->Seek(offset).ok() || !file_->Read(bytes.data(), count, &got).ok()) {
      return std::nullopt;
    }
    // Near the end of the file fewer bytes than asked for come back, and that is no failure;
    // nullopt is kept for a seek or read that failed.
    bytes.resize(got);
    return bytes;
  }

 private:
  std::unique_ptr<File> file_;
  const int64_t size_;
  const std::string name_;
};

struct Opened {
  std::unique_ptr<FileStore> store;
  std::string path;
  IoStatus status;  // the failure, when `store` is empty
};

// The first candidate that opens; a missing one passes to the next, any other failure ends
// the search, since the store is there but cannot be read.
Opened OpenStore(const std::vector<std::string>& candidates, FileSystem& fs) {
  Opened opened;
  for (const std::string& path : candidates) {
    std::unique_ptr<File> file;
    opened.path = path;
    opened.status = fs.Open(path, OpenMode::kReadOnly, &file);
    int64_t size = 0;
    if (opened.status.ok()) opened.status = file->Size(&size);
    if (opened.status.ok()) {
      opened.store = std::make_unique<FileStore>(std::move(file), size, path);
      return opened;
    }
    // The file can be open here when it was Size that failed.
    if (file) (void)file->Close();
    const int code = opened.status.code;
    if (code != kDosFileNotFound && code != kDosPathNotFound) return opened;
  }
  // With every candidate missing, the path and status are those of the last one tried.
  return opened;
}

// Two paths give "a or b", three give "a, b or c".
std::string Joined(const std::vector<std::string>& paths) {
  std::string text;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) text += i + 1 == paths.size() ? " or " : ", ";
    text += paths[i];
  }
  return text;
}

std::string NotFoundNote(const std::vector<std::string>& candidates, const Opened& opened) {
  const int code = opened.status.code;
  // Any other code means that one particular file was there but failed, so the note names that
  // file and its error instead of all the candidates.
  if (code != kDosFileNotFound && code != kDosPathNotFound) {
    return "Note: the long descriptions are not shown: " + opened.path +
           " cannot be read: " + opened.status.message + " (DOS error " + std::to_string(code) +
           ").";
  }
  return "Note: the long descriptions are not shown: there is no " + Joined(candidates) +
         " (--descriptions names the file that holds them).";
}

void NoteUnshown(const SpanDescriptions& span, int64_t first_record,
                 std::vector<std::string>* notes) {
  size_t unshown = 0;
  for (size_t index = 0; index < span.by_record.size(); ++index) {
    const LongDescription& description = span.by_record[index];
    if (description.state != LongDescription::State::kUnshown) continue;
    // Counting goes on past the limit so that the closing note has the right number: 8 unshown
    // records give five notes and "3 more records".
    if (++unshown <= kUnshownNotes) {
      notes->push_back("Note: the long description of record " +
                       std::to_string(first_record + static_cast<int64_t>(index)) +
                       " is not shown: " + description.why + ".");
    }
  }
  if (unshown > kUnshownNotes) {
    notes->push_back("Note: nor are those of " + std::to_string(unshown - kUnshownNotes) +
                     " more records.");
  }
}

}  // namespace

std::vector<std::string> StoreCandidates(HostGeneration generation, const std::string& dir_path,
                                         FileSystem& fs) {
  if (generation == HostGeneration::kC) return {WithExtension(dir_path, ".EXT")};
  std::vector<std::string> candidates = {DirectoryOf(dir_path) + "extended.dat"};
  const std::optional<std::string> data_path = ConfiguredDataPath(generation, fs);
  // When the .dir file lies in the data directory both paths are the same text, and the store is
  // then tried and named once.
  if (data_path && *data_path + "extended.dat" != candidates.front()) {
    candidates.push_back(*data_path + "extended.dat");
  }
  return candidates;
}

SpanDescriptions DescriptionsOf(RecordKind layout, int64_t first_record, std::string_view bytes,
                                const std::string& dir_path,
                                const std::optional<std::string>& named, FileSystem& fs) {
  const size_t size = RecordSize(layout);
  const auto* records = reinterpret_cast<const uint8_t*>(bytes.data());
  std::vector<LongDescriptionPointer> pointers;
  bool any = false;
  // Bytes after the last whole record are left out, so by_record has one place for each complete
  // record.
  for (size_t at = 0; at + size <= bytes.size(); at += size) {
    pointers.push_back(PointerOf(layout, records + at));
    // A pointer of -1 marks a record without a long description.
    any = any || pointers.back().pointer != -1;
  }
  SpanDescriptions span;
  span.by_record.resize(pointers.size());
  // Nothing to look up, so no store is opened and no note is made about a missing one.
  if (!any) return span;

  const std::vector<std::string> candidates =
      named ? std::vector<std::string>{*named}
            : StoreCandidates(GenerationOf(layout), dir_path, fs);
  Opened opened = OpenStore(candidates, fs);
  // The user asked for this very file, so its error goes back to the caller, and the descriptions
  // keep their default state.
  if (!opened.store && named) {
    span.failure = opened.status;
    span.failed_path = opened.path;
    return span;
  }
  for (size_t index = 0; index < pointers.size(); ++index) {
    if (pointers[index].pointer == -1) continue;
    span.by_record[index] =
        opened.store ? LongDescriptionAt(layout, pointers[index], *opened.store)
                     : LongDescription{LongDescription::State::kUnshown, {}, "no store read"};
  }
  // One note covers them all here; NoteUnshown is skipped, as it would repeat the same cause
  // record by record.
  if (!opened.store) {
    span.notes.push_back(NotFoundNote(candidates, opened));
    return span;
  }
  span.notes.push_back("Long descriptions from " + opened.path + ".");
  NoteUnshown(span, first_record, &span.notes);
  return span;
}

}  // namespace loftwick
