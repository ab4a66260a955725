// The starts of the archives that libarchive ranks above a ZIP found by its end record,
// and of the compressions it unpacks around a whole archive: told by the signature at the
// start of the file. Such a file is read as what it starts as, even where its last bytes
// hold a ZIP's end record (a ZIP stored as its last member, say). RAR, LHA and binary cpio
// rank below ZIP and are not among them: a file of theirs with a ZIP directory at its end
// is read as that ZIP. A tar, which has no signature among the first bytes, is told by its
// first header's checksum, looked at only where a ZIP directory was found and the file
// does not start as a ZIP.
#pragma once

#include <cstddef>
#include <string_view>

namespace loftwick {

// True when `head`, the first bytes of a file, is the start of a 7z or CAB archive, of a
// cpio archive in one of its text forms, or of a gzip, bzip2, xz, lzip, compress, zstd or
// lz4 stream.
bool StartsAsOtherLibraryFormat(std::string_view head);

// Bytes at the start of a file that StartsAsTar needs to see: one tar header.
inline constexpr size_t kTarHeaderSize = 512;

// True when `head` starts with a tar header whose checksum holds (the sum of its bytes,
// unsigned or signed, with the checksum's own field taken as blanks).
bool StartsAsTar(std::string_view head);

// True when `head`, the first bytes of a file (a tar header's worth, or all of a smaller
// file), may be the start of an archive that libarchive reads, or of a compression it
// unpacks: of every start its readers take, and of a few more (the test is the wider).
bool MayStartAsLibraryArchive(std::string_view head);

// Where in `bytes` the first start of a 7z, RAR, RAR 5, CAB or LHA archive (those
// libarchive finds appended to a program) lies; npos where none does.
size_t AppendedArchiveStart(std::string_view bytes);

}  // namespace loftwick
