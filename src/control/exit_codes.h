// The exit codes of loftwick, in one table: --help prints it, and a test checks the README's
// and the man page's tables against it, row for row, so that the three cannot drift apart.
//
// To add a code: add its row here, in the order the documents show it, then the same row to
// the table under "Exit codes:" in README.md (| codes | meaning |) and to EXIT STATUS in
// doc/loftwick.1 (.TP, then .B codes, then the meaning on one line). The meaning is plain
// text, the same in all three; exit_codes_test names the document that differs.
#pragma once

#include <array>
#include <string_view>

namespace loftwick {

struct ExitCodeRow {
  std::string_view codes;    // one code, or several as "2, 3, 4, 5"
  std::string_view meaning;  // plain text, no markup
};

inline constexpr std::array kExitCodes{
    ExitCodeRow{"0",
                "the program's own end: the run finished, or a quit answer, a missing "
                "listing, a field count of 0 or less"},
    ExitCodeRow{"1",
                "a number on the command line or in loftwick.cfg outside its range; standard "
                "error names it"},
    ExitCodeRow{"2, 3, 4, 5",
                "runtime error: file not found, path not found, too many open files, access "
                "denied"},
    ExitCodeRow{"25",
                "runtime error: a seek to a record number below 0 (a negative UploaderNumber)"},
    ExitCodeRow{"29, 30, 31",
                "runtime error: a write fault, read fault or other failure of the disk itself"},
    ExitCodeRow{"40",
                "the host files are of no Renegade generation LOFTWICK knows, or do not fit their "
                "generation: nothing was written; standard error names the file"},
    ExitCodeRow{"41",
                "another LOFTWICK was entering files into the area, and an unattended run "
                "waited for it 10 minutes, or the area lock could not be taken safely "
                "(standard error names its place and the cause); nothing was entered "
                "(nothing more, when the .dir file was replaced during the run)"},
    ExitCodeRow{"42",
                "a whole-disc run (--cd) where one or more areas had no listing, or their "
                "listing was missing; the other areas were entered"},
    ExitCodeRow{"43",
                "a whole-disc run (--cd) where the host files of one or more areas did not fit "
                "their generation: nothing was written to those areas, the other areas were "
                "entered; standard error names each file"},
    ExitCodeRow{"44",
                "a whole-disc run (--cd) whose ROOT is the directory of no file area: nothing "
                "was entered; standard error says so"},
    ExitCodeRow{"45",
                "the listing did not tell its field count (FIELDS auto): fewer than 90% of the "
                "lines LOFTWICK could weigh agree on one, or none could be weighed; nothing was "
                "written (with --cd, to those areas; the other areas were entered); standard error "
                "gives the two best counts with a line of each"},
    ExitCodeRow{"64",
                "a command line that cannot be taken: an unknown option, a word after the last "
                "parameter, a value missing, an option given twice, options that do not go "
                "together, or a mistyped number where nothing is asked; nothing was read; "
                "standard error says why"},
    ExitCodeRow{"74",
                "the run ended well but its --report file could not be written; standard error "
                "says why"},
    ExitCodeRow{"100", "runtime error: a record file shorter than the record asked for"},
    ExitCodeRow{"101", "runtime error: a write wrote less than asked (disk full)"},
    ExitCodeRow{"255", "Ctrl-C, or the input ended while the program waited for it"},
    ExitCodeRow{"129, 143", "ended by SIGHUP or SIGTERM"},
};

}  // namespace loftwick
