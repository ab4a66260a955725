// Every place the failure report can name is named by one call site only, and every
// folder keeps a segment of its own.
#include "control/failure_places.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "actlog/failure_places.h"
#include "platform/failure_places.h"
#include "upload/failure_places.h"

namespace loftwick {
namespace {

TEST(FailurePlaces, EveryPlaceIsUnique) {
  std::vector<FailurePlace> all;
  // The length of a std::array is part of its type, so tables of different lengths cannot share
  // one loop variable. Copying each into a vector gives them a common type.
  for (const auto& table :
       {std::vector<FailurePlace>(control_place::kAll.begin(), control_place::kAll.end()),
        std::vector<FailurePlace>(actlog_place::kAll.begin(), actlog_place::kAll.end()),
        std::vector<FailurePlace>(platform_place::kAll.begin(), platform_place::kAll.end()),
        std::vector<FailurePlace>(upload_place::kAll.begin(), upload_place::kAll.end())}) {
    all.insert(all.end(), table.begin(), table.end());
  }
  std::set<std::pair<uint16_t, uint16_t>> seen;
  for (const FailurePlace& place : all) {
    // A set refuses a pair it already holds, and emplace then returns false in second. EXPECT lets
    // the loop go on, so one run names every duplicate.
    EXPECT_TRUE(seen.emplace(place.segment, place.offset).second)
        << std::hex << place.segment << ":" << place.offset << " is named twice";
  }
}

TEST(FailurePlaces, EachFolderHasASegmentOfItsOwn) {
  const std::set<uint16_t> segments = {control_place::kSegment, control_place::kAreaPickerSegment,
                                       actlog_place::kSegment, platform_place::kSegment,
                                       upload_place::kSegment};
  // Equal segments collapse in the set: if two of the five names shared a value, the size would be
  // 4.
  EXPECT_EQ(segments.size(), 5u);
}

}  // namespace
}  // namespace loftwick
