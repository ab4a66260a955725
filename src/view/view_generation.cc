/*
 * Settles which host generation's layout a file is read in. ChooseGeneration asks its sources in a
 * fixed order and the first that answers wins: the option, LOFTWICK_HOST, the size of a config
 * file being viewed, the size of the renegade.dat that loftwick.cfg leads to, and last the default
 * A. Each choice carries the words that say what told it, which the viewer prints.
 */
#include "view/view_generation.h"

#include <algorithm>
#include <memory>

#include "bbsdata/host_config_file.h"
#include "platform/dos_path.h"
#include "platform/read_all.h"
#include "platform/text_lines.h"

namespace loftwick {
namespace {

// False when the file cannot be opened or read; callers treat both as if there were no
// loftwick.cfg.
bool ReadWholeFile(FileSystem& fs, const std::string& path, std::string* bytes) {
  std::unique_ptr<File> file;
  if (!fs.Open(path, OpenMode::kReadOnly, &file).ok()) return false;
  const bool read = ReadAll(*file, bytes).ok();
  (void)file->Close();
  return read;
}

// The generation of the renegade.dat that loftwick.cfg in the current directory names.
std::optional<GenerationChoice> FromLoftwickConfig(FileSystem& fs) {
  const std::optional<ConfiguredRenegadeDat> config = ReadConfiguredRenegadeDat(fs);
  if (!config) return std::nullopt;
  const std::optional<HostGeneration> generation = GenerationOfConfigSize(config->size);
  if (!generation) return std::nullopt;
  return GenerationChoice{*generation, "told by the size of " + config->path + " (" +
                                           std::to_string(config->size) +
                                           " bytes), named in loftwick.cfg"};
}

// When loftwick.cfg names a BbsHomePath on a drive that LOFTWICK_DRIVES does not map, the
// words that say so; the generation cannot be told from a renegade.dat not reached.
std::optional<std::string> UnmappedHomeDrive(FileSystem& fs) {
  std::string config;
  if (!ReadWholeFile(fs, "loftwick.cfg", &config)) return std::nullopt;
  // The first line is the home path. The file name is appended with no separator, so the line must
  // end in its own backslash.
  const std::string home = TextLines(config).Next();
  std::unique_ptr<File> file;
  const IoStatus opened = fs.Open(home + "renegade.dat", OpenMode::kReadOnly, &file);
  if (opened.ok()) {
    (void)file->Close();
    return std::nullopt;
  }
  // Only an unmapped drive is worth reporting; after any other failure the plain default wording
  // stands.
  const std::optional<char> drive = UnmappedDriveOf(opened);
  if (!drive) return std::nullopt;
  return "loftwick.cfg names " + home + ", but drive " + *drive + ": is not mapped: set " +
         kDrivesSetting;
}

}  // namespace

std::optional<ConfiguredRenegadeDat> ReadConfiguredRenegadeDat(FileSystem& fs) {
  std::string config;
  if (!ReadWholeFile(fs, "loftwick.cfg", &config)) return std::nullopt;
  ConfiguredRenegadeDat dat{TextLines(config).Next() + "renegade.dat", 0, ""};
  std::unique_ptr<File> file;
  if (!fs.Open(dat.path, OpenMode::kReadOnly, &file).ok()) return std::nullopt;
  const bool sized = file->Size(&dat.size).ok();
  if (sized) {
    // Caps the memory a huge file can take; `size` keeps the true length.
    dat.head.resize(static_cast<size_t>(std::clamp<int64_t>(dat.size, 0, kLargestConfigRecord)));
    size_t got = 0;
    // A failed read leaves `head` empty but still returns the size, which is all
    // FromLoftwickConfig uses.
    if (!file->Read(dat.head.data(), dat.head.size(), &got).ok()) got = 0;
    dat.head.resize(got);
  }
  (void)file->Close();
  if (!sized) return std::nullopt;
  return dat;
}

// Returns nullopt, with *error set, only for a bad LOFTWICK_HOST; a source that cannot tell passes
// to the next.
std::optional<GenerationChoice> ChooseGeneration(const GenerationHints& hints, FileSystem& fs,
                                                 RecordKind kind, int64_t file_size,
                                                 std::string* error) {
  if (hints.option) return GenerationChoice{*hints.option, "named by --generation"};
  if (hints.host_setting) {
    const std::optional<HostGeneration> named = GenerationFromLetter(*hints.host_setting);
    if (!named) {
      *error = "LOFTWICK_HOST is \"" + *hints.host_setting + "\": it takes A, B or C";
      return std::nullopt;
    }
    return GenerationChoice{*named, "named by LOFTWICK_HOST"};
  }
  if (kind == RecordKind::kBbsConfig) {
    // A size that fits no generation falls through to loftwick.cfg.
    if (const std::optional<HostGeneration> generation = GenerationOfConfigSize(file_size)) {
      return GenerationChoice{*generation,
                              "told by the file's size (" + std::to_string(file_size) + " bytes)"};
    }
  }
  if (auto choice = FromLoftwickConfig(fs)) return choice;
  // Still generation A, but the user learns why the tree was not consulted.
  if (std::optional<std::string> unmapped = UnmappedHomeDrive(fs)) {
    return GenerationChoice{HostGeneration::kA, "the default: " + *unmapped};
  }
  return GenerationChoice{HostGeneration::kA,
                          "the default: nothing names another (--generation does)"};
}

}  // namespace loftwick
