/*
 * Runs UploadEntry on disks made up by the tests and checks what it leaves behind: the texts on
 * rows 10 and 12, the bytes of the .dir file, the counts in the run context and the pauses. Each
 * UploadEntry test builds a OneEntry, puts files and perhaps a .dir on its disk, calls Run and
 * then looks at the tree. The session and its DirIndex live as long as the OneEntry, so a second
 * UploadEntry on the same one goes on from what the first left. A record takes 146 bytes, so the
 * size of the .dir tells how many it holds.
 */
#include "upload/entry_upload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "upload/dir_index.h"
#include "upload/upload_test_tree.h"

namespace loftwick {
namespace {

using namespace testing_tree;

// A run of same-coloured text on a screen row.
struct Piece {
  std::string text;
  uint8_t colour;
};

// The row's text from column 1 as pieces of one colour each, trailing blanks dropped.
std::vector<Piece> PiecesOf(const ScreenModel& screen, int row) {
  std::string text = screen.RowTextTrimmed(row);
  std::vector<Piece> pieces;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t colour = screen.At(static_cast<int>(i) + 1, row).attr;
    // A piece ends only where the colour changes, so texts written one after the other in one
    // colour join: with an empty name, "Found " and " in " become the single piece "Found  in ".
    if (pieces.empty() || pieces.back().colour != colour) pieces.push_back({"", colour});
    pieces.back().text += text[i];
  }
  return pieces;
}

bool operator==(const Piece& a, const Piece& b) {
  return a.text == b.text && a.colour == b.colour;
}
// Lets a failed EXPECT_EQ print the pieces; without the cast to int, a uint8_t colour would come
// out as a character.
std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << "[" << p.text << "|" << int(p.colour) << "]";
}

// Runs one entry in a tree whose rows 12 and 13 are full of X's, to show what the
// blanking of row 12 covers.
struct OneEntry {
  explicit OneEntry(std::string entry_line) : line(std::move(entry_line)) {
    tree.console.SetCursor(1, 12);
    tree.console.Write(std::string(160, 'X'));
  }
  void Run() {
    // The .dir is opened here and not in the constructor, so that a test can first put its records
    // on the disk.
    tree.OpenDir();
    UploadEntry(tree.ctx, tree.platform, session, line);
  }
  std::string line;
  UploadTree tree;
  // Must stand before session, which keeps a reference to it: members are built in the order they
  // are declared and destroyed in reverse.
  DirIndex index;
  UploadSession session = MakeSession(index);

  static UploadSession MakeSession(DirIndex& index) {
    UploadSession session(index);
    session.uploader_name = kUploaderName;
    return session;
  }
};

TEST(UploadEntry, ScreenLinesAndColours) {
  const std::vector<Piece> found_game = {
      {"Found ", 9}, {"GAME.ZIP", 12}, {" in ", 9}, {kListPath, 14}};
  struct Case {
    const char* name;
    std::string entry_line;
    std::vector<Piece> found_line;
    std::vector<Piece> decision_line;
    // A refused entry is held once, here for 500 milliseconds; the uploading line is not held, so
    // its list stays empty.
    std::vector<int> pauses;
  };
  // GAME.ZIP has no file in the area, LISTED.ZIP has a file and a record, and NEW.ZIP has only a
  // file, which leads to the three decisions. Row 10 shows the name as the listing spells it, the
  // uploading line the name the search returned.
  const Case cases[] = {
      {"missing",
       "GAME.ZIP 01/01/95 x",
       found_game,
       {{"GAME.ZIP", 12}, {" does not exist in ", 9}, {kAreaPath, 14}},
       {500}},
      {"already listed",
       "LISTED.ZIP 01/01/95 x",
       {{"Found ", 9}, {"LISTED.ZIP", 12}, {" in ", 9}, {kListPath, 14}},
       {{"LISTED.ZIP", 12}, {" already exists in ", 9}, {kAreaPath + " File Listing", 14}},
       {500}},
      {"uploading",
       "NEW.ZIP 01/01/95 x",
       {{"Found ", 9}, {"NEW.ZIP", 12}, {" in ", 9}, {kListPath, 14}},
       {{"Uploading ", 9}, {"NEW.ZIP", 12}, {" to ", 9}, {"Games", 14}},
       {}},
      {"a lower-case name: the listing's name, then the file system's",
       "new.zip 01/01/95 x",
       {{"Found ", 9}, {"new.zip", 12}, {" in ", 9}, {kListPath, 14}},
       {{"Uploading ", 9}, {"NEW.ZIP", 12}, {" to ", 9}, {"Games", 14}},
       {}},
      {"a line beginning with a blank has an empty name",
       " NEW.ZIP x",
       {{"Found  in ", 9}, {kListPath, 14}},
       {{" does not exist in ", 9}, {kAreaPath, 14}},
       {500}},
  };
  for (const Case& c : cases) {
    OneEntry entry(c.entry_line);
    entry.tree.AddAreaFile("NEW.ZIP", 10);
    entry.tree.AddAreaFile("LISTED.ZIP", 10);
    entry.tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = "LISTED  .ZIP"}));
    entry.Run();
    const ScreenModel& screen = entry.tree.console.screen();
    EXPECT_EQ(PiecesOf(screen, 10), c.found_line) << c.name;
    EXPECT_EQ(screen.RowText(10).substr(screen.RowTextTrimmed(10).size()),
              std::string(80 - screen.RowTextTrimmed(10).size(), ' '))
        << c.name;  // the 57 blanks after ListPath cover the rest of the row
    EXPECT_EQ(PiecesOf(screen, 12), c.decision_line) << c.name;
    // Row 12 is blanked with 91 blanks: all of it and 11 columns of row 13.
    EXPECT_EQ(screen.RowText(13), std::string(11, ' ') + std::string(69, 'X')) << c.name;
    EXPECT_EQ(entry.tree.clock.pauses(), c.pauses) << c.name;
  }
}

TEST(UploadEntry, FilesTheSearchDoesNotSeeAreMissing) {
  struct Case {
    const char* name;
    std::string entry_line;
    bool added;
  };
  // Wildcards, slashes and the drive's colon are refused before the search. The directory, the
  // hidden file and the long name do reach the search, which does not return them. A line without
  // a blank gives an empty name, so the search gets the bare area path.
  const Case cases[] = {
      {"a name with a blank after it", "NEW.ZIP ", true},
      {"a line without blank names no file", "NEW.ZIP", false},
      {"a directory of that name", "SUBDIR 01/01/95 x", false},
      {"a hidden file", "HIDDEN.ZIP 01/01/95 x", false},
      {"a wildcard", "*.ZIP 01/01/95 x", false},
      {"a path out of the area", "..\\OTHER\\NEW.ZIP 01/01/95 x", false},
      {"a path with slashes", "../OTHER/NEW.ZIP 01/01/95 x", false},
      {"a drive", "C:NEW.ZIP 01/01/95 x", false},
      {"a name longer than 8.3", "LONGFILENAME.ZIP 01/01/95 x", false},
  };
  for (const Case& c : cases) {
    OneEntry entry(c.entry_line);
    entry.tree.AddAreaFile("NEW.ZIP", 10);
    entry.tree.AddAreaFile("LONGFILENAME.ZIP", 10);
    entry.tree.disk.AddDirectory(kAreaPath + "SUBDIR");
    entry.tree.disk.AddHidden(kAreaPath + "HIDDEN.ZIP", "h");
    entry.tree.disk.AddFile("C:\\CD\\OTHER\\NEW.ZIP", "o");
    entry.Run();
    // No .dir is put on the disk here, so one added record makes 146 bytes and a refused entry
    // leaves 0.
    EXPECT_EQ(entry.tree.Dir().size(), c.added ? 146u : 0u) << c.name;
    EXPECT_EQ(entry.tree.ctx.tally.files_missing, c.added ? 0 : 1) << c.name;
  }
}

TEST(UploadEntry, StoredNamesInEitherFormCountAsListed) {
  struct Case {
    const char* name;
    std::string stored;
    std::string entry_line;
    bool listed;
  };
  // The stored name is compared with the name the search returned, which is GAME.ZIP even when the
  // listing says game.zip. So the last case is listed, while a name stored in lower case does not
  // match.
  const Case cases[] = {
      {"padded", "GAME    .ZIP", "GAME.ZIP x", true},
      {"compact", "GAME.ZIP", "GAME.ZIP x", true},
      {"without extension", "README  .   ", "README x", true},
      {"another letter case", "game    .zip", "GAME.ZIP x", false},
      {"a lower-case listing name for a stored upper-case name", "GAME    .ZIP", "game.zip x",
       true},
  };
  for (const Case& c : cases) {
    OneEntry entry(c.entry_line);
    entry.tree.AddAreaFile("GAME.ZIP", 10);
    entry.tree.AddAreaFile("README", 10);
    entry.tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = c.stored}));
    entry.Run();
    // 146 bytes are the stored record alone; 2 * 146 = 292 mean that a new one was appended.
    EXPECT_EQ(entry.tree.Dir().size(), c.listed ? 146u : 292u) << c.name;
    EXPECT_EQ(entry.tree.ctx.tally.already_listed, c.listed ? 1 : 0) << c.name;
  }
}

TEST(UploadEntry, TheSameFileTwiceIsAddedOnce) {
  OneEntry entry("GAME.ZIP 01/01/95 first");
  entry.tree.AddAreaFile("GAME.ZIP", 10);
  entry.Run();
  // Goes through the same session without opening the .dir again: the first call told the
  // duplicate check of its new record with NoteAppended, and this call must find it.
  UploadEntry(entry.tree.ctx, entry.tree.platform, entry.session, "GAME.ZIP 01/01/95 second");
  EXPECT_EQ(entry.tree.Dir().size(), 146u);
  EXPECT_EQ(entry.tree.ctx.files_added, 1);
  EXPECT_EQ(entry.tree.console.screen().RowTextTrimmed(12),
            "GAME.ZIP already exists in " + kAreaPath + " File Listing");
}

TEST(UploadEntry, TheFileNameIsTheFoundNamePadded) {
  OneEntry entry("game.zip 01/01/95 x");
  entry.tree.AddAreaFile("game.zip", 10);  // the search reports it in upper case
  entry.Run();
  // The name is stored as a counted string: the length byte 12, then eight characters of name, the
  // dot and three of extension, 13 bytes in all.
  EXPECT_EQ(entry.tree.Dir().substr(0, 13),
            "\x0c"
            "GAME    .ZIP");
  EXPECT_EQ(entry.tree.LogAfterHeader(), "");  // the log is opened by the run, not here
}

// An old record whose bytes no field of a new record covers all differ from zero.
std::string OldRecord(const std::string& stored_name) {
  std::string held(146, '\0');
  // The values run from 0x40 at i = 0 to 0x71 at i = 49 and start again at i = 50, so none is zero
  // and a byte that was cleared shows up.
  for (size_t i = 0; i < held.size(); ++i) held[i] = static_cast<char>(0x40 + i % 50);
  return EntryRecordBytes({.file_name = stored_name,
                           .description = std::string(50, 'd'),
                           .uploader_name = std::string(36, 'n')},
                          held);
}

TEST(UploadEntry, ANewRecordKeepsTheBytesOfTheLastRecordThatNoFieldCovers) {
  OneEntry entry("NEW.ZIP 01/01/95 Short");
  entry.tree.AddAreaFile("NEW.ZIP", 10);
  const std::string first = OldRecord("FIRST   .ZIP");
  const std::string last = OldRecord("LAST    .ZIP");
  entry.tree.disk.AddFile(kDirPath, first + last);
  entry.Run();
  // A file of 10 bytes fills no whole block, so blocks is 0 and the last block has 10 bytes. The
  // fields are laid over the last old record, whose bytes must remain wherever the new record sets
  // none.
  const std::string expected = EntryRecordBytes(
      {.file_name = "NEW     .ZIP", .description = "Short", .last_block_bytes = 10, .blocks = 0},
      last);
  EXPECT_EQ(entry.tree.Dir(), first + last + expected);
}

TEST(UploadEntry, AMatchLeavesItsRecordInTheWorkRecord) {
  // The check for B.ZIP ends at B's record. The BBS then empties the .dir file, so the
  // next record is built over what the check left: B's bytes.
  OneEntry entry("B.ZIP 01/01/95 x");
  entry.tree.AddAreaFile("B.ZIP", 10);
  entry.tree.AddAreaFile("NEW.ZIP", 10);
  const std::string b = OldRecord("B       .ZIP");
  entry.tree.disk.AddFile(kDirPath, OldRecord("A       .ZIP") + b + OldRecord("C       .ZIP"));
  entry.Run();
  // Empties the .dir between the two entries, so the second check reads no record and the work
  // record is still the one the first check ended at.
  entry.tree.disk.AddFile(kDirPath, "");
  UploadEntry(entry.tree.ctx, entry.tree.platform, entry.session, "NEW.ZIP 01/01/95 y");
  EXPECT_EQ(entry.tree.Dir(),
            EntryRecordBytes(
                {.file_name = "NEW     .ZIP", .description = "y", .last_block_bytes = 10}, b));
}

TEST(UploadEntry, AFirstRecordIntoAnEmptyDirHasZeroTail) {
  OneEntry entry("NEW.ZIP 01/01/95 y");
  entry.tree.AddAreaFile("NEW.ZIP", 10);
  entry.Run();
  // No record was read before this one, so the work record's last bytes, 136 to 145, are still
  // zero.
  EXPECT_EQ(entry.tree.Dir().substr(136), std::string(10, '\0'));
}

TEST(EntryNameOf, TakesTheTextBeforeTheFirstBlank) {
  EXPECT_EQ(EntryNameOf("GAME.ZIP 01/01/95 x"), "GAME.ZIP");
  // The name is not cut to 8.3 here: all 19 characters come back, and refusing such a name is left
  // to the search.
  EXPECT_EQ(EntryNameOf("VERYLONGNAME.ZIPPED x"), "VERYLONGNAME.ZIPPED");
  EXPECT_EQ(EntryNameOf(" GAME.ZIP"), "");
  EXPECT_EQ(EntryNameOf("GAME.ZIP"), "");  // no blank: no name
}

}  // namespace
}  // namespace loftwick
