#include "support/forbidden_calls.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cstddef>
#include <vector>

namespace loftwick {
namespace {

#if defined(__x86_64__)
constexpr uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "no seccomp architecture known for this machine"
#endif

sock_filter Statement(uint16_t code, uint32_t k) {
  return sock_filter{code, 0, 0, k};
}

sock_filter Jump(uint16_t code, uint32_t k, uint8_t if_true, uint8_t if_false) {
  return sock_filter{code, if_true, if_false, k};
}

constexpr uint32_t kNumberAt = offsetof(seccomp_data, nr);
constexpr uint32_t kFirstArgumentAt = offsetof(seccomp_data, args);  // its low half first

// One call: its number, then (when asked) its first argument; a match kills, anything
// else reloads the number and goes on to the next call.
void AddCall(const ForbiddenCall& call, std::vector<sock_filter>* program) {
  program->push_back(Statement(BPF_LD | BPF_W | BPF_ABS, kNumberAt));
  if (!call.first_argument) {
    program->push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call.number), 0, 1));
    program->push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    return;
  }
  program->push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call.number), 0, 3));
  program->push_back(Statement(BPF_LD | BPF_W | BPF_ABS, kFirstArgumentAt));
  program->push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, *call.first_argument, 0, 1));
  program->push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
}

}  // namespace

bool ForbidSystemCalls(std::initializer_list<ForbiddenCall> calls) {
  std::vector<sock_filter> program = {
      Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      Jump(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
      Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  for (const ForbiddenCall& call : calls) AddCall(call, &program);
  program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace loftwick
