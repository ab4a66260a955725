// loftwick_floor: the least work any program doing LOFTWICK's job must do, as system calls
// and nothing else. It reads the listing once, the .dir file once and the area's directory
// once, then writes what an upload run writes: the two log header lines, and for every
// added file its log line, its extended record when it has one and its .dir record, one
// write each, and the summary line. It parses nothing: how many records to write comes
// from the command line (the tree generator's manifest says it).
//
// Usage: loftwick_floor LISTING DIR_FILE EXTENDED_DAT SYSOP_LOG AREA_DIR ADDED EXTENDED [sizes]
//   (native paths; ADDED files are added, EXTENDED of them with an extended record). With
//   "sizes" it also takes the size of every file in the area's directory (one fstatat
//   each), which the job needs for its records and the bare floor leaves out.
// The benchmark script runs it on a fresh copy of the tree, beside the real program.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t kEntryRecordSize = 146;
constexpr size_t kExtendedRecordSize = 459;
// Lines of the length the program writes.
constexpr char kBlankLine[] = " \r\n";
constexpr char kHeaderLine[] = "^3LOFTWICK Logon^5 [9:05 am  Tue Apr 11, 1995]^4 (Keyboard)^3\r\n";
constexpr char kUploadLine[] = "   ^3Upload \"GAME0001.ZIP\" to CD-ROM Games (123k)\r\n";
constexpr char kSummaryLine[] = "^4Read: ^30^4 / Time on: ^30\r\n";

[[noreturn]] void Fail(const char* what, const std::string& path) {
  std::perror((std::string("loftwick_floor: ") + what + " " + path).c_str());
  std::exit(1);
}

int OpenOrFail(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) Fail("open", path);
  return fd;
}

// Reads the whole file into one buffer sized from its length; returns the length.
int64_t ReadWhole(int fd, const std::string& path) {
  struct stat info {};
  if (fstat(fd, &info) != 0) Fail("fstat", path);
  std::vector<char> buffer(static_cast<size_t>(info.st_size) + 1);
  int64_t total = 0;
  for (;;) {
    ssize_t got = read(fd, buffer.data() + total, buffer.size() - static_cast<size_t>(total));
    if (got < 0) Fail("read", path);
    if (got == 0) return total;
    total += got;
    if (static_cast<size_t>(total) == buffer.size()) buffer.resize(buffer.size() * 2);
  }
}

int64_t ReadDirectory(const std::string& path, bool take_sizes) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) Fail("opendir", path);
  int64_t bytes = 0;
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    if (take_sizes && fstatat(dirfd(dir), entry->d_name, &info, 0) == 0) bytes += info.st_size;
  }
  closedir(dir);
  return bytes;
}

void WriteOrFail(int fd, const void* bytes, size_t size, const std::string& path) {
  if (write(fd, bytes, size) != static_cast<ssize_t>(size)) Fail("write", path);
}

template <size_t N>
void WriteLine(int fd, const char (&line)[N], const std::string& path) {
  WriteOrFail(fd, line, N - 1, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8 && argc != 9) {
    std::fprintf(stderr,
                 "usage: loftwick_floor LISTING DIR_FILE EXTENDED_DAT SYSOP_LOG AREA_DIR "
                 "ADDED EXTENDED [sizes]\n");
    return 2;
  }
  const std::string listing = argv[1], dir_file = argv[2], extended = argv[3], log = argv[4];
  const std::string area_dir = argv[5];
  const long added = std::atol(argv[6]);
  const long with_extended = std::atol(argv[7]);

  int listing_fd = OpenOrFail(listing, O_RDONLY);
  ReadWhole(listing_fd, listing);
  close(listing_fd);
  int dir_fd = OpenOrFail(dir_file, O_RDWR | O_APPEND);
  ReadWhole(dir_fd, dir_file);
  ReadDirectory(area_dir, argc == 9 && std::string(argv[8]) == "sizes");
  int extended_fd = OpenOrFail(extended, O_RDWR | O_APPEND);
  int log_fd = OpenOrFail(log, O_RDWR | O_APPEND);

  WriteLine(log_fd, kBlankLine, log);
  WriteLine(log_fd, kHeaderLine, log);
  const std::vector<char> entry_record(kEntryRecordSize), extended_record(kExtendedRecordSize);
  for (long i = 0; i < added; ++i) {
    WriteLine(log_fd, kUploadLine, log);
    if (i < with_extended) {
      WriteOrFail(extended_fd, extended_record.data(), extended_record.size(), extended);
    }
    WriteOrFail(dir_fd, entry_record.data(), entry_record.size(), dir_file);
  }
  WriteLine(log_fd, kSummaryLine, log);
  close(log_fd);
  close(extended_fd);
  close(dir_fd);
  return 0;
}
