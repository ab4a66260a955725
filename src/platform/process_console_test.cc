/*
 * Gives LocaleIsUtf8 its three settings as arguments, so the results do not depend on the
 * environment the tests run in.
 */
#include "platform/process_console.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

TEST(ProcessConsole, LocaleIsUtf8) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  // Hyphens are dropped and letters lowered before the search: UTF-8 and utf8 both match as .utf8,
  // while ISO-8859-1 becomes iso88591 and does not.
  const Case cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "de_DE.utf8", true},
      {nullptr, "C.UTF-8", "C", true},
      {"C", "C.UTF-8", "en_US.UTF-8", false},  // LC_ALL wins
      {"", "", "en_US.UTF-8", true},           // empty settings do not count
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocaleIsUtf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace loftwick
