// Where a program's own bytes end, told by its header: what lies past them was appended
// (the archive of a self-extracting program, or the program's own data). A DOS program's
// header gives the size of the image the loader reads; a Windows program's (PE) section
// table gives where its last section ends. A program of another kind (a Windows 3 or
// OS/2 program, whose second header is not read here, or an ELF program) tells nothing,
// and anything past its first bytes may be appended. A Windows program's resources are
// told too, since an installer may hold its archive among them.
#pragma once

#include <cstdint>
#include <string_view>

namespace loftwick {

class ArchiveBytes;

struct ProgramImage {
  enum class Kind {
    kNone,  // no program: the file does not start as one
    kDos,   // a DOS program, or a Windows, OS/2 or other one behind a DOS header
    kElf,   // an ELF program
  };
  Kind kind = Kind::kNone;
  // Where the bytes past the program's own begin; 0 where its header does not tell, the
  // file's size where nothing lies past them.
  int64_t appended_from = 0;
  // Where a Windows program's resources begin: an installer may hold its archive among
  // them (a CAB). kNoResources where it has none, or is no Windows program.
  static constexpr int64_t kNoResources = INT64_MAX;
  int64_t resources_from = kNoResources;
};

// What the program at the start of the file is; `head` holds its first bytes (two at
// least). Reads the headers it needs through `bytes`.
ProgramImage ReadProgramImage(ArchiveBytes& bytes, std::string_view head);

}  // namespace loftwick
