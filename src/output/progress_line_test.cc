/*
 * Drives ProgressLine with a clock moved by hand and a string stream in place of the terminal, to
 * see when the line appears and how it is cleared.
 */
#include "output/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/fixed_clock.h"

namespace loftwick {
namespace {

TEST(ProgressLine, AtMostOnceASecondAndClearedAtTheEnd) {
  FixedClock clock;
  std::ostringstream out;
  const UploadTally earlier{.upload_runs = 1, .entries_read = 1, .files_added = 1};
  ProgressLine line(clock, out, earlier);
  const UploadTally ctx{.upload_runs = 1, .entries_read = 2, .files_added = 1, .files_missing = 1};

  line.EntryDone(ctx);
  clock.AdvanceSteadyMilliseconds(999);
  line.EntryDone(ctx);
  EXPECT_EQ(out.str(), "");  // nothing within the first second

  // Now exactly 1000 ms after construction: the interval counts as over when reached, not only
  // when passed.
  clock.AdvanceSteadyMilliseconds(1);
  line.EntryDone(ctx);
  EXPECT_EQ(out.str(),
            "\rloftwick: 3 entries read, 2 files added, 1 missing, 0 already listed\x1b[K");
  clock.AdvanceSteadyMilliseconds(500);
  line.EntryDone(ctx);
  // Each line starts with a carriage return, so one found after position 0 would mean a second
  // write.
  EXPECT_EQ(out.str().find('\r', 1), std::string::npos);  // not again within a second

  line.Finish();
  EXPECT_EQ(out.str().substr(out.str().size() - 4), "\r\x1b[K");
}

TEST(ProgressLine, FinishWithoutALineWritesNothing) {
  FixedClock clock;
  std::ostringstream out;
  ProgressLine line(clock, out, UploadTally{});
  line.Finish();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace loftwick
