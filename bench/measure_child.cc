// measure_child: runs one command and reports what it cost, as one JSON line written to
// REPORT: wall seconds, CPU seconds (user + system), the peak resident memory in KiB, the
// bytes it read through read calls (the kernel's rchar, page cache or not), and its exit
// code. The benchmark script starts every timed program through it, because
// a child forked straight from the script would count the script's own memory as its
// peak (Linux keeps a process's high-water mark across exec).
//
// Usage: measure_child REPORT COMMAND [ARGS...]   (standard streams pass through)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The child's rchar from /proc, read while it is a zombie, before it is reaped; -1 when
// the kernel does not tell.
long long BytesRead(pid_t child) {
  siginfo_t info{};
  if (waitid(P_PID, child, &info, WEXITED | WNOWAIT) != 0) return -1;
  std::ifstream io("/proc/" + std::to_string(child) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure_child REPORT COMMAND [ARGS...]\n");
    return 2;
  }
  const double start = Now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("measure_child: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror("measure_child: exec");
    _exit(127);
  }
  const long long bytes_read = BytesRead(child);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("measure_child: wait4");
    return 2;
  }
  const double wall = Now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr) {
    std::perror("measure_child: report");
    return 2;
  }
  std::fprintf(
      report, "{\"wall\": %.6f, \"cpu\": %.6f, \"rss\": %ld, \"read\": %lld, \"code\": %d}\n", wall,
      Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss, bytes_read, code);
  std::fclose(report);
  return 0;
}
