/*
 * Keeps a whole file system in memory as nodes keyed by upper-cased path, and answers with DOS
 * error codes. Paths go through ParsePath, KeyOf and Resolve; Open and Create then hand out
 * MemoryFile handles that share the node, the log and the StampTimes with the file system, so a
 * change made through one is seen by the others at once. Calls made through the file interface
 * leave lines in the shared log. The methods tests use to set up or alter files work on the nodes
 * directly, leave no log line, and report misuse as a test failure.
 */
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/dos_path.h"

namespace loftwick {

// Held by shared_ptr from the node table and from every open handle, so a removed file's bytes
// last until its last handle is gone.
struct MemoryFileSystem::Node {
  std::string name;  // as it was created
  bool directory = false;
  bool hidden = false;
  bool read_only = false;
  std::string bytes;
  int64_t modified = 0;  // its stamp time: see StampTimes
  // Drawn from a counter that only goes up, so a file removed and added again under the same path
  // has a different identity.
  uint64_t identity = 0;
  uint64_t notices = 0;  // changes told, with UseChangeNotices: every touch and removal
};

// The time stamps of the files. By default every change gets a stamp of its own (a
// counter); with coarse stamps a change is stamped with the stamp clock cut to the step,
// and a look proves later changes only once the clock stands in a later step.
struct MemoryFileSystem::StampTimes {
  // Zero selects the counter stamps; any other value is the step the clock is cut to.
  int64_t step_ns = 0;
  int64_t clock_ns = 0;
  int64_t changes = 0;
  bool notices = false;
  // Not stamps, but shared by every handle as they are: what ShareWithOthers,
  // SetWriteHook and SetReadHook set.
  bool shared = false;
  WriteHook write_hook;
  ReadHook read_hook;

  // Divides by step_ns, so callers must first rule out zero. With a step of 1000 and the clock at
  // 2500 it gives 2000.
  int64_t StepStart() const { return clock_ns - clock_ns % step_ns; }
  void Touch(Node& node) {
    node.modified = step_ns == 0 ? ++changes : StepStart();
    ++node.notices;
  }
  // With a step of 1000, a file changed at clock 2500 is stamped 2000. While the clock is below
  // 3000 another change would get the same 2000, so the answer is false; from 3000 on it would get
  // a new stamp. Counter stamps and notices tell every change apart.
  bool LaterChangesShow(const Node& node) const {
    return notices || step_ns == 0 || StepStart() > node.modified;
  }
};

// A kDosOk code with a null node means that the directory exists but the leaf does not: Open turns
// this into file not found, while Create makes the file. The node can also be set beside an error
// code, so callers that need a valid path must check both.
struct MemoryFileSystem::Lookup {
  int code = kDosOk;           // kDosPathNotFound when a directory is missing
  std::string key;             // the leaf's key
  std::string leaf_name;       // the leaf as the path writes it
  std::shared_ptr<Node> node;  // the leaf; null when it does not exist
};

namespace {

using Node = MemoryFileSystem::Node;
using StampTimes = MemoryFileSystem::StampTimes;
using Log = std::vector<std::string>;

struct ParsedPath {
  std::string root;                // "" (relative), "/" or a drive such as "C:/"
  std::vector<std::string> names;  // "." left out, ".." applied
  bool trailing_separator = false;
};

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

ParsedPath ParsePath(std::string_view path) {
  ParsedPath parsed;
  if (HasDriveLetter(path)) {
    parsed.root = DosUpper(path.substr(0, 2)) + "/";
    path.remove_prefix(2);
  } else if (!path.empty() && IsSeparator(path.front())) {
    parsed.root = "/";
  }
  parsed.trailing_separator = !path.empty() && IsSeparator(path.back());
  size_t start = 0;
  // Doubled, leading and trailing separators yield empty names, which are skipped; the last pass
  // may start at the very end of the path and also finds an empty one.
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string_view name = path.substr(start, end - start);
    if (name == "..") {
      if (!parsed.names.empty()) parsed.names.pop_back();
    } else if (!name.empty() && name != ".") {
      parsed.names.emplace_back(name);
    }
    start = end + 1;
  }
  return parsed;
}

// Builds the key of the first `count` names: for "C:\rg\data" a count of 1 gives "C:/RG" and 2
// gives "C:/RG/DATA". Upper-casing here is what makes lookups ignore case, so every access to
// nodes_ must use a key built this way.
std::string KeyOf(const ParsedPath& parsed, size_t count) {
  std::string key = parsed.root;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) key += '/';
    key += DosUpper(parsed.names[i]);
  }
  return key;
}

IoStatus Fail(int code) {
  switch (code) {
    case kDosFileNotFound:
      return IoStatus::Error(code, "No such file or directory");
    case kDosPathNotFound:
      return IoStatus::Error(code, "No such directory");
    case kDosAccessDenied:
      return IoStatus::Error(code, "Permission denied");
    case kDosInvalidHandle:
      return IoStatus::Error(code, "Bad file descriptor");
    case kDosSeekError:
      return IoStatus::Error(code, "Invalid argument");
    default:
      return IoStatus::Error(code, "Input/output error");
  }
}

// Hands the status back unchanged so that a call can log and return in one step; a failure adds "
// !" and the error code to the line.
IoStatus AddToLog(Log& log, std::string line, IoStatus status) {
  if (!status.ok()) line += " !" + std::to_string(status.code);
  log.push_back(std::move(line));
  return status;
}

// An open handle with its own position, mode and closed flag; everything else is shared with the
// file system.
class MemoryFile : public File {
 public:
  MemoryFile(std::shared_ptr<Node> node, OpenMode mode, std::string path, std::shared_ptr<Log> log,
             std::shared_ptr<StampTimes> times)
      : node_(std::move(node)),
        mode_(mode),
        path_(std::move(path)),
        log_(std::move(log)),
        times_(std::move(times)) {}

  // Only a negative offset is refused, and then the position stays put. A position past the end is
  // allowed: a read there succeeds with no bytes, and a write fills the gap with zeros.
  IoStatus Seek(int64_t offset) override {
    IoStatus status = Usable();
    if (status.ok() && offset < 0) status = Fail(kDosSeekError);
    if (status.ok()) position_ = offset;
    return Note("seek " + path_ + " " + std::to_string(offset), status);
  }

  IoStatus Read(void* buffer, size_t size, size_t* got) override {
    *got = 0;
    // Built before the position moves, so the log shows where the read began, as in "128@256", and
    // the size asked for, not the size got.
    std::string line = "read " + path_ + " " + Span(size);
    IoStatus status = Usable();
    if (!status.ok()) return Note(line, status);
    const std::string& bytes = node_->bytes;
    if (position_ < static_cast<int64_t>(bytes.size())) {
      *got = std::min(size, bytes.size() - static_cast<size_t>(position_));
      std::memcpy(buffer, bytes.data() + position_, *got);
      // The hook works on a copy, so it can change what this caller sees without touching the
      // file. The count stays as it was: a longer result is cut to it, and a shorter one leaves
      // the remaining bytes as read.
      if (times_->read_hook) {
        std::string read(static_cast<const char*>(buffer), *got);
        times_->read_hook(path_, position_, &read);
        std::memcpy(buffer, read.data(), std::min(read.size(), *got));
      }
      position_ += static_cast<int64_t>(*got);
    }
    return Note(line, status);
  }

  IoStatus Write(const void* buffer, size_t size, size_t* written) override {
    *written = 0;
    IoStatus status = Writable();
    // Moves to the current end at every write, so bytes appended meanwhile by others are not
    // overwritten. It comes before the log line is built so that the line shows the real offset.
    if (status.ok() && mode_ == OpenMode::kLogAppend) {
      position_ = static_cast<int64_t>(node_->bytes.size());
    }
    std::string line = "write " + path_ + " " + Span(size);
    if (!status.ok()) return Note(line, status);
    std::string& bytes = node_->bytes;
    size_t end = static_cast<size_t>(position_) + size;
    // For a file of 10 bytes, a write of 5 at position 20 makes it 25 long, with bytes 10 to 19
    // zero.
    if (bytes.size() < end) bytes.resize(end, '\0');
    if (size > 0) std::memcpy(bytes.data() + position_, buffer, size);
    const int64_t offset = position_;
    position_ = static_cast<int64_t>(end);
    *written = size;
    times_->Touch(*node_);
    status = Note(line, status);
    // Runs last, when the bytes, the stamp and the log line are in place, so a hook that looks at
    // or changes the file finds this write finished.
    if (times_->write_hook) times_->write_hook(path_, offset, size);
    return status;
  }

  bool SharedWithOthers() const override { return times_->shared; }

  IoStatus Size(int64_t* size) override {
    IoStatus status = Usable();
    *size = status.ok() ? static_cast<int64_t>(node_->bytes.size()) : 0;
    return Note("size " + path_, status);
  }

  // Can also lengthen the file, with zeros. The handle's position is not moved, even if it now
  // lies past the end.
  IoStatus Truncate(int64_t size) override {
    IoStatus status = Writable();
    if (status.ok() && size < 0) status = Fail(kDosSeekError);
    if (status.ok()) {
      node_->bytes.resize(static_cast<size_t>(size), '\0');
      times_->Touch(*node_);
    }
    return Note("truncate " + path_ + " " + std::to_string(size), status);
  }

  // On a closed handle the caller's stamp is left as it was. The notice count is handed out only
  // once notices are switched on, though the node keeps it all along.
  IoStatus Stamp(FileStamp* stamp) override {
    IoStatus status = Usable();
    if (status.ok()) {
      stamp->size = static_cast<int64_t>(node_->bytes.size());
      stamp->modified_ns = node_->modified;
      stamp->changed_ns = node_->modified;
      stamp->identity = node_->identity;
      if (times_->notices) stamp->notices = node_->notices;
      stamp->watched = times_->notices;
      stamp->later_changes_show = times_->LaterChangesShow(*node_);
    }
    return Note("stamp " + path_, status);
  }

  IoStatus Sync() override { return Note("sync " + path_, Usable()); }

  // Closing twice succeeds and logs one line. A handle destroyed without a Close leaves none, so
  // the log tells the two apart.
  IoStatus Close() override {
    bool was_open = !closed_;
    closed_ = true;
    if (was_open) log_->push_back("close " + path_);
    return IoStatus::Ok();
  }

 private:
  IoStatus Usable() const { return closed_ ? Fail(kDosInvalidHandle) : IoStatus::Ok(); }
  // The closed check comes first, so a closed read-only handle reports a bad handle and not a
  // denied access.
  IoStatus Writable() const {
    if (closed_) return Fail(kDosInvalidHandle);
    return mode_ == OpenMode::kReadOnly ? Fail(kDosAccessDenied) : IoStatus::Ok();
  }
  std::string Span(size_t size) const {
    return std::to_string(size) + "@" + std::to_string(position_);
  }
  IoStatus Note(std::string line, IoStatus status) {
    return AddToLog(*log_, std::move(line), std::move(status));
  }

  std::shared_ptr<Node> node_;
  OpenMode mode_;
  std::string path_;
  std::shared_ptr<Log> log_;
  std::shared_ptr<StampTimes> times_;
  int64_t position_ = 0;
  bool closed_ = false;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem()
    : log_(std::make_shared<Log>()), times_(std::make_shared<StampTimes>()) {}

MemoryFileSystem::~MemoryFileSystem() = default;

// Turns a path into its node without logging. For "C:\RG\DATA\X.DAT" both "C:/RG" and "C:/RG/DATA"
// must exist as directories, or the result is path not found; a missing leaf is no error here.
MemoryFileSystem::Lookup MemoryFileSystem::Resolve(const std::string& path) const {
  ParsedPath parsed = ParsePath(path);
  Lookup lookup;
  if (parsed.names.empty()) {
    // A root: it always exists, as a directory.
    lookup.key = parsed.root;
    // Made for this call and not stored in nodes_, so a change to it is lost. An empty path ends
    // up here as well.
    lookup.node = std::make_shared<Node>();
    lookup.node->directory = true;
    return lookup;
  }
  for (size_t i = 1; i < parsed.names.size(); ++i) {
    auto it = nodes_.find(KeyOf(parsed, i));
    if (it == nodes_.end() || !it->second->directory) {
      lookup.code = kDosPathNotFound;
      return lookup;
    }
  }
  lookup.key = KeyOf(parsed, parsed.names.size());
  lookup.leaf_name = parsed.names.back();
  auto it = nodes_.find(lookup.key);
  if (it != nodes_.end()) lookup.node = it->second;
  // A slash after a name asks for a directory, so "X.DAT\" fails when X.DAT is a file.
  if (parsed.trailing_separator && lookup.node && !lookup.node->directory) {
    lookup.code = kDosPathNotFound;
  }
  return lookup;
}

IoStatus MemoryFileSystem::Logged(std::string line, IoStatus status) {
  return AddToLog(*log_, std::move(line), std::move(status));
}

IoStatus MemoryFileSystem::Open(const std::string& path, OpenMode mode,
                                std::unique_ptr<File>* file) {
  Lookup lookup = Resolve(path);
  int code = lookup.code;
  if (code == kDosOk && !lookup.node) code = kDosFileNotFound;
  if (code == kDosOk && lookup.node->directory) code = kDosAccessDenied;
  if (code == kDosOk && lookup.node->read_only && mode != OpenMode::kReadOnly) {
    code = kDosAccessDenied;
  }
  if (code != kDosOk) return Logged("open " + path, Fail(code));
  *file = std::make_unique<MemoryFile>(lookup.node, mode, path, log_, times_);
  return Logged("open " + path, IoStatus::Ok());
}

// An existing file is opened with its bytes and identity kept; a node is made only when the leaf
// is missing. The directory must already exist, as nothing here adds parents.
IoStatus MemoryFileSystem::Create(const std::string& path, std::unique_ptr<File>* file) {
  Lookup lookup = Resolve(path);
  int code = lookup.code;
  if (code == kDosOk && lookup.node && (lookup.node->directory || lookup.node->read_only)) {
    code = kDosAccessDenied;
  }
  if (code != kDosOk) return Logged("create " + path, Fail(code));
  if (!lookup.node) {
    lookup.node = std::make_shared<Node>();
    lookup.node->name = DosUpper(lookup.leaf_name);
    lookup.node->identity = next_identity_++;
    nodes_[lookup.key] = lookup.node;
  }
  *file = std::make_unique<MemoryFile>(lookup.node, OpenMode::kRecordShared, path, log_, times_);
  return Logged("create " + path, IoStatus::Ok());
}

// The name is checked before the path is resolved, so an unsearchable name gives file not found
// even in a missing directory. Directories and hidden files are reported as not found too.
IoStatus MemoryFileSystem::FindFile(const std::string& path, FoundFile* found) {
  int code = kDosOk;
  Lookup lookup;
  if (!IsSearchableName(LastPathComponent(path))) {
    code = kDosFileNotFound;
  } else {
    lookup = Resolve(path);
    code = lookup.code;
  }
  if (code == kDosOk && (!lookup.node || lookup.node->directory || lookup.node->hidden)) {
    code = kDosFileNotFound;
  }
  if (code != kDosOk) return Logged("find " + path, Fail(code));
  found->name = DosUpper(lookup.node->name);
  // Capped instead of cut to 32 bits, which would make a file of 4294967297 bytes look 1 byte
  // long.
  found->size = static_cast<uint32_t>(std::min<size_t>(lookup.node->bytes.size(), UINT32_MAX));
  return Logged("find " + path, IoStatus::Ok());
}

// Walks the path from its first name and adds the directories that are missing. An existing leaf
// comes back as it is, file or directory, and a path without names gives null, so callers check
// what they got.
std::shared_ptr<Node> MemoryFileSystem::AddNode(const std::string& path, bool directory) {
  ParsedPath parsed = ParsePath(path);
  std::shared_ptr<Node> node;
  for (size_t i = 1; i <= parsed.names.size(); ++i) {
    std::string key = KeyOf(parsed, i);
    bool leaf = i == parsed.names.size();
    auto& slot = nodes_[key];
    if (!slot) {
      slot = std::make_shared<Node>();
      slot->name = parsed.names[i - 1];
      slot->directory = !leaf || directory;
      slot->identity = next_identity_++;
    } else if (!leaf && !slot->directory) {
      ADD_FAILURE() << "MemoryFileSystem: " << key << " is a file, not a directory";
    }
    node = slot;
  }
  return node;
}

// Over an existing file this swaps the bytes but keeps the node, so open handles see the new
// contents and the identity and flags stay. ReplaceFile is the one that makes a new node.
void MemoryFileSystem::AddFile(const std::string& path, std::string bytes) {
  std::shared_ptr<Node> node = AddNode(path, false);
  if (!node || node->directory) {
    ADD_FAILURE() << "MemoryFileSystem: cannot add file " << path;
    return;
  }
  node->bytes = std::move(bytes);
  times_->Touch(*node);
}

// Hidden files are left out by FindFile and ListFiles, while Open, StampOf and Exists still reach
// them.
void MemoryFileSystem::AddHidden(const std::string& path, std::string bytes) {
  AddFile(path, std::move(bytes));
  if (auto node = Resolve(path).node) node->hidden = true;
}

void MemoryFileSystem::AddDirectory(const std::string& path) {
  std::shared_ptr<Node> node = AddNode(path, true);
  if (node && !node->directory) ADD_FAILURE() << "MemoryFileSystem: " << path << " is a file";
}

// Acts like a change by another program: it is stamped, but it skips the log, the write hook and
// the read-only flag.
void MemoryFileSystem::AppendBytes(const std::string& path, const std::string& bytes) {
  std::shared_ptr<Node> node = Resolve(path).node;
  if (!node || node->directory) {
    ADD_FAILURE() << "MemoryFileSystem: no file " << path << " to append to";
    return;
  }
  node->bytes += bytes;
  times_->Touch(*node);
}

// Overwrites in place and lengthens the file when needed: 3 bytes at offset 12 of a 10-byte file
// make it 15 long, with bytes 10 and 11 zero.
void MemoryFileSystem::WriteAt(const std::string& path, int64_t offset, const std::string& bytes) {
  std::shared_ptr<Node> node = Resolve(path).node;
  if (!node || node->directory || offset < 0) {
    ADD_FAILURE() << "MemoryFileSystem: no file " << path << " to write to";
    return;
  }
  const size_t end = static_cast<size_t>(offset) + bytes.size();
  if (node->bytes.size() < end) node->bytes.resize(end, '\0');
  node->bytes.replace(static_cast<size_t>(offset), bytes.size(), bytes);
  times_->Touch(*node);
}

// Kept in StampTimes, so it takes effect for handles already open; the same holds for the hooks
// and stamp settings below.
void MemoryFileSystem::ShareWithOthers(bool shared) {
  times_->shared = shared;
}

void MemoryFileSystem::SetWriteHook(WriteHook hook) {
  times_->write_hook = std::move(hook);
}

void MemoryFileSystem::SetReadHook(ReadHook hook) {
  times_->read_hook = std::move(hook);
}

void MemoryFileSystem::UseCoarseStamps(int64_t step_ns) {
  times_->step_ns = step_ns;
}

void MemoryFileSystem::UseChangeNotices() {
  times_->notices = true;
}

// The stamp clock moves only through this call, so with coarse stamps all changes between two
// calls share one stamp.
void MemoryFileSystem::SetStampClock(int64_t ns) {
  times_->clock_ns = ns;
}

// Looked at only when a file is opened or created; a handle already open for writing can go on
// writing.
void MemoryFileSystem::SetReadOnly(const std::string& path, bool read_only) {
  std::shared_ptr<Node> node = Resolve(path).node;
  if (!node) {
    ADD_FAILURE() << "MemoryFileSystem: no file " << path;
    return;
  }
  node->read_only = read_only;
}

void MemoryFileSystem::RemoveFile(const std::string& path) {
  Lookup lookup = Resolve(path);
  if (!lookup.node || lookup.node->directory) {
    ADD_FAILURE() << "MemoryFileSystem: no file " << path << " to remove";
    return;
  }
  // Handles still open share this node, so with notices on their next stamp shows the removal.
  ++lookup.node->notices;  // its link count fell
  nodes_.erase(lookup.key);
}

// The new node has a new identity and default flags, while handles opened earlier keep the old
// node with the old bytes.
void MemoryFileSystem::ReplaceFile(const std::string& path, std::string bytes) {
  RemoveFile(path);
  AddFile(path, std::move(bytes));
}

// The caller's stamp is reset even when the call fails. The notice count and the two flags Stamp
// fills in stay at their defaults here.
IoStatus MemoryFileSystem::StampOf(const std::string& path, FileStamp* stamp) {
  *stamp = FileStamp{};
  Lookup lookup = Resolve(path);
  int code = lookup.code;
  if (code == kDosOk && !lookup.node) code = kDosFileNotFound;
  if (code == kDosOk && lookup.node->directory) code = kDosAccessDenied;
  if (code != kDosOk) return Logged("stamp " + path, Fail(code));
  stamp->size = static_cast<int64_t>(lookup.node->bytes.size());
  stamp->modified_ns = lookup.node->modified;
  stamp->changed_ns = lookup.node->modified;
  stamp->identity = lookup.node->identity;
  return Logged("stamp " + path, IoStatus::Ok());
}

// True for directories and hidden files as well.
bool MemoryFileSystem::Exists(const std::string& path) const {
  Lookup lookup = Resolve(path);
  return lookup.code == kDosOk && lookup.node != nullptr;
}

std::string MemoryFileSystem::Contents(const std::string& path) const {
  Lookup lookup = Resolve(path);
  if (lookup.code != kDosOk || !lookup.node || lookup.node->directory) {
    ADD_FAILURE() << "MemoryFileSystem: no file " << path;
    return "";
  }
  return lookup.node->bytes;
}

IoStatus MemoryFileSystem::ListFiles(const std::string& directory,
                                     std::vector<std::string>* names) {
  names->clear();
  std::string path = directory;
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  // The made-up leaf "X" has Resolve check the directory itself as a parent: "C:\CD" becomes
  // "C:\CD\X", which fails unless "C:/CD" is a directory. Whether X exists does not matter.
  Lookup lookup = Resolve(path + "X");
  if (lookup.code != kDosOk) return Logged("list " + directory, Fail(lookup.code));
  for (const std::string& name : Names(directory)) {
    Lookup entry = Resolve(path + name);
    if (entry.node && !entry.node->directory && !entry.node->hidden) names->push_back(name);
  }
  return Logged("list " + directory, IoStatus::Ok());
}

std::vector<std::string> MemoryFileSystem::ReadSpans() const {
  std::vector<std::string> spans;
  for (const std::string& line : *log_) {
    // Searches for the last blank because the path itself may hold some; the span, such as
    // "128@256", follows it.
    if (line.rfind("read ", 0) == 0) spans.push_back(line.substr(line.rfind(' ') + 1));
  }
  return spans;
}

// Lists the direct children, directories and hidden files included: for "C:\RG" the prefix is
// "C:/RG/", and a key with another slash after it lies deeper. A root already ends in its slash,
// so none is added. A missing directory gives an empty list, which is why ListFiles checks for it
// first.
std::vector<std::string> MemoryFileSystem::Names(const std::string& directory) const {
  ParsedPath parsed = ParsePath(directory);
  std::string prefix = KeyOf(parsed, parsed.names.size());
  if (!parsed.names.empty()) prefix += '/';
  std::vector<std::string> names;
  for (const auto& [key, node] : nodes_) {
    if (key.size() > prefix.size() && key.starts_with(prefix) &&
        key.find('/', prefix.size()) == std::string::npos) {
      names.push_back(node->name);
    }
  }
  return names;
}

}  // namespace loftwick
