/*
 * Checks the second generation's record layouts against tables of offsets and stored bytes written
 * out by hand. Each table row pairs raw bytes with the value its getter must return, and the
 * shared helpers place all rows in one record before reading any, so a getter with a wrong offset
 * meets a neighbour's bytes or zeros. The file entry is also checked in the other direction, from
 * setters to bytes. Separate cases cover length bytes above a string's width and the marker for no
 * extended description.
 */
#include "bbsdata/records_b.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbsdata/record_layout_testing.h"

namespace loftwick::host_b {
namespace {

using namespace layout_testing;

// Offsets and widths below are copied by hand from the second generation's record
// declarations (Y2Ka2's records.pas, packed as its DOS build lays them out).

TEST(RecordLayoutB, ConfigRecord) {
  using R = ConfigRecord;
  // Offsets are plain numbers here, not the record's own constants, because a wrong constant would
  // otherwise agree with itself.
  const std::vector<FieldRow<R>> rows = {
      {"datapath", 0, Counted("C:\\RG\\DATA\\"), "C:\\RG\\DATA\\",
       [](const R& r) { return r.DataPath(); }},
      {"logspath", 123, Counted("C:\\RG\\LOGS\\"), "C:\\RG\\LOGS\\",
       [](const R& r) { return r.LogsPath(); }},
      {"slogtype", 1025, {2}, "2", [](const R& r) { return Num(r.LogType()); }},
      {"stripclog", 1026, {1}, "1", [](const R& r) { return Num(r.StripLogColours()); }},
      {"filecreditratio", 2258, {1}, "1", [](const R& r) { return Num(r.UseFilePoints()); }},
      {"filecreditcompbasesize",
       2260,
       {25},
       "25",
       [](const R& r) { return Num(r.KbPerFilePoint()); }},
      {"validateallfiles", 2263, {1}, "1", [](const R& r) { return Num(r.ValidateAllFiles()); }},
      {"lastdate", 5891, Counted("12-31-1999"), "12-31-1999",
       [](const R& r) { return r.LastDate(); }},
  };
  // Only reading is checked: these rows have no setter, and the write check calls the setter of
  // every row.
  ExpectReads(rows);
}

TEST(RecordLayoutB, PathsAreFortyWide) {
  ConfigRecord r;
  r.bytes.fill('x');
  // Both length bytes exceed the width, 60 by far and 41 by just one, and each path must still be
  // cut at 40 characters.
  r.bytes[0] = 60;
  r.bytes[123] = 41;
  EXPECT_EQ(r.DataPath().size(), 40u);
  EXPECT_EQ(r.LogsPath().size(), 40u);
}

TEST(RecordLayoutB, UserRecord) {
  using R = UserRecord;
  const std::vector<FieldRow<R>> rows = {
      {"name", 0, Counted("JANE SYSOP"), "JANE SYSOP", [](const R& r) { return r.UserName(); }},
  };
  ExpectReads(rows);
  UserRecord long_name;
  long_name.bytes.fill('n');
  // A length byte of 200 would fit inside the 512-byte record, so it is the field's width of 36
  // that has to cut the name.
  long_name.bytes[0] = 200;
  EXPECT_EQ(long_name.UserName().size(), 36u);
}

TEST(RecordLayoutB, FileAreaRecord) {
  using R = FileAreaRecord;
  // The bytes D0 07 are 0x07D0, which is 2000 with the low byte first. The flags value 0x24 sets
  // both named flags, 0x20 and 0x04, and reads as 36.
  const std::vector<FieldRow<R>> rows = {
      {"name", 0, Counted("|09CD-ROM ^3Games"), "|09CD-ROM ^3Games",
       [](const R& r) { return r.AreaName(); }},
      {"filename", 41, Counted("CDGAMES"), "CDGAMES", [](const R& r) { return r.AreaFileName(); }},
      {"dlpath", 54, Counted("D:\\GAMES\\"), "D:\\GAMES\\",
       [](const R& r) { return r.DownloadPath(); }},
      {"ulpath", 95, Counted("C:\\RG\\UL\\"), "C:\\RG\\UL\\",
       [](const R& r) { return r.UploadPath(); }},
      {"maxfiles", 136, {0xD0, 0x07}, "2000", [](const R& r) { return Num(r.MaxFiles()); }},
      {"fbstat", 163, {0x24}, "36", [](const R& r) { return Num(r.AreaFlags()); }},
  };
  ExpectReads(rows);
  EXPECT_EQ(FileAreaRecord::kDirInDownloadPath, 0x04);
  EXPECT_EQ(FileAreaRecord::kCdRom, 0x20);
}

TEST(RecordLayoutB, FileEntryRecord) {
  using R = FileEntryRecord;
  // Values are picked to expose wrong types and byte order. 40000 would read as -25536 if taken as
  // signed, -3 would read as 65533 if taken as unsigned, and 513 is 0x0201, so swapped bytes would
  // give 258. The 60-character description fills its field up to byte 73, right before the file
  // points at 74.
  const std::vector<FieldRow<R>> rows = {
      {"filename", 0, Counted("GAME    .ZIP"), "GAME    .ZIP",
       [](const R& r) { return r.FileName(); }, [](R& r) { r.SetFileName("GAME    .ZIP"); }},
      {"description", 13, Counted(std::string(60, 'd')), std::string(60, 'd'),
       [](const R& r) { return r.Description(); },
       [](R& r) { r.SetDescription(std::string(60, 'd')); }},
      {"credits (signed)", 74, LittleEndian(-3, 2), "-3",
       [](const R& r) { return Num(r.FilePoints()); }, [](R& r) { r.SetFilePoints(-3); }},
      {"downloaded", 76, LittleEndian(65535, 2), "65535",
       [](const R& r) { return Num(r.Downloads()); }, [](R& r) { r.SetDownloads(65535); }},
      {"sizemod",
       78,
       {127},
       "127",
       [](const R& r) { return Num(r.SizeMod()); },
       [](R& r) { r.SetSizeMod(127); }},
      {"blocks", 79, LittleEndian(40000, 2), "40000", [](const R& r) { return Num(r.Blocks()); },
       [](R& r) { r.SetBlocks(40000); }},
      {"owner", 81, LittleEndian(513, 2), "513", [](const R& r) { return Num(r.OwnerNumber()); },
       [](R& r) { r.SetOwnerNumber(513); }},
      {"stowner", 83, Counted("JANE SYSOP"), "JANE SYSOP", [](const R& r) { return r.OwnerName(); },
       [](R& r) { r.SetOwnerName("JANE SYSOP"); }},
      {"date", 120, Counted("01-15-2000"), "01-15-2000", [](const R& r) { return r.UploadDate(); },
       [](R& r) { r.SetUploadDate("01-15-2000"); }},
      {"daten (unsigned)", 131, LittleEndian(40000, 2), "40000",
       [](const R& r) { return Num(r.UploadDayNumber()); },
       [](R& r) { r.SetUploadDayNumber(40000); }},
      {"vpointer", 133, LittleEndian(0x01020304, 4), Num(0x01020304),
       [](const R& r) { return Num(r.ExtendedPointer()); },
       [](R& r) { r.SetExtendedPointer(0x01020304); }},
      {"filestat",
       137,
       {0x01},
       "1",
       [](const R& r) { return Num(r.StatusFlags()); },
       [](R& r) { r.SetStatusFlags(1); }},
  };
  ExpectReads(rows);
  // No row covers the ten reserved bytes from 138 on, so this also proves that no setter reaches
  // them: they must stay zero.
  ExpectWrites(rows);
}

TEST(RecordLayoutB, NoExtendedPointerIsAllOnes) {
  FileEntryRecord r;
  r.SetExtendedPointer(FileEntryRecord::kNoExtended);
  // In two's complement -1 is four FF bytes, at 133 to 136. The zero bytes checked on either side,
  // in the day number and the status flags, show that the write is exactly four bytes wide.
  for (size_t i = 133; i < 137; ++i) EXPECT_EQ(r.bytes[i], 0xFF) << i;
  EXPECT_EQ(r.bytes[132], 0);
  EXPECT_EQ(r.bytes[137], 0);
}

}  // namespace
}  // namespace loftwick::host_b
