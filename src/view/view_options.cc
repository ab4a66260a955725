/*
 * Turns the viewer's arguments into a ViewOptions, or into one message saying why they were
 * refused. A Parser walks the arguments once from left to right, and Take sends each to the method
 * for its kind, which stores the value or calls Fail. The first false ends the walk, so the
 * message is about the first argument that cannot be taken. Rules that span several arguments are
 * checked only after the walk, since options and FILE may come in either order. The usage text
 * stands here too.
 */
#include "view/view_options.h"

#include <charconv>
#include <string_view>

namespace loftwick {

namespace {

using Action = ViewOptions::Action;

// A record number: decimal digits only, nothing else.
std::optional<int64_t> RecordNumber(std::string_view text) {
  // from_chars would take a leading minus sign, so the first character is checked beforehand: "-5"
  // and "" are refused here.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // "12x" stops before the end and 9223372036854775808 is out of range for int64_t; both are
  // refused rather than cut or wrapped.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Holds the state of one parse and is meant for a single Run: the options found so far, the place
// in the arguments and the error. It keeps a reference to the arguments, which must outlive it.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  ParsedViewOptions Run() {
    // The index is a member because NextValue moves it on when an option takes the following
    // argument as its value.
    for (index_ = 0; index_ < args_.size(); ++index_) {
      if (!Take(args_[index_])) return {std::nullopt, error_};
    }
    // --help and --version need no file. The flag is tested, not the path, because an empty
    // argument also counts as a FILE.
    if (options_.action == Action::kView && !have_path_) {
      return {std::nullopt, "no file named"};
    }
    if (options_.json && options_.long_form)
      return {std::nullopt, "--long and --json exclude each other"};
    return {options_, ""};
  }

 private:
  // Sorts one argument. A lone "-" is a path, and after "--" so is everything else, a second "--"
  // included.
  bool Take(const std::string& arg) {
    if (options_done_ || arg == "-" || !arg.starts_with("-")) return TakePath(arg);
    if (arg == "--") {
      options_done_ = true;
      return true;
    }
    // The split is at the first "=", so a value may itself contain one. Without any, equals is
    // npos and substr gives the whole argument.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos) value = arg.substr(equals + 1);
    if (name == "--json" || name == "--long" || name == "--help" || name == "--version") {
      // "--json=" is refused as well: its value is empty, but it is there.
      if (value) return Fail(name + " takes no value");
      return TakeFlag(name);
    }
    if (name == "--from" || name == "--kind" || name == "--generation" ||
        name == "--descriptions") {
      // The next argument is taken whatever it looks like, so "--from --long" complains of the
      // value "--long" and does not set the long form.
      if (!value) value = NextValue(name);
      if (!value) return false;
      if (name == "--from") return TakeFrom(*value);
      if (name == "--descriptions") return TakeDescriptions(*value);
      return name == "--kind" ? TakeKind(*value) : TakeGeneration(*value);
    }
    return Fail("unknown option " + arg);
  }

  bool TakeFlag(const std::string& name) {
    if (name == "--json") options_.json = true;
    if (name == "--long") options_.long_form = true;
    if (name == "--help") options_.action = Action::kHelp;
    // --help wins over --version in either order: it overwrites kVersion, and --version leaves
    // kHelp alone.
    if (name == "--version" && options_.action != Action::kHelp) {
      options_.action = Action::kVersion;
    }
    return true;
  }

  std::optional<std::string> NextValue(const std::string& name) {
    if (index_ + 1 >= args_.size()) {
      Fail(name + " needs a value");
      return std::nullopt;
    }
    // Steps onto the value, so that the loop in Run goes on with the argument after it.
    return args_[++index_];
  }

  bool TakePath(const std::string& arg) {
    if (have_path_) return Fail("more than one file named: " + options_.path + ", " + arg);
    options_.path = arg;
    have_path_ = true;
    return true;
  }

  bool TakeFrom(const std::string& value) {
    const std::optional<int64_t> number = RecordNumber(value);
    if (!number) return Fail("--from takes a record number (0 or more), not " + value);
    options_.from = *number;
    return true;
  }

  bool TakeDescriptions(const std::string& value) {
    // Reached by "--descriptions=" or an empty argument; an empty name would otherwise stand as
    // the chosen store.
    if (value.empty()) return Fail("--descriptions needs a file");
    options_.descriptions = value;
    return true;
  }

  bool TakeGeneration(const std::string& value) {
    options_.generation = GenerationFromLetter(value);
    if (!options_.generation) return Fail("unknown generation " + value + " (A, B or C)");
    return true;
  }

  bool TakeKind(const std::string& value) {
    // "ext" is not a RecordKind, so it has a flag of its own and returns before the name lookup,
    // which sets `kind` for the others.
    options_.ext = value == "ext";
    if (options_.ext) return true;
    options_.kind = KindFromOptionName(value);
    if (!options_.kind) {
      return Fail("unknown kind " + value + " (the kinds: " + std::string(KindOptionNames()) + ")");
    }
    return true;
  }

  // Returns false so that a caller can refuse and report in one statement.
  bool Fail(std::string error) {
    error_ = std::move(error);
    return false;
  }

  const std::vector<std::string>& args_;
  size_t index_ = 0;
  ViewOptions options_;
  bool have_path_ = false;
  bool options_done_ = false;
  std::string error_;
};

}  // namespace

ParsedViewOptions ParseViewOptions(const std::vector<std::string>& args) {
  return Parser(args).Run();
}

std::string ViewUsage() {
  // The kinds come from KindOptionNames, as in TakeKind's error message, so both list the same
  // names; ", ext" is added by hand because TakeKind handles it apart.
  return "Usage: loftwick-view FILE [--from N] [--long | --json] [--kind K]\n"
         "                     [--generation G] [--descriptions STORE]\n"
         "       loftwick-view --help | --version\n"
         "\n"
         "Shows the records of a Renegade BBS file: an area's .dir file, extended.dat,\n"
         "fbases.dat, users.dat (user names only), renegade.dat (the fields loftwick\n"
         "uses) or an area's .EXT (long descriptions, generation C). The kind is told by\n"
         "the file's name; nothing is ever written. The host generation (A, B or C) is\n"
         "told as loftwick tells it: LOFTWICK_HOST, the size of the renegade.dat that\n"
         "loftwick.cfg in the current directory names, or the file itself.\n"
         "\n"
         "  --from N        begin at record N (0 is the first record of the file)\n"
         "  --long          a .dir file's records with every field and the lines of their\n"
         "                  long descriptions, not one line each\n"
         "  --json          a JSON array of one object per record (for a .dir file with\n"
         "                  its long description's lines as LongDescription)\n"
         "  --kind K        read FILE as K: " +
         std::string(KindOptionNames()) +
         ", ext\n"
         "  --generation G  read FILE in the layout of host generation G: A, B or C\n"
         "  --descriptions STORE\n"
         "                  read the long descriptions of a .dir file from STORE; without\n"
         "                  it, from extended.dat beside FILE or in the DataPath of the\n"
         "                  renegade.dat that loftwick.cfg names (A, B), or from FILE's\n"
         "                  .EXT (C)\n"
         "\n"
         "Exit status: 0 done, 2 a wrong command line or a file of unknown kind, 3 no\n"
         "such file, 4 the file cannot be read, 101 the output cannot be written.\n"
         "See loftwick-view(1).\n";
}

}  // namespace loftwick
