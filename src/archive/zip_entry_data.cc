#include "archive/zip_entry_data.h"

#include <zlib.h>

#include <algorithm>

#include "archive/archive_bytes.h"
#include "archive/zip_directory.h"
#include "archive/zip_layout.h"

namespace loftwick {
namespace {

// Packed bytes are read in pieces of this size while they are unpacked, so that the
// start of a large entry is all that is read of it.
constexpr size_t kPackedPiece = size_t{16} << 10;

// The entry's bytes after its local header, when they are few: read with the header in
// one read, at the guess that the local extra fields are as long as the central ones.
constexpr uint64_t kReadWithHeader = uint64_t{16} << 10;

void ReadHeaderAndSmallData(ArchiveBytes& bytes, const ZipCentralEntry& central) {
  if (central.packed_size > kReadWithHeader) return;
  const int64_t left = bytes.file_size() - std::min(central.local_offset, bytes.file_size());
  const auto wanted = static_cast<int64_t>(zip::kLocalSize + central.name.size() +
                                           central.extra_length + central.packed_size);
  std::string_view ignored;
  bytes.View(central.local_offset, static_cast<size_t>(std::min(wanted, left)), &ignored);
}

// The check of a whole entry against what its headers say (sizes past 4 GiB are kept to
// their low 32 bits in the headers).
bool AgreesWithHeaders(const ZipLocalEntry& local, uint64_t packed_read, const std::string& data) {
  const uint32_t crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  return packed_read == local.packed_size &&
         (local.unpacked_size & 0xFFFFFFFF) == (data.size() & 0xFFFFFFFF) && crc == local.crc;
}

bool ReadStored(ArchiveBytes& bytes, const ZipLocalEntry& local, size_t limit, std::string* data) {
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(local.packed_size, limit));
  if (!bytes.Take(local.data_offset, wanted, data) || data->size() != wanted) return false;
  return local.packed_size >= limit || AgreesWithHeaders(local, local.packed_size, *data);
}

class Inflater {
 public:
  Inflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ready_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Unpacks the entry's data into `data` up to `limit` bytes; `*ended` tells whether the
  // stream's end was reached, `*packed_read` how many packed bytes it took.
  bool Run(ArchiveBytes& bytes, const ZipLocalEntry& local, size_t limit, std::string* data,
           bool* ended, uint64_t* packed_read);

 private:
  z_stream stream_{};
  bool ready_ = false;
};

bool Inflater::Run(ArchiveBytes& bytes, const ZipLocalEntry& local, size_t limit, std::string* data,
                   bool* ended, uint64_t* packed_read) {
  if (!ready_) return false;
  data->assign(limit, '\0');
  stream_.next_out = reinterpret_cast<Bytef*>(data->data());
  stream_.avail_out = static_cast<uInt>(limit);
  std::string piece;
  uint64_t taken = 0;
  *ended = false;
  while (stream_.avail_out > 0 && !*ended) {
    if (stream_.avail_in == 0) {
      // The packed bytes ran out before the stream's end: damaged.
      if (taken == local.packed_size) return false;
      const size_t wanted =
          static_cast<size_t>(std::min<uint64_t>(local.packed_size - taken, kPackedPiece));
      if (!bytes.Take(local.data_offset + static_cast<int64_t>(taken), wanted, &piece) ||
          piece.size() != wanted) {
        return false;
      }
      taken += wanted;
      stream_.next_in = reinterpret_cast<Bytef*>(piece.data());
      stream_.avail_in = static_cast<uInt>(wanted);
    }
    const int status = inflate(&stream_, Z_NO_FLUSH);
    if (status == Z_STREAM_END)
      *ended = true;
    else if (status != Z_OK)
      return false;
  }
  data->resize(limit - stream_.avail_out);
  *packed_read = taken - stream_.avail_in;
  return true;
}

bool ReadDeflated(ArchiveBytes& bytes, const ZipLocalEntry& local, size_t limit,
                  std::string* data) {
  Inflater inflater;
  bool ended = false;
  uint64_t packed_read = 0;
  if (!inflater.Run(bytes, local, limit, data, &ended, &packed_read)) return false;
  return !ended || AgreesWithHeaders(local, packed_read, *data);
}

}  // namespace

bool ReadLocalHeader(ArchiveBytes& bytes, const ZipCentralEntry& central, ZipLocalEntry* local) {
  ReadHeaderAndSmallData(bytes, central);
  std::string_view header;
  if (!bytes.View(central.local_offset, zip::kLocalSize, &header) ||
      header.substr(0, 4) != zip::kLocalSignature) {
    return false;
  }
  local->flags = zip::Le16(header, zip::kLocalFlags);
  local->method = zip::Le16(header, zip::kLocalMethod);
  local->crc = zip::Le32(header, zip::kLocalCrc);
  local->packed_size = zip::Le32(header, zip::kLocalPackedSize);
  local->unpacked_size = zip::Le32(header, zip::kLocalUnpackedSize);
  const uint16_t name_length = zip::Le16(header, zip::kLocalNameLength);
  const uint16_t extra_length = zip::Le16(header, zip::kLocalExtraLength);
  const int64_t names_offset = central.local_offset + static_cast<int64_t>(zip::kLocalSize);
  std::string_view names;
  if (!bytes.View(names_offset, name_length + extra_length, &names) ||
      !ApplyZip64Extra(names.substr(name_length), &local->unpacked_size, &local->packed_size,
                       nullptr)) {
    return false;
  }
  constexpr uint16_t kDirectoryEncrypted =
      zip::kFlagEncrypted | zip::kFlagStrongEncryption | zip::kFlagDirectoryEncrypted;
  if ((local->flags & kDirectoryEncrypted) == kDirectoryEncrypted) return false;
  const std::string_view name = names.substr(0, name_length);
  local->name = std::string(name.substr(0, name.find('\0')));
  local->data_offset = names_offset + name_length + extra_length;
  // Values that follow the data are the central directory's.
  if (local->crc == 0) local->crc = central.crc;
  if (local->packed_size == 0) local->packed_size = central.packed_size;
  if (local->unpacked_size == 0 || local->unpacked_size == zip::kInZip64) {
    local->unpacked_size = central.unpacked_size;
  }
  return true;
}

bool MethodUnpackedHere(uint16_t method) {
  return method == zip::kMethodStored || method == zip::kMethodDeflated;
}

bool DataEncrypted(const ZipLocalEntry& local) {
  return (local.flags & (zip::kFlagEncrypted | zip::kFlagStrongEncryption)) != 0;
}

bool ReadEntryData(ArchiveBytes& bytes, const ZipLocalEntry& local, size_t limit,
                   std::string* data) {
  if (local.method == zip::kMethodStored) return ReadStored(bytes, local, limit, data);
  return ReadDeflated(bytes, local, limit, data);
}

}  // namespace loftwick
