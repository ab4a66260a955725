#include "upload/description.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/stop_of.h"
#include "support/upload_test_tree.h"
#include "upload/extended_dat.h"
#include "upload/failure_places.h"

namespace loftwick {
namespace {

using namespace testing_tree;

// A text of more than one line: Description takes the 45 a's and a blank (46 characters,
// so no later word fits), extended line 1 the rest.
std::string EntryWithExtended(const std::string& line1) {
  return "F.ZIP 01/01/95 " + std::string(45, 'a') + " " + line1;
}

struct Described {
  int32_t extended_index;
  std::string description;
  bool lost = false;
};

// The tree's extended.dat, as one upload run holds it.
struct DescribedTree : UploadTree {
  ExtendedDat store{fs, clock, kExtendedPath, ExtendedDescRecord{}};
};

// The Description of an entry with 2 fields before it, and where its long description
// went: what the file record takes.
Described Describe(LongDescriptionStore& store, std::string_view entry_line) {
  const DescriptionLines lines = SplitDescription(entry_line, 2);
  const LongDescriptionRef ref = lines.has_extended ? store.Store(lines) : LongDescriptionRef{};
  return {ref.pointer, lines.description, ref.lost};
}
Described Describe(DescribedTree& tree, std::string_view entry_line) {
  return Describe(tree.store, entry_line);
}

TEST(BuildDescription, AShortTextLeavesExtendedDatAlone) {
  DescribedTree tree;
  Described d = Describe(tree, "F.ZIP 01/01/95 A game with sound");
  EXPECT_EQ(d.description, "A game with sound");
  EXPECT_EQ(d.extended_index, -1);
  EXPECT_FALSE(tree.disk.Exists(kExtendedPath));
}

TEST(BuildDescription, AppendsExtendedRecordsWithSuccessiveNumbers) {
  DescribedTree tree;
  Described first = Describe(tree, EntryWithExtended("first extended line"));
  Described second = Describe(tree, EntryWithExtended("second"));
  Described empty_lines = Describe(tree, "F.ZIP 01/01/95 " + std::string(47, 'w') + " more words");
  EXPECT_EQ(first.description, std::string(45, 'a') + " ");
  EXPECT_EQ(first.extended_index, 0);
  EXPECT_EQ(second.extended_index, 1);
  EXPECT_EQ(empty_lines.description, "");
  EXPECT_EQ(empty_lines.extended_index, 2);
  // Each record is built over the one before it: a shorter line keeps the earlier line's
  // characters after its own end; lines 5 to 9 stay zero.
  const std::string record0 = ExtendedRecordBytes({"first extended line", "", "", ""});
  const std::string record1 = ExtendedRecordBytes({"second", "", "", ""}, record0);
  const std::string record2 = ExtendedRecordBytes({"", "", "", ""}, record1);
  EXPECT_EQ(tree.disk.Contents(kExtendedPath), record0 + record1 + record2);
  EXPECT_EQ(record1.substr(0, 20), std::string("\x06") + "second" + "extended line");
  EXPECT_EQ(record2.substr(204), std::string(255, '\0'));
}

TEST(BuildDescription, AnExistingFileGetsTheRecordAfterItsWholeRecords) {
  DescribedTree tree;
  const std::string existing(2 * 459, 'e');
  tree.disk.AddFile(kExtendedPath, existing + std::string(100, 'p'));
  Described d = Describe(tree, EntryWithExtended("line one"));
  EXPECT_EQ(d.extended_index, 2);
  EXPECT_EQ(tree.disk.Contents(kExtendedPath),
            existing + ExtendedRecordBytes({"line one", "", "", ""}));
}

TEST(BuildDescription, LinesAsWrittenFillTheRecordAndLeaveNoEarlierLineBehind) {
  DescribedTree tree;
  DescriptionLines nine;
  for (int k = 1; k <= 9; ++k) nine.as_written.push_back("  line " + std::to_string(k));
  nine.has_extended = true;
  DescriptionLines two;
  two.as_written = {"two", " "};
  two.has_extended = true;
  EXPECT_EQ(tree.store.Store(nine).pointer, 0);
  EXPECT_EQ(tree.store.Store(two).pointer, 1);
  const std::string record0 = ExtendedRecordBytes(nine.as_written);
  // Over the work record: lines 3 to 9 are emptied, their earlier characters stay behind
  // the length byte as the host leaves them.
  const std::string record1 =
      ExtendedRecordBytes({"two", " ", "", "", "", "", "", "", ""}, record0);
  EXPECT_EQ(tree.disk.Contents(kExtendedPath), record0 + record1);
  EXPECT_EQ(record1.substr(102, 9), std::string("\0  line 3", 9));
}

TEST(BuildDescription, FailuresUpToTheFirstCountEndTheProgram) {
  struct Case {
    const char* name;
    bool existing_read_only;
    std::optional<Fault> fault;
    FailurePlace place;
    int code;
  };
  const Case cases[] = {
      {"the create", false, Fault::On(FsCall::kCreate).Path("extended").Code(5),
       upload_place::kExtendedOpen, 5},
      {"an existing file that cannot be opened", true, std::nullopt, upload_place::kExtendedOpen,
       5},
      {"the count that numbers the record", false,
       Fault::On(FsCall::kSize).Path("extended").Code(5), upload_place::kExtendedCount, 5},
  };
  for (const Case& c : cases) {
    DescribedTree tree;
    if (c.existing_read_only) {
      tree.disk.AddFile(kExtendedPath, "held");
      tree.disk.SetReadOnly(kExtendedPath);
    }
    if (c.fault) tree.fs.AddFault(*c.fault);
    std::optional<IoFailureStop> stop = StopOf([&] { Describe(tree, EntryWithExtended("x y")); });
    ASSERT_TRUE(stop) << c.name;
    EXPECT_EQ(stop->code, c.code) << c.name;
    EXPECT_EQ(stop->place.offset, c.place.offset) << c.name;
    EXPECT_EQ(stop->path, kExtendedPath) << c.name;
    if (c.existing_read_only) {
      EXPECT_EQ(tree.disk.Contents(kExtendedPath), "held") << c.name;  // never replaced
    }
  }
}

// A record that was not written whole is pointed at by nothing: the file record keeps its
// one line, and the next record written covers what part of it is there.
TEST(BuildDescription, FailuresAfterTheFirstCountArePassedOverAndPointNowhere) {
  struct Case {
    const char* name;
    Fault fault;
    std::string file_after;
    int32_t extended_index;
  };
  const std::string record = ExtendedRecordBytes({"x y", "", "", ""});
  const Case cases[] = {
      // The count gives the record its number; the write's own look at the end follows.
      {"the write's look at the end", Fault::On(FsCall::kSize).Path("extended").Nth(2), "", -1},
      {"the positioning", Fault::On(FsCall::kSeek).Path("extended"), "", -1},
      {"a full disk", Fault::On(FsCall::kWrite).Path("extended").ShortWrite(10),
       record.substr(0, 10), -1},
      {"a failed write", Fault::On(FsCall::kWrite).Path("extended").Code(29), "", -1},
      {"the close", Fault::On(FsCall::kClose).Path("extended"), record, 0},
  };
  for (const Case& c : cases) {
    DescribedTree tree;
    tree.fs.AddFault(c.fault);
    Described d = Describe(tree, EntryWithExtended("x y"));
    tree.store.Finish();  // the close comes at the end of the run
    EXPECT_EQ(d.extended_index, c.extended_index) << c.name;
    EXPECT_EQ(d.lost, c.extended_index == -1) << c.name;
    EXPECT_EQ(tree.disk.Contents(kExtendedPath), c.file_after) << c.name;
    EXPECT_EQ(tree.fs.injected(), 1) << c.name;
  }
}

// Forwards to another file, and calls `after_first_size` once, right after the first
// Size() call: another program appending in that moment.
class InterleavedFile : public File {
 public:
  InterleavedFile(std::unique_ptr<File> inner, std::function<void()> after_first_size)
      : inner_(std::move(inner)), after_(std::move(after_first_size)) {}
  IoStatus Seek(int64_t offset) override { return inner_->Seek(offset); }
  IoStatus Read(void* b, size_t n, size_t* got) override { return inner_->Read(b, n, got); }
  IoStatus Write(const void* b, size_t n, size_t* w) override { return inner_->Write(b, n, w); }
  IoStatus Size(int64_t* size) override {
    IoStatus status = inner_->Size(size);
    if (after_) std::exchange(after_, nullptr)();
    return status;
  }
  IoStatus Truncate(int64_t size) override { return inner_->Truncate(size); }
  IoStatus Stamp(FileStamp* stamp) override { return inner_->Stamp(stamp); }
  IoStatus Sync() override { return inner_->Sync(); }
  IoStatus Close() override { return inner_->Close(); }

 private:
  std::unique_ptr<File> inner_;
  std::function<void()> after_;
};

class InterleavedFileSystem : public FileSystem {
 public:
  InterleavedFileSystem(FileSystem& inner, std::function<void()> after_first_size)
      : inner_(inner), after_(std::move(after_first_size)) {}
  IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    return Wrap(inner_.Open(path, mode, file), file);
  }
  IoStatus Create(const std::string& path, std::unique_ptr<File>* file) override {
    return Wrap(inner_.Create(path, file), file);
  }
  IoStatus FindFile(const std::string& path, FoundFile* found) override {
    return inner_.FindFile(path, found);
  }
  std::string NativePath(const std::string& path) override { return inner_.NativePath(path); }

 private:
  IoStatus Wrap(IoStatus status, std::unique_ptr<File>* file) {
    if (status.ok()) *file = std::make_unique<InterleavedFile>(std::move(*file), after_);
    return status;
  }
  FileSystem& inner_;
  std::function<void()> after_;
};

TEST(BuildDescription, TheRecordPointsAtItsLinesWhenAnotherProgramAppendedMeanwhile) {
  DescribedTree tree;
  tree.disk.AddFile(kExtendedPath, std::string(459, 'e'));
  InterleavedFileSystem fs(tree.disk,
                           [&] { tree.disk.AppendBytes(kExtendedPath, std::string(459, 'b')); });
  ExtendedDat store(fs, tree.clock, kExtendedPath, ExtendedDescRecord{});
  Described d = Describe(store, EntryWithExtended("ours"));
  EXPECT_EQ(d.extended_index, 2);
  EXPECT_EQ(tree.disk.Contents(kExtendedPath).substr(2 * 459),
            ExtendedRecordBytes({"ours", "", "", ""}));
}

}  // namespace
}  // namespace loftwick
