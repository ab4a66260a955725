#include "archive/archive_input.h"

#include <archive.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/file_system.h"

namespace loftwick {
namespace {

// Reads start small after each seek, since ZIP and 7z readers seek to a header and read a
// few hundred bytes there, and grow while the reading goes on in order, as it does through
// a tar or a compressed stream.
constexpr size_t kFirstBlockSize = size_t{4} << 10;
constexpr size_t kLargestBlockSize = size_t{64} << 10;
// Archives up to this size are read whole.
constexpr int64_t kWholeFileSize = int64_t{64} << 10;
static_assert(kWholeFileSize <= static_cast<int64_t>(kLargestBlockSize));

using SupportCall = int (*)(struct archive*);

// The formats of the archives a BBS's files come in. Not mtree (its entries name files of
// this machine), nor raw or empty (no entries), nor ISO 9660, whose recognition alone reads
// 48 KiB of every file.
constexpr std::array<SupportCall, 8> kFormats = {
    archive_read_support_format_zip_seekable, archive_read_support_format_7zip,
    archive_read_support_format_rar,          archive_read_support_format_rar5,
    archive_read_support_format_lha,          archive_read_support_format_cab,
    archive_read_support_format_tar,          archive_read_support_format_cpio,
};

// Compressions around a whole archive (tar.gz and kin). Each is enabled only where
// libarchive unpacks it itself: where it would run an outside program instead, its
// support call answers ARCHIVE_WARN.
constexpr std::array<SupportCall, 8> kFilters = {
    archive_read_support_filter_gzip, archive_read_support_filter_bzip2,
    archive_read_support_filter_xz,   archive_read_support_filter_lzma,
    archive_read_support_filter_lzip, archive_read_support_filter_compress,
    archive_read_support_filter_zstd, archive_read_support_filter_lz4,
};

bool UnpacksItself(SupportCall filter) {
  struct archive* probe = archive_read_new();
  if (probe == nullptr) return false;
  const bool itself = filter(probe) == ARCHIVE_OK;
  archive_read_free(probe);
  return itself;
}

}  // namespace

struct ArchiveInput::Callbacks {
  static la_ssize_t Read(struct archive* a, void* data, const void** buffer) {
    auto* self = static_cast<ArchiveInput*>(data);
    if (self->whole_) {
      // From memory, in small pieces, so that a compressed stream is looked at between
      // them as it is unpacked.
      if (self->UnpackedOverBudget()) {
        archive_set_error(a, EFBIG, "archive unpacks to more than the limits allow");
        return -1;
      }
      const int64_t at = std::min(self->position_, self->file_size_);
      const int64_t piece = std::min(self->file_size_ - at, static_cast<int64_t>(kFirstBlockSize));
      self->position_ = at + piece;
      *buffer = self->block_.data() + at;
      return static_cast<la_ssize_t>(piece);
    }
    if (self->OverBudget()) {
      archive_set_error(a, EFBIG, "archive costs more than the limits allow");
      return -1;
    }
    size_t got = 0;
    const size_t want = self->next_block_size_;
    self->next_block_size_ = std::min(want * 2, kLargestBlockSize);
    if (!self->file_.Read(self->block_.data(), want, &got).ok()) {
      archive_set_error(a, EIO, "read failed");
      return -1;
    }
    self->position_ += static_cast<int64_t>(got);
    self->bytes_read_ += static_cast<int64_t>(got);
    *buffer = self->block_.data();
    return static_cast<la_ssize_t>(got);
  }

  static la_int64_t Seek(struct archive*, void* data, la_int64_t offset, int whence) {
    auto* self = static_cast<ArchiveInput*>(data);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = self->position_;
    if (whence == SEEK_END) base = self->file_size_;
    if (offset < -base || offset > self->file_size_ - base) return ARCHIVE_FATAL;
    const int64_t target = base + offset;
    if (!self->whole_ && !self->file_.Seek(target).ok()) return ARCHIVE_FATAL;
    self->position_ = target;
    self->next_block_size_ = kFirstBlockSize;
    return target;
  }

  // Moves ahead by seeking, up to the end of the file; returns how far it moved.
  static la_int64_t Skip(struct archive* a, void* data, la_int64_t request) {
    auto* self = static_cast<ArchiveInput*>(data);
    const int64_t left = self->file_size_ - self->position_;
    const int64_t step = request < 0 ? 0 : (request < left ? request : left);
    if (step == 0) return 0;
    return Seek(a, data, step, SEEK_CUR) < 0 ? 0 : step;
  }
};

ArchiveInput::ArchiveInput(File& file, int64_t file_size, const ArchiveLimits& limits)
    : file_(file),
      file_size_(file_size),
      limits_(limits),
      next_block_size_(kFirstBlockSize),
      block_(kLargestBlockSize),
      archive_(archive_read_new()) {}

ArchiveInput::~ArchiveInput() {
  if (archive_ != nullptr) archive_read_free(archive_);
}

bool ArchiveInput::EnableFormatsAndFilters() {
  for (SupportCall format : kFormats) {
    if (format(archive_) != ARCHIVE_OK) return false;
  }
  for (SupportCall filter : kFilters) {
    if (UnpacksItself(filter) && filter(archive_) != ARCHIVE_OK) return false;
  }
  return true;
}

bool ArchiveInput::ReadWhole() {
  size_t got = 0;
  if (!file_.Read(block_.data(), static_cast<size_t>(file_size_), &got).ok()) return false;
  bytes_read_ = static_cast<int64_t>(got);
  return static_cast<int64_t>(got) == file_size_;
}

bool ArchiveInput::Open() {
  if (archive_ == nullptr || !EnableFormatsAndFilters()) return false;
  if (!file_.Seek(0).ok()) return false;
  position_ = 0;
  whole_ = file_size_ <= kWholeFileSize && file_size_ <= limits_.max_bytes_read;
  if (whole_ && !ReadWhole()) return false;
  archive_read_set_callback_data(archive_, this);
  archive_read_set_read_callback(archive_, Callbacks::Read);
  archive_read_set_seek_callback(archive_, Callbacks::Seek);
  archive_read_set_skip_callback(archive_, Callbacks::Skip);
  return archive_read_open1(archive_) == ARCHIVE_OK;
}

bool ArchiveInput::CompressedWhole() {
  return archive_filter_count(archive_) > 1;
}

int64_t ArchiveInput::StreamBytesUnpacked() {
  // Filter 0 is the one nearest the format: its position counts unpacked bytes.
  return archive_filter_count(archive_) > 1 ? archive_filter_bytes(archive_, 0) : 0;
}

bool ArchiveInput::UnpackedOverBudget() {
  return StreamBytesUnpacked() > limits_.max_unpacked_bytes;
}

bool ArchiveInput::OverBudget() {
  return bytes_read_ >= limits_.max_bytes_read || UnpackedOverBudget();
}

}  // namespace loftwick
