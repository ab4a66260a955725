#include "platform/dry_run_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_path.h"

namespace loftwick {

// One file's state: untouched (reads pass to the file below), or changed (`change`).
struct DryRunFileSystem::Overlay {
  bool changed = false;
  DryRunChange change;
  uint64_t identity = 0;  // for a file that exists only here
  int64_t changes = 0;    // counted, so that a stamp moves on with every change
  // The identity of the file below when the first change was made: a file put in its
  // place since then starts with no change of this run's.
  uint64_t base_identity = 0;

  // The stamp of the changed file, from that of the file below (or, for one that exists
  // only here, from nothing).
  void Apply(FileStamp* stamp) const {
    if (!changed) return;
    stamp->size = change.size();
    stamp->modified_ns += changes;
    stamp->changed_ns += changes;
  }
};

namespace {

class OverlayFile : public File {
 public:
  // `append_only`: every write lands at the end of the file, as in the log's open mode.
  OverlayFile(std::unique_ptr<File> base, std::shared_ptr<DryRunFileSystem::Overlay> overlay,
              bool append_only)
      : base_(std::move(base)), overlay_(std::move(overlay)), append_only_(append_only) {}

  IoStatus Seek(int64_t offset) override {
    if (offset < 0) return IoStatus::Error(kDosSeekError, "seek before the start of the file");
    position_ = offset;
    return IoStatus::Ok();
  }

  IoStatus Read(void* buffer, size_t size, size_t* got) override {
    *got = 0;
    if (!overlay_->changed) {
      IoStatus status = base_->Seek(position_);
      if (status.ok()) status = base_->Read(buffer, size, got);
      position_ += static_cast<int64_t>(*got);
      return status;
    }
    return ReadChanged(static_cast<char*>(buffer), size, got);
  }

  IoStatus Write(const void* buffer, size_t size, size_t* written) override {
    *written = 0;
    if (append_only_) {
      IoStatus status = Size(&position_);
      if (!status.ok()) return status;
    }
    IoStatus status = StartChange();
    if (status.ok()) status = WriteAt(position_, static_cast<const char*>(buffer), size);
    if (!status.ok()) return status;
    position_ += static_cast<int64_t>(size);
    *written = size;
    return IoStatus::Ok();
  }

  IoStatus AppendAtEnd(const void* buffer, size_t size, size_t* written, int64_t* offset) override {
    *written = 0;
    IoStatus status = Size(offset);
    if (status.ok()) status = Seek(*offset);
    return status.ok() ? Write(buffer, size, written) : status;
  }

  IoStatus Size(int64_t* size) override {
    if (!overlay_->changed) return base_->Size(size);
    *size = overlay_->change.size();
    return IoStatus::Ok();
  }

  bool SharedWithOthers() const override {
    return !overlay_->changed && base_ && base_->SharedWithOthers();
  }

  IoStatus Truncate(int64_t size) override {
    IoStatus status = StartChange();
    if (!status.ok()) return status;
    DryRunChange& change = overlay_->change;
    if (size < change.kept) {
      change.kept = size;
      change.written.clear();
    } else {
      change.written.resize(static_cast<size_t>(size - change.kept), '\0');
    }
    ++overlay_->changes;
    return IoStatus::Ok();
  }

  IoStatus Stamp(FileStamp* stamp) override {
    if (base_) {
      IoStatus status = base_->Stamp(stamp);
      if (!status.ok()) return status;
    } else {
      // A file that exists in the overlay alone changes only by this run's own hand.
      *stamp = FileStamp{};
      stamp->identity = overlay_->identity;
      stamp->later_changes_show = true;
    }
    overlay_->Apply(stamp);
    return IoStatus::Ok();
  }

  IoStatus Sync() override { return IoStatus::Ok(); }

  IoStatus Close() override { return base_ ? base_->Close() : IoStatus::Ok(); }

 private:
  // The first change keeps the file's bytes as they are now, up to its length now.
  IoStatus StartChange() {
    if (overlay_->changed) return IoStatus::Ok();
    int64_t size = 0;
    IoStatus status = base_->Size(&size);
    FileStamp below;
    if (status.ok()) status = base_->Stamp(&below);
    if (!status.ok()) return status;
    overlay_->base_identity = below.identity;
    overlay_->changed = true;
    overlay_->change.kept = size;
    return IoStatus::Ok();
  }

  // Bytes of the file below that a write covers move into the overlay first.
  IoStatus WriteAt(int64_t offset, const char* bytes, size_t size) {
    DryRunChange& change = overlay_->change;
    if (offset < change.kept) {
      std::string moved(static_cast<size_t>(change.kept - offset), '\0');
      size_t got = 0;
      IoStatus status = base_->Seek(offset);
      if (status.ok()) status = base_->Read(moved.data(), moved.size(), &got);
      if (!status.ok()) return status;
      moved.resize(got);
      change.written.insert(0, moved);
      change.kept = offset;
    }
    const size_t at = static_cast<size_t>(offset - change.kept);
    if (change.written.size() < at + size) change.written.resize(at + size, '\0');
    std::memcpy(change.written.data() + at, bytes, size);
    ++overlay_->changes;
    return IoStatus::Ok();
  }

  IoStatus ReadChanged(char* buffer, size_t size, size_t* got) {
    const DryRunChange& change = overlay_->change;
    if (position_ < change.kept) {
      const size_t below = std::min(size, static_cast<size_t>(change.kept - position_));
      IoStatus status = base_->Seek(position_);
      if (status.ok()) status = base_->Read(buffer, below, got);
      if (!status.ok()) return status;
      position_ += static_cast<int64_t>(*got);
      if (*got < below) return IoStatus::Ok();
    }
    const int64_t at = position_ - change.kept;
    if (at < static_cast<int64_t>(change.written.size()) && *got < size) {
      const size_t n = std::min(size - *got, change.written.size() - static_cast<size_t>(at));
      std::memcpy(buffer + *got, change.written.data() + at, n);
      *got += n;
      position_ += static_cast<int64_t>(n);
    }
    return IoStatus::Ok();
  }

  std::unique_ptr<File> base_;  // none for a file that exists only here
  std::shared_ptr<DryRunFileSystem::Overlay> overlay_;
  const bool append_only_;
  int64_t position_ = 0;
};

}  // namespace

DryRunFileSystem::~DryRunFileSystem() = default;

// One file, however its path is written: as this machine names it, without regard to case.
std::string DryRunFileSystem::Key(const std::string& path) {
  return DosUpper(inner().NativePath(path));
}

IoStatus DryRunFileSystem::Open(const std::string& path, OpenMode mode,
                                std::unique_ptr<File>* file) {
  std::shared_ptr<Overlay>& overlay = overlays_[Key(path)];
  if (!overlay) overlay = std::make_shared<Overlay>();
  std::unique_ptr<File> base;
  if (!overlay->changed || !overlay->change.created) {
    IoStatus status = inner().Open(path, OpenMode::kReadOnly, &base);
    if (!status.ok()) return status;
    FileStamp below;
    if (overlay->changed && base->Stamp(&below).ok() && below.identity != overlay->base_identity) {
      // Another file stands at the path now: the changes made to the one before stay
      // with that one's handles.
      overlay = std::make_shared<Overlay>();
    }
  }
  if (overlay->change.path.empty()) overlay->change.path = path;
  *file = std::make_unique<OverlayFile>(std::move(base), overlay, mode == OpenMode::kLogAppend);
  return IoStatus::Ok();
}

// Creating empties the file for every handle of it, as on disk.
IoStatus DryRunFileSystem::Create(const std::string& path, std::unique_ptr<File>* file) {
  std::shared_ptr<Overlay>& overlay = overlays_[Key(path)];
  if (!overlay) overlay = std::make_shared<Overlay>();
  overlay->changed = true;
  overlay->change = DryRunChange{path, true, 0, ""};
  // An identity no file of the disk has.
  overlay->identity = (uint64_t{1} << 63) | ++created_;
  ++overlay->changes;
  *file = std::make_unique<OverlayFile>(nullptr, overlay, false);
  return IoStatus::Ok();
}

IoStatus DryRunFileSystem::StampOf(const std::string& path, FileStamp* stamp) {
  auto it = overlays_.find(Key(path));
  const Overlay* overlay = it != overlays_.end() ? it->second.get() : nullptr;
  if (overlay && overlay->changed && overlay->change.created) {
    *stamp = FileStamp{};
    stamp->identity = overlay->identity;
    overlay->Apply(stamp);
    return IoStatus::Ok();
  }
  IoStatus status = inner().StampOf(path, stamp);
  if (status.ok() && overlay && stamp->identity == overlay->base_identity) overlay->Apply(stamp);
  return status;
}

std::string DryRunFileSystem::NativePath(const std::string& path) {
  std::string native = inner().NativePath(path);
  auto it = overlays_.find(DosUpper(native));
  if (it == overlays_.end() || !it->second->changed || !it->second->change.created) return native;
  FileStamp on_disk;
  if (inner().StampOf(path, &on_disk).ok()) return native;  // its own name, as it stands
  const size_t name = native.find_last_of("/\\") + 1;
  return native.substr(0, name) + DosUpper(native.substr(name));
}

const DryRunChange* DryRunFileSystem::ChangeOf(const std::string& path) {
  auto it = overlays_.find(Key(path));
  if (it == overlays_.end() || !it->second->changed) return nullptr;
  return &it->second->change;
}

}  // namespace loftwick
