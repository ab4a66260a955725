/*
 * Checks that host files are accepted, refused or warned about as their generation's layout
 * demands. Sample records are built byte by byte, one field is spoilt, and the result is handed to
 * the check as a size and a string of bytes; no file is opened. Tables of cases go through one
 * runner, which compares the refusal text and the warnings. The helpers for the .DIR and for its
 * store each look twice, once at the whole bytes and once through pieces fed in order, and expect
 * both ways to agree.
 */
#include "bbsdata/host_file_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/bbs_bytes.h"

namespace loftwick {
namespace {

using G = HostGeneration;

// Records written out by hand from the layout tables.
using Rec = testing_tree::LayoutBytes;

// A text field is a length byte followed by its characters, so widths of 40, 12, 40 and 40 put the
// fields at 0, 41, 54 and 95. The cases below spoil fields by these offsets.
Rec AreaB() {
  return Rec(237).Text(0, "Games").Text(41, "GAMES").Text(54, "D:\\GAMES\\").Text(95, "C:\\UL\\");
}
// The same 237 bytes as the second generation, so the size alone cannot tell the two apart. Here
// one path runs from 54 to the record's end: 54 + 1 length byte + 182 characters = 237.
Rec AreaA() {
  return Rec(237).Text(0, "Games").Text(41, "GAMES").Text(54, "D:\\GAMES\\");
}
// The file name is only 8 wide here, so the paths start four bytes earlier than in the 237-byte
// form: 41 + 1 + 8 = 50, then 50 + 1 + 40 = 91.
Rec AreaC() {
  return Rec(221).Text(0, "Games").Text(41, "GAMES").Text(50, "D:\\GAMES\\").Text(91, "C:\\UL\\");
}

// A .DIR record as the second generation writes it: 01-15-2000 is day 5492.
Rec EntryB() {
  // The date text at 120 and the day number at 131 must agree, or the check warns; change them
  // together. The -1 at 133 means that the record points to no long description.
  return Rec(148)
      .Text(0, "GAME    .ZIP")
      .Text(13, "A game")
      .Text(83, "JANE SYSOP")
      .Text(120, "01-15-2000")
      .Int(131, 5492, 2)
      .Int(133, -1, 4);
}

// A .DIR record as the third generation writes it: 2026-03-16 at 00:00:01.
Rec EntryC() {
  // The date is in Unix seconds: 20528 days of 86400 seconds, plus 1. That last second matters,
  // since a date at another time of day brings a warning. TextPointer -1 at 117 stands for no
  // text.
  return Rec(124)
      .Text(0, "GAME    .ZIP")
      .Text(13, "A game")
      .Text(76, "JANE SYSOP")
      .Int(113, 1773619201, 4)
      .Int(117, -1, 4);
}

// A .DIR record as the first generation writes it: MM/DD/YY, its day number, no
// extended record.
Rec EntryA() {
  // The first four texts start where the second generation has them. The date is two characters
  // shorter, so the numbers after it move: 120 + 1 + 8 = 129 here, against 120 + 1 + 10 = 131
  // there.
  return Rec(146)
      .Text(0, "GAME    .ZIP")
      .Text(13, "A game")
      .Text(83, "Jane Sysop")
      .Text(120, "01/15/00")
      .Int(129, 5492, 2)
      .Int(131, -1, 4);
}

// Records are set end to end with nothing between them, as in the files, so a record's place in
// the list is the number that the messages give it.
std::string Join(const std::vector<Rec>& records) {
  std::string bytes;
  for (const Rec& r : records) bytes += r.bytes;
  return bytes;
}

struct CheckCase {
  const char* what;
  // Held as a function so that the check runs inside the runner, under the trace that carries the
  // case's name.
  std::function<HostCheck()> run;
  std::string refusal_part;                  // empty: passes
  // The default of none lets a case leave this out, and it then demands that no warning is given.
  std::vector<std::string> warning_parts{};  // in order
};

// The assertions that end the run return from this function alone, so after such a failure the
// later cases of the same table are not run.
void RunCases(const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    const HostCheck check = c.run();
    // The refusal is read only where the check was not ok. The message after this assertion is
    // evaluated only when it fails, which is when a refusal is there to print.
    if (c.refusal_part.empty()) {
      ASSERT_TRUE(check.ok()) << check.refusal->Line();
    } else {
      ASSERT_FALSE(check.ok());
      EXPECT_NE(check.refusal->Line().find(c.refusal_part), std::string::npos)
          << check.refusal->Line();
      // Whatever the cause, a refusal must also say what the program does know, beside what it
      // found.
      EXPECT_NE(check.refusal->known.find("LOFTWICK knows"), std::string::npos);
    }
    // The count must match exactly, so an unexpected warning fails the case, a refused one
    // included. It also has to end the run on a mismatch, because the loop below indexes both
    // lists by the same number.
    ASSERT_EQ(check.warnings.size(), c.warning_parts.size());
    for (size_t i = 0; i < c.warning_parts.size(); ++i) {
      EXPECT_NE(check.warnings[i].find(c.warning_parts[i]), std::string::npos) << check.warnings[i];
    }
  }
}

HostCheck Areas(G g, const std::string& bytes) {
  // The size is taken from the bytes themselves, so the two arguments agree in these cases.
  return CheckFileAreas(g, "FBASES.DAT", static_cast<int64_t>(bytes.size()), bytes);
}

// Limits are tried on both sides. In the first generation a path length of 182 ends exactly at
// byte 237 and passes, while 183 would need 238. A 12-character file name fits the second
// generation's field, yet is refused by the stricter rule of 1 to 8 plain characters.
TEST(CheckFileAreas, EachRecordsLengthsAndTheRecordSize) {
  RunCases({
      {"B",
       [] {
         return Areas(G::kB, Join({AreaB(), AreaB()}));
       },
       ""},
      {"C",
       [] {
         return Areas(G::kC, Join({AreaC(), AreaC()}));
       },
       ""},
      {"empty", [] { return Areas(G::kC, ""); }, ""},
      {"A",
       [] {
         return Areas(G::kA, Join({AreaA(), AreaA()}));
       },
       ""},
      {"A cut short", [] { return Areas(G::kA, "xyz"); }, "3 bytes long"},
      {"A file name 255", [] { return Areas(G::kA, AreaA().Byte(41, 255).bytes); },
       "AreaFileName has a length of 255 (at most 12)"},
      {"A path past the record", [] { return Areas(G::kA, AreaA().Byte(54, 183).bytes); },
       "AreaPath has a length of 183 (at most 182)"},
      {"A path to the record's end", [] { return Areas(G::kA, AreaA().Byte(54, 182).bytes); }, ""},
      {"A file name climbing up",
       [] { return Areas(G::kA, AreaA().Text(41, "..\\..\\PWN").bytes); },
       "AreaFileName \"..\\..\\PWN\" is not a plain name"},
      {"C's records read as B", [] { return Areas(G::kB, AreaC().bytes); },
       "221 bytes long, not a whole number of 237-byte records"},
      {"B's records read as C", [] { return Areas(G::kC, AreaB().bytes); }, "237 bytes long"},
      {"B name 41", [] { return Areas(G::kB, AreaB().Byte(0, 41).bytes); },
       "record 0's AreaName has a length of 41 (at most 40)"},
      {"B file name 13",
       [] {
         // Only the length byte is overwritten, to one past the width of 12. The good record in
         // front shows that the message counts records from 0.
         return Areas(G::kB, Join({AreaB(), AreaB().Byte(41, 13)}));
       },
       "record 1's AreaFileName has a length of 13 (at most 12)"},
      {"C file name 9", [] { return Areas(G::kC, AreaC().Text(41, "LONGNAME9").bytes); },
       "AreaFileName has a length of 9 (at most 8)"},
      {"B file name 12", [] { return Areas(G::kB, AreaB().Text(41, "TWELVECHARSX").bytes); },
       "AreaFileName \"TWELVECHARSX\" is not a plain name"},
      {"B file name climbing up",
       [] { return Areas(G::kB, AreaB().Text(41, "..\\..\\PWN").bytes); }, "is not a plain name"},
      {"B file name with an extension", [] { return Areas(G::kB, AreaB().Text(41, "G.X").bytes); },
       "is not a plain name"},
      {"C device name", [] { return Areas(G::kC, AreaC().Text(41, "CON").bytes); },
       "record 0's AreaFileName \"CON\" is a DOS device's name"},
      {"B file name 8", [] { return Areas(G::kB, AreaB().Text(41, "GAMES_01").bytes); }, ""},
      {"empty file name", [] { return Areas(G::kC, AreaC().Text(41, "").bytes); },
       "AreaFileName is empty"},
      {"B dlpath 41", [] { return Areas(G::kB, AreaB().Byte(54, 41).bytes); }, "DownloadPath"},
      {"B ulpath 41", [] { return Areas(G::kB, AreaB().Byte(95, 41).bytes); }, "UploadPath"},
      {"C dlpath 41", [] { return Areas(G::kC, AreaC().Byte(50, 41).bytes); }, "DownloadPath"},
      {"C ulpath 41", [] { return Areas(G::kC, AreaC().Byte(91, 41).bytes); }, "UploadPath"},
  });
}

// Characters such as # and ~ are allowed in a plain name. A device name stays refused with an
// extension added, and is then told as a device's name.
TEST(CheckAreaFileName, APlainNameOfOneToEightCharacters) {
  RunCases({
      {"plain", [] { return CheckAreaFileName(G::kA, "FBASES.DAT", "GAMES"); }, ""},
      {"eight", [] { return CheckAreaFileName(G::kA, "FBASES.DAT", "GAMES#1~"); }, ""},
      {"nine", [] { return CheckAreaFileName(G::kA, "FBASES.DAT", "GAMESGAME"); },
       "the chosen area's AreaFileName \"GAMESGAME\" is not a plain name of 1 to 8"},
      {"a path", [] { return CheckAreaFileName(G::kA, "FBASES.DAT", "..\\PWN"); },
       "is not a plain name"},
      {"a drive", [] { return CheckAreaFileName(G::kA, "FBASES.DAT", "C:PWN"); },
       "is not a plain name"},
      {"high bytes of twelve",
       [] { return CheckAreaFileName(G::kA, "FBASES.DAT", std::string(12, '\xFF')); },
       "is not a plain name"},
      {"a device", [] { return CheckAreaFileName(G::kA, "FBASES.DAT", "NUL"); },
       "the chosen area's AreaFileName \"NUL\" is a DOS device's name"},
      {"a device with an extension", [] { return CheckAreaFileName(G::kA, "FBASES.DAT", "CON.X"); },
       "is a DOS device's name"},
  });
}

// A refused AreaFileName is told by what a name must be, not by the sizes of the records:
// the size is not its fault.
TEST(CheckAreaFileName, ARefusedNameIsToldByTheRuleOfNames) {
  // Both ways to a refused name are here: the chosen area's name alone, and the name inside a
  // whole record. TOOLONGNM has 9 characters and so overruns the third generation's field of 8,
  // but must still be told by the rule of names.
  const HostCheck checks[] = {
      CheckAreaFileName(G::kA, "FBASES.DAT", "..\\EVIL"),
      CheckAreaFileName(G::kA, "FBASES.DAT", "CON"),
      CheckAreaFileName(G::kA, "FBASES.DAT", "TOOLONGNAME"),
      Areas(G::kB, AreaB().Text(41, "..\\EVIL").bytes),
      Areas(G::kC, AreaC().Text(41, "CON").bytes),
      Areas(G::kC, AreaC().Text(41, "TOOLONGNM").bytes),
      Areas(G::kB, AreaB().Text(41, "").bytes),
  };
  for (const HostCheck& check : checks) {
    ASSERT_FALSE(check.ok());
    const std::string line = check.refusal->Line();
    EXPECT_EQ(line.find("bytes"), std::string::npos) << line;
    EXPECT_NE(check.refusal->known.find("a plain DOS name of 1 to 8 characters"), std::string::npos)
        << line;
  }
  // The contrast: where the size is at fault, the record sizes are what the reader needs.
  const HostCheck cut = Areas(G::kB, "xyz");
  ASSERT_FALSE(cut.ok());
  EXPECT_EQ(cut.refusal->known,
            "LOFTWICK knows fbases.dat records of 237 (A, B) and 221 (C) bytes");
  // An overlong AreaName is a fault of layout, not of the file name, so it too is told by the
  // record sizes.
  const HostCheck long_area_name = Areas(G::kB, AreaB().Byte(0, 41).bytes);
  ASSERT_FALSE(long_area_name.ok());
  EXPECT_NE(long_area_name.refusal->known.find("237 (A, B)"), std::string::npos);
}

// Users are numbered from 0: 1124 bytes are two records of 562, so 1 is the last valid number and
// 2 is refused. An empty file is refused even for number 0. In the first generation a number of 9
// passes with a single record, while an empty file does not.
TEST(CheckUsers, RecordSizeAndTheUploader) {
  RunCases({
      {"B", [] { return CheckUsers(G::kB, "users.dat", 1024, 1); }, ""},
      {"C", [] { return CheckUsers(G::kC, "USERS.DAT", 562, 0); }, ""},
      {"A", [] { return CheckUsers(G::kA, "users.dat", 1567 * 3, 0); }, ""},
      {"A, UploaderNumber left to the read", [] { return CheckUsers(G::kA, "users.dat", 1567, 9); },
       ""},
      {"A of another size", [] { return CheckUsers(G::kA, "users.dat", 1567 + 5, 0); },
       "read as generation A, it is 1572 bytes long, not a whole number of 1567-byte records"},
      {"A's users read as B", [] { return CheckUsers(G::kB, "users.dat", 1567, 0); },
       "1567 bytes long, not a whole number of 512-byte records"},
      {"B's users read as A", [] { return CheckUsers(G::kA, "users.dat", 512, 0); }, "512"},
      {"A empty", [] { return CheckUsers(G::kA, "users.dat", 0, 0); }, "it is empty"},
      {"C's users read as B", [] { return CheckUsers(G::kB, "users.dat", 562, 0); }, "562"},
      {"past the last user", [] { return CheckUsers(G::kC, "USERS.DAT", 1124, 2); },
       "it holds 2 users, and UploaderNumber 2 names none of them (0 to 1)"},
      {"negative", [] { return CheckUsers(G::kB, "users.dat", 1024, -1); }, "UploaderNumber -1"},
      {"no users", [] { return CheckUsers(G::kC, "USERS.DAT", 0, 0); }, "holds 0 users"},
  });
}

// The look at the bytes whole; the same bytes taken in pieces of every size that splits
// records (as a read of the file hands them) must be told alike.
HostCheck Dir(G g, const std::string& bytes) {
  const HostCheck whole = CheckDirFile(g, "GAMES.DIR", static_cast<int64_t>(bytes.size()), bytes);
  // 123 and 147 are one byte short of the third and second generations' records, so the split
  // point moves from record to record. 300 is more than two records of 148, so that one call has
  // to finish several.
  for (const size_t piece : {size_t{1}, size_t{7}, size_t{123}, size_t{147}, size_t{300}}) {
    DirFileCheck check(g, "GAMES.DIR");
    // The piece is a temporary string that is gone after the call, so the check must keep its own
    // copy of an unfinished record. The last piece may be shorter, and for empty bytes nothing is
    // taken at all.
    for (size_t at = 0; at < bytes.size(); at += piece) check.Take(bytes.substr(at, piece));
    const HostCheck pieces = check.Result();
    // These are expectations and not assertions, since the fatal kind can't be used in a function
    // that returns a value. That is why the refusals are compared only when both are there.
    EXPECT_EQ(pieces.ok(), whole.ok()) << piece;
    if (!pieces.ok() && !whole.ok()) {
      EXPECT_EQ(pieces.refusal->found, whole.refusal->found) << piece;
    }
    EXPECT_EQ(pieces.warnings, whole.warnings) << piece;
  }
  return whole;
}

TEST(CheckDirFile, FirstGeneration) {
  RunCases({
      {"good",
       [] {
         // The unpadded GAME.ZIP brings no warning in this generation; the second one warns of the
         // same name.
         return Dir(G::kA, Join({EntryA(), EntryA().Text(0, "GAME.ZIP")}));
       },
       ""},
      {"empty", [] { return Dir(G::kA, ""); }, ""},
      {"a partial record at the end",
       [] { return Dir(G::kA, EntryA().bytes + std::string(145, '\xFF')); }, ""},
      {"texts to their widths",
       [] {
         // The longest texts allowed: the 36 characters at 83 end at byte 119, just before the
         // date at 120.
         return Dir(G::kA, EntryA()
                               .Text(0, std::string(12, 'n'))
                               .Text(13, std::string(60, 'd'))
                               .Text(83, std::string(36, 'u'))
                               .bytes);
       },
       ""},
      {"file name 13",
       [] {
         return Dir(G::kA, Join({EntryA(), EntryA().Byte(0, 13)}));
       },
       "read as generation A, record 1's FileName has a length of 13 (at most 12)"},
      {"description 61", [] { return Dir(G::kA, EntryA().Byte(13, 61).bytes); },
       "record 0's Description has a length of 61 (at most 60)"},
      {"the host's other bytes, whatever they hold",
       [] {
         // Lengths of 255 at 83 and 120 pass, because in this generation only FileName and
         // Description are looked at.
         return Dir(G::kA, Rec(146).Byte(83, 255).Byte(120, 255).Text(0, "GAME    .ZIP").bytes);
       },
       ""},
      {"0xFF bytes", [] { return Dir(G::kA, std::string(146, '\xFF')); },
       "record 0's FileName has a length of 255"},
  });
}

TEST(CheckDirFile, SecondGeneration) {
  RunCases({
      {"good",
       [] {
         // Pointer 0 is a real record number here, and -1 is none; -2, tried further down, is
         // refused.
         return Dir(G::kB, Join({EntryB(), EntryB().Int(133, 0, 4)}));
       },
       ""},
      {"empty", [] { return Dir(G::kB, ""); }, ""},
      // A tail shorter than one record is a partial record, the whole ones tell the
      // generation.
      {"a partial record at the end",
       [] {
         return Dir(G::kB, Join({EntryB(), EntryB()}) + std::string(30, '\0'));
       },
       ""},
      {"a partial record alone", [] { return Dir(G::kB, std::string(147, 'x')); }, ""},
      {"A's records",
       [] {
         // Two records of 146 make 292 bytes: one whole record of 148 and a tail of 144. The texts
         // up to the date line up in both forms, so the 8-character date is what gives the
         // generation away.
         return Dir(G::kB, Join({EntryA(), EntryA()}));
       },
       "record 0's UploadDate \"01/15/00\" is not of the form MM-DD-YYYY"},
      {"A's records, one whole B record and a tail",
       [] { return Dir(G::kB, EntryA().bytes + std::string(10, '\0')); }, "record 0's UploadDate"},
      {"C's records, a partial B record after each",
       [] {
         // The third generation's owner starts at 76, so byte 83, read here as a length, is the Y
         // of SYSOP, which is 89. That is past the 36 allowed.
         return Dir(G::kB, Join({EntryC(), EntryC(), EntryC()}));
       },
       "record 0's OwnerName has a length of 89"},
      {"A's date in a size of both",
       [] { return Dir(G::kB, Join(std::vector<Rec>(74, EntryB().Text(120, "01/15/00")))); },
       "record 0's UploadDate \"01/15/00\" is not of the form MM-DD-YYYY"},
      {"date of 10 another way", [] { return Dir(G::kB, EntryB().Text(120, "2000/01/15").bytes); },
       "UploadDate"},
      {"date length byte 11", [] { return Dir(G::kB, EntryB().Byte(120, 11).bytes); },
       "UploadDate"},
      {"file name 13", [] { return Dir(G::kB, EntryB().Byte(0, 13).bytes); },
       "record 0's FileName has a length of 13 (at most 12)"},
      {"description 61", [] { return Dir(G::kB, EntryB().Byte(13, 61).bytes); },
       "Description has a length of 61 (at most 60)"},
      {"description 60", [] { return Dir(G::kB, EntryB().Text(13, std::string(60, 'd')).bytes); },
       ""},
      {"owner 37", [] { return Dir(G::kB, EntryB().Byte(83, 37).bytes); },
       "OwnerName has a length of 37 (at most 36)"},
      {"pointer -2",
       [] {
         return Dir(G::kB, Join({EntryB(), EntryB().Int(133, -2, 4)}));
       },
       "record 1's ExtendedPointer is -2"},
      {"short name",
       [] { return Dir(G::kB, EntryB().Text(0, "GAME.ZIP").bytes); },
       "",
       {"1 record has a FileName not in the padded 12-character form (the first: record 0, "
        "\"GAME.ZIP\")"}},
      {"day numbers off",
       [] {
         // Records with the same soft fault share one warning, which gives their count and names
         // the first. Record 0 is good, so the first is record 1.
         return Dir(G::kB, Join({EntryB(), EntryB().Int(131, 1, 2), EntryB().Int(131, 2, 2)}));
       },
       "",
       {"2 records have a day number that does not match its date (the first: record 1"}},
  });
}

TEST(CheckDirFile, ThirdGeneration) {
  RunCases({
      {"good",
       [] {
         // The lowest pointer and the largest text size. Pointers count from 1 in this generation,
         // so 0 is refused and not taken as the first byte.
         return Dir(G::kC, Join({EntryC(), EntryC().Int(117, 1, 4).Int(121, 5049, 2)}));
       },
       ""},
      {"a partial record at the end",
       [] { return Dir(G::kC, EntryC().bytes + std::string(30, '\0')); }, ""},
      {"a partial record alone", [] { return Dir(G::kC, std::string(123, 'x')); }, ""},
      // The date's digits stand where the third generation keeps TextSize.
      {"A's records",
       [] {
         // TextSize is the two bytes at 121, low byte first. The date's length byte is at 120, so
         // these are the characters 0 and 1, 0x30 and 0x31, which read as 0x3130 = 12592.
         return Dir(G::kC, Join({EntryA(), EntryA()}));
       },
       "record 0's TextSize is 12592 (0 to 5049)"},
      {"B's records",
       [] {
         // The date also starts at 120 in these records and begins with the same two digits, so
         // the same 12592 comes out.
         return Dir(G::kC, Join({EntryB(), EntryB(), EntryB()}));
       },
       "record 0's TextSize is 12592"},
      {"description 51", [] { return Dir(G::kC, EntryC().Byte(13, 51).bytes); },
       "Description has a length of 51 (at most 50)"},
      {"owner 37", [] { return Dir(G::kC, EntryC().Byte(76, 37).bytes); }, "OwnerName"},
      {"file name 13", [] { return Dir(G::kC, EntryC().Byte(0, 13).bytes); }, "FileName"},
      {"pointer 0", [] { return Dir(G::kC, EntryC().Int(117, 0, 4).bytes); },
       "record 0's TextPointer is 0"},
      {"pointer -2", [] { return Dir(G::kC, EntryC().Int(117, -2, 4).bytes); }, "TextPointer"},
      {"text size negative", [] { return Dir(G::kC, EntryC().Int(121, -1, 2).bytes); },
       "TextSize is -1"},
      {"text size 5050", [] { return Dir(G::kC, EntryC().Int(121, 5050, 2).bytes); },
       "TextSize is 5050 (0 to 5049)"},
      {"flag bit 5", [] { return Dir(G::kC, EntryC().Byte(123, 0x20).bytes); }, "FileFlags"},
      {"flags of the host", [] { return Dir(G::kC, EntryC().Byte(123, 0x1F).bytes); }, ""},
      {"date not at one second",
       [] { return Dir(G::kC, EntryC().Int(113, 1773619200, 4).bytes); },
       "",
       {"1 record has a FileDate not at 00:00:01 of its day"}},
      {"a name and a date",
       [] { return Dir(G::kC, EntryC().Text(0, "X").Int(113, 5, 4).bytes); },
       "",
       {"FileName not in the padded", "FileDate"}},
  });
}

// The look at the store through the .DIR's bytes whole; through the pointers the look at
// the .DIR took from them as they were read, in pieces, it must come out alike.
HostCheck Store(G g, bool exists, int64_t size, const std::string& dir) {
  // The first generation gets the second's name here, but its store is not looked at.
  const std::string path = g == G::kC ? "GAMES.EXT" : "extended.dat";
  const HostCheck whole = CheckLongDescriptionStore(g, path, exists, size, dir);
  DirFileCheck check(g, "GAMES.DIR");
  // 100 bytes are fewer than a record of either generation that has pointers, so each record's
  // pointer is taken from a record put together out of more than one piece.
  for (size_t at = 0; at < dir.size(); at += 100) check.Take(dir.substr(at, 100));
  EXPECT_TRUE(check.Result().ok());  // the store is looked at through a .DIR that fits
  const HostCheck taken = CheckLongDescriptionStore(g, path, exists, size, check.store_pointers());
  EXPECT_EQ(taken.ok(), whole.ok());
  if (!taken.ok() && !whole.ok()) {
    EXPECT_EQ(taken.refusal->found, whole.refusal->found);
  }
  return whole;
}

// A store record is 459 bytes, numbered from 0: 500 bytes hold one whole record and a tail of 41,
// so pointer 1 is refused. In the third generation the pointer is a byte position from 1: 11 with
// size 10 ends at 11 + 10 - 1 = 20 and fits in 20 bytes, while size 11 ends at 21. A missing store
// is fine as long as no record points into it.
TEST(CheckLongDescriptionStore, ExtendedDatAndExt) {
  RunCases({
      {"B none pointed to, missing", [] { return Store(G::kB, false, 0, EntryB().bytes); }, ""},
      {"B pointers inside",
       [] {
         // The pointers need not rise from record to record; each has only to name one of the
         // store's two whole records, 0 or 1.
         return Store(G::kB, true, 459 * 2,
                      Join({EntryB().Int(133, 1, 4), EntryB().Int(133, 0, 4)}));
       },
       ""},
      {"B a partial record at the end", [] { return Store(G::kB, true, 500, EntryB().bytes); }, ""},
      {"B pointer into the partial record",
       [] { return Store(G::kB, true, 500, EntryB().Int(133, 1, 4).bytes); },
       "the .DIR's record 0 points to record 1 of 1"},
      {"B pointer past the end",
       [] { return Store(G::kB, true, 459, EntryB().Int(133, 1, 4).bytes); },
       "the .DIR's record 0 points to record 1 of 1"},
      {"B pointer, store missing",
       [] { return Store(G::kB, false, 0, EntryB().Int(133, 0, 4).bytes); },
       "points to record 0 of 0"},
      {"A is not looked at", [] { return Store(G::kA, true, 5, ""); }, ""},
      {"C none pointed to, missing", [] { return Store(G::kC, false, 0, EntryC().bytes); }, ""},
      {"C text to the last byte",
       [] { return Store(G::kC, true, 20, EntryC().Int(117, 11, 4).Int(121, 10, 2).bytes); }, ""},
      {"C text past the end",
       [] { return Store(G::kC, true, 20, EntryC().Int(117, 11, 4).Int(121, 11, 2).bytes); },
       "20 bytes long, and the .DIR's record 0 points to bytes up to 21"},
      {"C pointer, store missing",
       [] { return Store(G::kC, false, 0, EntryC().Int(117, 1, 4).bytes); },
       "it is missing, and the .DIR's record 0 points into it"},
  });
}

}  // namespace
}  // namespace loftwick
