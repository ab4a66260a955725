// Proof that code makes no system call of a kind: from the moment ForbidSystemCalls
// returns, such a call ends the process at once (SIGSYS, by a seccomp filter the process
// cannot take back). So it is for a child process only, a death test's statement:
//
//   EXPECT_EXIT({ ForbidSystemCalls({ForbiddenCall::Any(SYS_lseek)}); ...; _exit(0); },
//               ::testing::ExitedWithCode(0), "");
//
// A call that comes back shows as the child killed by SIGSYS, never as a timing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace loftwick {

struct ForbiddenCall {
  long number = -1;  // the system call's number (SYS_lseek, SYS_newfstatat, ...)
  // When set, only calls whose first argument's low 32 bits are this: a directory
  // descriptor such as AT_FDCWD (the calls that look up a path from the working
  // directory), a file descriptor.
  std::optional<uint32_t> first_argument;
  // When set, only calls whose argument `index` (0 to 5) has one of `bits` set: statx
  // asking for a time (index 3, its mask), say.
  struct ArgumentBits {
    unsigned index = 0;
    uint64_t bits = 0;
  };
  std::optional<ArgumentBits> any_bit_of;

  static ForbiddenCall Any(long number) { return {number, std::nullopt, std::nullopt}; }
  static ForbiddenCall WithFirstArgument(long number, int argument) {
    return {number, static_cast<uint32_t>(argument), std::nullopt};
  }
  static ForbiddenCall WithAnyBitOf(long number, unsigned index, uint64_t bits) {
    return {number, std::nullopt, ArgumentBits{index, bits}};
  }
};

// Installs the filter for this process and every child it makes; false when the kernel
// refuses (no seccomp), and then nothing is forbidden.
bool ForbidSystemCalls(std::initializer_list<ForbiddenCall> calls);

// The same, except that each call of the kinds named fails with `error` and the process
// goes on, as under a container's filter that refuses them (io_uring_setup with EPERM).
bool RefuseSystemCalls(std::initializer_list<long> numbers, int error);

}  // namespace loftwick
