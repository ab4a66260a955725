// The long-description stores when their file is replaced, or deleted and restored, between
// two texts: the second text goes into the file the path names now, and the pointer the
// file record gets is where that text really stands there (a pointer counted in the old
// file would show another file's text).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bbsdata/ext_stream.h"
#include "bbsdata/path_follow.h"
#include "bbsdata/records.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "upload/ext_file.h"
#include "upload/extended_dat.h"

namespace loftwick {
namespace {

const std::string kExtended = "C:\\BBS\\DATA\\extended.dat";
const std::string kExt = "C:\\BBS\\DATA\\GAMES.EXT";

DescriptionLines LongText(const std::string& first_line) {
  DescriptionLines lines;
  lines.description = "one line";
  lines.has_extended = true;
  lines.extended[0] = first_line;
  return lines;
}

// Restores a deleted file at the first look after the delete.
class RestoringListener : public ReopenListener {
 public:
  void BetweenLooks() override {
    if (restore) std::exchange(restore, nullptr)();
  }
  void Reopened(const std::string& path, uint64_t, bool created) override {
    reopened.push_back(path + (created ? " created" : " opened"));
  }
  std::function<void()> restore;
  std::vector<std::string> reopened;
};

enum class Store { kExtendedDat, kExtendedDatOnZeroBytes, kExt };

struct StoreCase {
  const char* name;
  Store store;
  bool deleted_first;  // deleted, then restored while the store waits
};

std::unique_ptr<LongDescriptionStore> MakeStore(Store kind, MemoryFileSystem& disk,
                                                FixedClock& clock) {
  switch (kind) {
    case Store::kExtendedDat:
      return std::make_unique<ExtendedDat>(disk, clock, kExtended, ExtendedDescRecord{});
    case Store::kExtendedDatOnZeroBytes:
      return ExtendedDat::OnZeroBytes(disk, clock, kExtended);
    case Store::kExt:
      return std::make_unique<ExtFile>(disk, clock, kExt);
  }
  return nullptr;
}

// The first line of the text `ref` points at in the store's file `bytes`.
std::string FirstLineAt(Store kind, const std::string& bytes, const LongDescriptionRef& ref) {
  if (kind == Store::kExt) {
    const std::vector<std::string> lines = ReadExtLines(bytes, ref.pointer, ref.text_size);
    return lines.empty() ? "" : lines.front();
  }
  const size_t at = static_cast<size_t>(ref.pointer) * ExtendedDescRecord::kSize;
  if (ref.pointer < 0 || at + ExtendedDescRecord::kSize > bytes.size()) return "";
  ExtendedDescRecord record;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), ExtendedDescRecord::kSize,
              record.bytes.begin());
  return record.Line(1);
}

TEST(ReplacedStore, TheNextTextGoesIntoTheFileThePathNamesAndIsPointedAtThere) {
  const StoreCase cases[] = {
      {"extended.dat replaced", Store::kExtendedDat, false},
      {"extended.dat deleted and restored", Store::kExtendedDat, true},
      {"EXTENDED.DAT on zero bytes replaced", Store::kExtendedDatOnZeroBytes, false},
      {".EXT replaced", Store::kExt, false},
      {".EXT deleted and restored", Store::kExt, true},
  };
  for (const StoreCase& c : cases) {
    MemoryFileSystem disk;
    FixedClock clock;
    RestoringListener listener;
    const std::string path = c.store == Store::kExt ? kExt : kExtended;
    disk.AddFile(path, "");
    std::unique_ptr<LongDescriptionStore> store = MakeStore(c.store, disk, clock);
    store->SetReopenListener(listener);
    const LongDescriptionRef first = store->Store(LongText("first text"));
    ASSERT_FALSE(first.lost) << c.name;
    const std::string old_bytes = disk.Contents(path);
    // The file in the new place holds more than the old one: three texts of other files.
    std::string other;
    if (c.store == Store::kExt) {
      other = ExtStreamBytes({"someone else's text", "and more of it"}) +
              ExtStreamBytes({"a third"}) + ExtStreamBytes({"a fourth"});
    } else {
      other = std::string(3 * ExtendedDescRecord::kSize, 'x');
    }
    if (c.deleted_first) {
      disk.RemoveFile(path);
      listener.restore = [&] { disk.AddFile(path, other); };
    } else {
      disk.ReplaceFile(path, other);
    }
    const LongDescriptionRef second = store->Store(LongText("second text"));
    store->Finish();
    ASSERT_FALSE(second.lost) << c.name;
    const std::string now = disk.Contents(path);
    EXPECT_EQ(now.substr(0, other.size()), other) << c.name << ": the new file's texts stay";
    EXPECT_EQ(FirstLineAt(c.store, now, second), "second text") << c.name;
    EXPECT_EQ(listener.reopened, std::vector<std::string>{path + " opened"}) << c.name;
    EXPECT_EQ(FirstLineAt(c.store, old_bytes, first), "first text") << c.name;
  }
}

// A store that is not replaced is looked at once a text, by its path's stamp, and never
// opened again. Where no one else writes, the open file's identity is known by then; where
// others write on a file system without the kernel's notices (a network share), the stamp
// after a text proves nothing, so after the first it is not taken, and each text costs the
// path's look all the same.
TEST(ReplacedStore, AStoreThatIsNotReplacedIsLookedAtOnceAText) {
  struct Case {
    const char* name;
    bool shared;
  };
  for (const Case& c : {Case{"no one else writes", false}, Case{"shared, no notices", true}}) {
    MemoryFileSystem disk;
    if (c.shared) disk.ShareWithOthers();
    FixedClock clock;
    disk.AddFile(kExt, "");
    ExtFile store(disk, clock, kExt);
    (void)store.Store(LongText("first"));
    (void)store.Store(LongText("second"));
    disk.ClearLog();
    (void)store.Store(LongText("third"));
    int looks = 0;
    int opens = 0;
    for (const std::string& call : disk.log()) {
      looks += call == "stamp " + kExt;
      opens += call.rfind("open ", 0) == 0;
    }
    EXPECT_EQ(looks, 1) << c.name;
    EXPECT_EQ(opens, 0) << c.name;
  }
}

}  // namespace
}  // namespace loftwick
