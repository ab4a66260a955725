#include "bbsdata/host_file_checks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bbsdata/ext_stream.h"
#include "bbsdata/host_dates.h"
#include "bbsdata/records.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"
#include "platform/dos_path.h"

namespace loftwick {
namespace {

constexpr std::string_view kKnownAreaSizes =
    "LOFTWICK knows fbases.dat records of 237 (A, B) and 221 (C) bytes";
constexpr std::string_view kKnownAreaFileNames =
    "LOFTWICK knows an AreaFileName as the base name of the area's .DIR file: a plain DOS "
    "name of 1 to 8 characters, with no extension, path, drive or device";
constexpr std::string_view kKnownUserSizes =
    "LOFTWICK knows users.dat records of 1567 (A), 512 (B) and 562 (C) bytes";
constexpr std::string_view kKnownDirSizes =
    "LOFTWICK knows .DIR records of 146 (A), 148 (B) and 124 (C) bytes";
constexpr std::string_view kKnownExtendedSizes =
    "LOFTWICK knows extended.dat records of 459 bytes (A, B)";
constexpr std::string_view kKnownExtForm =
    "LOFTWICK knows .EXT files (C) as streams of lines that hold every text their .DIR "
    "records point to";

std::string GenerationName(HostGeneration generation) {
  return "generation " + std::string(GenerationLetter(generation));
}

// Builds the one form of refusal used here; "found" must read on after "read as generation C, ".
HostCheck Refused(std::string_view path, HostGeneration generation, const std::string& found,
                  std::string_view known) {
  HostCheck check;
  check.refusal =
      HostRefusal{std::string(path), "read as " + GenerationName(generation) + ", " + found,
                  std::string(known)};
  return check;
}

// An empty file passes as zero records. A file of 237 bytes read in 221-byte records leaves 16 and
// is refused.
std::optional<std::string> NotWholeRecords(int64_t size, size_t record_size) {
  if (size % static_cast<int64_t>(record_size) == 0) return std::nullopt;
  return "it is " + std::to_string(size) + " bytes long, not a whole number of " +
         std::to_string(record_size) + "-byte records";
}

// A string field's length byte against its width: the message when it is longer.
std::optional<std::string> TooLong(int64_t number, std::string_view name, const uint8_t* record,
                                   size_t offset, size_t width) {
  // The byte at the offset is the length, not the first character, and a length equal to the width
  // still fits.
  if (record[offset] <= width) return std::nullopt;
  return "record " + std::to_string(number) + "'s " + std::string(name) + " has a length of " +
         std::to_string(record[offset]) + " (at most " + std::to_string(width) + ")";
}

// A soft finding seen in some records: told once, with its count and the first record.
class SoftFinding {
 public:
  explicit SoftFinding(std::string what) : what_(std::move(what)) {}
  // Keeps the detail of the first record only, so a file with thousands of odd records still gives
  // one short warning.
  void Note(int64_t number, const std::string& detail) {
    if (count_++ == 0) first_ = "record " + std::to_string(number) + detail;
  }
  void Report(std::string_view path, std::vector<std::string>* warnings) const {
    if (count_ == 0) return;
    warnings->push_back(std::string(path) + ": " + std::to_string(count_) +
                        (count_ == 1 ? " record has " : " records have ") + what_ +
                        " (the first: " + first_ + ")");
  }

 private:
  // Must read on after "has" or "have", so it starts with an article.
  std::string what_;
  // Counts the records noted; while it is 0 nothing is reported and first_ is empty.
  int64_t count_ = 0;
  std::string first_;
};

// Eight characters of name, a dot at index 8 and three of extension, as in "GAME    .ZIP".
bool InPaddedForm(const std::string& name) {
  return name.size() == 12 && name[8] == '.';
}

// Copies one record out of the file's bytes. The number counts from 0 and must be below
// WholeRecordsIn for the same bytes, or the copy would run past their end.
template <typename Record>
Record RecordAt(std::string_view bytes, int64_t number) {
  Record record;
  std::copy_n(bytes.begin() + number * static_cast<int64_t>(Record::kSize), Record::kSize,
              record.bytes.begin());
  return record;
}

// Rounds down, so a loop bound by it stays inside the bytes at hand even if their number differs
// from the size reported for the file.
template <typename Record>
int64_t WholeRecordsIn(std::string_view bytes) {
  return static_cast<int64_t>(bytes.size() / Record::kSize);
}

// The base name of the area's .dir file: a plain DOS name of 1 to 8 characters, no
// extension, no path and no device, so that the .dir file stays in its directory.
bool IsPlainAreaFileName(const std::string& name) {
  return IsDosFileName(name) && name.find('.') == std::string::npos && !IsDosDeviceName(name);
}

// What is wrong with `name` as an AreaFileName, to follow the quoted name; none when it is
// a plain one. A device's name is told as such: DOS would open the device, not a .DIR file.
std::optional<std::string> AreaFileNameFault(const std::string& name) {
  if (IsPlainAreaFileName(name)) return std::nullopt;
  if (IsDosDeviceName(name)) {
    return "is a DOS device's name, not a file's";
  }
  return "is not a plain name of 1 to 8 characters";
}

// A bad field of an area record, with what LOFTWICK knows of that field's kind.
struct AreaFault {
  std::string found;
  std::string_view known;
};

std::optional<AreaFault> SizeFault(std::optional<std::string> found) {
  if (!found) return std::nullopt;
  return AreaFault{std::move(*found), kKnownAreaSizes};
}

// The record's AreaFileName, within its width, not empty and a plain name.
template <typename Record>
std::optional<AreaFault> BadAreaFileName(int64_t number, const Record& r) {
  const std::string field = "record " + std::to_string(number) + "'s AreaFileName";
  if (auto bad = TooLong(number, "AreaFileName", r.data(), Record::kAreaFileName,
                         Record::kAreaFileNameWidth)) {
    return AreaFault{std::move(*bad), kKnownAreaFileNames};
  }
  if (r.data()[Record::kAreaFileName] == 0) {
    return AreaFault{field + " is empty", kKnownAreaFileNames};
  }
  if (auto fault = AreaFileNameFault(r.AreaFileName())) {
    return AreaFault{field + " \"" + r.AreaFileName() + "\" " + *fault, kKnownAreaFileNames};
  }
  return std::nullopt;
}

// The texts every generation's area record holds: AreaName and AreaFileName.
template <typename Record>
std::optional<AreaFault> BadAreaNames(int64_t number, const Record& r) {
  if (auto bad = SizeFault(
          TooLong(number, "AreaName", r.data(), Record::kAreaName, Record::kAreaNameWidth))) {
    return bad;
  }
  return BadAreaFileName(number, r);
}

std::optional<AreaFault> BadAreaRecordA(int64_t number, const FileAreaRecord& r) {
  if (auto bad = BadAreaNames(number, r)) return bad;
  using R = FileAreaRecord;
  return SizeFault(TooLong(number, "AreaPath", r.data(), R::kAreaPath, R::kAreaPathWidth));
}

template <typename Record>
std::optional<AreaFault> BadAreaRecord(int64_t number, const Record& r) {
  if (auto bad = BadAreaNames(number, r)) return bad;
  const uint8_t* b = r.data();
  if (auto bad = SizeFault(
          TooLong(number, "DownloadPath", b, Record::kDownloadPath, Record::kPathWidth))) {
    return bad;
  }
  return SizeFault(TooLong(number, "UploadPath", b, Record::kUploadPath, Record::kPathWidth));
}

template <typename Record, typename Check>
HostCheck CheckAreasAs(HostGeneration generation, std::string_view path, int64_t size,
                       std::string_view bytes, Check bad_record) {
  if (auto bad = NotWholeRecords(size, Record::kSize)) {
    return Refused(path, generation, *bad, kKnownAreaSizes);
  }
  for (int64_t number = 0; number < WholeRecordsIn<Record>(bytes); ++number) {
    if (auto bad = bad_record(number, RecordAt<Record>(bytes, number))) {
      return Refused(path, generation, bad->found, bad->known);
    }
  }
  return {};
}

// The soft findings of a .DIR file, gathered over all its records.
struct DirFindings {
  // None of these three refuses the file; they are only counted while the records are walked.
  SoftFinding name_form{"a FileName not in the padded 12-character form"};
  SoftFinding day_number{"a day number that does not match its date"};
  SoftFinding file_date{"a FileDate not at 00:00:01 of its day"};

  void Report(std::string_view path, std::vector<std::string>* warnings) const {
    name_form.Report(path, warnings);
    day_number.Report(path, warnings);
    file_date.Report(path, warnings);
  }
};

// The first generation's .DIR record: the name the duplicate scan reads and the
// description within their widths. The other bytes of a record are the host's, kept as
// they are; its file gives no warnings, as it never did.
std::optional<std::string> BadEntryA(int64_t number, const FileEntryRecord& r,
                                     DirFindings* /*soft*/) {
  using R = FileEntryRecord;
  const uint8_t* b = r.data();
  if (auto bad = TooLong(number, "FileName", b, R::kFileName, R::kFileNameWidth)) return bad;
  return TooLong(number, "Description", b, R::kDescription, R::kDescriptionWidth);
}

// The checks both later generations make of a .DIR record's texts.
template <typename Record>
std::optional<std::string> BadEntryTexts(int64_t number, const Record& r, DirFindings* soft) {
  // The length bytes are read raw, because a field's text has meaning only once its length is
  // known to fit.
  const uint8_t* b = r.data();
  if (auto bad = TooLong(number, "FileName", b, Record::kFileName, Record::kFileNameWidth)) {
    return bad;
  }
  if (auto bad =
          TooLong(number, "Description", b, Record::kDescription, Record::kDescriptionWidth)) {
    return bad;
  }
  if (auto bad = TooLong(number, "OwnerName", b, Record::kOwnerName, Record::kOwnerNameWidth)) {
    return bad;
  }
  const std::string name = r.FileName();
  // The host's padded form is expected, but another form is only noted and the record goes on to
  // the remaining checks.
  if (!InPaddedForm(name)) soft->name_form.Note(number, ", \"" + name + "\"");
  return std::nullopt;
}

// Adds the second generation's date and pointer to the shared text checks. The first hard fault
// ends the record, so a finding noted before it never reaches the warnings.
std::optional<std::string> BadEntryB(int64_t number, const host_b::FileEntryRecord& r,
                                     DirFindings* soft) {
  if (auto bad = BadEntryTexts(number, r, soft)) return bad;
  using R = host_b::FileEntryRecord;
  const uint8_t date_length = r.data()[R::kUploadDate];
  const std::string date = r.UploadDate();
  const std::optional<CalendarDate> parsed = ParseDashedDate(date);
  // Both tests are needed: the stored length must fill the field, and the text must parse. Past
  // this point the parsed date is there to be used.
  if (date_length != R::kUploadDateWidth || !parsed) {
    return "record " + std::to_string(number) + "'s UploadDate \"" + date +
           "\" is not of the form MM-DD-YYYY";
  }
  // Only the lower bound can be tested here; the upper one needs the number of records in
  // extended.dat and is tested by CheckExtendedDat.
  if (r.ExtendedPointer() < R::kNoExtended) {
    return "record " + std::to_string(number) + "'s ExtendedPointer is " +
           std::to_string(r.ExtendedPointer()) + " (-1 or more)";
  }
  // The day number is computed again from the text: 01-15-2000 must go with 5492. A mismatch is
  // only a warning.
  if (HostDayNumber(*parsed) != r.UploadDayNumber()) {
    soft->day_number.Note(number, ", " + date + " with " + std::to_string(r.UploadDayNumber()));
  }
  return std::nullopt;
}

std::optional<std::string> BadEntryC(int64_t number, const host_c::FileEntryRecord& r,
                                     DirFindings* soft) {
  if (auto bad = BadEntryTexts(number, r, soft)) return bad;
  using R = host_c::FileEntryRecord;
  const std::string which = "record " + std::to_string(number) + "'s ";
  // Pointers count bytes from 1, so 0 is refused along with anything below -1.
  if (r.TextPointer() != R::kNoText && r.TextPointer() < 1) {
    return which + "TextPointer is " + std::to_string(r.TextPointer()) + " (-1, or 1 or more)";
  }
  // The upper limit is 99 lines of 51 bytes, 5049. The size is tested even for a record without a
  // text.
  if (r.TextSize() < 0 || r.TextSize() > kExtMaxTextSize) {
    return which + "TextSize is " + std::to_string(r.TextSize()) + " (0 to " +
           std::to_string(kExtMaxTextSize) + ")";
  }
  if ((r.FileFlags() & R::kUnusedFlags) != 0) {
    return which + "FileFlags " + std::to_string(r.FileFlags()) + " has bits 5 to 7 set";
  }
  // The remainder in C++ takes the sign of the dividend, so a day is added and the remainder taken
  // again to bring negative dates into 0 to 86399: -86399 gives 1, as does 1773619201.
  const int64_t seconds_into_day =
      ((static_cast<int64_t>(r.FileDate()) % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  if (seconds_into_day != 1) soft->file_date.Note(number, "");
  return std::nullopt;
}

// A record's bytes as its generation's record.
template <typename Record>
Record RecordOf(std::string_view bytes) {
  Record record;
  std::memcpy(record.bytes.data(), bytes.data(), Record::kSize);
  return record;
}

// Why a .DIR record of its generation's size refuses the file; none: it fits.
using BadEntry = std::optional<std::string> (*)(int64_t number, std::string_view record,
                                                DirFindings* soft);

template <typename Record, auto kBad>
std::optional<std::string> BadAs(int64_t number, std::string_view record, DirFindings* soft) {
  return kBad(number, RecordOf<Record>(record), soft);
}

// Where a later generation's .DIR record points into its store.
using PointerOf = StorePointer (*)(std::string_view record);

StorePointer PointerOfB(std::string_view record) {
  return {RecordOf<host_b::FileEntryRecord>(record).ExtendedPointer(), 0};
}

StorePointer PointerOfC(std::string_view record) {
  const auto r = RecordOf<host_c::FileEntryRecord>(record);
  return {r.TextPointer(), r.TextSize()};
}

// As for the .DIR, a tail shorter than one record is a partial record that the next one
// overwrites: only the whole records count.
HostCheck CheckExtendedDat(std::string_view path, int64_t size,
                           const std::vector<StorePointer>& pointers) {
  using Entry = host_b::FileEntryRecord;
  const int64_t count = size / static_cast<int64_t>(ExtendedDescRecord::kSize);
  for (int64_t number = 0; number < static_cast<int64_t>(pointers.size()); ++number) {
    const int32_t pointer = pointers[static_cast<size_t>(number)].pointer;
    if (pointer != Entry::kNoExtended && pointer >= count) {
      return Refused(path, HostGeneration::kB,
                     "the .DIR's record " + std::to_string(number) + " points to record " +
                         std::to_string(pointer) + " of " + std::to_string(count),
                     kKnownExtendedSizes);
    }
  }
  return {};
}

HostCheck CheckExtFile(std::string_view path, bool exists, int64_t size,
                       const std::vector<StorePointer>& pointers) {
  using Entry = host_c::FileEntryRecord;
  for (int64_t number = 0; number < static_cast<int64_t>(pointers.size()); ++number) {
    const StorePointer& r = pointers[static_cast<size_t>(number)];
    if (r.pointer == Entry::kNoText) continue;
    const int64_t end = int64_t{r.pointer} - 1 + r.text_size;
    if (!exists) {
      return Refused(
          path, HostGeneration::kC,
          "it is missing, and the .DIR's record " + std::to_string(number) + " points into it",
          kKnownExtForm);
    }
    if (end > size) {
      return Refused(path, HostGeneration::kC,
                     "it is " + std::to_string(size) + " bytes long, and the .DIR's record " +
                         std::to_string(number) + " points to bytes up to " + std::to_string(end),
                     kKnownExtForm);
    }
  }
  return {};
}

// The first generation's users.dat: whole records, at least one. Which of them
// UploaderNumber names is told by the read of that record (runtime error 100 past the
// end, 025 below 0), with its cause.
HostCheck CheckUsersA(std::string_view path, int64_t size) {
  constexpr HostGeneration kA = HostGeneration::kA;
  if (auto bad = NotWholeRecords(size, UserRecord::kSize)) {
    return Refused(path, kA, *bad, kKnownUserSizes);
  }
  if (size == 0) return Refused(path, kA, "it is empty: it holds no user", kKnownUserSizes);
  return {};
}

}  // namespace

HostCheck CheckFileAreas(HostGeneration generation, std::string_view path, int64_t size,
                         std::string_view bytes) {
  switch (generation) {
    case HostGeneration::kA:
      return CheckAreasAs<FileAreaRecord>(generation, path, size, bytes, BadAreaRecordA);
    case HostGeneration::kB:
      return CheckAreasAs<host_b::FileAreaRecord>(generation, path, size, bytes,
                                                  BadAreaRecord<host_b::FileAreaRecord>);
    case HostGeneration::kC:
      return CheckAreasAs<host_c::FileAreaRecord>(generation, path, size, bytes,
                                                  BadAreaRecord<host_c::FileAreaRecord>);
  }
  return {};
}

HostCheck CheckAreaFileName(HostGeneration generation, std::string_view path,
                            const std::string& name) {
  const std::optional<std::string> fault = AreaFileNameFault(name);
  if (!fault) return {};
  return Refused(path, generation, "the chosen area's AreaFileName \"" + name + "\" " + *fault,
                 kKnownAreaFileNames);
}

HostCheck CheckUsers(HostGeneration generation, std::string_view path, int64_t size,
                     int64_t uploader_number) {
  size_t record_size = 0;
  switch (generation) {
    case HostGeneration::kA:
      return CheckUsersA(path, size);
    case HostGeneration::kB:
      record_size = host_b::UserRecord::kSize;
      break;
    case HostGeneration::kC:
      record_size = host_c::UserRecord::kSize;
      break;
  }
  if (auto bad = NotWholeRecords(size, record_size)) {
    return Refused(path, generation, *bad, kKnownUserSizes);
  }
  const int64_t count = size / static_cast<int64_t>(record_size);
  if (uploader_number < 0 || uploader_number >= count) {
    return Refused(path, generation,
                   "it holds " + std::to_string(count) + " users, and UploaderNumber " +
                       std::to_string(uploader_number) + " names none of them (0 to " +
                       std::to_string(count - 1) + ")",
                   kKnownUserSizes);
  }
  return {};
}

HostCheck CheckDirFile(HostGeneration generation, std::string_view path, int64_t /*size*/,
                       std::string_view bytes) {
  DirFileCheck check(generation, path);
  check.Take(bytes);
  return check.Result();
}

// The host counts a .DIR's whole records only, and its next record overwrites a shorter
// tail (a write cut short): so the size never refuses, and the whole records' content
// alone tells a file of another generation, whose records fail these checks.
struct DirFileCheck::Records {
  HostGeneration generation;
  std::string path;
  size_t record_size = 0;
  BadEntry bad_entry = nullptr;
  PointerOf pointer_of = nullptr;  // none: the first generation's store is not looked at
  std::vector<StorePointer> pointers;
  std::string partial;                 // the first bytes of a record whose rest has not come yet
  int64_t next = 0;                    // the number of the next record
  std::optional<std::string> refusal;  // why the first record that refuses the file does
  DirFindings soft;

  void Look(std::string_view record) {
    if (!refusal) refusal = bad_entry(next, record, &soft);
    if (pointer_of != nullptr) pointers.push_back(pointer_of(record));
    ++next;
  }
};

DirFileCheck::DirFileCheck(HostGeneration generation, std::string_view path)
    : records_(std::make_unique<Records>()) {
  Records& r = *records_;
  r.generation = generation;
  r.path = path;
  switch (generation) {
    case HostGeneration::kA:
      r.record_size = FileEntryRecord::kSize;
      r.bad_entry = BadAs<FileEntryRecord, BadEntryA>;
      break;
    case HostGeneration::kB:
      r.record_size = host_b::FileEntryRecord::kSize;
      r.bad_entry = BadAs<host_b::FileEntryRecord, BadEntryB>;
      r.pointer_of = PointerOfB;
      break;
    case HostGeneration::kC:
      r.record_size = host_c::FileEntryRecord::kSize;
      r.bad_entry = BadAs<host_c::FileEntryRecord, BadEntryC>;
      r.pointer_of = PointerOfC;
      break;
  }
}

DirFileCheck::~DirFileCheck() = default;

void DirFileCheck::Take(std::string_view bytes) {
  Records& r = *records_;
  if (r.refusal || r.bad_entry == nullptr) return;
  if (!r.partial.empty()) {
    const size_t wanted = std::min(r.record_size - r.partial.size(), bytes.size());
    r.partial.append(bytes.substr(0, wanted));
    bytes.remove_prefix(wanted);
    if (r.partial.size() < r.record_size) return;
    r.Look(r.partial);
    r.partial.clear();
  }
  for (; bytes.size() >= r.record_size; bytes.remove_prefix(r.record_size)) {
    r.Look(bytes.substr(0, r.record_size));
  }
  r.partial.assign(bytes);
}

const std::vector<StorePointer>& DirFileCheck::store_pointers() const {
  return records_->pointers;
}

HostCheck DirFileCheck::Result() const {
  const Records& r = *records_;
  if (r.refusal) return Refused(r.path, r.generation, *r.refusal, kKnownDirSizes);
  HostCheck check;
  r.soft.Report(r.path, &check.warnings);
  return check;
}

HostCheck CheckLongDescriptionStore(HostGeneration generation, std::string_view path, bool exists,
                                    int64_t size, const std::vector<StorePointer>& pointers) {
  switch (generation) {
    case HostGeneration::kA:
      return {};
    case HostGeneration::kB:
      return CheckExtendedDat(path, exists ? size : 0, pointers);
    case HostGeneration::kC:
      return CheckExtFile(path, exists, size, pointers);
  }
  return {};
}

HostCheck CheckLongDescriptionStore(HostGeneration generation, std::string_view path, bool exists,
                                    int64_t size, std::string_view dir_bytes) {
  DirFileCheck dir(generation, path);
  dir.Take(dir_bytes);
  return CheckLongDescriptionStore(generation, path, exists, size, dir.store_pointers());
}

}  // namespace loftwick
