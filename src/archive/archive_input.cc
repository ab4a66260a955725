#include "archive/archive_input.h"

#include <archive.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "archive/archive_bytes.h"

namespace loftwick {
namespace {

// Reads start small after each seek, since ZIP and 7z readers seek to a header and read a
// few hundred bytes there, and grow while the reading goes on in order, as it does through
// a tar or a compressed stream.
constexpr size_t kFirstBlockSize = size_t{4} << 10;
constexpr size_t kLargestBlockSize = size_t{64} << 10;

using SupportCall = int (*)(struct archive*);

// The formats of the archives a BBS's files come in. Not mtree (its entries name files of
// this machine), nor raw or empty (no entries), nor ISO 9660, whose recognition alone reads
// 48 KiB of every file.
struct FormatSupport {
  LibraryFormats::Format format;
  SupportCall support;
};
constexpr std::array<FormatSupport, 8> kFormats = {{
    {LibraryFormats::kZip, archive_read_support_format_zip_seekable},
    {LibraryFormats::kSevenZip, archive_read_support_format_7zip},
    {LibraryFormats::kRar, archive_read_support_format_rar},
    {LibraryFormats::kRar5, archive_read_support_format_rar5},
    {LibraryFormats::kLha, archive_read_support_format_lha},
    {LibraryFormats::kCab, archive_read_support_format_cab},
    {LibraryFormats::kTar, archive_read_support_format_tar},
    {LibraryFormats::kCpio, archive_read_support_format_cpio},
}};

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
    const int64_t file_size = self->bytes_.file_size();
    if (self->whole_) {
      // From memory, in small pieces, so that a compressed stream is looked at between
      // them as it is unpacked.
      if (self->UnpackedOverBudget()) {
        archive_set_error(a, EFBIG, "archive unpacks to more than the limits allow");
        return -1;
      }
      const int64_t at = std::min(self->position_, file_size);
      const int64_t piece = std::min(file_size - at, static_cast<int64_t>(kFirstBlockSize));
      std::string_view bytes;
      if (!self->bytes_.View(at, static_cast<size_t>(piece), &bytes)) return -1;
      self->position_ = at + piece;
      *buffer = bytes.data();
      return static_cast<la_ssize_t>(piece);
    }
    if (self->OverBudget()) {
      archive_set_error(a, EFBIG, "archive costs more than the limits allow");
      return -1;
    }
    const size_t want = self->next_block_size_;
    self->next_block_size_ = std::min(want * 2, kLargestBlockSize);
    if (!self->bytes_.Take(self->position_, want, &self->block_)) {
      archive_set_error(a, EIO, "read failed");
      return -1;
    }
    self->position_ += static_cast<int64_t>(self->block_.size());
    *buffer = self->block_.data();
    return static_cast<la_ssize_t>(self->block_.size());
  }

  static la_int64_t Seek(struct archive*, void* data, la_int64_t offset, int whence) {
    auto* self = static_cast<ArchiveInput*>(data);
    // Offsets as libarchive sees them, from the archive's start.
    const int64_t size = self->bytes_.file_size() - self->origin_;
    int64_t base = 0;
    if (whence == SEEK_CUR) base = self->position_ - self->origin_;
    if (whence == SEEK_END) base = size;
    if (offset < -base || offset > size - base) return ARCHIVE_FATAL;
    const int64_t target = base + offset;
    self->position_ = self->origin_ + target;
    self->next_block_size_ = kFirstBlockSize;
    return target;
  }

  // Moves ahead by seeking, up to the end of the file; returns how far it moved.
  static la_int64_t Skip(struct archive* a, void* data, la_int64_t request) {
    auto* self = static_cast<ArchiveInput*>(data);
    const int64_t left = self->bytes_.file_size() - self->position_;
    const int64_t step = request < 0 ? 0 : (request < left ? request : left);
    if (step == 0) return 0;
    return Seek(a, data, step, SEEK_CUR) < 0 ? 0 : step;
  }
};

ArchiveInput::ArchiveInput(ArchiveBytes& bytes, LibraryFormats formats, const ArchiveLimits& limits,
                           int64_t origin)
    : bytes_(bytes),
      formats_(formats),
      limits_(limits),
      origin_(origin),
      next_block_size_(kFirstBlockSize),
      archive_(archive_read_new()) {}

ArchiveInput::~ArchiveInput() {
  if (archive_ != nullptr) archive_read_free(archive_);
}

bool ArchiveInput::EnableFormatsAndFilters() {
  for (const FormatSupport& format : kFormats) {
    if (formats_.Has(format.format) && format.support(archive_) != ARCHIVE_OK) return false;
  }
  if (formats_.empty() || formats_ == LibraryFormats::Only(LibraryFormats::kZip)) {
    return !formats_.empty();
  }
  for (SupportCall filter : kFilters) {
    if (UnpacksItself(filter) && filter(archive_) != ARCHIVE_OK) return false;
  }
  return true;
}

bool ArchiveInput::Open() {
  if (archive_ == nullptr || !EnableFormatsAndFilters()) return false;
  position_ = origin_;
  whole_ = bytes_.whole();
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
  return bytes_.bytes_read() >= limits_.max_bytes_read || UnpackedOverBudget();
}

}  // namespace loftwick
