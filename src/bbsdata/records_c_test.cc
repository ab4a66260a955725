/*
 * Pins the third generation's record layouts down to the byte. Each test builds a table of rows
 * that pair an offset and raw bytes with the expected text and a getter, then hands it to the
 * shared helpers. The offsets are written as numbers and not taken from the header's constants, so
 * a constant that shifts by mistake makes a test fail. Only the file entry rows also carry
 * setters, since the other records here have none.
 */
#include "bbsdata/records_c.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbsdata/record_layout_testing.h"

namespace loftwick::host_c {
namespace {

using namespace layout_testing;

// Offsets and widths below are copied by hand from the third generation's record
// declarations (RECORDS.PAS / RECORDS.INC of 1.20 to 1.40, packed as the DOS build lays
// them out).

TEST(RecordLayoutC, ConfigRecord) {
  using R = ConfigRecord;
  // The labels are the host's own field names, which can differ from the accessor's:
  // FileCreditRatio is read by UseFilePoints. Num turns numbers into text so that one row type
  // serves both strings and integers.
  const std::vector<FieldRow<R>> rows = {
      {"ForgotPWQuestion", 0, Counted("Your first pet?"), "Your first pet?",
       [](const R& r) { return r.ForgotPasswordQuestion(); }},
      {"DataPath", 275, Counted("C:\\RG\\DATA\\"), "C:\\RG\\DATA\\",
       [](const R& r) { return r.DataPath(); }},
      {"LogsPath", 357, Counted("C:\\RG\\LOGS\\"), "C:\\RG\\LOGS\\",
       [](const R& r) { return r.LogsPath(); }},
      {"Version", 880, Counted("1.40/DOS"), "1.40/DOS", [](const R& r) { return r.Version(); }},
      {"LastDate", 914, Counted("03-16-2026"), "03-16-2026",
       [](const R& r) { return r.LastDate(); }},
      {"FileCreditCompBaseSize",
       1616,
       {10},
       "10",
       [](const R& r) { return Num(r.KbPerFilePoint()); }},
      {"StripCLog", 1772, {1}, "1", [](const R& r) { return Num(r.StripLogColours()); }},
      {"FileCreditRatio", 1784, {1}, "1", [](const R& r) { return Num(r.UseFilePoints()); }},
      {"ValidateAllFiles", 1785, {1}, "1", [](const R& r) { return Num(r.ValidateAllFiles()); }},
      {"TimeStampLogs", 11469, {1}, "1", [](const R& r) { return Num(r.TimeStampLogs()); }},
  };
  ExpectReads(rows);
}

TEST(RecordLayoutC, UserRecord) {
  using R = UserRecord;
  const std::vector<FieldRow<R>> rows = {
      {"Name", 0, Counted("Jane Sysop"), "Jane Sysop", [](const R& r) { return r.UserName(); }},
  };
  ExpectReads(rows);
}

TEST(RecordLayoutC, FileAreaRecord) {
  using R = FileAreaRecord;
  // 32767 is stored as FF 7F, so a getter that swapped the bytes would give -129. The ^5 in the
  // area name must come back as stored, since the record keeps colour codes.
  const std::vector<FieldRow<R>> rows = {
      {"AreaName", 0, Counted("^5CD Games"), "^5CD Games", [](const R& r) { return r.AreaName(); }},
      {"FileName", 41, Counted("CDGAMES"), "CDGAMES", [](const R& r) { return r.AreaFileName(); }},
      {"DLPath", 50, Counted("D:\\GAMES\\"), "D:\\GAMES\\",
       [](const R& r) { return r.DownloadPath(); }},
      {"ULPath", 91, Counted("C:\\RG\\UL\\"), "C:\\RG\\UL\\",
       [](const R& r) { return r.UploadPath(); }},
      {"MaxFiles (signed)", 132, LittleEndian(32767, 2), "32767",
       [](const R& r) { return Num(r.MaxFiles()); }},
      {"FAFlags", 220, {0x04}, "4", [](const R& r) { return Num(r.AreaFlags()); }},
  };
  ExpectReads(rows);
  // Nine characters from offset 42 end at offset 50, which is the length byte of DownloadPath. A
  // getter that took the length byte of 9 at its word would return that byte as a ninth character.
  FileAreaRecord nine;
  nine.bytes[41] = 9;
  for (size_t i = 42; i < 51; ++i) nine.bytes[i] = 'N';
  EXPECT_EQ(nine.AreaFileName(), "NNNNNNNN");  // the width is 8
}

TEST(RecordLayoutC, FileEntryRecord) {
  using R = FileEntryRecord;
  // The values sit at limits where a wrong width or sign shows. The 50 and 36 character texts fill
  // their fields, so a width one too small would cut them. 70000 needs four bytes, as its lower
  // two alone give 4464. The file date is 20528 days of 86400 seconds plus 1, which fits the time
  // of 00:00:01 in the layout.
  const std::vector<FieldRow<R>> rows = {
      {"FileName", 0, Counted("README  .   "), "README  .   ",
       [](const R& r) { return r.FileName(); }, [](R& r) { r.SetFileName("README  .   "); }},
      {"Description", 13, Counted(std::string(50, 'd')), std::string(50, 'd'),
       [](const R& r) { return r.Description(); },
       [](R& r) { r.SetDescription(std::string(50, 'd')); }},
      {"FilePoints", 64, LittleEndian(-2, 2), "-2", [](const R& r) { return Num(r.FilePoints()); },
       [](R& r) { r.SetFilePoints(-2); }},
      {"Downloaded", 66, LittleEndian(70000, 4), "70000",
       [](const R& r) { return Num(r.Downloads()); }, [](R& r) { r.SetDownloads(70000); }},
      {"FileSize", 70, LittleEndian(2147483647, 4), "2147483647",
       [](const R& r) { return Num(r.FileSize()); }, [](R& r) { r.SetFileSize(2147483647); }},
      {"OwnerNum", 74, LittleEndian(1, 2), "1", [](const R& r) { return Num(r.OwnerNumber()); },
       [](R& r) { r.SetOwnerNumber(1); }},
      {"OwnerName", 76, Counted(std::string(36, 'O')), std::string(36, 'O'),
       [](const R& r) { return r.OwnerName(); },
       [](R& r) { r.SetOwnerName(std::string(36, 'O')); }},
      {"FileDate", 113, LittleEndian(1773619201, 4), "1773619201",
       [](const R& r) { return Num(r.FileDate()); }, [](R& r) { r.SetFileDate(1773619201); }},
      {"VPointer", 117, LittleEndian(-1, 4), "-1", [](const R& r) { return Num(r.TextPointer()); },
       [](R& r) { r.SetTextPointer(-1); }},
      {"VTextSize", 121, LittleEndian(5049, 2), "5049",
       [](const R& r) { return Num(r.TextSize()); }, [](R& r) { r.SetTextSize(5049); }},
      {"FIFlags",
       123,
       {0x10},
       "16",
       [](const R& r) { return Num(r.FileFlags()); },
       [](R& r) { r.SetFileFlags(0x10); }},
  };
  ExpectReads(rows);
  // Needs a setter in each row, so a field added to this table has to bring one.
  ExpectWrites(rows);
}

}  // namespace
}  // namespace loftwick::host_c
