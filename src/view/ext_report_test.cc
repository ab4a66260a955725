#include "view/ext_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "shared/json_text.h"

namespace loftwick {
namespace {

// Two lines and one whose length byte runs past the end of the stream.
const std::string kStream = std::string("\x05Hello\x00", 7) + "\x0bWorld, too!" +
                            "\x09"
                            "cut";

TEST(ExtReport, TableAndJsonOfAStream) {
  std::ostringstream table;
  WriteExtTable(table, "GAMES.EXT", kStream);
  EXPECT_EQ(table.str(),
            "GAMES.EXT: 4 lines of long descriptions in 23 bytes\n"
            "\n"
            " 1  Hello\n"
            " 7  \n"
            " 8  World, too!\n"
            "20  cut\n");
  std::ostringstream json;
  WriteExtJson(json, kStream);
  EXPECT_EQ(json.str(), JsonDocument(Json::array({{{"offset", 1}, {"text", "Hello"}},
                                                  {{"offset", 7}, {"text", ""}},
                                                  {{"offset", 8}, {"text", "World, too!"}},
                                                  {{"offset", 20}, {"text", "cut"}}})));
  std::ostringstream none;
  WriteExtJson(none, "");
  EXPECT_EQ(none.str(), "[]\n");
}

// The stream as a file gives it, a few bytes at a time: lines split across the reads come
// out whole, and a failed read ends them with its status.
TEST(ExtReport, LinesSplitAcrossReadsComeOutWhole) {
  for (size_t step : {size_t{1}, size_t{2}, size_t{5}}) {
    size_t at = 0;
    ExtLines lines([&](size_t count, std::string* bytes) {
      *bytes = kStream.substr(at, std::min(count, step));
      at += bytes->size();
      return IoStatus::Ok();
    });
    const ExtCount count = CountExtLines(lines);
    EXPECT_EQ(count.lines, 4) << step;
    EXPECT_EQ(count.bytes, 23) << step;
    EXPECT_EQ(count.last_offset, 20) << step;
  }
  ExtLines failing([](size_t, std::string*) { return IoStatus::Error(30, "read fault"); });
  ExtLine line;
  EXPECT_FALSE(failing.Next(&line));
  EXPECT_EQ(failing.status().code, 30);
}

}  // namespace
}  // namespace loftwick
