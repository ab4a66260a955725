// The starts of the archives, other than ZIP, that libarchive reads, and of the
// compressions it unpacks around a whole archive: told by the signature at the start of
// the file. Such a file is read as what it starts as, even where its last bytes hold a
// ZIP's end record (a ZIP stored as its last member, say), as libarchive itself ranks
// these formats above ZIP. A tar, which has no signature within the first bytes, is
// told by libarchive once no ZIP directory is found.
#pragma once

#include <string_view>

namespace loftwick {

// True when `head`, the first bytes of a file, is the start of a 7z, RAR, CAB, LHA or
// cpio archive, or of a gzip, bzip2, xz, lzip, compress, zstd or lz4 stream.
bool StartsAsOtherLibraryFormat(std::string_view head);

}  // namespace loftwick
