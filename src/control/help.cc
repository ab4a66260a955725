/*
 * Puts together the help and version texts, and prints one of them when the command line asks for
 * nothing else. HelpText joins two fixed blocks around ExitCodesHelp, which writes an entry for
 * each row of kExitCodes, so a changed row shows in the help without an edit here. ExitCodesHelp
 * places the codes, and WriteWrapped fills the text column beside them. RunInfoOption tells its
 * caller whether the option was taken: an exit code if so, nullopt if the run is to go on.
 */
#include "control/help.h"

#include <sstream>

#include "control/exit_codes.h"

namespace loftwick {

namespace {

// Before the table of exit codes.
constexpr std::string_view kHelpBeforeExitCodes =
    R"(Usage: loftwick [ListPath [AreaNumber [FieldsBeforeDescription]]]
       loftwick [--diz | --diz=prefer] [ListPath ...], as above
       loftwick --scan [--diz | --diz=prefer] AreaNumber
       loftwick --cd ROOT FIELDS [--listing NAME[,NAME...]]
       loftwick --scan [--diz | --diz=prefer] --cd ROOT
       any of them with --dry-run and/or --report FILE first
       loftwick --help | --version

Enters every file of a CD's FILES.BBS (or a listing of the same kind) into
one file area of a Renegade BBS, as if the sysop had uploaded it: for each
listed file that is in the area's directory and not yet in the area's
listing it appends a record to the area's .dir file (and to extended.dat for
a long description) and a line to sysop.log. It never rewrites an existing
record, never creates sysop.log and locks none of the BBS's files, so the
BBS may stay up while it runs; a second loftwick on the same area waits for
the first.

Modes:
  loftwick               interactive: asks for the listing, the number of
                         fields before the description, and the file area
  loftwick LIST 0 FIELDS the listing and the field count are fixed; the area
                         is asked for after every run
  loftwick LIST AREA FIELDS
                         unattended (AREA greater than 0): no prompt, no key
                         wait, one area, then the program ends
  FIELDS counts the blank-separated fields before the description, the file
  name included; a line of no more than its fields has an empty description.
  FIELDS auto finds the count from the listing and the area's files, before
  anything is written, and says it on standard error; when fewer than 90% of
  the lines agree, nothing is written (exit code 45). Example:
    loftwick 'D:\GAMES\FILES.BBS' 3 auto

Options (before the parameters, never after them; -- ends them):
  --diz                  an entry whose listing line has nothing after its
                         fields takes its description from the FILE_ID.DIZ
                         (else DESC.SDI, else FILE_ID.ANS) in its archive,
                         cleaned, line by line as written: the first line
                         the description, each next one a long-description
                         line (up to 99 on C, 9 on A and B)
  --diz=prefer           the same for every entry whose archive has one
  --scan AREA            no listing: every 8.3-named file of the area's
                         directory not yet in its .dir file, in name order,
                         with no description (with --diz, its archive's);
                         0 asks for the area; with --cd ROOT and no FIELDS,
                         every area under ROOT, with a listing or without
  --dry-run              read and check everything as a run would, write
                         nothing (every file opened read only); the screens
                         say "Would upload", and the records the run would
                         append are listed after the summary
  --cd ROOT FIELDS       a whole disc: every area whose directory is ROOT or
                         below it, in area order, each entered from the
                         FILES.BBS in its directory byte for byte as its own
                         unattended run would enter it; the plan first, one
                         summary at the end with each area's records added
  --listing NAME[,NAME...]
                         with --cd: each area's listing is NAME (8.3), or the
                         first of the names found in its directory
  --report FILE          write a JSON account of the run to FILE when it
                         ends, also after a runtime error
  Archives are only read, never extracted; an encrypted, broken or too large
  one has no description. ARJ and the like are not read; the summary counts
  them, and the names --scan passed over.

Files:
  loftwick.cfg           in the current directory, three lines: BbsHomePath
                         (with its trailing separator), MinFilePoints,
                         UploaderNumber
  renegade.dat           in BbsHomePath: DataPath, LogsPath, file points
  users.dat, fbases.dat  in DataPath: read only
  AREA.DIR               the area's records: appended to (created when
                         missing; a partial record at its end is covered
                         by the next record, on every generation); in
                         DataPath, or on B and C in the area's
                         download path when the area says so
  extended.dat           long descriptions, A: in DataPath, appended to
                         (created when missing); B: EXTENDED.DAT there
  AREA.EXT               long descriptions, C: beside the area's .DIR,
                         appended to (created when missing)
  sysop.log              in LogsPath: appended to (never created)
  the listing            read only

Environment:
  LOFTWICK_DRIVES        DOS drive letters for this machine's directories:
                         LOFTWICK_DRIVES='C=/srv/dosbox/c;D=/media/cdrom'
  LOFTWICK_HOST          A, B or C: the host generation, for a renegade.dat of a
                         size no known Renegade build has
  LOFTWICK_PAUSE_MS      pause after each missing or already listed file, in
                         milliseconds (default 500, 0 for none)

)";

// After the table of exit codes.
constexpr std::string_view kHelpAfterExitCodes =
    R"(A failure is reported as "Runtime error NNN at SSSS:OOOO." on standard
output and named on standard error.

See loftwick(1); loftwick-view(1) shows the records a run added.
)";

// The columns of the help's two-column lists.
constexpr size_t kItemIndent = 2;
// The text starts after 25 characters, which leaves 53 to a line. The fixed blocks align their
// lists to the same column by hand, so a change here has to be carried into them.
constexpr size_t kTextColumn = 25;
constexpr size_t kLineWidth = 78;

// Writes `text` in words from kTextColumn on, a new line (indented to kTextColumn) before a
// word that would pass kLineWidth.
void WriteWrapped(std::ostream& out, std::string_view text) {
  // The caller must already have brought the line to kTextColumn: the count starts from there and
  // is not checked against the stream.
  size_t column = kTextColumn;
  std::istringstream words{std::string(text)};
  std::string word;
  bool first = true;
  // Reading by words drops the blanks and line breaks of the source text, so its own layout has no
  // effect on the output.
  while (words >> word) {
    // The 1 is the blank before the word. From column 70, a word of 7 characters ends at 78 and
    // stays, while one of 8 moves to the next line. The first word of a line is exempt: a word
    // longer than 53 would not fit on a new line either, and would leave an empty one behind.
    if (!first && column + 1 + word.size() > kLineWidth) {
      out << '\n' << std::string(kTextColumn, ' ');
      column = kTextColumn;
      // Keeps the joining blank from being written after the indent, which would push the line one
      // column to the right.
      first = true;
    }
    if (!first) {
      out << ' ';
      ++column;
    }
    out << word;
    column += word.size();
    first = false;
  }
  // Written even when the text has no words, so the next row starts on a line of its own.
  out << '\n';
}

}  // namespace

std::string ExitCodesHelp() {
  std::ostringstream out;
  out << "Exit status:\n";
  for (const ExitCodeRow& row : kExitCodes) {
    out << std::string(kItemIndent, ' ') << row.codes;
    const size_t used = kItemIndent + row.codes.size();
    // At least one blank has to part the codes from their meaning. Codes of 22 characters use 24
    // columns and get one blank; codes of 23 use 25, so the meaning starts on the next line. The
    // check also keeps kTextColumn - used from passing below zero, which in size_t would become a
    // huge number of blanks.
    if (used + 1 > kTextColumn) {
      out << '\n' << std::string(kTextColumn, ' ');
    } else {
      out << std::string(kTextColumn - used, ' ');
    }
    WriteWrapped(out, row.meaning);
  }
  return out.str();
}

std::string VersionText() {
  return std::string("loftwick ") + LOFTWICK_VERSION;
}

std::string HelpText() {
  // The first block ends with an empty line, so the exit codes stand apart without one being added
  // here.
  return std::string(kHelpBeforeExitCodes) + ExitCodesHelp() + std::string(kHelpAfterExitCodes);
}

std::optional<int> RunInfoOption(const std::vector<std::string>& args, std::ostream& out) {
  // Checked first, so that args[0] exists below; an empty command line ends here as well.
  if (args.size() != 1) return std::nullopt;
  if (args[0] == "--help") {
    out << HelpText();
  } else if (args[0] == "--version") {
    // VersionText has no line end of its own, while HelpText already ends with one.
    out << VersionText() << '\n';
  } else {
    return std::nullopt;
  }
  return 0;
}

}  // namespace loftwick
