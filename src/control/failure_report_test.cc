/*
 * Pins the exact wording of both failure texts, line ends included.
 */
#include "control/failure_report.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

TEST(FailureReport, RuntimeErrorKeepsLeadingZerosAndHexPlace) {
  struct Case {
    int code;
    FailurePlace place;
    const char* text;
  };
  // Code 2 shows the padding to three digits, and 0x00AB the upper-case hex with its zeros kept.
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
  // With the native path equal to stop.path the bracketed part is dropped, and nothing else in
  // this text has a "(".
  EXPECT_EQ(FailureDetailText(stop, "C:\\RG\\LOGS\\sysop.log").find('('), std::string::npos);
}

}  // namespace
}  // namespace loftwick
