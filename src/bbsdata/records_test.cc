/*
 * Checks the first generation's record layouts and the rules for the strings in them. The layout
 * tests feed tables of offset, raw bytes, expected text and accessors to the shared helpers. The
 * RecordFields tests then work on the bytes directly, to show what a write leaves alone and how a
 * length byte or text that is too long gets cut.
 */
#include "bbsdata/records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bbsdata/record_layout_testing.h"

namespace loftwick {
namespace {

using namespace layout_testing;

TEST(RecordLayout, BbsConfigRecord) {
  using R = BbsConfigRecord;
  // 200 is above 127, so a getter that took the byte as signed would give -56.
  const std::vector<FieldRow<R>> rows = {
      {"DataPath", 0, Counted("C:\\BBS\\DATA\\"), "C:\\BBS\\DATA\\",
       [](const R& r) { return r.DataPath(); }},
      {"LogsPath", 123, Counted("C:\\BBS\\LOGS\\"), "C:\\BBS\\LOGS\\",
       [](const R& r) { return r.LogsPath(); }},
      {"StripLogColours", 1026, {1}, "1", [](const R& r) { return Num(r.StripLogColours()); }},
      {"UseFilePoints", 2258, {1}, "1", [](const R& r) { return Num(r.UseFilePoints()); }},
      {"KbPerFilePoint", 2260, {200}, "200", [](const R& r) { return Num(r.KbPerFilePoint()); }},
  };
  ExpectReads(rows);
}

TEST(RecordLayout, UserRecord) {
  using R = UserRecord;
  const std::vector<FieldRow<R>> rows = {
      {"UserName", 0, Counted("Sysop of the Loft"), "Sysop of the Loft",
       [](const R& r) { return r.UserName(); }},
  };
  ExpectReads(rows);
}

TEST(RecordLayout, FileAreaRecord) {
  using R = FileAreaRecord;
  // Both kinds of colour code in the name come back unchanged. The path starts at 54 because the
  // area file name before it takes a length byte and 12 characters from 41.
  const std::vector<FieldRow<R>> rows = {
      {"AreaName", 0, Counted("|09CD-ROM ^3Games"), "|09CD-ROM ^3Games",
       [](const R& r) { return r.AreaName(); }},
      {"AreaFileName", 41, Counted("CDGAMES"), "CDGAMES",
       [](const R& r) { return r.AreaFileName(); }},
      {"AreaPath", 54, Counted("D:\\GAMES\\"), "D:\\GAMES\\",
       [](const R& r) { return r.AreaPath(); }},
  };
  ExpectReads(rows);
}

TEST(RecordLayout, FileEntryRecord) {
  using R = FileEntryRecord;
  // The numbers are picked to tell signed from unsigned. FE FF must read as -2 and not 65534, FF
  // FF as 65535 and not -1, and 01 80 as 32769 and not -32767. The bytes 34 12 give 4660, which is
  // 0x1234, only when the low byte comes first.
  const std::vector<FieldRow<R>> rows = {
      {"FileName", 0, Counted("GAME    .ZIP"), "GAME    .ZIP",
       [](const R& r) { return r.FileName(); }, [](R& r) { r.SetFileName("GAME    .ZIP"); }},
      {"Description", 13, Counted("A game with sound"), "A game with sound",
       [](const R& r) { return r.Description(); },
       [](R& r) { r.SetDescription("A game with sound"); }},
      {"FilePoints (signed)",
       74,
       {0xFE, 0xFF},
       "-2",
       [](const R& r) { return Num(r.FilePoints()); },
       [](R& r) { r.SetFilePoints(-2); }},
      {"Downloads (unsigned)",
       76,
       {0xFF, 0xFF},
       "65535",
       [](const R& r) { return Num(r.Downloads()); },
       [](R& r) { r.SetDownloads(65535); }},
      {"LastBlockBytes",
       78,
       {0x7F},
       "127",
       [](const R& r) { return Num(r.LastBlockBytes()); },
       [](R& r) { r.SetLastBlockBytes(127); }},
      {"Blocks (unsigned)",
       79,
       {0x01, 0x80},
       "32769",
       [](const R& r) { return Num(r.Blocks()); },
       [](R& r) { r.SetBlocks(32769); }},
      {"UploaderNumber",
       81,
       {0x34, 0x12},
       "4660",
       [](const R& r) { return Num(r.UploaderNumber()); },
       [](R& r) { r.SetUploaderNumber(0x1234); }},
      {"UploaderName", 83, Counted("Sysop"), "Sysop", [](const R& r) { return r.UploaderName(); },
       [](R& r) { r.SetUploaderName("Sysop"); }},
      {"UploadDate", 120, Counted("04/11/95"), "04/11/95",
       [](const R& r) { return r.UploadDate(); }, [](R& r) { r.SetUploadDate("04/11/95"); }},
      {"UploadDayNumber",
       129,
       {0x22, 0x1D},
       "7458",
       [](const R& r) { return Num(r.UploadDayNumber()); },
       [](R& r) { r.SetUploadDayNumber(7458); }},
      {"ExtendedIndex -1",
       131,
       {0xFF, 0xFF, 0xFF, 0xFF},
       "-1",
       [](const R& r) { return Num(r.ExtendedIndex()); },
       [](R& r) { r.SetExtendedIndex(-1); }},
      {"StatusFlags",
       135,
       {0x81},
       "129",
       [](const R& r) { return Num(r.StatusFlags()); },
       [](R& r) { r.SetStatusFlags(0x81); }},
  };
  ExpectReads(rows);
  ExpectWrites(rows);
}

TEST(RecordLayout, FileEntryRecordExtendedIndexIsLittleEndian32Bit) {
  FileEntryRecord r;
  // The table's -1 has four equal bytes and so can't show their order. Here the four differ, and
  // any swap is seen.
  r.SetExtendedIndex(0x01020304);
  // The end of the range is exclusive: the index takes bytes 131 to 134, and 135 belongs to
  // StatusFlags.
  EXPECT_EQ((Bytes{r.bytes.begin() + 131, r.bytes.begin() + 135}), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(r.ExtendedIndex(), 0x01020304);
}

TEST(RecordLayout, ExtendedDescRecord) {
  using R = ExtendedDescRecord;
  std::vector<FieldRow<R>> rows;
  const size_t offsets[] = {0, 51, 102, 153, 204, 255, 306, 357, 408};
  // Line and SetLine count from 1, while the offsets array counts from 0.
  for (size_t line = 1; line <= 9; ++line) {
    std::string text = "line " + std::to_string(line) + std::string(line * 4, '=');
    // The lambdas hold copies of the line number and text because they run after the loop has
    // ended, when references to both would dangle.
    rows.push_back({"line", offsets[line - 1], Counted(text), text,
                    [line](const R& r) { return r.Line(line); },
                    [line, text](R& r) { r.SetLine(line, text); }});
  }
  ExpectReads(rows);
  ExpectWrites(rows);
}

TEST(RecordFields, CountedStringWritesLengthAndCharactersOnly) {
  FileEntryRecord r;
  // A fill other than zero lets the test tell a byte that was kept from one that was cleared.
  r.bytes.fill(0xAA);
  r.SetDescription("abc");
  EXPECT_EQ(r.bytes[13], 3);
  EXPECT_EQ(r.bytes[14], 'a');
  EXPECT_EQ(r.bytes[16], 'c');
  EXPECT_EQ(r.bytes[17], 0xAA);  // behind the text: kept
  EXPECT_EQ(r.Description(), "abc");
}

TEST(RecordFields, EmptyStringSetsTheLengthByteAlone) {
  ExtendedDescRecord r;
  r.SetLine(2, "an earlier, longer line");
  r.SetLine(2, "");
  EXPECT_EQ(r.bytes[51], 0);
  EXPECT_EQ(r.bytes[52], 'a');  // the earlier text stays behind the length byte
  EXPECT_EQ(r.Line(2), "");
}

// The length of a string field read from a record full of 'x' whose length byte is set.
template <typename Record, typename Get>
size_t ReadLength(size_t offset, uint8_t length_byte, Get get) {
  Record r;
  // The fill comes first, as it would overwrite the length byte. With 'x' in every other byte,
  // nothing behind the field marks an end, so the size returned shows where the getter itself
  // stopped.
  r.bytes.fill('x');
  r.bytes[offset] = length_byte;
  return get(r).size();
}

// A length byte is never trusted beyond the field: a fixed-width string is cut at its
// width, a host's-width string at the end of its record.
TEST(RecordFields, LengthByteBeyondWidthOrRecordIsCut) {
  // The function wrapper hides the record type and getter of each case, so one array can hold
  // cases for different records.
  struct Cut {
    const char* field;
    size_t expected_length;
    std::function<size_t()> read_length;
  };
  // Lengths just over the width, such as 41 for 40, catch a limit that is off by one. AreaPath has
  // no narrower width: its text starts at 55 in a record of 237 bytes, so 182 of the 255
  // characters claimed remain. The user name's 255 is the most a length byte can say, and it comes
  // back whole because the record is long enough.
  const Cut cuts[] = {
      {"AreaName, 40 wide", 40,
       [] { return ReadLength<FileAreaRecord>(0, 41, [](auto& r) { return r.AreaName(); }); }},
      {"AreaFileName, 12 wide", 12,
       [] {
         return ReadLength<FileAreaRecord>(41, 200, [](auto& r) { return r.AreaFileName(); });
       }},
      {"AreaPath, to the record's end", 237 - 55,
       [] { return ReadLength<FileAreaRecord>(54, 255, [](auto& r) { return r.AreaPath(); }); }},
      {"FileName, 12 wide", 12,
       [] { return ReadLength<FileEntryRecord>(0, 13, [](auto& r) { return r.FileName(); }); }},
      {"UploadDate, 8 wide", 8,
       [] {
         return ReadLength<FileEntryRecord>(120, 255, [](auto& r) { return r.UploadDate(); });
       }},
      {"extended line 9, 50 wide", 50,
       [] { return ReadLength<ExtendedDescRecord>(408, 51, [](auto& r) { return r.Line(9); }); }},
      {"UserName, host's width, fits in the record", 255,
       [] { return ReadLength<UserRecord>(0, 255, [](auto& r) { return r.UserName(); }); }},
  };
  for (const Cut& cut : cuts) {
    // Names the field in a failure message, since all cases share the one check below.
    SCOPED_TRACE(cut.field);
    EXPECT_EQ(cut.read_length(), cut.expected_length);
  }
}

TEST(RecordFields, HostStringAtTheLastByteOfARecordIsEmpty) {
  // The length byte 9 is the last byte of the array, so no text byte is left inside the record and
  // the result has to be empty.
  uint8_t record[4] = {'a', 'b', 'c', 9};
  EXPECT_EQ(field::GetHostString(record, sizeof record, 3), "");
}

TEST(RecordFields, TextLongerThanTheWidthIsWrittenCut) {
  FileEntryRecord r;
  // The text starts at 84 and has room up to 119. Written whole, 40 characters would run on to 123
  // and overwrite the start of UploadDate.
  r.SetUploaderName(std::string(40, 'N'));  // a 40-character UserName
  EXPECT_EQ(r.bytes[83], 36);
  EXPECT_EQ(r.UploaderName(), std::string(36, 'N'));
  // The check for zero relies on a new record starting out filled with zeros.
  EXPECT_EQ(r.bytes[120], 0);  // UploadDate's length byte untouched
}

}  // namespace
}  // namespace loftwick
