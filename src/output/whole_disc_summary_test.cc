#include "output/whole_disc_summary.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

// Area 3 has no listing, so its row says so even without a run. An area with a listing but no run
// would be told as not entered.
std::vector<PlannedArea> Plan() {
  return {{2, "Games", "D:\\GAMES\\", "D:\\GAMES\\FILES.BBS"},
          {3, "Empty", "D:\\EMPTY\\", std::nullopt},
          {5, "Tools", "D:\\TOOLS\\", "D:\\TOOLS\\FILES.BBS"},
          {7, "Gone", "D:\\GONE\\", "D:\\GONE\\FILES.BBS"}};
}

// The run of an area whose .dir file held `first_record` records before it; `places`: the
// records appended kept without their fields, as a run with no report keeps them.
ReportedUploadRun AreaRun(int area, int64_t read, int added, int missing, int listed,
                          int64_t first_record = 0, bool places = false) {
  // The listing state and the refusal keep their defaults, with which the summary shows the row's
  // figures; a test sets them for another kind of row.
  ReportedUploadRun run;
  run.area_number = area;
  run.entries_read = read;
  // Numbers run on without a gap: 6 records from 12 are 12 to 17, the range the row must show.
  for (int i = 0; i < added; ++i) {
    if (places) {
      run.appended_numbers.push_back(first_record + i);
    } else {
      run.appended.emplace_back().record = first_record + i;
    }
  }
  // Only the counts are set, as the summary reads no names of missing or listed files.
  run.missing.count = missing;
  run.already_listed.count = listed;
  return run;
}

TEST(WholeDiscSummary, ThePlanNamesEachAreasListingOrNone) {
  // The number takes 4 columns, then come 2 spaces, the name padded to 30 and 2 more, so the
  // listing starts after 38 characters.
  EXPECT_EQ(WholeDiscPlanLines("D:\\", Plan()),
            (std::vector<std::string>{
                "Areas under D:\\: 4",
                "   2  Games                           D:\\GAMES\\FILES.BBS",
                "   3  Empty                           no listing",
                "   5  Tools                           D:\\TOOLS\\FILES.BBS",
                "   7  Gone                            D:\\GONE\\FILES.BBS",
            }));
}

TEST(WholeDiscSummary, PerAreaFiguresAndTheirTotals) {
  ReportedUploadRun gone = AreaRun(7, 0, 0, 0, 0);
  gone.listing_state = ListingState::kMissing;
  const std::vector<ReportedUploadRun> runs = {AreaRun(2, 10, 6, 1, 3, 12),
                                               AreaRun(5, 1200, 1000, 0, 200), gone};
  // Areas 3 and 7 are the 2 without a listing: 4 planned less 2 read. The totals add the two rows
  // with figures: 10 + 1200 = 1210 read, 6 + 1000 = 1006 added, 3 + 200 = 203 listed.
  EXPECT_EQ(WholeDiscSummaryLines("D:\\", Plan(), runs, false, false),
            (std::vector<std::string>{
                "Whole disc D:\\: 4 areas, 2 listings read, 2 without a listing",
                "Area  Name                              Read   Added  Missing  Listed  Records",
                "   2  Games                               10       6        1       3  12 to 17",
                "   3  Empty                           no listing",
                "   5  Tools                             1200    1000        0     200  0 to 999",
                "   7  Gone                            listing missing",
                "      Total                             1210    1006        1     203",
            }));
  EXPECT_EQ(WholeDiscSummaryLines("D:\\", Plan(), runs, true, false)[1],
            "Area  Name                              Read   Would  Missing  Listed  Records");
  // Records kept without their fields give the same figures and range.
  const std::vector<ReportedUploadRun> places = {AreaRun(2, 10, 6, 1, 3, 12, true),
                                                 AreaRun(5, 1200, 1000, 0, 200, 0, true), gone};
  EXPECT_EQ(WholeDiscSummaryLines("D:\\", Plan(), places, false, false),
            WholeDiscSummaryLines("D:\\", Plan(), runs, false, false));
  // An area that added nothing names no records.
  const std::vector<ReportedUploadRun> nothing_added = {AreaRun(2, 3, 0, 0, 3)};
  // Only area 2 has a run here, so areas 5 and 7 would show as not entered; the check looks at the
  // first area's row alone.
  EXPECT_EQ(WholeDiscSummaryLines("D:\\", Plan(), nothing_added, false, false)[2],
            "   2  Games                                3       0        0       3");
  // A scan reads directories: every area of the plan has a run, or its directory is missing.
  const std::vector<std::string> scanned = WholeDiscSummaryLines("D:\\", Plan(), runs, false, true);
  EXPECT_EQ(scanned[0], "Whole disc D:\\: 4 areas, 2 directories scanned, 2 not scanned");
  EXPECT_EQ(scanned[5], "   7  Gone                            directory missing");
}

TEST(WholeDiscSummary, ARefusedAreaIsNamedAndCountedApart) {
  ReportedUploadRun refused = AreaRun(5, 0, 0, 0, 0);
  // Setting this text is what makes the run a refused one. The row leaves the text out and names
  // only refused_file.
  refused.refused = "C:\\RG\\DATA\\TOOLS.DIR: it is 146 bytes long; LOFTWICK knows 148";
  refused.refused_file = "C:\\RG\\DATA\\TOOLS.DIR";
  ReportedUploadRun gone = AreaRun(7, 0, 0, 0, 0);
  gone.listing_state = ListingState::kMissing;
  const std::vector<std::string> lines =
      WholeDiscSummaryLines("D:\\", Plan(), {AreaRun(2, 10, 6, 1, 3), refused, gone}, false, false);
  // Refused areas are taken off before the rest is counted: 4 planned less 1 read less 1 refused
  // leaves 2, areas 3 and 7.
  EXPECT_EQ(lines[0], "Whole disc D:\\: 4 areas, 1 listings read, 2 without a listing, 1 refused");
  EXPECT_EQ(lines[4],
            "   5  Tools                           refused: C:\\RG\\DATA\\TOOLS.DIR (standard "
            "error says why)");
  // The totals equal area 2's figures, since refused and missing areas add nothing to them.
  EXPECT_EQ(lines.back(), "      Total                               10       6        1       3");
}

TEST(WholeDiscSummary, ACountFoundForFieldsAutoIsNamedOnItsRow) {
  ReportedUploadRun found = AreaRun(2, 10, 6, 1, 3, 12);
  found.fields_found = ReportedFieldsFinding{3, 9, 10, "D:\\GAMES\\FILES.BBS: 3 fields ..."};
  ReportedUploadRun untold = AreaRun(5, 0, 0, 0, 0);
  // With no count found, the finding adds nothing to a row, and the refusal is tested first in any
  // case.
  untold.fields_found = ReportedFieldsFinding{std::nullopt, 2, 4, "D:\\TOOLS\\FILES.BBS: ..."};
  untold.refused = untold.fields_found->said;
  untold.refused_file = "D:\\TOOLS\\FILES.BBS";
  const std::vector<std::string> lines =
      WholeDiscSummaryLines("D:\\", Plan(), {found, untold}, false, false);
  // The found count follows the record range, and is worded "field" for 1 and "fields" otherwise.
  EXPECT_EQ(lines[2],
            "   2  Games                               10       6        1       3  12 to 17  (3 "
            "fields found)");
  EXPECT_EQ(lines[4],
            "   5  Tools                           refused: D:\\TOOLS\\FILES.BBS (standard error "
            "says why)");
}

}  // namespace
}  // namespace loftwick
