/*
 * Works out which of three host generations wrote a renegade.dat and turns its record into
 * settings that no longer depend on the generation. DetectGeneration takes the generation from a
 * forced choice or else from the file's size, cuts or zero-pads the bytes to that generation's
 * record size, then runs the hard checks, which refuse, before the soft ones, which warn. The
 * checkers return nullopt for a good field and otherwise a piece of a sentence that
 * DetectGeneration completes and hands to Refuse. SettingsOf belongs after a passed check, since
 * it reads the same padded record without checking the paths again.
 */
#include "bbsdata/host_generation.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bbsdata/host_dates.h"
#include "bbsdata/record_from_bytes.h"
#include "bbsdata/records.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"

namespace loftwick {
namespace {

// The caller words what was found in this file; the text about known sizes is the same for every
// refusal.
HostRefusal Refuse(std::string_view path, std::string found) {
  return HostRefusal{std::string(path), std::move(found),
                     "LOFTWICK knows renegade.dat files of " + KnownConfigSizes()};
}

// A path field as the first two generations' editors leave it: 1 to 40 printable
// characters without a blank, the last one a backslash.
std::optional<std::string> BadPathAB(std::string_view name, const uint8_t* record, size_t offset) {
  // The byte at the offset is the length and the text follows it: "C:\RG\DATA\" at offset 0 has 11
  // in byte 0 and its characters in bytes 1 to 11.
  const uint8_t length = record[offset];
  const std::string where = name.data() + std::string(" at offset ") + std::to_string(offset);
  // The length goes first: with 0 there is no last character, and record[offset + length] below
  // would be the length byte itself.
  if (length < 1 || length > 40) {
    return where + " has a length of " + std::to_string(length) + " (1 to 40)";
  }
  // Counting from 1 steps over the length byte. The lowest byte accepted is 0x21, so a blank
  // (0x20) is refused along with the control bytes, while lower-case letters pass, unlike in
  // BadPathC.
  for (size_t i = 1; i <= length; ++i) {
    if (record[offset + i] < 0x21 || record[offset + i] > 0x7E) {
      return where + " holds a blank or a byte that is no printable character";
    }
  }
  if (record[offset + length] != '\\') return where + " does not end in \\";
  return std::nullopt;
}

// A path field as the third generation's editor forces it: 3 to 40 characters, a drive
// letter, ":\" and a trailing "\", no blank and no lower-case letter.
std::optional<std::string> BadPathC(std::string_view name, const uint8_t* record, size_t offset) {
  const uint8_t length = record[offset];
  const std::string where = name.data() + std::string(" at offset ") + std::to_string(offset);
  // At least 3 characters must be there before text[0] to text[2] are read below. "C:\" alone
  // passes, its one backslash being both the third character and the last.
  if (length < 3 || length > 40) {
    return where + " has a length of " + std::to_string(length) + " (3 to 40)";
  }
  const std::string_view text(reinterpret_cast<const char*>(record + offset + 1), length);
  if (text[0] < 'A' || text[0] > 'Z' || text[1] != ':' || text[2] != '\\' || text.back() != '\\') {
    return where + " is not of the form X:\\...\\";
  }
  if (std::any_of(text.begin(), text.end(),
                  [](char ch) { return ch == ' ' || (ch >= 'a' && ch <= 'z'); })) {
    return where + " holds a blank or a lower-case letter";
  }
  return std::nullopt;
}

// Tests the length byte alone, not the text, and a length equal to the width still fits. With a
// width of 122, a length of 122 passes and 123 is refused.
std::optional<std::string> BadLength(std::string_view name, const uint8_t* record, size_t offset,
                                     size_t width) {
  if (record[offset] <= width) return std::nullopt;
  return std::string(name) + " at offset " + std::to_string(offset) + " has a length of " +
         std::to_string(record[offset]) + " (at most " + std::to_string(width) + ")";
}

std::optional<std::string> BadVersion(const host_c::ConfigRecord& record) {
  using R = host_c::ConfigRecord;
  // The length is tested before the text is taken, so the characters looked at below are known to
  // lie within the field.
  if (auto bad = BadLength("Version", record.data(), R::kVersion, R::kVersionWidth)) return bad;
  const std::string version = record.Version();
  // An empty Version passes, having no character to object to. Blanks are allowed here, unlike in
  // the paths.
  if (std::any_of(version.begin(), version.end(), [](char ch) {
        return static_cast<uint8_t>(ch) < 0x20 || static_cast<uint8_t>(ch) > 0x7E;
      })) {
    return "Version at offset 880 holds a byte that is no printable character";
  }
  return std::nullopt;
}

// The first generation's own file, as its host leaves it: each path ends before the next
// field.
std::optional<std::string> BadPathsA(const std::string& record) {
  using R = BbsConfigRecord;
  const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
  if (auto bad = BadLength("DataPath", bytes, R::kDataPath, R::kDataPathWidth)) return bad;
  return BadLength("LogsPath", bytes, R::kLogsPath, R::kLogsPathWidth);
}

// Returns at the first field that fails, so a refusal names one field even when several are bad. A
// kA that arrives here was forced on a file of another size, because DetectGeneration sends a
// first-generation file of its own size to BadPathsA; it must meet the same strict path rules as
// kB.
std::optional<std::string> FirstHardFailure(HostGeneration generation, const std::string& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
  if (generation == HostGeneration::kB || generation == HostGeneration::kA) {
    if (auto bad = BadPathAB("DataPath", bytes, host_b::ConfigRecord::kDataPath)) return bad;
    return BadPathAB("LogsPath", bytes, host_b::ConfigRecord::kLogsPath);
  }
  using R = host_c::ConfigRecord;
  if (auto bad = BadPathC("DataPath", bytes, R::kDataPath)) return bad;
  if (auto bad = BadPathC("LogsPath", bytes, R::kLogsPath)) return bad;
  if (auto bad = BadLength("ForgotPasswordQuestion", bytes, R::kForgotPasswordQuestion,
                           R::kForgotPasswordQuestionWidth)) {
    return bad;
  }
  return BadVersion(RecordFrom<R>(record));
}

// Copies of the two fields that are checked softly. They lie at different offsets in B's and C's
// records, and this keeps SoftWarnings free of that difference.
struct SoftFields {
  std::string last_date;
  std::string data_path;
};

SoftFields SoftFieldsOf(HostGeneration generation, const std::string& record) {
  if (generation == HostGeneration::kC) {
    const auto r = RecordFrom<host_c::ConfigRecord>(record);
    return {r.LastDate(), r.DataPath()};
  }
  const auto r = RecordFrom<host_b::ConfigRecord>(record);
  return {r.LastDate(), r.DataPath()};
}

// A third-generation file of the size whose builds differ in the log's form: some never
// stamp a line, the later ones stamp every line. The lines go unstamped, and the sysop is
// told so.
std::optional<std::string> UnsureLogForm(std::string_view path, HostGeneration generation,
                                         int64_t file_size) {
  // Goes by the file's real size, so a C that was forced on a file of this size is warned about
  // too.
  if (generation != HostGeneration::kC || file_size != host_c::ConfigRecord::kUnsureLogFormSize) {
    return std::nullopt;
  }
  return std::string(path) + ": " + std::to_string(file_size) +
         " bytes, a build that may or may not stamp its log lines; sysop.log lines are "
         "written without a time stamp";
}

// Collects every warning instead of stopping at the first, in a fixed order: log form, date,
// directory. Each begins with the path, and none of them sets the refusal.
std::vector<std::string> SoftWarnings(std::string_view path, HostGeneration generation,
                                      int64_t file_size, const std::string& record,
                                      const std::function<bool(const std::string&)>& exists) {
  std::vector<std::string> warnings;
  if (auto unsure = UnsureLogForm(path, generation, file_size)) warnings.push_back(*unsure);
  const SoftFields fields = SoftFieldsOf(generation, record);
  // An empty date passes silently; "12/31/99" gives a warning.
  if (!fields.last_date.empty() && !ParseDashedDate(fields.last_date)) {
    warnings.push_back(std::string(path) + ": LastDate \"" + fields.last_date +
                       "\" is not of the form MM-DD-YYYY");
  }
  // An empty function, as a nullptr argument makes it, skips the directory check.
  if (exists && !exists(fields.data_path)) {
    warnings.push_back(std::string(path) + ": DataPath " + fields.data_path +
                       " names no directory");
  }
  return warnings;
}

}  // namespace

std::string_view GenerationLetter(HostGeneration generation) {
  switch (generation) {
    case HostGeneration::kA:
      return "A";
    case HostGeneration::kB:
      return "B";
    case HostGeneration::kC:
      return "C";
  }
  // Reached only by a value outside the three enumerators.
  return "?";
}

std::optional<HostGeneration> GenerationFromLetter(std::string_view letter) {
  if (letter == "A") return HostGeneration::kA;
  if (letter == "B") return HostGeneration::kB;
  if (letter == "C") return HostGeneration::kC;
  return std::nullopt;
}

// For C this is the largest of its sizes, 11473, so DetectGeneration fills up the records of its
// shorter builds.
int64_t ConfigRecordSize(HostGeneration generation) {
  switch (generation) {
    case HostGeneration::kA:
      return BbsConfigRecord::kSize;
    case HostGeneration::kB:
      return host_b::ConfigRecord::kSize;
    case HostGeneration::kC:
      return host_c::ConfigRecord::kSize;
  }
  return 0;
}

std::optional<HostGeneration> GenerationOfConfigSize(int64_t size) {
  if (size == static_cast<int64_t>(BbsConfigRecord::kSize)) return HostGeneration::kA;
  if (size == static_cast<int64_t>(host_b::ConfigRecord::kSize)) return HostGeneration::kB;
  // C has several sizes. Only an exact match counts: 11400 lies between two of them and yields
  // nullopt.
  for (int64_t c_size : host_c::ConfigRecord::kSizes) {
    if (size == c_size) return HostGeneration::kC;
  }
  return std::nullopt;
}

std::string KnownConfigSizes() {
  // The sizes are spelled out by hand, so a size added to GenerationOfConfigSize must be added
  // here too, and to the test that compares this text word for word.
  return "9471 (A), 9473 (B), 11392, 11422, 11471 and 11473 (C) bytes";
}

ConfigDetection DetectGeneration(std::string_view path, int64_t file_size, std::string_view head,
                                 std::optional<HostGeneration> forced,
                                 const std::function<bool(const std::string&)>& directory_exists) {
  ConfigDetection result;
  const std::optional<HostGeneration> by_size = GenerationOfConfigSize(file_size);
  if (!forced && !by_size) {
    result.check.refusal = Refuse(path, "it is " + std::to_string(file_size) +
                                            " bytes long, the size of no Renegade build known");
    return result;
  }
  HostConfig& config = result.config;
  // A forced generation wins even over a known size: B forced on 11473 bytes is read with B's
  // offsets.
  config.generation = forced ? *forced : *by_size;
  config.forced = forced.has_value();
  config.file_size = file_size;
  const size_t record_size = static_cast<size_t>(ConfigRecordSize(config.generation));
  // Copies at most one record and fills the rest with zeros, so the checkers can use fixed offsets
  // whatever the file's length. 9600 bytes read as B are cut to 9473; 500 bytes read as C gain
  // 10973 zeros.
  config.record.assign(head.substr(0, std::min<size_t>(head.size(), record_size)));
  config.record.resize(record_size, '\0');
  const std::string generation_name =
      "generation " + std::string(GenerationLetter(config.generation));
  // A first-generation file of its own size needs its paths within their fields alone,
  // and gives no warnings.
  const bool own_first =
      config.generation == HostGeneration::kA && file_size == static_cast<int64_t>(record_size);
  if (auto bad = own_first ? BadPathsA(config.record)
                           : FirstHardFailure(config.generation, config.record)) {
    // The checker's text follows "its", as in "read as generation B (9473 bytes), its DataPath at
    // offset 0 has a length of 41 (1 to 40)".
    result.check.refusal = Refuse(path, "read as " + generation_name + " (" +
                                            std::to_string(file_size) + " bytes), its " + *bad);
    return result;
  }
  if (own_first) return result;
  result.check.warnings =
      SoftWarnings(path, config.generation, file_size, config.record, directory_exists);
  return result;
}

HostSettings SettingsOf(const HostConfig& config) {
  HostSettings settings;
  switch (config.generation) {
    case HostGeneration::kA: {
      const auto r = RecordFrom<BbsConfigRecord>(config.record);
      // The five values leave writes_log and stamps_log at their defaults, true and false, so a
      // branch that changes either must do so after this assignment.
      settings = {r.DataPath(), r.LogsPath(), r.StripLogColours(), r.UseFilePoints(),
                  r.KbPerFilePoint()};
      break;
    }
    case HostGeneration::kB: {
      const auto r = RecordFrom<host_b::ConfigRecord>(config.record);
      settings = {r.DataPath(), r.LogsPath(), r.StripLogColours(), r.UseFilePoints(),
                  r.KbPerFilePoint()};
      // Types 0 and 1 write the file, 2 and 3 do not, hence a comparison by order rather than with
      // one value.
      settings.writes_log = r.LogType() < host_b::ConfigRecord::kLogToPrinterOnly;
      break;
    }
    case HostGeneration::kC: {
      const auto r = RecordFrom<host_c::ConfigRecord>(config.record);
      settings = {r.DataPath(), r.LogsPath(), r.StripLogColours(), r.UseFilePoints(),
                  r.KbPerFilePoint()};
      // The file's real length is asked for because the record is always padded to full size. Only
      // 1 turns the stamps on; a 2 leaves them off.
      settings.stamps_log =
          config.file_size >= host_c::ConfigRecord::kTimeStampSize && r.TimeStampLogs() == 1;
      break;
    }
  }
  return settings;
}

}  // namespace loftwick
