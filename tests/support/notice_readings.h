// The two ways the kernel's notices are read, for the tests that run each of their cases
// both ways:
//   INSTANTIATE_TEST_SUITE_P(Readings, ATest, kEveryNoticeReading, NoticeReadingName);
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/change_notice_pool_posix.h"

namespace loftwick {

inline const auto kEveryNoticeReading =
    ::testing::Values(NoticeReading::kRingWhereGiven, NoticeReading::kReadCalls);

inline std::string NoticeReadingName(const ::testing::TestParamInfo<NoticeReading>& info) {
  return info.param == NoticeReading::kReadCalls ? "ReadCalls" : "Ring";
}

}  // namespace loftwick
