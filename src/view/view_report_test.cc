/*
 * Checks the viewer's output against exact text, with records built in memory and no file read.
 * Helpers build the records, turn them into bytes and run WriteTable or WriteJson into a string.
 * Tables are compared as text, since their spacing is part of what is tested. JSON is mostly
 * parsed first and compared by value and member order, with a few checks on the raw text for its
 * layout. The later tests cover damaged length bytes, output written in several spans, and the
 * note on a partial record.
 */
#include "view/view_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bbsdata/records.h"
#include "shared/json_text.h"

namespace loftwick {
namespace {

// Gives the record as it would lie in a file. Joining two results with + makes a file of two
// records.
template <typename Record>
std::string Bytes(const Record& record) {
  return std::string(reinterpret_cast<const char*>(record.data()), Record::kSize);
}

// An ordinary entry with small, plain values. Its size in the short table is 2 * 128 + 100 = 356.
FileEntryRecord GameEntry() {
  FileEntryRecord r;
  // The name is filled with spaces to eight characters before the dot; the tables are expected to
  // keep those spaces.
  r.SetFileName("GAME    .ZIP");
  r.SetDescription("A game with sound");
  r.SetFilePoints(3);
  r.SetDownloads(0);
  r.SetLastBlockBytes(100);
  r.SetBlocks(2);
  r.SetUploaderNumber(1);
  r.SetUploaderName("Jane Sysop");
  r.SetUploadDate("01/12/95");
  r.SetUploadDayNumber(3663);
  r.SetExtendedIndex(-1);
  r.SetStatusFlags(0);
  return r;
}

// A record as a hostile or damaged file may hold it: control bytes and an escape sequence
// in a text, code-page letters, and the numbers at the ends of their ranges.
FileEntryRecord OddEntry() {
  FileEntryRecord r;
  // The byte 0x90 must come out as a capital E with an acute accent, and 0x82 below as the small
  // one: two bytes of UTF-8 each, but one column.
  r.SetFileName("CAF\x90    .TXT");
  r.SetDescription("Caf\x82 \x1b[2J\r\nclear");
  // A negative number here and 65535 below show that each field is read with its own sign: a
  // mix-up would print 65531 or -1.
  r.SetFilePoints(-5);
  r.SetDownloads(65535);
  r.SetLastBlockBytes(255);
  r.SetBlocks(65535);
  // Above 32767, so it would print as a negative number if it were read as signed.
  r.SetUploaderNumber(40000);
  // An empty text, to see what a row and a field line look like without a value.
  r.SetUploaderName("");
  r.SetUploadDate("12/31/99");
  r.SetUploadDayNumber(-1);
  r.SetExtendedIndex(0);
  r.SetStatusFlags(255);
  return r;
}

// Sets the name, file name and path only. No area number is stored, so the AreaNumber that the
// tests expect has to come from the record's place in the file.
FileAreaRecord Area(std::string_view name, std::string_view file_name, std::string_view path) {
  FileAreaRecord r;
  field::SetString(r.data(), FileAreaRecord::kAreaName, FileAreaRecord::kAreaNameWidth, name);
  field::SetString(r.data(), FileAreaRecord::kAreaFileName, FileAreaRecord::kAreaFileNameWidth,
                   file_name);
  field::SetString(r.data(), FileAreaRecord::kAreaPath, 255, path);
  return r;
}

// Runs WriteTable on one span. `bytes` begins with record `first`, and a negative `file_size`
// means that the size is to be worked out.
std::string Table(std::string_view name, RecordKind kind, std::string_view bytes, int64_t first = 0,
                  int64_t file_size = -1, TableForm form = TableForm::kShort) {
  std::ostringstream out;
  // Supposes that the file ends with `bytes`: 146 bytes from record 1200 on give 146 + 1200 * 146
  // bytes, that is 1201 records. A test whose span begins past the end must give the size itself.
  const int64_t size = file_size >= 0 ? file_size
                                      : static_cast<int64_t>(bytes.size()) +
                                            first * static_cast<int64_t>(RecordSize(kind));
  WriteTable(out, name, RecordSpan{kind, size, first, bytes}, form);
  return out.str();
}

std::string LongTable(std::string_view name, RecordKind kind, std::string_view bytes) {
  return Table(name, kind, bytes, 0, -1, TableForm::kLong);
}

std::string JsonOutput(RecordKind kind, std::string_view bytes, int64_t first = 0) {
  std::ostringstream out;
  // The size given leaves out the records before `first`, which does no harm here: the JSON output
  // does not use it.
  WriteJson(out, RecordSpan{kind, static_cast<int64_t>(bytes.size()), first, bytes});
  return out.str();
}

// JSON compared by its values, member order included.
nlohmann::ordered_json Values(const std::string& json) {
  return nlohmann::ordered_json::parse(json);
}

// One line per record, in columns; numbers to the right. The size is the file's as the
// record stores it, with a "+" where Blocks is at its largest.
TEST(ViewReport, DirFileTable) {
  // The second entry sets most of the widths. Its size is 65535 * 128 + 127 = 8388607, so a last
  // block of 255 bytes counts as 127, and with the "+" the column is 8 wide. Its uploader is
  // empty, so that cell is all padding, which keeps the description in its column.
  const std::string file = Bytes(GameEntry()) + Bytes(OddEntry());
  EXPECT_EQ(Table("GAMES.DIR", RecordKind::kFileEntry, file),
            "GAMES.DIR: 2 FileEntryRecords of 146 bytes\n"
            "\n"
            "record  FileName          Size  Date      Points  Uploader    Description\n"
            "     0  GAME    .ZIP       356  01/12/95       3  Jane Sysop  A game with sound\n"
            "     1  CAF\xC3\x89    .TXT  8388607+  12/31/99      -5              "
            "Caf\xC3\xA9 \\x1B[2J\\x0D\\x0Aclear\n");
}

TEST(ViewReport, DirFileLongForm) {
  // Here the fields appear as stored: LastBlockBytes stays 255 and no size is worked out. The
  // longest name, UploadDayNumber, has 15 letters and sets the value column. UploaderName has no
  // value, so its line ends without spaces.
  const std::string file = Bytes(GameEntry()) + Bytes(OddEntry());
  EXPECT_EQ(LongTable("GAMES.DIR", RecordKind::kFileEntry, file),
            "GAMES.DIR: 2 FileEntryRecords of 146 bytes\n"
            "\n"
            "record 0\n"
            "  FileName         GAME    .ZIP\n"
            "  Description      A game with sound\n"
            "  FilePoints       3\n"
            "  Downloads        0\n"
            "  LastBlockBytes   100\n"
            "  Blocks           2\n"
            "  UploaderNumber   1\n"
            "  UploaderName     Jane Sysop\n"
            "  UploadDate       01/12/95\n"
            "  UploadDayNumber  3663\n"
            "  ExtendedIndex    -1\n"
            "  StatusFlags      0\n"
            "\n"
            "record 1\n"
            "  FileName         CAF\xC3\x89    .TXT\n"
            "  Description      Caf\xC3\xA9 \\x1B[2J\\x0D\\x0Aclear\n"
            "  FilePoints       -5\n"
            "  Downloads        65535\n"
            "  LastBlockBytes   255\n"
            "  Blocks           65535\n"
            "  UploaderNumber   40000\n"
            "  UploaderName\n"
            "  UploadDate       12/31/99\n"
            "  UploadDayNumber  -1\n"
            "  ExtendedIndex    0\n"
            "  StatusFlags      255\n");
}

// The same values, in the same order, as the viewer has always given.
TEST(ViewReport, DirFileJson) {
  const std::string file = Bytes(GameEntry()) + Bytes(OddEntry());
  const std::string json = JsonOutput(RecordKind::kFileEntry, file);
  // rfind with position 0 matches only at the start of the text. This pins the indentation and
  // line ends, which the comparison of parsed values below cannot see.
  EXPECT_EQ(json.rfind("[\n  {\n    \"record\": 0,\n    \"FileName\": \"GAME    .ZIP\",\n", 0), 0u);
  EXPECT_EQ(json.back(), '\n');
  // Control characters stay in the values and are written as JSON escapes, where the table shows
  // them as \x1B and the like.
  EXPECT_EQ(
      Values(json),
      Values("[\n"
             "  {\"record\": 0, \"FileName\": \"GAME    .ZIP\", \"Description\": \"A game with "
             "sound\", \"FilePoints\": 3, \"Downloads\": 0, \"LastBlockBytes\": 100, \"Blocks\": "
             "2, \"UploaderNumber\": 1, \"UploaderName\": \"Jane Sysop\", \"UploadDate\": "
             "\"01/12/95\", \"UploadDayNumber\": 3663, \"ExtendedIndex\": -1, \"StatusFlags\": "
             "0},\n"
             "  {\"record\": 1, \"FileName\": \"CAF\\u00c9    .TXT\", \"Description\": "
             "\"Caf\\u00e9 \\u001b[2J\\r\\nclear\", \"FilePoints\": -5, \"Downloads\": 65535, "
             "\"LastBlockBytes\": 255, \"Blocks\": 65535, \"UploaderNumber\": 40000, "
             "\"UploaderName\": \"\", \"UploadDate\": \"12/31/99\", \"UploadDayNumber\": -1, "
             "\"ExtendedIndex\": 0, \"StatusFlags\": 255}\n"
             "]\n"));
}

// A record's long description after its fields, each line escaped as every text is; the
// names take the width of "LongDescription" in every record of the table, so the values
// of one file stand in one column. The JSON has an array for each record, null for one
// that is not there whole.
TEST(ViewReport, LongDescriptionLines) {
  // Two records, so each list of descriptions below needs two entries, in the same order.
  const std::string file = Bytes(GameEntry()) + Bytes(OddEntry());
  const std::vector<LongDescription> descriptions = {
      {LongDescription::State::kNone, {}, ""},
      {LongDescription::State::kShown, {"caf\x82 \x1b[2J", "second line "}, ""},
  };
  std::ostringstream table;
  WriteTable(table, "GAMES.DIR", RecordSpan{RecordKind::kFileEntry, 292, 0, file, &descriptions},
             TableForm::kLong);
  // The first record has no description: the blank line comes straight after its last field, with
  // no empty LongDescription line.
  EXPECT_NE(table.str().find("  ExtendedIndex    -1\n"
                             "  StatusFlags      0\n"
                             "\n"
                             "record 1\n"),
            std::string::npos)
      << table.str();
  // Later lines leave the name blank and start in the value column. The space at the end of
  // "second line " is kept, because field lines are not trimmed as rows are.
  EXPECT_TRUE(
      table.str().ends_with("  StatusFlags      255\n"
                            "  LongDescription  caf\xC3\xA9 \\x1B[2J\n"
                            "                   second line \n"))
      << table.str();

  // Covers the state that the table test above leaves out: a description that could not be shown
  // whole, with its reason.
  const std::vector<LongDescription> unshown = {
      {LongDescription::State::kShown, {"one"}, ""},
      {LongDescription::State::kUnshown, {}, "record 0 is past the end"},
  };
  std::ostringstream json;
  WriteJson(json, RecordSpan{RecordKind::kFileEntry, 292, 0, file, &unshown});
  const nlohmann::ordered_json records = Values(json.str());
  EXPECT_EQ(records[0]["LongDescription"], nlohmann::ordered_json::array({"one"}));
  // The reason text is not part of the JSON; the member is there, but null.
  EXPECT_TRUE(records[1]["LongDescription"].is_null());
  // Member order is kept, so the last member shows that the description was added after the
  // record's own fields.
  EXPECT_EQ(std::prev(records[1].end()).key(), "LongDescription");

  // A C record's shorter names are widened to the description's, in every record.
  const std::string c_file(2 * 124, '\0');
  // Only the first record has a line, yet the second must use the same wide column.
  const std::vector<LongDescription> c_lines = {{LongDescription::State::kShown, {"x"}, ""},
                                                {LongDescription::State::kNone, {}, ""}};
  std::ostringstream c_table;
  WriteTable(c_table, "GAMES.DIR", RecordSpan{RecordKind::kFileEntryC, 248, 0, c_file, &c_lines},
             TableForm::kLong);
  // FileFlags has 9 letters, so 15 - 9 + 2 = 8 spaces come before its value. Record 1 has no
  // description but is spaced alike, as its FilePoints line shows. The empty texts of the zeroed
  // record end at their names.
  EXPECT_NE(c_table.str().find("  FileFlags        0\n  LongDescription  x\n\nrecord 1\n"
                               "  FileName\n  Description\n  FilePoints       0\n"),
            std::string::npos)
      << c_table.str();
}

TEST(ViewReport, FromARecordNumbersRecordsAsTheFileDoes) {
  // The span holds one record, which is number 1200 of the file.
  const std::string tail = Bytes(OddEntry());
  const std::string table = Table("GAMES.DIR", RecordKind::kFileEntry, tail, 1200);
  // The comparison stops before the file name, as the cells of this entry are checked elsewhere.
  // The Uploader column is only as wide as its heading here, because the one uploader is empty.
  EXPECT_EQ(table.substr(0, table.find("CAF")),
            "GAMES.DIR: 1201 FileEntryRecords of 146 bytes, shown from record 1200\n"
            "\n"
            "record  FileName          Size  Date      Points  Uploader  Description\n"
            "  1200  ");
  // The first element of the array still carries the file's number, not 0.
  EXPECT_EQ(Values(JsonOutput(RecordKind::kFileEntry, tail, 1200))[0]["record"], 1200);
}

TEST(ViewReport, NoRecordsToShow) {
  // Without records there is no row of field names either, just the heading and the message.
  EXPECT_EQ(Table("NEW.DIR", RecordKind::kFileEntry, ""),
            "NEW.DIR: 0 FileEntryRecords of 146 bytes\n\nno records\n");
  // The size is passed in because the start lies past the end: the heading must tell of the 2
  // records there are, and the message of the record asked for.
  EXPECT_EQ(Table("GAMES.DIR", RecordKind::kFileEntry, "", 5, 2 * 146),
            "GAMES.DIR: 2 FileEntryRecords of 146 bytes, shown from record 5\n\n"
            "no records from record 5\n");
  // A file shorter than one record holds no record at all.
  EXPECT_EQ(Table("users.dat", RecordKind::kUser, "\x05Jane"),
            "users.dat: 0 UserRecords of 1567 bytes\n\nno records\n");
  // The JSON of an empty file is still a whole document, so a script can parse it.
  EXPECT_EQ(JsonOutput(RecordKind::kFileEntry, ""), "[]\n");
}

TEST(ViewReport, ExtendedDescriptionsShowAllNineLines) {
  ExtendedDescRecord r;
  r.SetLine(1, "the first extended line");
  r.SetLine(2, "second");
  // A line of 50 characters, which must come out uncut.
  r.SetLine(4, std::string(50, 'x'));
  const std::string file = Bytes(r);
  // A single record, so the heading says "ExtendedDescRecord" without the "s".
  EXPECT_EQ(Table("EXTENDED.DAT", RecordKind::kExtendedDesc, file),
            "EXTENDED.DAT: 1 ExtendedDescRecord of 459 bytes\n"
            "\n"
            "record 0\n"
            "  Line1  the first extended line\n"
            "  Line2  second\n"
            "  Line3\n"
            "  Line4  " +
                std::string(50, 'x') +
                "\n"
                "  Line5\n  Line6\n  Line7\n  Line8\n  Line9\n");
  // The unset lines are present as empty strings, not missing and not null.
  EXPECT_EQ(
      Values(JsonOutput(RecordKind::kExtendedDesc, file)),
      Values("[\n  {\"record\": 0, \"Line1\": \"the first extended line\", \"Line2\": \"second\", "
             "\"Line3\": \"\", \"Line4\": \"" +
             std::string(50, 'x') +
             "\", \"Line5\": \"\", "
             "\"Line6\": \"\", \"Line7\": \"\", \"Line8\": \"\", \"Line9\": \"\"}\n]\n"));
}

TEST(ViewReport, FileAreasInColumnsWithTheirAreaNumbers) {
  // The colour codes "|09" and "^3" are plain characters and stay as they are. The escape byte is
  // shown as \x1B, so the second name takes 7 + 4 + 3 = 14 columns, one fewer than the first
  // name's 15.
  const std::string file = Bytes(Area("|09General ^3Up", "GENERAL", "C:\\RG\\FILES\\GENERAL\\")) +
                           Bytes(Area("CD-ROM \x1b[5m", "CDGAMES", "D:\\GAMES\\"));
  EXPECT_EQ(Table("FBASES.DAT", RecordKind::kFileArea, file),
            "FBASES.DAT: 2 FileAreaRecords of 237 bytes\n"
            "\n"
            "record  AreaNumber  AreaName         AreaFileName  AreaPath\n"
            "     0           1  |09General ^3Up  GENERAL       C:\\RG\\FILES\\GENERAL\\\n"
            "     1           2  CD-ROM \\x1B[5m   CDGAMES       D:\\GAMES\\\n");
  // AreaNumber is a number in the JSON and one more than the record number, as in the table.
  EXPECT_EQ(
      Values(JsonOutput(RecordKind::kFileArea, file)),
      Values("[\n"
             "  {\"record\": 0, \"AreaNumber\": 1, \"AreaName\": \"|09General ^3Up\", "
             "\"AreaFileName\": \"GENERAL\", \"AreaPath\": \"C:\\\\RG\\\\FILES\\\\GENERAL\\\\\"},\n"
             "  {\"record\": 1, \"AreaNumber\": 2, \"AreaName\": \"CD-ROM \\u001b[5m\", "
             "\"AreaFileName\": \"CDGAMES\", \"AreaPath\": \"D:\\\\GAMES\\\\\"}\n"
             "]\n"));
}

// users.dat holds passwords and personal data after the name: none of it is ever shown.
TEST(ViewReport, UsersShowTheirNamesOnly) {
  UserRecord jane;
  field::SetString(jane.data(), UserRecord::kUserName, 255, "Jane Sysop");
  // Marker texts are planted at two places outside the name, one near the front and one near the
  // end of the record.
  field::SetString(jane.data(), 100, 20, "PASSWORD-SECRET");
  field::SetString(jane.data(), 1500, 20, "555-0100");
  UserRecord bot;
  field::SetString(bot.data(), UserRecord::kUserName, 255, "Upload Bot");
  const std::string file = Bytes(jane) + Bytes(bot);
  // The whole output is compared, so a marker or any further column would make the test fail.
  const std::string table = Table("USERS.DAT", RecordKind::kUser, file);
  EXPECT_EQ(table,
            "USERS.DAT: 2 UserRecords of 1567 bytes\n"
            "\n"
            "record  UserName\n"
            "     0  Jane Sysop\n"
            "     1  Upload Bot\n");
  // The JSON is checked as well, since it turns the fields into text by a path of its own.
  const std::string json = JsonOutput(RecordKind::kUser, file);
  EXPECT_EQ(Values(json), Values("[\n"
                                 "  {\"record\": 0, \"UserName\": \"Jane Sysop\"},\n"
                                 "  {\"record\": 1, \"UserName\": \"Upload Bot\"}\n"
                                 "]\n"));
}

TEST(ViewReport, BbsConfigShowsTheFieldsTheProgramUses) {
  // The two paths and three single bytes set through named offsets are the fields expected below;
  // the rest of the 9471 bytes must not appear.
  BbsConfigRecord r;
  field::SetString(r.data(), BbsConfigRecord::kDataPath, 255, "C:\\RG\\DATA\\");
  field::SetString(r.data(), BbsConfigRecord::kLogsPath, 255, "C:\\RG\\LOGS\\");
  field::SetU8(r.data(), BbsConfigRecord::kStripLogColours, 1);
  field::SetU8(r.data(), BbsConfigRecord::kUseFilePoints, 2);
  field::SetU8(r.data(), 2259, 99);  // the host's byte between the two: not shown
  field::SetU8(r.data(), BbsConfigRecord::kKbPerFilePoint, 10);
  const std::string file = Bytes(r);
  EXPECT_EQ(Table("RENEGADE.DAT", RecordKind::kBbsConfig, file),
            "RENEGADE.DAT: 1 BbsConfigRecord of 9471 bytes\n"
            "\n"
            "record 0\n"
            "  DataPath         C:\\RG\\DATA\\\n"
            "  LogsPath         C:\\RG\\LOGS\\\n"
            "  StripLogColours  1\n"
            "  UseFilePoints    2\n"
            "  KbPerFilePoint   10\n");
  // The one record still comes as an array of one object, so a script reads every kind of file
  // alike.
  EXPECT_EQ(Values(JsonOutput(RecordKind::kBbsConfig, file)),
            Values("[\n  {\"record\": 0, \"DataPath\": \"C:\\\\RG\\\\DATA\\\\\", \"LogsPath\": "
                   "\"C:\\\\RG\\\\LOGS\\\\\", \"StripLogColours\": 1, \"UseFilePoints\": 2, "
                   "\"KbPerFilePoint\": 10}\n]\n"));
}

// Length bytes larger than their fields: a text stops at its field's width, and a string
// whose width the host defines stops at the end of its record, never in the next one.
TEST(ViewReport, LengthBytesBeyondTheirFields) {
  FileEntryRecord entry;
  // Every byte is a letter, so text read past the end of a field would show up as extra letters.
  entry.bytes.fill('z');
  entry.bytes[FileEntryRecord::kFileName] = 255;
  entry.bytes[FileEntryRecord::kDescription] = 200;
  // The file name must stop at 12 characters and the description at 60, whatever their length
  // bytes say. Only these two lines are searched for; the remaining fields hold filler too.
  EXPECT_NE(LongTable("X.DIR", RecordKind::kFileEntry, Bytes(entry))
                .find("  FileName         zzzzzzzzzzzz\n  Description      " +
                      std::string(60, 'z') + "\n"),
            std::string::npos);

  FileAreaRecord area;
  area.bytes.fill('p');
  area.bytes[FileAreaRecord::kAreaPath] = 255;
  // The second record is all "N", so text that ran on from the first would show "N" right after
  // "p".
  const std::string two = Bytes(area) + std::string(FileAreaRecord::kSize, 'N');
  const std::string json = JsonOutput(RecordKind::kFileArea, two);
  // The path can reach to the end of the record; the 1 taken off is its own length byte.
  const size_t path_chars = FileAreaRecord::kSize - FileAreaRecord::kAreaPath - 1;
  // AreaPath is the last member, so its closing quote is followed by a line end and not a comma.
  // This proves the full length, and the next check that nothing from the second record follows.
  EXPECT_NE(json.find("\"AreaPath\": \"" + std::string(path_chars, 'p') + "\"\n"),
            std::string::npos);
  EXPECT_EQ(json.find("pN"), std::string::npos);
}

// A file shown a span at a time reads as the same file shown at once: the table's columns
// keep the first span's widths (widening only for a wider cell), the JSON is laid out as
// one document.
TEST(ViewReport, SpanBySpanAsAtOnce) {
  // The entry with the widest cells comes first. The first span then already sets the final
  // widths, without which the two ways of writing could not give equal text.
  const std::string odd = Bytes(OddEntry()), game = Bytes(GameEntry());
  const std::string file = odd + game + game;
  // Each span carries the size of the whole file, because the heading counts the file's records
  // and not the span's.
  const int64_t size = static_cast<int64_t>(file.size());
  for (TableForm form : {TableForm::kShort, TableForm::kLong}) {
    std::ostringstream out;
    std::unique_ptr<RecordOutput> table = MakeTableOutput(out, "GAMES.DIR", form);
    // The joined string is a temporary that RecordSpan only views. It lives until the end of this
    // statement, and Write is done with it by then.
    table->Write(RecordSpan{RecordKind::kFileEntry, size, 0, odd + game});
    // Begins at record 2, where the first span ended; the names and the heading must not be
    // written again.
    table->Write(RecordSpan{RecordKind::kFileEntry, size, 2, game});
    table->Finish();
    EXPECT_EQ(out.str(), Table("GAMES.DIR", RecordKind::kFileEntry, file, 0, -1, form));
  }
  std::ostringstream json;
  std::unique_ptr<RecordOutput> records = MakeJsonOutput(json);
  records->Write(RecordSpan{RecordKind::kFileEntry, size, 0, odd});
  records->Write(RecordSpan{RecordKind::kFileEntry, size, 1, game + game});
  records->Finish();
  // Parsing the output and laying it out anew must give the same text, down to indentation and
  // line ends, so the joins between elements and spans cannot be seen.
  EXPECT_EQ(json.str(), JsonDocument(Json::parse(json.str())));
  EXPECT_EQ(Values(json.str()), Values(JsonOutput(RecordKind::kFileEntry, file)));
  std::ostringstream none;
  std::unique_ptr<RecordOutput> empty = MakeJsonOutput(none);
  // Finish without any Write: the writer must not rely on having seen a span.
  empty->Finish();
  EXPECT_EQ(none.str(), "[]\n");
  // A wider cell after the first span widens its column from its own row on.
  std::ostringstream widened;
  std::unique_ptr<RecordOutput> later = MakeTableOutput(widened, "GAMES.DIR", TableForm::kShort);
  // The narrow entry comes first this time, so the Size column starts only 4 wide, the width of
  // its heading.
  later->Write(RecordSpan{RecordKind::kFileEntry, size, 0, game});
  later->Write(RecordSpan{RecordKind::kFileEntry, size, 1, odd});
  later->Finish();
  // This row was written before the wide one was known: 356 has one space of padding after the gap
  // of two.
  EXPECT_NE(widened.str().find("     0  GAME    .ZIP   356  01/12/95       3"), std::string::npos)
      << widened.str();
  // The column has grown to 8 for "8388607+", so only the gap of two stands before it.
  EXPECT_NE(widened.str().find("     1  CAF\xC3\x89    .TXT  8388607+  12/31/99"),
            std::string::npos)
      << widened.str();
}

// Each case gives a kind, a file size and the whole note, or "" where the file ends on a record
// boundary.
TEST(ViewReport, PartialRecordNote) {
  struct Case {
    RecordKind kind;
    int64_t file_size;
    std::string note;
  };
  // 150 bytes leave 150 - 146 = 4, and 240 leave 240 - 237 = 3. A file shorter than one record is
  // all remainder, from byte 0. The clause on the next record appended is expected for .dir files
  // and extended.dat, but not for fbases.dat or renegade.dat.
  const Case cases[] = {
      {RecordKind::kFileEntry, 0, ""},
      {RecordKind::kFileEntry, 292, ""},
      {RecordKind::kFileEntry, 150,
       "Note: the last 4 bytes, from byte 146, are only part of a record of 146 bytes; the "
       "next record appended overwrites them."},
      {RecordKind::kExtendedDesc, 100,
       "Note: the last 100 bytes, from byte 0, are only part of a record of 459 bytes; the "
       "next record appended overwrites them."},
      {RecordKind::kFileArea, 240,
       "Note: the last 3 bytes, from byte 237, are only part of a record of 237 bytes."},
      {RecordKind::kBbsConfig, 9470,
       "Note: the last 9470 bytes, from byte 0, are only part of a record of 9471 bytes."},
  };
  for (const Case& c : cases) {
    // The size is added to a failure's message to tell which case it was, as the cases share this
    // line.
    EXPECT_EQ(PartialRecordNote(c.kind, c.file_size), c.note) << c.file_size;
  }
}

}  // namespace
}  // namespace loftwick
