/*
 * Checks the two texts made from a stop, the host's runtime error line and the detail line, and
 * the escaping of control bytes. The stops are filled in by hand, so no file is opened and the
 * operating system's words are fixed.
 */
#include "output/failure_report.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

TEST(FailureReport, RuntimeErrorKeepsLeadingZerosAndHexPlace) {
  struct Case {
    int code;
    FailurePlace place;
    const char* text;
  };
  const Case cases[] = {
      {2, {0x0001, 0x0010}, "Runtime error 002 at 0001:0010.\r\n"},
      {100, {0x0002, 0x00AB}, "Runtime error 100 at 0002:00AB.\r\n"},
      {101, {0x0003, 0x0100}, "Runtime error 101 at 0003:0100.\r\n"},
  };
  for (const Case& c : cases) {
    IoFailureStop stop{c.code, c.place, "x", "open", ""};
    EXPECT_EQ(RuntimeErrorText(stop), c.text);
  }
}

TEST(FailureReport, DetailNamesFileOperationAndReason) {
  IoFailureStop stop{2, {1, 0x10}, "C:\\RG\\LOGS\\sysop.log", "open", "No such file or directory"};
  EXPECT_EQ(FailureDetailText(stop, "/srv/c/RG/LOGS/sysop.log"),
            "loftwick: open of C:\\RG\\LOGS\\sysop.log (/srv/c/RG/LOGS/sysop.log) failed: "
            "error 2, No such file or directory\n");
  // A native path equal to the stop's own path is left out, so the text has no parenthesis at all.
  EXPECT_EQ(FailureDetailText(stop, "C:\\RG\\LOGS\\sysop.log").find('('), std::string::npos);
}

// The path comes from the BBS's files and the command line: none of its bytes may act on
// the terminal.
TEST(FailureReport, DetailShowsControlBytesOfThePathEscaped) {
  struct Case {
    std::string path;
    std::string native;
    std::string text;
  };
  // Some literals are split after \x9b because a hex escape takes in the hex digits that follow:
  // the 3 and 1 of "31m" would join it. Byte A4 lies above the C1 range and stays as it is, while
  // the 7F after the T is escaped.
  const Case cases[] = {
      {"C:\\RG\\\x1b[2Jrenegade.dat", "", "open of C:\\RG\\\\x1B[2Jrenegade.dat failed"},
      {"C:\\RG\\\x9b"
       "31m.dat",
       "/c/RG/\x9b"
       "31m.dat",
       "open of C:\\RG\\\\x9B31m.dat (/c/RG/\\x9B31m.dat) failed"},
      {"C:\\DOS\xa4T\x7f.DAT", "", "open of C:\\DOS\xa4T\\x7F.DAT failed"},
  };
  for (const Case& c : cases) {
    IoFailureStop stop{2, {1, 0x10}, c.path, "open", "No such file or directory"};
    const std::string text = FailureDetailText(stop, c.native);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
  // The line feed after the backslash becomes \x0A, so the only one left is that which ends the
  // report.
  IoFailureStop argument{2, {1, 0x10}, "D:\\\nFILES.BBS", "open", "No such file"};
  EXPECT_EQ(FailureDetailText(argument, ""),
            "loftwick: open of D:\\\\x0AFILES.BBS failed: error 2, No such file\n");
}

TEST(ReportText, ShowsEveryControlByteAsItsCode) {
  // The setting holds a zero byte, so the string below is built with its length, less one for the
  // closing zero; from the pointer alone it would stop early. A0 is the first byte past C1 and
  // passes unchanged.
  static constexpr char kSetting[] =
      "a\x1b]0;x\x07\0\x7f\x9b"
      "b\xa0\xe9";
  EXPECT_EQ(ReportText(std::string(kSetting, sizeof kSetting - 1)),
            "a\\x1B]0;x\\x07\\x00\\x7F\\x9Bb\xa0\xe9");
}

}  // namespace
}  // namespace loftwick
