#include "control/help.h"

namespace loftwick {

namespace {

constexpr std::string_view kHelp =
    R"(Usage: loftwick [ListPath [AreaNumber [FieldsBeforeDescription]]]
       loftwick --help | --version

Enters every file of a CD's FILES.BBS (or a listing of the same kind) into
one file area of a Renegade BBS, as if the sysop had uploaded it: for each
listed file that is in the area's directory and not yet in the area's
listing it appends a record to the area's .dir file (and to extended.dat for
a long description) and a line to sysop.log. It never rewrites an existing
record, never creates sysop.log and takes no locks, so the BBS may stay up
while it runs.

Modes:
  loftwick               interactive: asks for the listing, the number of
                         fields before the description, and the file area
  loftwick LIST 0 FIELDS the listing and the field count are fixed; the area
                         is asked for after every run
  loftwick LIST AREA FIELDS
                         unattended (AREA greater than 0): no prompt, no key
                         wait, one area, then the program ends

Files:
  loftwick.cfg           in the current directory, three lines: BbsHomePath
                         (with its trailing separator), MinFilePoints,
                         UploaderNumber
  renegade.dat           in BbsHomePath: DataPath, LogsPath, file points
  users.dat, fbases.dat  in DataPath: read only
  AREA.DIR, extended.dat in DataPath: appended to (created when missing)
  sysop.log              in LogsPath: appended to (never created)
  the listing            read only

Environment:
  LOFTWICK_DRIVES        DOS drive letters for this machine's directories:
                         LOFTWICK_DRIVES='C=/srv/dosbox/c;D=/media/cdrom'
  LOFTWICK_PAUSE_MS      pause after each missing or already listed file, in
                         milliseconds (default 500, 0 for none)

Exit status:
  0                      done, quit, or a message shown on the screen
  1                      a number on the command line or in loftwick.cfg is
                         out of range
  2, 3, 4, 5             a file operation failed: file not found, path not
                         found, too many open files, access denied
  25                     a record number below 0 (a negative UploaderNumber)
  29, 30, 31             a write, read or other fault of the disk itself
  100                    a record read past the end of a record file
  101                    a write fell short (disk full)
  255                    break from the keyboard (Ctrl-C) or end of the input
  128 + N                ended by signal N (129 for SIGHUP, 143 for SIGTERM)
A failure is reported as "Runtime error NNN at SSSS:OOOO." on standard
output and named on standard error.

See loftwick(1); loftwick-view(1) shows the records a run added.
)";

}  // namespace

std::string VersionText() {
  return std::string("loftwick ") + LOFTWICK_VERSION;
}

std::string_view HelpText() {
  return kHelp;
}

std::optional<int> RunInfoOption(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 1) return std::nullopt;
  if (args[0] == "--help") {
    out << HelpText();
  } else if (args[0] == "--version") {
    out << VersionText() << '\n';
  } else {
    return std::nullopt;
  }
  return 0;
}

}  // namespace loftwick
