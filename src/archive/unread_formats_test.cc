/*
 * Feeds RecognizeUnreadFormat made-up file starts and compares the format name it gives. Besides
 * one head for each known signature, there are near misses, a ZIP, plain text and an empty head,
 * which must all give an empty name.
 */
#include "archive/unread_formats.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

// Pads with NULs to 32 bytes, the head size the recognizer asks for; a list longer than `pad_to`
// is kept whole.
std::string Bytes(std::initializer_list<int> values, size_t pad_to = 32) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  out.resize(std::max(out.size(), pad_to), '\0');
  return out;
}

struct HeadCase {
  const char* what;
  std::string head;
  const char* format;
};

class UnreadFormatTest : public testing::TestWithParam<HeadCase> {};

TEST_P(UnreadFormatTest, ToldByItsSignature) {
  EXPECT_EQ(RecognizeUnreadFormat(GetParam().head), GetParam().format);
}

// The near misses each break one rule: an ARJ header size of 65535 is over 2600, an ARC method of
// 64 is over 11, and thirty N's leave no NUL within the 13 name bytes. The ZOO text is 20 bytes
// long, which puts the tag at offset 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadFormatTest,
    testing::Values(
        HeadCase{"Arj", Bytes({0x60, 0xEA, 0x2A, 0x00}), "ARJ"},
        HeadCase{"ArjHeaderTooLarge", Bytes({0x60, 0xEA, 0xFF, 0xFF}), ""},
        HeadCase{"Arc", Bytes({0x1A, 0x08, 'G', 'A', 'M', 'E', '.', 'E', 'X', 'E', 0}), "ARC"},
        HeadCase{"ArcMethodOutOfRange", Bytes({0x1A, 0x40, 'G', 0}), ""},
        HeadCase{"ArcNameWithoutEnd", std::string("\x1A\x02") + std::string(30, 'N'), ""},
        HeadCase{"Zoo",
                 std::string("ZOO 2.10 Archive.\x1A\0\0", 20) + Bytes({0xDC, 0xA7, 0xC4, 0xFD}, 4),
                 "ZOO"},
        HeadCase{"Ace", Bytes({0, 0, 0, 0, 0, 0, 0, '*', '*', 'A', 'C', 'E', '*', '*'}), "ACE"},
        HeadCase{"Sqz", "HLSQZ1" + std::string(26, '\0'), "SQZ"},
        HeadCase{"Uc2", std::string("UC2\x1A", 4) + std::string(28, '\0'), "UC2"},
        HeadCase{"ZipIsRead", "PK\x03\x04" + std::string(28, '\0'), ""},
        HeadCase{"TextIsNoArchive", "FILE_ID.DIZ is a text file here.", ""},
        HeadCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<HeadCase>& info) { return info.param.what; });

}  // namespace
}  // namespace loftwick
