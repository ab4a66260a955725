// Archives made in memory by the tests themselves: ZIP, 7z, tar and tar.gz through
// libarchive's writer, and LHA (which libarchive cannot write) built byte by byte from the
// format's level-0 header with its members stored (-lh0-).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace loftwick {

struct ArchiveMember {
  std::string name;
  std::string bytes;
};

enum class TestArchiveFormat { kZip, kSevenZip, kTar, kTarGz, kTarBz2, kLha };

struct TestArchiveOptions {
  std::string passphrase;  // ZIP only: members encrypted with it when not empty
  bool aes = false;        // ZIP: AES-256 instead of the traditional PKWARE encryption
  bool stored = false;     // ZIP: members stored, not deflated
};

std::string MakeArchive(TestArchiveFormat format, const std::vector<ArchiveMember>& members,
                        const TestArchiveOptions& options = {});

// CRC-16 as LHA uses it (polynomial 0xA001, reflected, starting at 0).
uint16_t LhaCrc16(const std::string& bytes);

const char* FormatName(TestArchiveFormat format);

// Bytes that neither pack nor hold a signature by chance, the same for the same seed.
std::string Noise(size_t size, uint32_t seed);

}  // namespace loftwick
