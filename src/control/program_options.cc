#include "control/program_options.h"

#include <array>
#include <map>
#include <string_view>

#include "control/nearest_option.h"
#include "platform/dos_path.h"

namespace loftwick {
namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kDryRun = "--dry-run";
constexpr std::string_view kWholeDisc = "--cd";
constexpr std::string_view kListing = "--listing";
constexpr std::string_view kReport = "--report";
constexpr std::string_view kDiz = "--diz";
constexpr std::string_view kDizPrefer = "--diz=prefer";
constexpr std::string_view kScan = "--scan";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";

constexpr std::array<std::string_view, 7> kOptionNames = {kDryRun, kWholeDisc, kListing, kReport,
                                                          kDiz,    kDizPrefer, kScan};

bool IsOptionName(std::string_view word) {
  for (std::string_view name : kOptionNames) {
    if (word == name) return true;
  }
  return false;
}

// A word that cannot be an option's value: an option forgotten its value runs into the
// next option, and that must not become a file name.
bool IsOptionWord(std::string_view word) {
  return word == kEndOfOptions || IsOptionName(word);
}

// Every option as --help names it, for the nearest one to a word that is none.
const std::vector<KnownOption>& KnownOptions() {
  static const std::vector<KnownOption> known = {
      {kDryRun, ""},      {kWholeDisc, "ROOT FIELDS"},
      {kListing, "NAME"}, {kReport, "FILE"},
      {kDiz, ""},         {kDizPrefer, ""},
      {kScan, ""},        {kHelp, ""},
      {kVersion, ""},
  };
  return known;
}

// The refusal of a word that begins as an option does and names none.
std::string UnknownOptionLine(std::string_view word) {
  std::string line = "unknown option " + std::string(word);
  if (std::optional<std::string> nearest = NearestOption(word, KnownOptions())) {
    line += " (did you mean " + *nearest + "?)";
  }
  return line + "; loftwick --help lists them";
}

// Reads the options off the front of the words, one at a time.
class OptionReader {
 public:
  explicit OptionReader(const std::vector<std::string>& args) : args_(args) {}

  ParsedProgramOptions Read() {
    while (at_ < args_.size() && error_.empty()) {
      const std::string& word = args_[at_];
      if (word.empty()) {
        ++at_;
      } else if (word == kEndOfOptions) {
        ++at_;
        break;
      } else if (IsOptionName(word)) {
        ++at_;
        TakeOption(word);
      } else if (word == kHelp || word == kVersion) {
        error_ = UsageLine(word + " stands alone, with no other word");
      } else if (word.starts_with(kEndOfOptions)) {
        error_ = UnknownOptionLine(word);
      } else {
        break;
      }
    }
    if (!error_.empty()) return {std::nullopt, error_};
    for (; at_ < args_.size(); ++at_) {
      if (!args_[at_].empty()) options_.parameters.push_back(args_[at_]);
    }
    return {options_, ""};
  }

 private:
  void TakeOption(std::string_view word) {
    // --diz and --diz=prefer are two values of one setting.
    const std::string_view setting = word == kDizPrefer ? kDiz : word;
    if (auto [earlier, fresh] = seen_.emplace(setting, word); !fresh) {
      error_ = UsageLine(earlier->second == word
                             ? std::string(word) + " is given twice"
                             : std::string(earlier->second) + " and " + std::string(word) +
                                   " exclude each other: give one of them");
      return;
    }
    if (word == kDryRun) {
      options_.dry_run = true;
    } else if (word == kScan) {
      options_.scan = true;
    } else if (word == kDiz) {
      options_.archive_descriptions = ArchiveDescriptions::kWhenNoneGiven;
    } else if (word == kDizPrefer) {
      options_.archive_descriptions = ArchiveDescriptions::kAlways;
    } else if (word == kReport) {
      TakeValue(word, "FILE", &options_.report_path.emplace());
    } else if (word == kListing) {
      TakeListingName();
    } else if (word == kWholeDisc) {
      TakeWholeDisc();
    }
  }

  // The value is the next word as it stands; an empty word is refused rather than passed
  // over, so that an unset variable in a script cannot shift the next word into its place.
  void TakeValue(std::string_view option, std::string_view name, std::string* value) {
    if (at_ >= args_.size() || args_[at_].empty() || IsOptionWord(args_[at_])) {
      error_ = UsageLine(std::string(option) + " needs " + std::string(name));
      return;
    }
    *value = args_[at_++];
  }

  // The listing is looked for in each area's own directory: names, never paths, separated
  // by commas (no DOS file name holds one) and tried in their order.
  void TakeListingName() {
    TakeValue(kListing, "NAME", &options_.listing_name.emplace());
    if (!error_.empty()) return;
    const std::string& names = *options_.listing_name;
    for (size_t at = 0; at <= names.size();) {
      size_t end = names.find(',', at);
      if (end == std::string::npos) end = names.size();
      const std::string name = names.substr(at, end - at);
      if (!IsSearchableName(name)) {
        error_ = UsageLine(
            "--listing NAME must be file names of the DOS 8.3 form, without a "
            "directory, separated by commas: " +
            (name.empty() ? std::string("an empty name") : name) + " is none");
        return;
      }
      options_.listing_names.push_back(name);
      at = end + 1;
    }
  }

  // ROOT, then FIELDS unless the next word is no value (the options' end, another option,
  // nothing): --scan --cd ROOT has no FIELDS, which the combination check settles.
  void TakeWholeDisc() {
    WholeDisc& disc = options_.whole_disc.emplace();
    TakeValue(kWholeDisc, "ROOT and FIELDS", &disc.root);
    if (!error_.empty() || at_ >= args_.size() || IsOptionWord(args_[at_])) return;
    if (args_[at_].empty()) {
      error_ = UsageLine("--cd ROOT needs FIELDS");
      return;
    }
    disc.fields = args_[at_++];
  }

  const std::vector<std::string>& args_;
  size_t at_ = 0;
  ProgramOptions options_;
  std::map<std::string_view, std::string_view> seen_;  // setting -> the word that set it
  std::string error_;
};

// The parameters a mode takes, in their order.
std::vector<std::string_view> ParameterNames(const ProgramOptions& options) {
  if (options.whole_disc) return {};
  if (options.scan) return {"AreaNumber"};
  return {"ListPath", "AreaNumber", "FieldsBeforeDescription"};
}

// Why a parameter stands where no parameter of the mode does, or "": a word after the last
// one, or an option after the first (the first may be a ListPath that begins with "--"
// after "--"). Such a word is refused rather than passed over, since the sysop who typed
// it meant it: a trailing --dry-run passed over would make a real run.
std::string MisplacedWordProblem(const ProgramOptions& options) {
  const std::vector<std::string_view> names = ParameterNames(options);
  const std::vector<std::string>& words = options.parameters;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i >= names.size() && options.whole_disc) {
      return words[i] +
             " stands after --cd ROOT FIELDS: --cd takes no ListPath, AreaNumber or "
             "FieldsBeforeDescription, and options go before ROOT";
    }
    if (i >= names.size()) {
      return words[i] + " stands after " + std::string(names.back()) +
             ", the last parameter: options go before the parameters";
    }
    if (i > 0 && words[i].starts_with(kEndOfOptions)) {
      return words[i] + " stands after " + std::string(names[i - 1]) +
             ": options go before the parameters";
    }
  }
  return "";
}

// "D: 2": what the shell makes of D:\ 2 typed without quotes. No DOS path holds a blank.
bool IsBackslashBlank(std::string_view root) {
  return HasDriveLetter(root) && root.size() > 2 && root[2] == ' ';
}

// Why the options cannot go together, or "" when they can.
std::string CombinationProblem(const ProgramOptions& options) {
  const std::optional<WholeDisc>& disc = options.whole_disc;
  if (options.listing_name && !disc) return "--listing NAME goes only with --cd ROOT FIELDS";
  if (options.scan && options.listing_name) {
    return "--scan reads no listing, so --listing does not go with it";
  }
  if (disc) {
    if (IsBackslashBlank(disc->root)) {
      return "--cd ROOT is \"" + disc->root +
             "\": the shell took the backslash and the blank after it for a blank in one word; "
             "put ROOT in single quotes, as in --cd 'D:\\' 2";
    }
    if (options.scan && !disc->fields.empty()) {
      return "--scan --cd ROOT takes no FIELDS, since there is no listing";
    }
    if (!options.scan && disc->fields.empty()) return "--cd ROOT needs FIELDS";
    return "";
  }
  if (options.scan && options.parameters.empty()) {
    return "--scan takes exactly one parameter, the AREA number";
  }
  return "";
}

}  // namespace

std::string UsageLine(std::string_view problem) {
  return std::string(problem) + "; see loftwick --help";
}

ParsedProgramOptions ParseProgramOptions(const std::vector<std::string>& args) {
  ParsedProgramOptions parsed = OptionReader(args).Read();
  if (!parsed.options) return parsed;
  std::string problem = CombinationProblem(*parsed.options);
  if (problem.empty()) problem = MisplacedWordProblem(*parsed.options);
  if (problem.empty()) return parsed;
  return {std::nullopt, UsageLine(problem)};
}

}  // namespace loftwick
