/*
 * Turns the pointers of .dir records into description lines. Next() walks the records of one span;
 * the first pointer other than -1 makes Open() build the candidate paths and try them in order,
 * and such pointers are then read through the store the reader keeps. What Open() found stays in
 * the reader, so later spans use the same store or the same failure, and the count of unshown
 * records runs on. Notes() makes its text from that state, so it belongs after the last span.
 */
#include "view/description_store.h"

#include <algorithm>
#include <memory>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "view/view_generation.h"

namespace loftwick {

namespace {

// The notes name at most this many records whose descriptions are not shown; a store that
// is not the file's own would otherwise fill the screen with them.
constexpr size_t kUnshownNotes = 5;

std::string DirectoryOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\:");
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

// A dot counts only inside the file name. In C:\RG.OLD\GAMES the dot is at 5 and the name starts
// at 10, so the extension is appended to the whole path; games.bak has its own replaced.
std::string WithExtension(const std::string& path, std::string_view extension) {
  const size_t name = DirectoryOf(path).size();
  const size_t dot = path.rfind('.');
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
  // The head is brought to the full record size of the layout chosen, zeros filling what a short
  // one lacks, before SettingsOf() takes fields from it.
  config.record.resize(static_cast<size_t>(ConfigRecordSize(config.generation)), '\0');
  return SettingsOf(config).data_path;
}

// Owns the open file and closes it when destroyed. The size is the one taken at opening and is not
// looked up again.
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
    // A read that reaches the end of the file gives the bytes there are, not a failure; the unused
    // zeros beyond them are cut off.
    bytes.resize(got);
    return bytes;
  }

 private:
  std::unique_ptr<File> file_;
  const int64_t size_;
  const std::string name_;
};

// `path` with its name as the directory holds it: the store is opened without regard to
// case, so extended.dat may be EXTENDED.DAT on the disk, and is named as it is written
// there. `path` itself when the directory does not list it in another case.
std::string NameOnDisk(const std::string& path, FileSystem& fs) {
  const std::string directory = DirectoryOf(path);
  const std::string name = path.substr(directory.size());
  std::vector<std::string> names;
  if (!fs.ListFiles(directory.empty() ? "./" : directory, &names).ok() ||
      std::find(names.begin(), names.end(), name) != names.end()) {
    return path;
  }
  const std::string upper = DosUpper(name);
  for (const std::string& on_disk : names) {
    if (DosUpper(on_disk) == upper) return directory + on_disk;
  }
  return path;
}

struct Opened {
  std::unique_ptr<FileStore> store;
  std::string path;
  IoStatus status;  // the failure, when `store` is empty
};

// The first candidate that opens; a missing one passes to the next, any other failure ends
// the search, since the store is there but cannot be read. A candidate LOFTWICK names
// (`on_disk`) is told by its name on the disk; a path --descriptions gives, as given.
Opened OpenStore(const std::vector<std::string>& candidates, bool on_disk, FileSystem& fs) {
  Opened opened;
  for (const std::string& candidate : candidates) {
    std::unique_ptr<File> file;
    opened.status = fs.Open(candidate, OpenMode::kReadOnly, &file);
    const int code = opened.status.code;
    // Success counts as there too. Only the two not-found codes let the loop go on; another error
    // would otherwise be hidden behind a later candidate's result.
    const bool there = code != kDosFileNotFound && code != kDosPathNotFound;
    const std::string path = on_disk && there ? NameOnDisk(candidate, fs) : candidate;
    opened.path = path;
    int64_t size = 0;
    if (opened.status.ok()) opened.status = file->Size(&size);
    if (opened.status.ok()) {
      opened.store = std::make_unique<FileStore>(std::move(file), size, path);
      return opened;
    }
    // Reached with an open file when Size() failed: no FileStore has taken it over, so it is
    // closed here.
    if (file) (void)file->Close();
    if (there) return opened;
  }
  return opened;
}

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
  if (code != kDosFileNotFound && code != kDosPathNotFound) {
    return "Note: the long descriptions are not shown: " + opened.path +
           " cannot be read: " + opened.status.message + " (DOS error " + std::to_string(code) +
           ").";
  }
  return "Note: the long descriptions are not shown: there is no " + Joined(candidates) +
         " (--descriptions names the file that holds them).";
}

}  // namespace

std::vector<std::string> StoreCandidates(HostGeneration generation, const std::string& dir_path,
                                         FileSystem& fs) {
  if (generation == HostGeneration::kC) return {WithExtension(dir_path, ".EXT")};
  std::vector<std::string> candidates = {DirectoryOf(dir_path) + "extended.dat"};
  const std::optional<std::string> data_path = ConfiguredDataPath(generation, fs);
  // A .dir file that lies in DataPath would otherwise give the same path twice, and the not-found
  // note would name it twice.
  if (data_path && *data_path + "extended.dat" != candidates.front()) {
    candidates.push_back(*data_path + "extended.dat");
  }
  return candidates;
}

DescriptionReader::DescriptionReader(RecordKind layout, std::string dir_path,
                                     std::optional<std::string> named, FileSystem& fs)
    : layout_(layout), dir_path_(std::move(dir_path)), named_(std::move(named)), fs_(fs) {}

DescriptionReader::~DescriptionReader() = default;

void DescriptionReader::Open() {
  // Set before the search, so a store that was not found is not looked for again at the next
  // pointer.
  looked_ = true;
  candidates_ = named_ ? std::vector<std::string>{*named_}
                       : StoreCandidates(GenerationOf(layout_), dir_path_, fs_);
  Opened opened = OpenStore(candidates_, !named_, fs_);
  store_path_ = opened.path;
  store_status_ = opened.status;
  store_ = std::move(opened.store);
  // Only a path the caller named turns into a failure; a store missing at the default places
  // leaves failure_ empty and ends up as a note.
  if (!store_ && named_) {
    failure_ = opened.status;
    failed_path_ = opened.path;
  }
}

std::vector<LongDescription> DescriptionReader::Next(int64_t first_record, std::string_view bytes) {
  const size_t size = RecordSize(layout_);
  const auto* records = reinterpret_cast<const uint8_t*>(bytes.data());
  // Whole records only: 300 bytes of 146-byte records make two entries, and the 8 bytes left over
  // are ignored.
  std::vector<LongDescription> by_record(bytes.size() / size);
  for (size_t index = 0; index < by_record.size(); ++index) {
    const LongDescriptionPointer pointer = PointerOf(layout_, records + index * size);
    // Such a record keeps its default entry, and the skip comes before Open() so that it touches
    // no file.
    if (pointer.pointer == -1) continue;
    if (!looked_) Open();
    if (failure_) return {};
    by_record[index] = store_
                           ? LongDescriptionAt(layout_, pointer, *store_)
                           : LongDescription{LongDescription::State::kUnshown, {}, "no store read"};
    // Counted only with a store open; without one Notes() gives a single note for all. The
    // increment comes before the limit is tested, so the count goes on past five.
    if (store_ && by_record[index].state == LongDescription::State::kUnshown &&
        ++unshown_ <= kUnshownNotes) {
      unshown_notes_.push_back("Note: the long description of record " +
                               std::to_string(first_record + static_cast<int64_t>(index)) +
                               " is not shown: " + by_record[index].why + ".");
    }
  }
  return by_record;
}

std::vector<std::string> DescriptionReader::Notes() const {
  if (!looked_ || failure_) return {};
  if (!store_) {
    Opened opened;
    opened.path = store_path_;
    opened.status = store_status_;
    return {NotFoundNote(candidates_, opened)};
  }
  std::vector<std::string> notes = {"Long descriptions from " + store_path_ + "."};
  notes.insert(notes.end(), unshown_notes_.begin(), unshown_notes_.end());
  // With 7 unshown records, five have notes of their own and this line reports the other 2.
  if (unshown_ > kUnshownNotes) {
    notes.push_back("Note: nor are those of " + std::to_string(unshown_ - kUnshownNotes) +
                    " more records.");
  }
  return notes;
}

SpanDescriptions DescriptionsOf(RecordKind layout, int64_t first_record, std::string_view bytes,
                                const std::string& dir_path,
                                const std::optional<std::string>& named, FileSystem& fs) {
  DescriptionReader reader(layout, dir_path, named, fs);
  SpanDescriptions span;
  span.by_record = reader.Next(first_record, bytes);
  if (reader.failed()) {
    span.by_record.clear();
    span.failure = reader.failure();
    span.failed_path = reader.failed_path();
    return span;
  }
  span.notes = reader.Notes();
  return span;
}

}  // namespace loftwick
